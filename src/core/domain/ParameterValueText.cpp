/*
 * Converts a parameter's stored bytes to text and parses text back into those bytes, with
 * StorageKindOf choosing the format both ways. Reading goes through StorageValueText and then puts
 * a choice's name before its number. Writing first maps a choice name to its number and re-enters
 * itself, then validates by kind. The caller's span is written only after the text has passed, so
 * a refused text leaves the bytes as they were. MeasuredByMeter is a separate test by parameter
 * group.
 */
#include "core/domain/ParameterValueText.h"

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
#include "core/common/TextParsing.h"
#include "core/domain/ChoiceNames.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/StorageValueText.h"

std::string ParameterValueText(int index, std::span<const uint8_t> bytes) {
  const TStorageKind kind = StorageKindOf(index);
  std::string text = StorageValueText(kind, bytes);
  if (index == pi::SoftwareBuildDate) return MeterDateText(text);
  if (!ChoiceNamesOf(index).empty()) {
    // A name is looked up only when the shown text parses as an integer; an empty name leaves the
    // plain number.
    if (long long value = 0; ParseInteger(text, value)) {
      const std::string_view name = ChoiceName(index, static_cast<int>(value));
      // A name that is the number itself (a field size of 1 or 2 bytes) is not said twice.
      if (!name.empty() && name != text) return std::string(name) + " (" + text + ")";
    }
  }
  return text;
}

namespace {

constexpr const char* kNotNumberText = "\"%s\" не является числом";
constexpr const char* kOutOfKindText = "значение %s вне диапазона %s..%s";
constexpr const char* kTooLongText = "текст длиннее %d символов";
constexpr const char* kNotAddressText = "\"%s\" не является IP-адресом";
constexpr const char* kNotDateText = "\"%s\" не является датой \"дд.мм.гггг чч:мм:сс\"";
constexpr const char* kNotHexText = "ожидается %d байт в шестнадцатеричном виде";

template <class T>
void Put(std::span<uint8_t> bytes, T value) {
  // Copies in host byte order and never past the span: a two-byte field given a four-byte value
  // receives only its first two bytes.
  std::memcpy(bytes.data(), &value, std::min(sizeof value, bytes.size()));
}

bool Integer(std::string_view text, long long lo, long long hi, long long& value, std::string& error) {
  if (!ParseInteger(text, value)) {
    error = Format(kNotNumberText, {std::string(text)});
    return false;
  }
  // Both bounds are inclusive, and the message quotes the text as typed rather than the parsed
  // number.
  if (value < lo || value > hi) {
    error = Format(kOutOfKindText, {std::string(text), std::to_string(lo), std::to_string(hi)});
    return false;
  }
  return true;
}

bool Real(std::string_view text, double& value, std::string& error) {
  std::string t(text);
  // A comma is accepted as the decimal separator, so "3,5" reads as 3.5.
  for (char& c : t)
    if (c == ',') c = '.';
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // A partial parse such as "3.5x" or an empty text is refused with the same message as a
  // non-number.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    error = Format(kNotNumberText, {std::string(text)});
    return false;
  }
  return true;
}

// "dd.mm.yyyy hh:mm:ss" (the time may be left out).
bool DateParts(std::string_view text, int parts[6]) {
  int n = 0;
  const std::string t(text);
  // %n records how many characters were consumed, so trailing text is detected; it does not count
  // toward sscanf's return of 6.
  const int got = std::sscanf(t.c_str(), "%2d.%2d.%4d %2d:%2d:%2d%n", &parts[0], &parts[1], &parts[2],
                              &parts[3], &parts[4], &parts[5], &n);
  if (got == 6 && n == static_cast<int>(t.size())) return true;
  n = 0;
  // Clears any time parts the failed first attempt may have filled, so a date alone means
  // midnight.
  parts[3] = parts[4] = parts[5] = 0;
  return std::sscanf(t.c_str(), "%2d.%2d.%4d%n", &parts[0], &parts[1], &parts[2], &n) == 3 &&
         n == static_cast<int>(t.size());
}

bool ValidDate(const int p[6]) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays, and February allows 29 here, with the leap-year
  // test following.
  if (p[1] < 1 || p[1] > 12 || p[0] < 1 || p[0] > kDays[p[1] - 1]) return false;
  // 29.02.2100 is refused because 2100 divides by 100 but not by 400; 29.02.2000 is accepted.
  if (p[1] == 2 && p[0] == 29 && !(p[2] % 4 == 0 && (p[2] % 100 != 0 || p[2] % 400 == 0))) return false;
  return p[3] >= 0 && p[3] < 24 && p[4] >= 0 && p[4] < 60 && p[5] >= 0 && p[5] < 60;
}

}  // namespace

