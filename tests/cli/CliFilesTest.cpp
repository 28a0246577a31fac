// show, diff, verify and set on configuration files written by the core's file driver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/domain/MeasuringInputs.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParams.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "tests/cli/CliTestSupport.h"

namespace {

class CliFiles : public ::testing::Test {
 protected:
  CliFiles() : cli_(home_) {
    const auto& w = files_.Working();
    w.Byte(pi::DayStartHour).SetValue(5);
    w.Byte(pi::WeekStartDay).SetValue(1);
    w.Byte(pi::MonthStartDay).SetValue(2);
    w.Shortint(pi::TimeZone).SetValue(3);
    w.Chars5(pi::SoftwareVersion).SetText("06.40");
    w.IPAddress(pi::NtpServerAddress).SetValue(192 | 168 << 8 | 1 << 16 | 20 << 24);
    w.Float(pi::NominalFrequency).SetValue(50.0f);
  }

  std::string Name(int index) { return files_.Parameters().Drivers().Names()->Name(index); }
  // A line of show and diff: the name as plain Unicode text with the unit beside the value.
  std::string Line(int index, const std::string& value) {
    const TPresentation presentation(files_.Parameters().Drivers().Names());
    const std::string_view unit = presentation.Unit(index);
    return std::to_string(index) + "\t" + presentation.DisplayName(index) +
           (unit.empty() ? "" : ", " + std::string(unit)) + "\t" + value;
  }
  // A file with one value changed from the fixture's.
  std::string SaveWith(const std::string& name, const std::vector<int>& indexes, int dayStartHour) {
    files_.Working().Byte(pi::DayStartHour).SetValue(static_cast<uint8_t>(dayStartHour));
    const std::string path = home_ / name;
    EXPECT_TRUE(files_.Save(path, indexes));
    files_.Working().Byte(pi::DayStartHour).SetValue(5);
    return path;
  }

  TTempDir home_;
  TCliRunner cli_;
  TConfigFiles files_;
  const std::vector<int> all_ = {pi::DayStartHour,    pi::WeekStartDay,     pi::MonthStartDay,   pi::TimeZone,
                                 pi::SoftwareVersion, pi::NtpServerAddress, pi::NominalFrequency};
};

TEST_F(CliFiles, ShowPrintsIndexNameAndValueInFileOrder) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const TCliResult r = cli_.Run({"show", path});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Every value as its section shows it: choices by name, numbers with the section's decimals.
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              Line(pi::DayStartHour, "5"), Line(pi::WeekStartDay, "Понедельник"),
                              Line(pi::MonthStartDay, "2"), Line(pi::TimeZone, "GMT+03 Москва"),
                              Line(pi::SoftwareVersion, "06.40"), Line(pi::NtpServerAddress, "192.168.1.20"),
                              Line(pi::NominalFrequency, "50,000")}));
  EXPECT_TRUE(Line(pi::NominalFrequency, "").ends_with(", Гц\t"));
  EXPECT_FALSE(Name(pi::DayStartHour).empty());

  const TCliResult some = cli_.Run({"show", path, "--params", "12,9,500"});
  EXPECT_EQ(some.Code, 0);
  EXPECT_EQ(some.OutLines(),
            (std::vector<std::string>{Line(pi::DayStartHour, "5"), Line(pi::TimeZone, "GMT+03 Москва")}));
}

TEST_F(CliFiles, ShowWritesNamesWithoutMarkup) {
  // A name with subscripts and a Greek letter: nominal frequency is "f~н~о~м"-like, the voltage
  // ratio has indexes too; whatever the names, no marker reaches the terminal.
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const TCliResult r = cli_.Run({"show", path});
  for (const std::string& line : r.OutLines()) {
    EXPECT_EQ(line.find('~'), std::string::npos) << line;
    EXPECT_EQ(line.find('^'), std::string::npos) << line;
    EXPECT_EQ(line.find('@'), std::string::npos) << line;
  }
  EXPECT_EQ(IndexMarkupToUnicode("U~ф~1^2 @D@j"), "Uф₁² Δϕ");
  EXPECT_EQ(IndexMarkupToUnicode("K~U"), "KU");
}

