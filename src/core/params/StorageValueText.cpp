/*
 * Turns the raw bytes of a parameter into text according to its storage kind. Small helpers read
 * fixed-size numbers, zero-terminated CP1251 text, hexadecimal dumps and the two date-time
 * encodings. Any kind without its own case is shown as hex.
 */
#include "core/params/StorageValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/common/IPv4Text.h"
#include "core/common/MeterDates.h"
#include "core/params/ParameterIndexes.h"

namespace {

template <class T>
T As(std::span<const uint8_t> bytes) {
  // Copies at most sizeof(T) bytes into a zeroed value, so the missing bytes of a short span stay
  // zero and an empty span reads as zero.
  T v{};
  std::memcpy(&v, bytes.data(), std::min(sizeof v, bytes.size()));
  return v;
}

// Characters up to the first zero byte.
std::string Chars(std::span<const uint8_t> bytes) {
  size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0) ++n;
  return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

// Two uppercase digits per byte, high nibble first: {0x1A, 0x05} gives "1A05".
std::string Hex(std::span<const uint8_t> bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Days since 30.12.1899, the fraction the time of day: dd.mm.yyyy hh:mm:ss.
std::string DateTimeText(double days) {
  constexpr double kUnixEpochDays = 25569.0;
  // A value that is not finite or lies outside these bounds is shown as a number instead of a
  // date.
  if (!std::isfinite(days) || days < -693593.0 || days > 2958465.0) return FloatToStr(days);
  // 25569 days is 01.01.1970, so 25569.5 gives 43200 seconds and "01.01.1970 12:00:00"; gmtime_r
  // applies no time zone.
  const double seconds = std::round((days - kUnixEpochDays) * 86400.0);
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return FloatToStr(days);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The shortest decimal that reads back as the same single-precision value, in the program's number
// format (57.7f is "57,7", not the digits of its double).
std::string FloatText(float value) {
  if (!std::isfinite(value)) return FloatToStr(value);
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return FloatToStr(value);
  // to_chars gives the shortest digits for the float; reading them back as a double lets
  // FloatToStr print those digits, not the float's exact binary value.
  return FloatToStr(std::strtod(std::string(buf, end).c_str(), nullptr));
}

}  // namespace

std::string StorageValueText(TStorageKind kind, std::span<const uint8_t> bytes) {
  using K = TStorageKind;
  switch (kind) {
    case K::Boolean:
      // Any nonzero first byte is true; an empty span is false.
      return bytes.empty() || bytes[0] == 0 ? "0" : "1";
    case K::Byte:
    case K::VornDeviceStatus:
      return std::to_string(As<uint8_t>(bytes));
    case K::Shortint:
      return std::to_string(As<int8_t>(bytes));
    case K::Word:
      return std::to_string(As<uint16_t>(bytes));
    case K::Longword:
    case K::MeterConstant:
      return std::to_string(As<uint32_t>(bytes));
    case K::Float:
      return FloatText(As<float>(bytes));
    case K::DateTime:
      return DateTimeText(As<double>(bytes));
    case K::Char:
    case K::Chars2:
    case K::Chars5:
    case K::Chars8:
    case K::Chars9:
    case K::Chars11:
    case K::Chars16:
    case K::Chars64:
    case K::Password:
      return Chars(bytes);
    case K::DeviceDateTime: {
      // The bytes are day, month, year since 2000, hour, minute and second, so {5, 3, 24, 13, 7,
      // 9} gives "05.03.2024 13:07:09". Fewer than six bytes are shown as hex, and six zeros give
      // an empty string.
      if (bytes.size() < 6) return Hex(bytes);
      bool empty = true;
      for (size_t i = 0; i < 6; ++i) empty = empty && bytes[i] == 0;
      if (empty) return "";
      char buf[40];
      std::snprintf(buf, sizeof buf, "%02u.%02u.%04u %02u:%02u:%02u", bytes[0], bytes[1], 2000u + bytes[2],
                    bytes[3], bytes[4], bytes[5]);
      return buf;
    }
    case K::IPAddress:
      return IPv4Text(As<uint32_t>(bytes));
    default:
      return Hex(bytes);
  }
}
