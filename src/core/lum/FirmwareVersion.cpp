/*
 * Reads, formats, orders and checks the meter's firmware version. CheckFirmwareVersion parses the
 * reported text, compares it with kMinFirmwareVersion and writes a log message for each outcome.
 */
#include "core/lum/FirmwareVersion.h"

#include "core/common/Format.h"

namespace {
// Only ASCII digits are accepted. Callers pass at most two characters, so the value is at most 99
// and fits the byte.
bool ParseNumber(std::string_view digits, uint8_t& value) {
  if (digits.empty()) return false;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = static_cast<uint8_t>(v);
  return true;
}
}  // namespace

bool ParseFirmwareVersion(std::string_view text, TFirmwareVersion& version) {
  std::string s(text);
  // With the first point removed, "04.25" becomes "0425", which gives major 4 and minor 25.
  // Characters after the fourth are ignored.
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.erase(dot, 1);
  const std::string_view v(s);
  TFirmwareVersion parsed;
  if (!ParseNumber(v.substr(0, 2), parsed.Major)) return false;
  // A text of one or two digits has no minor and fails. With three characters the minor is the
  // single third digit.
  if (v.size() < 3 || !ParseNumber(v.substr(2, 2), parsed.Minor)) return false;
  version = parsed;
  return true;
}

std::string FormatFirmwareVersion(TFirmwareVersion version) {
  auto two = [](uint8_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return two(version.Major) + "." + two(version.Minor);
}

int CompareFirmwareVersions(TFirmwareVersion a, TFirmwareVersion b) {
  if (a.Major != b.Major) return a.Major < b.Major ? -1 : 1;
  if (a.Minor != b.Minor) return a.Minor < b.Minor ? -1 : 1;
  return 0;
}

bool CheckFirmwareVersion(std::string_view text, TFirmwareVersion& version, std::string& message) {
  // The failure message is set first, so a text that does not parse returns false with this
  // message already in place.
  message = Format(
      "Не удалось идентифицировать и проверить версию ВПО прибора. Получена строка версии: \"%s\"", {text});
  TFirmwareVersion parsed;
  if (!ParseFirmwareVersion(text, parsed)) return false;
  // `version` is filled even when the version is below the minimum, so callers can report it.
  version = parsed;
  if (CompareFirmwareVersions(parsed, kMinFirmwareVersion) < 0) {
    message = Format("Версия ВПО прибора: %s. Минимально допустимая версия: %s",
                     {text, FormatFirmwareVersion(kMinFirmwareVersion)});
    return false;
  }
  message = Format("Работа с ВПО v%s разрешена", {text});
  return true;
}