// A missing file, a file that is not a configuration file and one whose checksum is spoiled.
TEST_F(CliFiles, UnreadableFilesExitTwoWithTheWindowsMessage) {
  const std::string good = SaveWith("good.tarvik880c", all_, 5);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(good, bytes));
  bytes[bytes.size() - 1] ^= 0x55;
  const std::string spoiled = home_ / "spoiled.tarvik880c";
  ASSERT_TRUE(WriteFileReplacing(spoiled, bytes));
  const std::string text = home_ / "text.tarvik880c";
  ASSERT_TRUE(WriteFileReplacing(text, "not a configuration"));

  // The second line says why: a missing file is not a damaged one.
  const std::string damaged = "Файл поврежден или не является файлом конфигурации.";
  const std::pair<std::string, std::string> files[] = {{home_ / "missing.tarvik880c", "Файл не найден."},
                                                       {spoiled, damaged},
                                                       {text, damaged},
                                                       {home_.Path(), "Это папка, а не файл."}};
  for (const auto& [path, why] : files) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", path}, std::vector<std::string>{"diff", good, path},
          std::vector<std::string>{"verify", path}}) {
      const TCliResult r = cli_.Run(args);
      EXPECT_EQ(r.Code, 2) << args[0] << " " << path;
      EXPECT_EQ(r.Err, "Ошибка при чтении файла \"" + path + "\"\n" + why + "\n") << args[0];
    }
  }
}

TEST_F(CliFiles, DiffListsTheParametersWhoseValuesDiffer) {
  const std::string a = SaveWith("a.tarvik880c", {pi::DayStartHour, pi::TimeZone, pi::SoftwareVersion}, 5);
  const std::string b = SaveWith("b.tarvik880c", {pi::TimeZone, pi::DayStartHour, pi::NominalFrequency}, 7);

  TCliResult r = cli_.Run({"diff", a, b});
  EXPECT_EQ(r.Code, 1) << r.Err;
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{Line(pi::DayStartHour, "5\t7"), Line(pi::SoftwareVersion, "06.40\t-"),
                                      Line(pi::NominalFrequency, "-\t50,000")}));
  r = cli_.Run({"diff", a, a});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "");
}

TEST_F(CliFiles, VerifyOfASoundFileLogsTheLoad) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const std::string log = home_ / "log/protokol.txt";
  const TCliResult r = cli_.Run({"verify", path, "--log", log});
  EXPECT_EQ(r.Code, 0) << r.Err;
  const auto lines = r.OutLines();
  ASSERT_EQ(lines.size(), 4u) << r.Out;
  EXPECT_EQ(lines[0], "      Открытие файла");
  EXPECT_EQ(lines[1].substr(19), "  Файл: " + path);
  EXPECT_EQ(lines[2].substr(19), "  Файл открыт");
  EXPECT_EQ(lines[3], "      ");
  EXPECT_EQ(r.Err, "Верификация пройдена: все значения файла (7) в допустимых пределах\n");
  // The log file holds the same lines, in cp1251 with CR LF.
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(log, saved));
  std::string expected;
  for (const auto& l : lines) expected += Utf8ToCp1251(l) + "\r\n";
  EXPECT_EQ(saved, expected);
}

// A file another writer padded after the description and after the last record is read as its
// fields and counted records say; the work log names the bytes not used, and the file is left as it
// was.
TEST_F(CliFiles, APaddedFileIsReadAndItsUnusedBytesLogged) {
  const std::string path = KONFIG_TEST_DATA_DIR "/configfile/both_slack.tarvik880c";
  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(path, before));
  const TCliResult r = cli_.Run({"verify", path});
  const auto lines = r.OutLines();
  ASSERT_GE(lines.size(), 4u) << r.Out;
  EXPECT_EQ(
      lines[lines.size() - 3].substr(19),
      "  Файл содержит байты, не используемые программой (после описания: 2, после последней записи: 5).");
  EXPECT_EQ(lines[lines.size() - 2].substr(19), "  Файл открыт");
  ASSERT_TRUE(ReadFileBytes(path, after));
  EXPECT_EQ(after, before);
  // The same values unpadded read and check alike, and say nothing of the kind.
  const TCliResult plain =
      cli_.Run({"verify", std::string(KONFIG_TEST_DATA_DIR "/configfile/valid.tarvik880c")});
  EXPECT_EQ(plain.Code, r.Code);
  EXPECT_EQ(plain.OutLines().size() + 1, lines.size());
  EXPECT_EQ(plain.Out.find("не используемые"), std::string::npos) << plain.Out;
}

TEST_F(CliFiles, ALogFileThatCannotBeWrittenExitsTwo) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  ASSERT_TRUE(WriteFileReplacing(home_ / "plain", "a file, not a folder"));
  const TCliResult r = cli_.Run({"verify", path, "--log", home_ / "plain/log.txt"});
  EXPECT_EQ(r.Code, 2);
#ifdef _WIN32
  const std::string cause = "Файл или папка не найдены";  // what Windows says of a path through a file
#else
  const std::string cause = "Часть пути не является папкой";