bool StorageValueFromText(int index, std::string_view text, std::span<uint8_t> bytes, std::string& error) {
  using K = TStorageKind;
  const K kind = StorageKindOf(index);
  // A choice by its name.
  for (const TChoiceName& choice : ChoiceNamesOf(index))
    if (choice.Name == text) return StorageValueFromText(index, std::to_string(choice.Value), bytes, error);
  long long v = 0;
  switch (kind) {
    case K::Boolean:
      if (!Integer(text, 0, 1, v, error)) return false;
      Put<uint8_t>(bytes, static_cast<uint8_t>(v));
      return true;
    case K::Byte:
    case K::VornDeviceStatus:
      if (!Integer(text, 0, 255, v, error)) return false;
      Put<uint8_t>(bytes, static_cast<uint8_t>(v));
      return true;
    case K::Shortint:
      if (!Integer(text, -128, 127, v, error)) return false;
      Put<int8_t>(bytes, static_cast<int8_t>(v));
      return true;
    case K::Word:
      if (!Integer(text, 0, 65535, v, error)) return false;
      Put<uint16_t>(bytes, static_cast<uint16_t>(v));
      return true;
    case K::Longword:
    case K::MeterConstant:
      if (!Integer(text, 0, 4294967295LL, v, error)) return false;
      Put<uint32_t>(bytes, static_cast<uint32_t>(v));
      return true;
    case K::Float: {
      double d = 0;
      if (!Real(text, d, error)) return false;
      Put<float>(bytes, static_cast<float>(d));
      return true;
    }
    case K::Char:
    case K::Chars2:
    case K::Chars5:
    case K::Chars8:
    case K::Chars9:
    case K::Chars11:
    case K::Chars16:
    case K::Chars64:
    case K::Password: {
      // The length limit is counted in encoded bytes, not in characters of the UTF-8 input.
      const std::string encoded = Utf8ToCp1251(text);
      // A text fills its field; a shorter one ends with zero bytes.
      const size_t room = bytes.size();
      if (encoded.size() > room) {
        error = Format(kTooLongText, {static_cast<int>(room)});
        return false;
      }
      // A text exactly as long as its field gets no trailing zero.
      std::fill(bytes.begin(), bytes.end(), 0);
      std::memcpy(bytes.data(), encoded.data(), encoded.size());
      return true;
    }
    case K::IPAddress: {
      const std::optional<uint32_t> address = ParseIPv4(text, TIPv4Blanks::Refused);
      if (!address) {
        error = Format(kNotAddressText, {std::string(text)});
        return false;
      }
      Put<uint32_t>(bytes, *address);
      return true;
    }
    case K::DeviceDateTime: {
      if (text.empty()) {
        // An empty text clears the date and time, zeroing at most the first six bytes.
        std::fill(bytes.begin(), bytes.begin() + std::min<size_t>(6, bytes.size()), 0);
        return true;
      }
      int p[6] = {};
      // The year is stored in one byte counted from 2000, hence 2000..2255: 15.03.2024 10:00:00 is
      // written as 15, 3, 24, 10, 0, 0.
      if (bytes.size() < 6 || !DateParts(text, p) || !ValidDate(p) || p[2] < 2000 || p[2] > 2255) {
        error = Format(kNotDateText, {std::string(text)});
        return false;
      }
      const uint8_t b[6] = {static_cast<uint8_t>(p[0]),        static_cast<uint8_t>(p[1]),
                            static_cast<uint8_t>(p[2] - 2000), static_cast<uint8_t>(p[3]),
                            static_cast<uint8_t>(p[4]),        static_cast<uint8_t>(p[5])};
      std::memcpy(bytes.data(), b, 6);
      return true;
    }
    case K::DateTime: {
      int p[6] = {};
      if (!DateParts(text, p) || !ValidDate(p)) {
        error = Format(kNotDateText, {std::string(text)});
        return false;
      }
      std::tm tm{};
      tm.tm_mday = p[0];
      tm.tm_mon = p[1] - 1;
      tm.tm_year = p[2] - 1900;
      tm.tm_hour = p[3];
      tm.tm_min = p[4];
      tm.tm_sec = p[5];
      // timegm reads the parts as UTC. The seconds become days counted from 30.12.1899, where
      // 1.1.1970 is day 25569, so 1.1.1970 12:00:00 is stored as 25569.5.
      const double seconds = static_cast<double>(timegm(&tm));
      Put<double>(bytes, seconds / 86400.0 + 25569.0);
      return true;
    }
    default: {
      // Records take exactly two hex digits per byte with no separators: a 4-byte field needs 8
      // characters.
      if (text.size() != bytes.size() * 2) {
        error = Format(kNotHexText, {static_cast<int>(bytes.size())});
        return false;
      }
      // Decoding into a separate buffer leaves the field untouched when a later digit pair is bad.
      std::vector<uint8_t> out(bytes.size());
      for (size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        if (ec != std::errc() || end != text.data() + 2 * i + 2) {
          error = Format(kNotHexText, {static_cast<int>(bytes.size())});
          return false;
        }
        out[i] = static_cast<uint8_t>(value);
      }
      std::copy(out.begin(), out.end(), bytes.begin());
      return true;
    }
  }
}

bool MeasuredByMeter(int index) {
  // Whole groups count as measured, and outside them only the current date-time does.
  switch (GroupOf(index)) {
    case TParameterGroup::MaxPower:
    case TParameterGroup::Temperature:
      return true;
    default:
      return index == pi::CurrentDateTime;
  }
}
