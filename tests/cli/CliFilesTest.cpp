// show, diff, verify and set on configuration files written by the core's file driver.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cli/CliRecords.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/domain/ParameterValueText.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParams.h"
#include "core/params/ParameterIndexes.h"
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
  // A line of show and diff: the name as plain Unicode text.
  std::string Line(int index, const std::string& value) {
    return std::to_string(index) + "\t" + IndexMarkupToUnicode(Name(index)) + "\t" + value;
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
  // Choices by their names with the stored number.
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              Line(pi::DayStartHour, "5"), Line(pi::WeekStartDay, "Понедельник (1)"),
                              Line(pi::MonthStartDay, "2"), Line(pi::TimeZone, "GMT+03 Москва (3)"),
                              Line(pi::SoftwareVersion, "06.40"), Line(pi::NtpServerAddress, "192.168.1.20"),
                              Line(pi::NominalFrequency, "50")}));
  EXPECT_FALSE(Name(pi::DayStartHour).empty());

  const TCliResult some = cli_.Run({"show", path, "--params", "12,9,500"});
  EXPECT_EQ(some.Code, 0);
  EXPECT_EQ(some.OutLines(),
            (std::vector<std::string>{Line(pi::DayStartHour, "5"), Line(pi::TimeZone, "GMT+03 Москва (3)")}));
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
                                      Line(pi::NominalFrequency, "-\t50")}));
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

TEST_F(CliFiles, ALogFileThatCannotBeWrittenExitsTwo) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  ASSERT_TRUE(WriteFileReplacing(home_ / "plain", "a file, not a folder"));
  const TCliResult r = cli_.Run({"verify", path, "--log", home_ / "plain/log.txt"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "TProtocolManager.SaveToFile. Предусловия не выполнены.\n");
  EXPECT_EQ(r.OutLines().size(), 4u);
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
  EXPECT_EQ(r.Err, "Полученные данные не прошли верификацию. Подробности на закладке \"Протокол работы\".\n");
}

TEST(CliValues, EachStorageKindAsOneLineOfText) {
  auto bytes = [](std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); };
  auto of = [](auto value) {
    std::vector<uint8_t> b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
  };
  using K = TStorageKind;
  struct TCase {
    K kind;
    std::vector<uint8_t> bytes;
    std::string text;
  };
  const TCase cases[] = {
      {K::Boolean, bytes({0}), "0"},
      {K::Boolean, bytes({7}), "1"},
      {K::Byte, bytes({200}), "200"},
      {K::Shortint, bytes({0xFE}), "-2"},
      {K::Word, bytes({0x34, 0x12}), "4660"},
      {K::Longword, of(uint32_t{4000000000u}), "4000000000"},
      {K::MeterConstant, of(uint32_t{1600}), "1600"},
      {K::Float, of(0.5f), "0,5"},
      {K::Float, of(57.7f), "57,7"},
      {K::Float, of(1e-7f), "1E-7"},
      {K::Float, of(-1234567.0f), "-1234567"},
      {K::DateTime, of(45366.354166666664), "15.03.2024 08:30:00"},
      {K::DateTime, of(0.0), "30.12.1899 00:00:00"},
      {K::Char, bytes({0xC6}), "Ж"},
      {K::Chars5, bytes({'0', '6', '.', '4', '0'}), "06.40"},
      {K::Chars8, bytes({'1', '2', 0, 'x', 0, 0, 0, 0}), "12"},
      {K::Password, bytes({'A', 'b', '1', 0, 0, 0, 0, 0}), "Ab1"},
      {K::DeviceDateTime, bytes({5, 6, 24, 12, 30, 45}), "05.06.2024 12:30:45"},
      {K::DeviceDateTime, bytes({0, 0, 0, 0, 0, 0}), ""},
      {K::IPAddress, bytes({192, 168, 1, 20}), "192.168.1.20"},
      {K::InterfaceOnePort, bytes({0x01, 0xAB, 0x00, 0x10, 0xFF}), "01AB0010FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(StorageValueText(c.kind, c.bytes), c.text) << StorageKindName(c.kind);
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
                                      Line(pi::MaxPowerFirst, "10\t12,5")}));
  // A configured value still counts without --all.
  const std::string c = SaveWith("c.tarvik880c", indexes, 6);
  EXPECT_EQ(cli_.Run({"diff", a, c}).Code, 1);
  EXPECT_EQ(cli_.Run({"diff", a, c, "--params", "9"}).Code, 2);
}