#endif
  EXPECT_EQ(r.Err, "Не удалось создать файл \"" + home_ / "plain/log.txt" + "\". " + cause + "\n");
  EXPECT_EQ(r.OutLines().size(), 4u);
}

// A full disk: the file that could not be written and the cause, never a check's inner text; the
// file keeps what it held.
TEST_F(CliFiles, AFullDiskNamesTheFileAndTheCause) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  std::string before;
  ASSERT_TRUE(ReadFileBytes(path, before));
  SimulateFileWriteFailure(ENOSPC);
  const TCliResult set = cli_.Run({"set", path, std::to_string(pi::DayStartHour) + "=6"});
  const TCliResult log = cli_.Run({"verify", path, "--log", home_ / "log.txt"});
  SimulateFileWriteFailure(0);
  EXPECT_EQ(set.Code, 2);
  EXPECT_EQ(set.Err, "Ошибка при записи данных в файл \"" + path + "\"\nНет места на диске\n");
  EXPECT_EQ(log.Code, 2);
  EXPECT_EQ(log.Err, "Не удалось записать файл \"" + home_ / "log.txt" + "\". Нет места на диске\n");
  std::string after;
  ASSERT_TRUE(ReadFileBytes(path, after));
  EXPECT_EQ(after, before);
}

TEST_F(CliFiles, VerifyOfAValueOutOfRangeExitsOneWithTheVerifiersMessage) {
  const std::string path = SaveWith("bad.tarvik880c", all_, 30);
  const TCliResult r = cli_.Run({"verify", path});
  EXPECT_EQ(r.Code, 1);
  const auto lines = r.OutLines();
  ASSERT_EQ(lines.size(), 5u) << r.Out;
  EXPECT_EQ(lines[2].substr(19), " ! Не пройдена верификация: Параметр \"" + Name(pi::DayStartHour) +
                                     "\". Значение = 30. Допустимый диапазон: от 0 до 23.");
  EXPECT_EQ(lines[3].substr(19), "  Файл открыт");
  // The work log above names the value: no tab of a window to look at.
  EXPECT_EQ(r.Err, "Полученные данные не прошли верификацию.\n");
}

}  // namespace

namespace {

TEST_F(CliFiles, DiffLeavesOutWhatTheMeterMeasuresUnlessAll) {
  auto& w = files_.Working();
  const std::vector<int> indexes = {pi::DayStartHour, pi::CurrentDateTime, pi::MaxPowerFirst};
  w.DeviceDateTime(pi::CurrentDateTime).SetValue({1, 2, 24, 10, 0, 0});
  w.Float(pi::MaxPowerFirst).SetValue(10.0f);
  const std::string a = SaveWith("a.tarvik880c", indexes, 5);
  w.DeviceDateTime(pi::CurrentDateTime).SetValue({1, 2, 24, 10, 5, 0});
  w.Float(pi::MaxPowerFirst).SetValue(12.5f);
  const std::string b = SaveWith("b.tarvik880c", indexes, 5);

  TCliResult r = cli_.Run({"diff", a, b});
  EXPECT_EQ(r.Code, 0) << r.Out;
  EXPECT_EQ(r.Out, "");
  r = cli_.Run({"diff", a, b, "--all"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{Line(pi::CurrentDateTime, "01.02.2024 10:00:00\t01.02.2024 10:05:00"),
                                      Line(pi::MaxPowerFirst, "10,000 Вт\t12,500 Вт")}));
  // A configured value still counts without --all.
  const std::string c = SaveWith("c.tarvik880c", indexes, 6);
  EXPECT_EQ(cli_.Run({"diff", a, c}).Code, 1);
  EXPECT_EQ(cli_.Run({"diff", a, c, "--params", "9"}).Code, 2);
}

TEST_F(CliFiles, SetChangesCheckedValuesAndKeepsTheRest) {
  const std::string path = SaveWith("template.tarvik880c", all_, 5);

  TCliResult r = cli_.Run({"set", path, "9=7", "12=GMT+05 Екатеринбург", "114=49.5",
                           std::to_string(pi::NtpServerAddress) + "=10.0.0.9"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "Файл \"" + path + "\" сохранен: изменено значений: 4\n");
  r = cli_.Run({"show", path});
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              Line(pi::DayStartHour, "7"), Line(pi::WeekStartDay, "Понедельник"),
                              Line(pi::MonthStartDay, "2"), Line(pi::TimeZone, "GMT+05 Екатеринбург"),
                              Line(pi::SoftwareVersion, "06.40"), Line(pi::NtpServerAddress, "10.0.0.9"),
                              Line(pi::NominalFrequency, "49,500")}));

  std::string written;
  ASSERT_TRUE(ReadFileBytes(path, written));
  // Refusals leave the file as it is: the section's range, a text that is no number, a value the
  // verifier refuses, a parameter not in the file, a bad assignment.
  struct TCase {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const TCase cases[] = {
      {{"set", path, "9=30"},
       1,
       "Параметр \"" + Name(pi::DayStartHour) + "\". Значение = 30. Допустимый диапазон: от 0 до 23.\n"},
      {{"set", path, "9=abc"},
       1,
       "Значение параметра \"" + Name(pi::DayStartHour) + "\" некорректно: ожидается целое число.\n"},
      {{"set", path, "114=20"},
       1,
       "Параметр \"" + IndexMarkupToUnicode(Name(pi::NominalFrequency)) +
           "\". Значение = 20,00. Допустимый диапазон: от 25,00 до 100,00.\n"},
      {{"set", path, "500=1"}, 2, "Параметр #500 отсутствует в файле \"" + path + "\"\n"},
      {{"set", path, "nine=1"}, 2, ""},
  };
  for (const TCase& c : cases) {
    const TCliResult refused = cli_.Run(c.args);
    EXPECT_EQ(refused.Code, c.code) << c.args[2];
    if (!c.err.empty()) {
      EXPECT_EQ(refused.Err, c.err) << c.args[2];
    }
    std::string now;
    ASSERT_TRUE(ReadFileBytes(path, now));
    EXPECT_EQ(now, written) << c.args[2];
  }
}

}  // namespace

