/*
 * Turns values into the texts the sections show and reads typed texts back: blanks trimmed, whole
 * numbers, yes and no, dates and times, hexadecimal bytes, quoted names, record entries on one
 * line, and cp1251 text fields. The readers share one rule. They fill a local or a temporary first
 * and write their output only once every check has passed, so a refused text returns false and
 * leaves the output unchanged. Dates and times pass through TDateTimeParts, which DaysToParts and
 * PartsToDays turn into a day count and back. Split keeps quoted names whole, so Unquoted can read
 * an entry that holds the separator.
 */
#include "core/presentation/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/lum/LumCodecs.h"

namespace value_text {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ReadInteger(std::string_view text, long long& value) {
  text = Trimmed(text);
  // One leading '+' is dropped because std::from_chars takes a '-' but no '+'. A second '+', as in
  // "++5", is refused. The whole trimmed text must be used, so "12a" fails, and a number too big
  // for long long fails with the out-of-range error.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string BoundText(double value, int decimals) {
  std::string pattern = "0";
  // Two decimals give the pattern "0.##". Zero or a negative count gives "0" with no decimal part.
  if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '#');
  return FormatFloat(pattern, value);
}

std::string_view YesNo(bool value) { return value ? kYes : kNo; }

bool ReadYesNo(std::string_view text, bool& value) {
  text = Trimmed(text);
  if (text == kYes) {
    value = true;
    return true;
  }
  if (text == kNo) {
    value = false;
    return true;
  }
  return false;
}

bool IsValidDate(int day, int month, int year) {
  // February holds 29 here, and the leap test below refuses 29.02 in other years. 1900 is
  // divisible by 100 but not by 400, so 29.02.1900 fails, while 29.02.2000 passes.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return !(month == 2 && day == 29 && !leap);
}

namespace {

// Exactly `count` digits at text[at].
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
  // This is checked first so the loop never reads past the end of `text`. It is also what lets
  // ReadDateTime test the day of a very short text without a bounds check of its own.
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool ReadDateTime(std::string_view text, TDateTimeParts& parts) {
  text = Trimmed(text);
  TDateTimeParts p;
  p.Hour = p.Minute = p.Second = 0;
  // The size test comes right after the day and before text[2] is read, so a text shorter than 10
  // characters fails without reading past its end.
  if (!Digits(text, 0, 2, p.Day) || text.size() < 10 || text[2] != '.' || !Digits(text, 3, 2, p.Month) ||
      text[5] != '.' || !Digits(text, 6, 4, p.Year))
    return false;
  if (text.size() > 10) {
    // After the date the text may only be 16 characters long ("dd.mm.yyyy hh:mm") or 19
    // ("dd.mm.yyyy hh:mm:ss"); any other length is refused. For "01.02.2024 10:30" the seconds
    // stay 0, as set above.
    const bool minutes = text.size() == 16 || text.size() == 19;
    if (!minutes || text[10] != ' ' || !Digits(text, 11, 2, p.Hour) || text[13] != ':' ||
        !Digits(text, 14, 2, p.Minute))
      return false;
    if (text.size() == 19 && (text[16] != ':' || !Digits(text, 17, 2, p.Second))) return false;
  }
  if (!IsValidDate(p.Day, p.Month, p.Year) || p.Hour > 23 || p.Minute > 59 || p.Second > 59) return false;
  // `parts` is changed only here, after every check has passed.
  parts = p;
  return true;
}

std::string DateText(const TDateTimeParts& p) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", p.Day, p.Month, p.Year);
  return buf;
}

std::string DateTimeText(const TDateTimeParts& p) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", p.Day, p.Month, p.Year, p.Hour, p.Minute,
                p.Second);
  return buf;
}

std::string DateTimeMinutesText(const TDateTimeParts& p) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", p.Day, p.Month, p.Year, p.Hour, p.Minute);
  return buf;
}

std::string TimeText(int hour, int minute) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute);
  return buf;
}

bool ReadTime(std::string_view text, int& hour, int& minute) {
  text = Trimmed(text);
  int h = 0, m = 0;
  if (text.size() != 5 || text[2] != ':' || !Digits(text, 0, 2, h) || !Digits(text, 3, 2, m)) return false;
  // An hour of 24 is taken, so "24:00" reads, unlike ReadDateTime, which refuses hours above 23.
  // The text must be exactly five characters.
  if (h > 24 || m > 59) return false;
  hour = h;
  minute = m;
  return true;
}

bool DaysToParts(double days, TDateTimeParts& parts) {
  // A non-finite day count, or one outside these bounds, is refused before DecodeDateTime sees it.
  if (!std::isfinite(days) || days < -693593.0 || days > 2958465.0) return false;
  const TDateTimeFields f = DecodeDateTime(days);
  parts = {f.Day, f.Month, f.Year, f.Hour, f.Minute, f.Second};
  return true;
}

