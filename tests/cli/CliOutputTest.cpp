// The printed work log equals the saved one although attempt rows are counted up after they appear;
// the progress line follows the commands of a run through its lines.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliOutput.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace std::chrono_literals;
using K = TLogLineKind;

// Attempt rows that repeat the same text merge into one row whose counter rises, and the row is
// held back until another kind of row or a Flush comes. The test then checks that the printed text
// and the saved file carry the same rows in the same order.
TEST(CliLogPrinter, PrintsEveryRowOnceWithItsFinalAttemptCount) {
  std::ostringstream out, err;
  // With false, the progress line is never drawn, as the plain output in the next test shows.
  TCliOutput output(out, err, false);
  TCliLogPrinter printer(output);
  TFakeClock clock;
  TProtocolManager log(&printer, &clock);
  log.AddLine(K::Heading, "Старт процесса обмена данными с прибором.");
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  // An attempt row waits: its count may still go up.
  EXPECT_EQ(out.str(), "      Старт процесса обмена данными с прибором.\n");
  // These two repeats raise the held row's count to 3 and print nothing. No "[Попыток: 2]" may
  // ever reach the stream.
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  log.AddLine(K::Attempt, "Удаленный сервер не найден.");
  log.AddLine(K::Event, "Канал доступа  открыт.");
  log.AddLine(K::Attempt, "Чтение: Системные данные [10, 2]");
  log.AddLine(K::Error, "    Не выполнено. Ошибка: прибор занят.");
  log.AddLine(K::Attempt, "Чтение: Системные данные [10, 2]");
  // The second Flush has nothing left to print; a repeated row would break the comparison with the
  // saved file.
  printer.Flush();
  printer.Flush();

  TTempDir dir;
  log.SaveToFile(dir / "log.txt");
  std::string saved, printed;
  ASSERT_TRUE(ReadFileBytes(dir / "log.txt", saved));
  std::istringstream lines(out.str());
  // The saved log is CP1251 with "\r\n" line ends, so each printed UTF-8 line is converted that
  // way before the byte comparison.
  for (std::string line; std::getline(lines, line);) printed += Utf8ToCp1251(line) + "\r\n";
  EXPECT_EQ(printed, saved);
  EXPECT_NE(out.str().find("Удаленный сервер не найден. [Попыток: 3]\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("[Попыток: 2]"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

// Each Progress writes "\r", the text and "\x1b[K" (erase to line end) to err. Line and Message
// first erase it with "\r\x1b[K", and destroying the output erases it once more.
TEST(CliOutput, TheProgressLineIsClearedBeforeAnythingElseIsPrinted) {
  std::ostringstream out, err;
  {
    TCliOutput output(out, err, true);
    output.Progress("Команды: 0 из 2");
    output.Progress("Команды: 1 из 2");
    // The text goes to out, but the clearing sequence still goes to err first.
    output.Line("строка");
    output.Progress("Команды: 2 из 2");
    // "\r\n" inside a message becomes "\n", and a final "\n" is added.
    output.Message("Ошибка.\r\nВторая строка.");
    output.Progress("Команды: 2 из 2");
  }
  EXPECT_EQ(out.str(), "строка\n");
  EXPECT_EQ(err.str(),
            "\rКоманды: 0 из 2\x1b[K\rКоманды: 1 из 2\x1b[K\r\x1b[K"
            "\rКоманды: 2 из 2\x1b[K\r\x1b[KОшибка.\nВторая строка.\n"
            "\rКоманды: 2 из 2\x1b[K\r\x1b[K");

  std::ostringstream out2, err2;
  // Without progress, Progress writes nothing, while Message still reaches err.
  TCliOutput plain(out2, err2, false);
  plain.Progress("Команды: 0 из 2");
  plain.Message("Ошибка.");
  EXPECT_EQ(err2.str(), "Ошибка.\n");
}

}  // namespace