namespace {

// A nominal voltage is set by the rule of its field in the window: outside the range the file's
// input kind and ratio give, it is refused with the field's reason and the file stays as it was; the
// value the file holds, given again, is taken.
TEST_F(CliFiles, SetTakesANominalVoltageByItsFieldsRule) {
  const std::string path = SaveWith(
      "voltages.tarvik880c",
      {pi::VoltageInput, pi::VoltageTransformerRatio, pi::TransformationUse, pi::NominalPhaseVoltage}, 5);
  std::string before;
  ASSERT_TRUE(ReadFileBytes(path, before));
  const std::string shown = cli_.Run({"show", path, "--params", "56"}).OutLines().at(0);
  const std::string held = shown.substr(shown.rfind('\t') + 1);
  const TVoltageRange range =
      NominalVoltageRange(static_cast<TVoltageInputKind>(files_.Working().Byte(pi::VoltageInput).Value()),
                          files_.Working().Float(pi::VoltageTransformerRatio).Value(),
                          RatiosUsedFromCode(files_.Working().Byte(pi::TransformationUse).Value()), false);
  for (const std::string typed : {"100000", "5"}) {
    const TCliResult r = cli_.Run({"set", path, "56=" + typed});
    EXPECT_EQ(r.Code, 1) << typed;
    const TNominalVoltageEntry entry = EnterNominalVoltage(typed, range);
    ASSERT_FALSE(entry.Taken) << typed;
    EXPECT_EQ(r.Err, "Параметр \"" + IndexMarkupToUnicode(Name(pi::NominalPhaseVoltage)) + "\". " +
                         entry.Reason + " В.\n")
        << typed;
    std::string now;
    ASSERT_TRUE(ReadFileBytes(path, now));
    EXPECT_EQ(now, before) << typed;
  }
  const TCliResult same = cli_.Run({"set", path, "56=" + held});
  EXPECT_EQ(same.Code, 0) << same.Err;
  std::string after;
  ASSERT_TRUE(ReadFileBytes(path, after));
  EXPECT_EQ(after, before);
}

TEST_F(CliFiles, AReadToAPathThatCannotBeWrittenIsRefusedBeforeTheExchange) {
  ASSERT_TRUE(WriteFileReplacing(home_ / "plain", "a file, not a folder"));
  std::filesystem::create_directories(home_ / "folder");
  struct TCase {
    std::string out;
    std::string why;
  };
  std::vector<TCase> cases = {
      {home_ / "missing/x.tarvik880c", "папка \"" + std::string(home_ / "missing") + "\" не существует"},
      {home_ / "plain/x.tarvik880c", "папка \"" + std::string(home_ / "plain") + "\" не существует"},
      {home_ / "folder", "это папка"},
  };
#ifndef _WIN32  // Wine makes no symbolic links
  // A link another user could have planted where the file is to be made.
  cases.push_back({home_ / "planted.tarvik880c", "на месте файла символическая ссылка"});
  std::filesystem::create_symlink(home_ / "plain", home_ / "planted.tarvik880c");
#endif
  for (const TCase& c : cases) {
    // Nothing listens on the port: a refusal after an exchange would say so instead.
    const TCliResult r = cli_.Run({"--tcp", "127.0.0.1:1", "read", "--set", "config", "--out", c.out});
    EXPECT_EQ(r.Code, 2) << c.out;
    EXPECT_EQ(r.Err, "Файл \"" + c.out + "\" не может быть записан: " + c.why + "\n");
    EXPECT_EQ(r.Out, "") << "no exchange was started";
  }
}

}  // namespace

