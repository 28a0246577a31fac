// show, diff and verify on configuration files written by the core's file driver.
#include <gtest/gtest.h>

#include <cstring>

#include "CliTestSupport.h"
#include "params/StorageValueText.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "names/CustomDriverNames.h"
#include "model/Drivers.h"
#include "params/ParameterIndexes.h"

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
  std::string Line(int index, const std::string& value) {
    return std::to_string(index) + "\t" + Name(index) + "\t" + value;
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
  const std::vector<int> all_ = {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay, pi::TimeZone,
                                 pi::SoftwareVersion, pi::NtpServerAddress, pi::NominalFrequency};
};

TEST_F(CliFiles, ShowPrintsIndexNameAndValueInFileOrder) {
  const std::string path = SaveWith("a.tarvik880c", all_, 5);
  const TCliResult r = cli_.Run({"show", path});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{Line(pi::DayStartHour, "5"), Line(pi::WeekStartDay, "1"),
                                                    Line(pi::MonthStartDay, "2"), Line(pi::TimeZone, "3"),
                                                    Line(pi::SoftwareVersion, "06.40"),
                                                    Line(pi::NtpServerAddress, "192.168.1.20"),
                                                    Line(pi::NominalFrequency, "50")}));
  EXPECT_FALSE(Name(pi::DayStartHour).empty());

  const TCliResult some = cli_.Run({"show", path, "--params", "12,9,500"});
  EXPECT_EQ(some.Code, 0);
  EXPECT_EQ(some.OutLines(), (std::vector<std::string>{Line(pi::DayStartHour, "5"), Line(pi::TimeZone, "3")}));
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

  for (const std::string& path : {home_ / "missing.tarvik880c", spoiled, text}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show", path},
                                                 std::vector<std::string>{"diff", good, path},
                                                 std::vector<std::string>{"verify", path}}) {
      const TCliResult r = cli_.Run(args);
      EXPECT_EQ(r.Code, 2) << args[0] << " " << path;
      EXPECT_EQ(r.Err, "Ошибка при чтении файла \"" + path + "\"\n") << args[0];
    }
  }
}

TEST_F(CliFiles, DiffListsTheParametersWhoseValuesDiffer) {
  const std::string a = SaveWith("a.tarvik880c", {pi::DayStartHour, pi::TimeZone, pi::SoftwareVersion}, 5);
  const std::string b = SaveWith("b.tarvik880c", {pi::TimeZone, pi::DayStartHour, pi::NominalFrequency}, 7);

  TCliResult r = cli_.Run({"diff", a, b});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{Line(pi::DayStartHour, "5\t7"),
                                                    Line(pi::SoftwareVersion, "06.40\t-"),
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
  EXPECT_EQ(r.Err, "");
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
  EXPECT_EQ(r.Err,
            "Полученные данные не прошли верификацию. Подробности на закладке \"Протокол работы\".\n");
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
  for (const auto& c : cases)
    EXPECT_EQ(StorageValueText(c.kind, c.bytes), c.text) << StorageKindName(c.kind);
}

}  // namespace
