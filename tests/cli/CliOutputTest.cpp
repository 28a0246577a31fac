// The printed work log equals the saved one although attempt rows are counted up after they appear;
// the progress line follows the commands of a run through its lines.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliOutput.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "CliTestSupport.h"

namespace {

using namespace std::chrono_literals;
using K = TLogLineKind;

TEST(CliLogPrinter, PrintsEveryRowOnceWithItsFinalAttemptCount) {
  std::ostringstream out, err;
  TCliOutput output(out, err, false);
  TCliLogPrinter printer(output);
  TFakeClock clock;
  TProtocolManager log(&printer, &clock);
  log.AddLine(K::Heading, "Старт процесса обмена данными с прибором.");
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  // An attempt row waits: its count may still go up.
  EXPECT_EQ(out.str(), "      Старт процесса обмена данными с прибором.\n");
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  log.AddLine(K::Event, "Канал доступа  открыт.");
  log.AddLine(K::Attempt, "Чтение: Системные данные [10, 2]");
  log.AddLine(K::Error, "    Не выполнено. Ошибка: прибор занят.");
  log.AddLine(K::Attempt, "Чтение: Системные данные [10, 2]");
  printer.Flush();
  printer.Flush();

  TTempDir dir;
  log.SaveToFile(dir / "log.txt");
  std::string saved, printed;
  ASSERT_TRUE(ReadFileBytes(dir / "log.txt", saved));
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) printed += Utf8ToCp1251(line) + "\r\n";
  EXPECT_EQ(printed, saved);
  EXPECT_NE(out.str().find("Удаленный сервер не найден. [Попыток: 3]\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("[Попыток: 2]"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

TEST(CliOutput, TheProgressLineIsClearedBeforeAnythingElseIsPrinted) {
  std::ostringstream out, err;
  {
    TCliOutput output(out, err, true);
    output.Progress("Команды: 0 из 2");
    output.Progress("Команды: 1 из 2");
    output.Line("строка");
    output.Progress("Команды: 2 из 2");
    output.Message("Ошибка.\r\nВторая строка.");
    output.Progress("Команды: 2 из 2");
  }
  EXPECT_EQ(out.str(), "строка\n");
  EXPECT_EQ(err.str(),
            "\rКоманды: 0 из 2\x1b[K\rКоманды: 1 из 2\x1b[K\r\x1b[K"
            "\rКоманды: 2 из 2\x1b[K\r\x1b[KОшибка.\nВторая строка.\n"
            "\rКоманды: 2 из 2\x1b[K\r\x1b[K");

  std::ostringstream out2, err2;
  TCliOutput plain(out2, err2, false);
  plain.Progress("Команды: 0 из 2");
  plain.Message("Ошибка.");
  EXPECT_EQ(err2.str(), "Ошибка.\n");
}

TEST(CliProgress, FollowsTheCommandsThroughTheirLines) {
  TFakeClock clock;
  TCliProgress progress;
  progress.Start({{"Чтение: Системные данные [10, 2]", 105},
                  {"Чтение: Режим работы [10, 10]", 1},
                  {"Запись: Коррекция времени [10, 23]", 2},
                  {"Запись: Настройки протокола NTP [10, 60]", 9}},
                 clock.Now());
  struct TStep {
    K kind;
    std::string text;
    int done;
    long long bytes;
  };
  const TStep steps[] = {
      {K::Heading, "Старт процесса обмена данными с прибором.", 0, 0},
      {K::Attempt, "Чтение: Системные данные [10, 2]", 0, 0},
      {K::Event, "    Выполнено.", 1, 105},
      {K::Heading, "Работа с ВПО v06.40 разрешена", 1, 105},
      // A password demanded, lifted, then the command done: counted once.
      {K::Attempt, "Чтение: Режим работы [10, 10]", 1, 105},
      {K::Error, "    Не выполнено. Ошибка: пароль не снят, посылка отклонена.", 2, 105},
      {K::Attempt, "Снятие пароля. Требуемый уровень доступа - 1.", 2, 105},
      {K::Event, "Пароль снят. Получен доступ 1 уровня.", 2, 105},
      {K::Attempt, "Чтение: Режим работы [10, 10]", 2, 105},
      {K::Event, "    Выполнено.", 2, 106},
      // Skipped for the firmware: an event line, then the error.
      {K::Event, "Запись: Коррекция времени [10, 23]", 2, 106},
      {K::Error, "    Команда пропущена (требуется ВПО v07.00 или выше)", 3, 106},
      {K::Attempt, "Запись: Настройки протокола NTP [10, 60]", 3, 106},
      {K::Error, "    Не выполнено. Ошибка: прибор занят.", 4, 106},
  };
  for (const TStep& s : steps) {
    progress.OnLine(s.kind, s.text);
    EXPECT_EQ(progress.Done(), s.done) << s.text;
    EXPECT_EQ(progress.Bytes(), s.bytes) << s.text;
  }
  clock.Advance(65s);
  EXPECT_EQ(progress.Text(clock.Now()), "Команды: 4 из 4, байт: 106, время: 01:05");
  clock.Advance(2h);
  EXPECT_EQ(progress.Text(clock.Now()), "Команды: 4 из 4, байт: 106, время: 2:01:05");
}

}  // namespace