TEST_F(CliFiles, SetChangesCheckedValuesAndKeepsTheRest) {
  const std::string path = SaveWith("template.tarvik880c", all_, 5);

  TCliResult r = cli_.Run({"set", path, "9=7", "12=GMT+05 Екатеринбург", "114=49,5",
                           std::to_string(pi::NtpServerAddress) + "=10.0.0.9"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "Файл \"" + path + "\" сохранен: изменено значений: 4\n");
  r = cli_.Run({"show", path});
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              Line(pi::DayStartHour, "7"), Line(pi::WeekStartDay, "Понедельник (1)"),
                              Line(pi::MonthStartDay, "2"), Line(pi::TimeZone, "GMT+05 Екатеринбург (5)"),
                              Line(pi::SoftwareVersion, "06.40"), Line(pi::NtpServerAddress, "10.0.0.9"),
                              Line(pi::NominalFrequency, "49,5")}));

  std::string written;
  ASSERT_TRUE(ReadFileBytes(path, written));
  // Refusals leave the file as it is: a verifier's range, a text that is no number, a parameter
  // not in the file, a bad assignment.
  struct TCase {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const TCase cases[] = {
      {{"set", path, "9=30"},
       1,
       "Параметр \"" + Name(pi::DayStartHour) + "\". Значение = 30. Допустимый диапазон: от 0 до 23.\n"},
      {{"set", path, "9=abc"}, 1, "Параметр #9: \"abc\" не является числом\n"},
      {{"set", path, "9=300"}, 1, "Параметр #9: значение 300 вне диапазона 0..255\n"},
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

TEST(CliValues, TextsReadBackAsTheValuesShowPrints) {
  struct TCase {
    int index;
    std::string text;
    std::string shown;  // empty: the same text
  };
  const TCase cases[] = {
      {pi::DayStartHour, "23", ""},
      {pi::TimeZone, "-2", ""},
      {pi::TimeZone, "GMT+03 Москва", "GMT+03 Москва (3)"},
      {pi::SeasonTimeKind, "2", "С переходом (2)"},
      {pi::NominalFrequency, "57,7", ""},
      {pi::NominalFrequency, "57.7", "57,7"},
      {pi::SoftwareVersion, "06.41", ""},
      {pi::NtpServerAddress, "192.168.1.20", ""},
      {pi::CurrentDateTime, "29.02.2024 23:59:58", ""},
      {pi::CurrentDateTime, "", ""},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> bytes(static_cast<size_t>(StorageKindSize(StorageKindOf(c.index))));
    std::string error;
    ASSERT_TRUE(StorageValueFromText(c.index, c.text, bytes, error)) << c.text << ": " << error;
    EXPECT_EQ(ParameterValueText(c.index, bytes), c.shown.empty() ? c.text : c.shown);
  }
  const std::pair<int, std::string> refused[] = {
      {pi::TimeZone, "200"},
      {pi::NtpServerAddress, "1.2.3"},
      {pi::NtpServerAddress, "1.2.3.256"},
      {pi::CurrentDateTime, "30.02.2024 10:00:00"},
      {pi::SoftwareVersion, "123456"},
      {pi::NominalFrequency, "5O"},
  };
  for (const auto& [index, text] : refused) {
    std::vector<uint8_t> bytes(static_cast<size_t>(StorageKindSize(StorageKindOf(index))));
    std::string error;
    EXPECT_FALSE(StorageValueFromText(index, text, bytes, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

TEST_F(CliFiles, AReadToAPathThatCannotBeWrittenIsRefusedBeforeTheExchange) {
  ASSERT_TRUE(WriteFileReplacing(home_ / "plain", "a file, not a folder"));
  std::filesystem::create_directories(home_ / "folder");
  struct TCase {
    std::string out;
    std::string why;
  };
  const TCase cases[] = {
      {home_ / "missing/x.tarvik880c", "папка \"" + std::string(home_ / "missing") + "\" не существует"},
      {home_ / "plain/x.tarvik880c", "папка \"" + std::string(home_ / "plain") + "\" не существует"},
      {home_ / "folder", "это папка"},
  };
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

namespace {

TEST(CliValues, ADisplayGroupIsItsNameAndItsEntries) {
  const TMeasuredParamCatalogue& catalogue = TMeasuredParamCatalogue::Instance();
  const TMeasuredParamDesc& first = catalogue.Group(1)[0];
  std::vector<uint8_t> bytes(190, 0);
  const std::string name = Utf8ToCp1251("Главная");
  std::memcpy(&bytes[160], name.data(), name.size());
  // Two entries; the list ends at the empty one after them, as the display-groups section reads it.
  bytes[0] = 1, bytes[1] = 0, bytes[2] = static_cast<uint8_t>(first.Code),
  bytes[3] = static_cast<uint8_t>(first.Code >> 8);
  bytes[4] = 1, bytes[5] = 1, bytes[6] = bytes[2], bytes[7] = bytes[3];
  bytes[12] = 1, bytes[13] = 2, bytes[14] = bytes[2], bytes[15] = bytes[3];
  const TMeasuredParamRef a = catalogue.Lookup(1, 0, first.Code), b = catalogue.Lookup(1, 1, first.Code);
  ASSERT_TRUE(a && b);
  const std::string text = ReaderValueText(pi::DisplayGroupFirst, bytes);
  EXPECT_EQ(text, "\"Главная\": " + IndexMarkupToUnicode(EnabledParamDisplayName(*a.Desc, a.PhaseOrZone)) +
                      "; " + IndexMarkupToUnicode(EnabledParamDisplayName(*b.Desc, b.PhaseOrZone)));
  EXPECT_EQ(text.find('~'), std::string::npos);
}

}  // namespace
