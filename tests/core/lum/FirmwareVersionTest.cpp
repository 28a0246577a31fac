/*
 * Covers the firmware version helpers. The tests parse "major.minor" text into two numbers, format
 * a version back as two two-digit fields, compare versions three ways and pack a version into a
 * 16-bit word and back. They also check a version text against the minimum of 04.25 and expect a
 * message for each outcome: too old, allowed, or unreadable.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/lum/FirmwareVersion.h"

namespace {

TEST(FirmwareVersion, ParseRows) {
  struct TCase {
    std::string text;
    std::optional<TFirmwareVersion> version;
  };
  const std::vector<TCase> cases = {
      {"04.25", TFirmwareVersion{4, 25}},
      {"05.00", TFirmwareVersion{5, 0}},
      {"4.250", TFirmwareVersion{42, 50}},
      {"12.34", TFirmwareVersion{12, 34}},
      {"0425", TFirmwareVersion{4, 25}},
      {"04.2", TFirmwareVersion{4, 2}},
      {"ab.cd", std::nullopt},
      {"04.x5", std::nullopt},
      {"04.", std::nullopt},
      {"", std::nullopt},
      {"-4.25", std::nullopt},
  };
  for (const TCase& c : cases) {
    // The version starts at 99.99, so a parse that succeeds has to overwrite both fields to match
    // the expected value; after a failed parse the value is not checked.
    TFirmwareVersion v{99, 99};
    EXPECT_EQ(ParseFirmwareVersion(c.text, v), c.version.has_value()) << c.text;
    if (c.version) {
      EXPECT_EQ(v, *c.version) << c.text;
    }
  }
}

TEST(FirmwareVersion, FormatCompareAndWord) {
  EXPECT_EQ(FormatFirmwareVersion({4, 25}), "04.25");
  EXPECT_EQ(FormatFirmwareVersion({12, 3}), "12.03");
  EXPECT_EQ(CompareFirmwareVersions({4, 24}, {4, 25}), -1);
  EXPECT_EQ(CompareFirmwareVersions({4, 25}, {4, 25}), 0);
  // The minor number only counts when the majors tie, so 5.00 is newer than 4.99 and 3.99 is older
  // than 4.00.
  EXPECT_EQ(CompareFirmwareVersions({5, 0}, {4, 99}), 1);
  EXPECT_EQ(CompareFirmwareVersions({3, 99}, {4, 0}), -1);
  // Major in the low byte.
  EXPECT_EQ((TFirmwareVersion{4, 25}).AsWord(), 0x1904);
  // In 0x1904 the low byte 0x04 is the major 4 and the high byte 0x19 is the minor 25.
  EXPECT_EQ(TFirmwareVersion::FromWord(0x1904), (TFirmwareVersion{4, 25}));
}

TEST(FirmwareVersion, CheckGivesTheMessageForEachOutcome) {
  struct TCase {
    std::string text;
    bool ok;
    std::string message;
  };
  const std::vector<TCase> cases = {
      {"04.24", false, "Версия ВПО прибора: 04.24. Минимально допустимая версия: 04.25"},
      {"04.25", true, "Работа с ВПО v04.25 разрешена"},
      {"05.00", true, "Работа с ВПО v05.00 разрешена"},
      {"ab.cd", false,
       "Не удалось идентифицировать и проверить версию ВПО прибора. Получена строка версии: "
       "\"ab.cd\""},
  };
  for (const TCase& c : cases) {
    // Each case gets a fresh version and message, so a message left over from an earlier case
    // cannot make a later one pass.
    TFirmwareVersion v;
    std::string message;
    EXPECT_EQ(CheckFirmwareVersion(c.text, v, message), c.ok) << c.text;
    EXPECT_EQ(message, c.message);
  }
  TFirmwareVersion v;
  std::string message;
  CheckFirmwareVersion("04.24", v, message);
  EXPECT_EQ(v, (TFirmwareVersion{4, 24}));  // handed back also when below the minimum
}

}  // namespace