double PartsToDays(const TDateTimeParts& p) {
  double days = 0;
  // TDateTimeParts puts the day first, while this argument lists the year first, so the fields are
  // reordered here.
  TryEncodeDateTime({p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, 0}, days);
  return days;
}

std::string HexText(std::span<const uint8_t> bytes) {
  // The high half of each byte comes first, with upper-case digits: the bytes 0x01 0xAB give
  // "01AB".
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ReadHex(std::string_view text, std::span<uint8_t> bytes) {
  text = Trimmed(text);
  // Exactly two digits per byte: for a 3-byte span only a 6-character text is taken.
  if (text.size() != bytes.size() * 2) return false;
  // The digits are decoded into a copy first, so a bad digit late in the text leaves `bytes`
  // unchanged. Both letter cases are read.
  std::vector<uint8_t> out(bytes.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}

std::string SpacedHexText(std::span<const uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    // HexText writes each byte on its own, with one space between bytes: {0x10, 0x20, 0x00} gives
    // "10 20 00".
    out += HexText(std::span<const uint8_t>(&b, 1));
  }
  return out;
}

bool ReadSpacedHex(std::string_view text, std::span<uint8_t> bytes) {
  std::string joined;
  // Every space is dropped wherever it stands, so "1020 00" reads like "10 20 00". A tab inside
  // the text is kept, and ReadHex then refuses the text.
  for (char c : Trimmed(text))
    if (c != ' ') joined += c;
  return ReadHex(joined, bytes);
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    // Each quote is doubled and the outer quotes are added: Группа "А" becomes "Группа ""А""".
    if (c == '"') out += '"';
  }
  return out + "\"";
}

bool Unquoted(std::string_view text, std::string& out) {
  text = Trimmed(text);
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
  std::string result;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '"') {
      // A quote inside must be the first of a pair, and that pair must not take the closing quote.
      // In the 4-character text "a"" the quote at position 2 has i + 2 == 4, so it counts as a
      // lone quote and the text is refused.
      if (i + 2 >= text.size() || text[i + 1] != '"') return false;
      ++i;
    }
    result += text[i];
  }
  out = std::move(result);
  return true;
}

namespace {

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // The separator goes only between items: one item is written alone, and no items give an empty
    // string.
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

// Splits at `separator` outside double quotes.
std::vector<std::string> Split(std::string_view line, std::string_view separator) {
  std::vector<std::string> out;
  // A blank line gives no entries at all, not one empty entry.
  if (Trimmed(line).empty()) return out;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // Each quote flips the state, so a doubled quote inside a name flips it twice and leaves the
    // name quoted. Separators are matched only outside quotes.
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line.substr(i, separator.size()) == separator) {
      out.emplace_back(line.substr(start, i - start));
      start = i + separator.size();
      // The loop's increment then lands just past the separator.
      i = start - 1;
    }
  }
  // The piece after the last separator is always added, so "a; " splits into "a" and an empty
  // entry. Pieces are not trimmed.
  out.emplace_back(line.substr(start));
  return out;
}

}  // namespace

std::string JoinEntries(const std::vector<std::string>& entries) { return Join(entries, kEntrySeparator); }
std::vector<std::string> SplitEntries(std::string_view line) { return Split(line, kEntrySeparator); }
std::string JoinParts(const std::vector<std::string>& parts) { return Join(parts, ", "); }
std::vector<std::string> SplitParts(std::string_view entry) { return Split(entry, ", "); }

std::string FieldText(std::span<const uint8_t> field) {
  // Reading stops at the first zero byte, or at the end of the field when it has none.
  size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()), n));
}

bool PutFieldText(std::string_view text, std::span<uint8_t> field, size_t room) {
  const std::string encoded = Utf8ToCp1251(text);
  // cp1251 takes one byte per character, so the encoded size is the character count that is
  // checked against `room`. On refusal the field is left unchanged.
  if (encoded.size() > room || encoded.size() > field.size()) return false;
  // The whole field is zeroed first, so nothing of a longer old text remains after the new one.
  std::fill(field.begin(), field.end(), 0);
  std::copy(encoded.begin(), encoded.end(), field.begin());
  return true;
}

bool Cp1251Only(std::string_view text, std::string& problem) {
  size_t offset = 0;
  char32_t character = 0;
  // `problem` is set only when a character outside cp1251 is found.
  if (!FindNonCp1251(text, offset, character)) return true;
  problem = "символ " + CharacterText(character) + " не входит в кодировку cp1251, в которой хранится текст";
  return false;
}

}  // namespace value_text