namespace {

// The work-log file is made anew: a link in its place is refused before anything runs, and what it
// points to is left as it was; a file in its place is replaced.
TEST_F(CliFiles, AWorkLogFileIsNeverWrittenThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine makes no symbolic links";
#endif
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const std::string victim = home_ / "victim", log = home_ / "run.log";
  ASSERT_TRUE(WriteFileReplacing(victim, "kept"));
  std::filesystem::create_symlink(victim, log);
  TCliResult r = cli_.Run({"verify", path, "--log", log});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Файл \"" + log + "\" не может быть записан: на месте файла символическая ссылка\n");
  r = cli_.Run({"--tcp", "127.0.0.1:1", "--log", log, "check-link"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Out, "") << "no exchange was started";
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(victim, bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(log));

  ::unlink(log.c_str());
  ASSERT_TRUE(WriteFileReplacing(log, "an older log"));
  EXPECT_EQ(cli_.Run({"verify", path, "--log", log}).Code, 0);
  ASSERT_TRUE(ReadFileBytes(log, bytes));
  EXPECT_NE(bytes.find(Utf8ToCp1251("Открытие файла")), std::string::npos);
}

TEST_F(CliFiles, TheLogFileIsCp1251UnlessUtf8IsAsked) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const std::string cp = home_ / "cp.txt", utf = home_ / "utf.txt";
  ASSERT_EQ(cli_.Run({"verify", path, "--log", cp, "--log-encoding", "cp1251"}).Code, 0);
  ASSERT_EQ(cli_.Run({"verify", path, "--log", utf, "--log-encoding", "utf-8"}).Code, 0);
  std::string a, b;
  ASSERT_TRUE(ReadFileBytes(cp, a));
  ASSERT_TRUE(ReadFileBytes(utf, b));
  EXPECT_NE(b.find("Открытие файла"), std::string::npos);
  EXPECT_EQ(a.find("Открытие файла"), std::string::npos);
  EXPECT_NE(a.find(Utf8ToCp1251("Открытие файла")), std::string::npos);
}

}  // namespace

namespace {}  // namespace

#ifndef _WIN32  // Windows names no FIFOs among its files
namespace {

// A FIFO named where a file is read is never waited on (nobody may ever write to it): the password
// file is refused as no file, a text, a table or a configuration with nobody writing is named as
// such. Each run is the real program under a time limit: one that waited would be killed, and fail.
TEST_F(CliFiles, AFifoWhereAFileIsReadIsNeverWaitedOn) {
  const std::string fifo = home_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = SaveWith("a.tarvik880c", all_, 5), text = home_ / "a.txt";
  ASSERT_EQ(cli_.Run({"export", file, "--out", text}).Code, 0);
  ASSERT_EQ(cli_.Run({"connections", "add", "--tcp", "127.0.0.1:1"}).Code, 0);
  const std::string noWriter = "Это канал (FIFO), в который никто не пишет",
                    notAFile = "Это канал или устройство, а не файл.";
  const struct {
    std::vector<std::string> Args;
    std::string Said;
  } cases[] = {
      {{"--tcp", "127.0.0.1:1", "--password-file", fifo, "check-link"},
       "Файл паролей \"" + fifo + "\" не является обычным файлом"},
      {{"import", fifo, "--out", home_ / "b.tarvik880c"}, noWriter},
      {{"export", fifo}, notAFile},
      {{"show", fifo}, notAFile},
      {{"import", text, "--base", fifo, "--out", home_ / "b.tarvik880c"}, notAFile},
      {{"--connection", "0", "write", "--in", file, "--values", fifo},
       "Файл значений \"" + fifo + "\": Не удалось прочитать файл \"" + fifo + "\". " + noWriter},
  };
  for (const auto& c : cases) {
    const TCliResult r = RunCliProcess(home_, c.Args, "/dev/null", {}, 20000);
    EXPECT_FALSE(r.TimedOut) << c.Args[0] << " " << c.Args[1];
    EXPECT_EQ(r.Code, 2) << r.Err;
    EXPECT_NE(r.Err.find(c.Said), std::string::npos) << r.Err;
  }
}

}  // namespace
#endif
