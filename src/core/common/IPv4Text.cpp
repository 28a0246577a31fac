/*
 * Reads dotted IPv4 text into a 32-bit value with the first part in the low byte. ReadIPv4 splits
 * at each '.' and reads every part with Octet. ParseIPv4 and ParseMeterHostAddress narrow that
 * reading, and IPv4Text writes an address back in the same byte order.
 */
#include "core/common/IPv4Text.h"

#include <algorithm>
#include <vector>

namespace {

// The value of one part, 256 standing for anything larger; nothing when the part is no number.
std::optional<unsigned> Octet(std::string_view part, TIPv4Blanks blanks) {
  unsigned value = 0;
  bool digits = false;
  for (char c : part) {
    if (c == ' ' && blanks == TIPv4Blanks::Ignored) continue;
    if (c < '0' || c > '9') return std::nullopt;
    // The cap at 256 keeps any digit run from overflowing while still marking it too large.
    value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 256u);
    digits = true;
  }
  if (!digits) return std::nullopt;
  return value;
}

}  // namespace

TIPv4Reading ReadIPv4(std::string_view text, TIPv4Blanks blanks) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t dot = text.find('.', start);
    // Each '.' starts a new part, so "1..2" gives an empty middle part and a trailing '.' an empty
    // last one.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  TIPv4Reading reading;
  reading.Valid = parts.size() == 4;
  // With fewer than four parts the missing high bytes stay 0; beyond four parts only the first
  // four are read.
  for (size_t i = 0; i < 4 && i < parts.size(); ++i) {
    const std::optional<unsigned> octet = Octet(parts[i], blanks);
    reading.Valid = reading.Valid && octet && *octet <= 255;
    // An unreadable part counts as 0; a run of digits beyond 255 (however long) as 255.
    reading.Address |= std::min(octet.value_or(0), 255u) << (8 * i);
  }
  return reading;
}

std::optional<uint32_t> ParseIPv4(std::string_view text, TIPv4Blanks blanks) {
  const TIPv4Reading reading = ReadIPv4(text, blanks);
  if (!reading.Valid) return std::nullopt;
  return reading.Address;
}

std::optional<uint32_t> ParseMeterHostAddress(std::string_view text) {
  const std::optional<uint32_t> address = ParseIPv4(text, TIPv4Blanks::Refused);
  // A failed parse gives nothing, and such an optional never equals the value.
  if (address == 0xFFFFFFFFu) return std::nullopt;
  return address;
}

std::string IPv4Text(uint32_t a) {
  return std::to_string(a & 0xFF) + '.' + std::to_string(a >> 8 & 0xFF) + '.' +
         std::to_string(a >> 16 & 0xFF) + '.' + std::to_string(a >> 24);
}
