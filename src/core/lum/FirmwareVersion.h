#pragma once
// The meter's firmware version: two numbers written as two digits, a point and two digits
// ("04.25"), and the check against the lowest version the program works with.
#include <cstdint>
#include <string>
#include <string_view>

struct TFirmwareVersion {
  uint8_t Major = 0;
  uint8_t Minor = 0;

  // The two bytes as one word: major in the low byte, minor in the high byte.
  uint16_t AsWord() const { return static_cast<uint16_t>(Major | (Minor << 8)); }
  static TFirmwareVersion FromWord(uint16_t w) {
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
  }
  bool operator==(const TFirmwareVersion&) const = default;
};

inline constexpr TFirmwareVersion kMinFirmwareVersion{4, 25};

// Removes the first '.', then reads two decimal numbers of up to two digits from the next four
// characters ("4.250" gives 42.50). False when either is missing or not decimal.
bool ParseFirmwareVersion(std::string_view text, TFirmwareVersion& version);
// Two digits, a point, two digits.
std::string FormatFirmwareVersion(TFirmwareVersion version);
// -1, 0 or 1: majors first, then minors.
int CompareFirmwareVersions(TFirmwareVersion a, TFirmwareVersion b);

// Parses the version text the meter reports and checks it against kMinFirmwareVersion. `message`
// explains the outcome for the work log; `version` is the parsed version whenever the text parses.
bool CheckFirmwareVersion(std::string_view text, TFirmwareVersion& version, std::string& message);
