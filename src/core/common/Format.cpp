/*
 * Formats numbers and strings with fixed Russian separators, in three groups. Format walks its
 * format string, parses each %-spec and turns the matching TFormatArg into text. Every float
 * layout first goes through TDecimal: ToDecimal takes significant digits from snprintf's %e
 * output, RoundTo cuts them to a number of places, and SplitFixed lays them out as integer and
 * fraction digits. FixedText, ScientificText, GeneralText and the pattern code behind FormatFloat
 * (ParsePattern into TPatternInfo, then ApplyPattern) build on those steps. Widths and precisions
 * count UTF-8 characters, not bytes.
 */
#include "core/common/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"

namespace {

// Every argument or spec mismatch in Format ends here; the message quotes the whole format string.
[[noreturn]] void FormatError(std::string_view format) {
  throw Exception("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Decimal digits of |value| rounded to 15 significant digits: digits without leading zeros and the
// position of the decimal point relative to their start (the way FloatToText sees a number).
struct TDecimal {
  std::string digits;  // empty for zero
  int exponent = 0;    // value = 0.digits * 10^exponent
  // Set only for nonzero values, so -0.0 never prints a minus.
  bool negative = false;
};

// Lets snprintf round to `significant` digits, then reads mantissa and exponent back from its
// text. Example: 123.45 with 15 gives "1.23450000000000e+02", so mant is "123450000000000",
// trimmed to "12345", and exponent is 3.
TDecimal ToDecimal(double value, int significant = 15) {
  TDecimal d;
  d.negative = std::signbit(value) && value != 0.0;
  double a = std::fabs(value);
  if (a == 0.0) return d;
  char buf[64];
  // 64 bytes hold the at most 18 digits used here plus point, sign and exponent.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, a);
  // buf: D.DDDDe[+-]XX
  std::string mant;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mant.push_back(*p);
  // p is at 'e', so atoi reads the signed exponent, e.g. "+02" as 2.
  int e = std::atoi(p + 1);
  while (!mant.empty() && mant.back() == '0') mant.pop_back();
  d.digits = mant;
  // The %e form has one digit before the point, while TDecimal's form is 0.digits, hence one more.
  d.exponent = e + 1;
  return d;
}

// Rounds the decimal to `places` digits after the point, half away from zero.
void RoundTo(TDecimal& d, int places) {
  if (d.digits.empty()) return;
  int keep = d.exponent + places;  // digits to keep
  // The first kept position lies beyond the first digit, so the value is under half a unit, e.g.
  // 0.0004 at 2 places. With keep == 0 the first digit still decides: 0.006 at 2 places becomes
  // 0.01.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent += 1;
    } else {
      d.digits[i] += 1;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // A zero result is normalized to no digits and exponent 0, as ToDecimal gives it.
  if (d.digits.empty()) d.exponent = 0;
}

// Integer part digits ("0" when none) and exactly `places` fraction digits.
void SplitFixed(const TDecimal& d, int places, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  fracPart.clear();
  if (d.digits.empty()) {
    intPart.assign(1, '0');
    fracPart.assign(places, '0');
    return;
  }
  for (int i = 0; i < d.exponent; ++i)
    intPart.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  if (intPart.empty()) intPart.assign(1, '0');
  for (int i = 0; i < places; ++i) {
    int pos = d.exponent + i;
    fracPart.push_back(pos >= 0 && pos < static_cast<int>(d.digits.size()) ? d.digits[pos] : '0');
  }
}

// Puts a separator before each digit whose count from the right is a multiple of three: "1234567"
// becomes "1 234 567", with the two-byte U+00A0 as separator.
std::string GroupThousands(const std::string& intPart) {
  std::string out;
  int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += kThousandSeparator;
    out.push_back(intPart[i]);
  }
  return out;
}

std::string FixedText(double value, int places, bool thousands) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // From 1e15 up, 15 significant digits would zero the lower integer digits, so 18 are taken.
  TDecimal d = ToDecimal(value, value != 0 && std::fabs(value) >= 1e15 ? 18 : 15);
  RoundTo(d, places);
  std::string ip, fp;
  SplitFixed(d, places, ip, fp);
  // A negative value that rounds to zero prints no sign: -0.001 at 2 places gives "0,00".
  std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
  out += thousands ? GroupThousands(ip) : ip;
  if (places > 0) {
    out.push_back(kDecimalSeparator);
    out += fp;
  }
  return out;
}

// Example: (5, 3, true) gives "+005"; (-12, 0, false) gives "-12".
std::string ExponentText(int e, int minDigits, bool plusSign) {
  std::string s = std::to_string(std::abs(e));
  while (static_cast<int>(s.size()) < minDigits) s.insert(s.begin(), '0');
  if (e < 0) return "-" + s;
  return (plusSign ? "+" : "") + s;
}

std::string ScientificText(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // An out-of-range precision silently becomes 15.
  if (precision < 1 || precision > 18) precision = 15;
  TDecimal d = ToDecimal(value, precision);
  std::string out = d.negative ? "-" : "";
  std::string digits = d.digits.empty() ? "0" : d.digits;
  // Pads to exactly `precision` digits: 1.5 at precision 3 gives "1,50E+000".
  digits.resize(precision, '0');
  out.push_back(digits[0]);
  if (precision > 1) {
    out.push_back(kDecimalSeparator);
    out += digits.substr(1);
  }
  // One less than the 0.digits exponent, because one digit stands before the point here.
  int e = d.digits.empty() ? 0 : d.exponent - 1;
  out.push_back('E');
  out += ExponentText(e, 3, true);
  return out;
}

std::string GeneralText(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (precision < 1 || precision > 18) precision = 15;
  TDecimal d = ToDecimal(value, precision);
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  // Scientific when the integer part needs more than `precision` digits or the value is below
  // 0.0001. Example: 1e-5 (exponent -4) gives "1E-5", while 0.0001 (exponent -3) gives "0,0001".
  if (d.exponent > precision || d.exponent < -3) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back(kDecimalSeparator);
      out += d.digits.substr(1);
    }
    out.push_back('E');
    out += ExponentText(d.exponent - 1, 0, false);
    return out;
  }
  std::string ip, fp;
  // Only as many places as there are digits past the point, so no trailing zeros: 12 gives "12".
  int places = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
  SplitFixed(d, places, ip, fp);
  out += ip;
  if (!fp.empty()) {
    out.push_back(kDecimalSeparator);
    out += fp;
  }
  return out;
}

// Counts every byte that is not a continuation byte (10xxxxxx).
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Stops at the lead byte of character chars+1, so the last kept character keeps its continuation
// bytes.
std::string Utf8Prefix(const std::string& s, size_t chars) {
  size_t n = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == chars) break;
      ++n;
    }
  }
  return s.substr(0, i);
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
  return Format(format, std::vector<TFormatArg>(args));
}

// next is the index of the argument the next spec takes; '*' and "index:" move it too.
std::string Format(std::string_view format, const std::vector<TFormatArg>& args) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out.push_back(c);
      ++i;
      continue;
    }
    ++i;
    // A lone '%' at the end is an error.
    if (i >= format.size()) FormatError(format);
    if (format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // A '*' consumes the next argument, which must be Int; otherwise decimal digits are read.
    // Returns whether anything was read.
    auto readNumber = [&](int& value) -> bool {
      if (i < format.size() && format[i] == '*') {
        if (next >= args.size() || args[next].kind() != TFormatArg::Kind::Int) FormatError(format);
        value = static_cast<int>(args[next++].asInt());
        ++i;
        return true;
      }
      bool any = false;
      value = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + (format[i] - '0');
        ++i;
        any = true;
      }
      return any;
    };
    int number = 0;
    bool hasNumber = readNumber(number);
    // "N:" sets the argument index, and later specs go on from there: "%1:s %s" takes arguments 1
    // and 2.
    if (hasNumber && i < format.size() && format[i] == ':') {
      next = static_cast<size_t>(number);
      ++i;
      hasNumber = false;
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    if (hasNumber) {
      width = number;
    } else {
      int w;
      if (readNumber(w)) width = w;
    }
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      int p;
      // A '.' with no digits means precision 0.
      if (!readNumber(p)) p = 0;
      precision = p;
    }
    if (i >= format.size()) FormatError(format);
    // Setting bit 0x20 lowercases the letter, so "%D" works as "%d".
    char type = static_cast<char>(format[i] | 0x20);
    ++i;
    if (next >= args.size()) FormatError(format);
    const TFormatArg& a = args[next++];
    std::string piece;
    using K = TFormatArg::Kind;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        if (a.kind() != K::Int && a.kind() != K::UInt) FormatError(format);
        bool neg = a.kind() == K::Int && a.asInt() < 0;
        // -(v+1)+1 gives the magnitude without overflow even for INT64_MIN.
        uint64_t mag = a.kind() == K::UInt ? a.asUInt()
                       : neg               ? static_cast<uint64_t>(-(a.asInt() + 1)) + 1
                                           : static_cast<uint64_t>(a.asInt());
        // 'u' shows a negative Int as its low 32 bits: -1 gives 4294967295.
        if (type == 'u' && neg) {
          mag = static_cast<uint32_t>(a.asInt());
          neg = false;
        }
        char buf[32];
        if (type == 'x') {
          uint64_t v = a.kind() == K::Int ? static_cast<uint64_t>(a.asInt()) : a.asUInt();
          // Negatives within the 32-bit range print as 32-bit hex (-1 gives "FFFFFFFF"); lower
          // ones print all 64 bits.
          if (a.kind() == K::Int && a.asInt() < 0 && a.asInt() >= INT32_MIN) v &= 0xFFFFFFFFu;
          std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
          neg = false;
        } else {
          std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(mag));
        }
        std::string digits = buf;
        // Precision pads integers with zeros after the sign: "%.4d" of -7 gives "-0007".
        if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
        piece = (neg ? "-" : "") + digits;
        break;
      }
      case 'f':
      case 'n':
      case 'e':
      case 'g': {
        double v;
        if (a.kind() == K::Float)
          v = a.asFloat();
        else
          FormatError(format);
        // f and n default to 2 places, capped at 18, and n also groups thousands; e and g default
        // to 15 digits, and their own functions reset values beyond 1..18.
        if (type == 'f') piece = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), false);
        if (type == 'n') piece = FixedText(v, precision < 0 ? 2 : std::min(precision, 18), true);
        if (type == 'e') piece = ScientificText(v, precision < 0 ? 15 : precision);
        if (type == 'g') piece = GeneralText(v, precision < 0 ? 15 : precision);
        break;
      }
      case 's': {
        if (a.kind() != K::Str) FormatError(format);
        piece = a.asStr();
        // Precision cuts strings by characters, never inside a UTF-8 sequence.
        if (precision >= 0 && Utf8Length(piece) > static_cast<size_t>(precision))
          piece = Utf8Prefix(piece, precision);
        break;
      }
      default:
        FormatError(format);
    }
    // Width counts characters, so a thousands separator pads as one.
    size_t len = Utf8Length(piece);
    if (width > 0 && len < static_cast<size_t>(width)) {
      std::string pad(width - len, ' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

namespace {

// Flags and digit counts ParsePattern reads from one section of a FormatFloat pattern.
struct TPatternInfo {
  std::string prefix, suffix;  // literal text around the number
  int minInt = 0;              // '0' before the point
  int minFrac = 0;             // '0' after the point
  int maxFrac = 0;             // '0' and '#' after the point
  bool thousands = false;
  bool hasPoint = false;
  bool scientific = false;
  bool expPlus = false;
  int expDigits = 0;
  // Literal text between digit placeholders, kept in order.
};

// Digit placeholders, '.' and ',' form the number until some other text follows; anything after
// that, placeholders included, is suffix. Quoted text is copied without its quotes, and an
// unclosed quote runs to the end.
TPatternInfo ParsePattern(std::string_view p) {
  TPatternInfo info;
  bool inNumber = false, afterNumber = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '"' || c == '\'') {
      size_t j = p.find(c, i + 1);
      if (j == std::string_view::npos) j = p.size();
      std::string lit(p.substr(i + 1, j - i - 1));
      (inNumber || afterNumber ? info.suffix : info.prefix) += lit;
      if (inNumber) {
        afterNumber = true;
        inNumber = false;
      }
      i = j;
      continue;
    }
    if (!afterNumber && (c == '0' || c == '#' || c == '.' || c == ',')) {
      inNumber = true;
      if (c == '.') {
        if (!info.hasPoint) info.hasPoint = true;
      } else if (c == ',') {
        info.thousands = true;
      } else if (info.hasPoint) {
        info.maxFrac++;
        // minFrac is the position of the last '0' after the point: "0.#0" gives maxFrac 2 and
        // minFrac 2, "0.##" gives 2 and 0.
        if (c == '0') info.minFrac = info.maxFrac;
      } else if (c == '0') {
        info.minInt++;
      }
      continue;
    }
    // E+ or E- counts only right inside the number; the zeros after it give the minimum exponent
    // digits.
    if (inNumber && (c == 'E' || c == 'e') && i + 1 < p.size() && (p[i + 1] == '+' || p[i + 1] == '-')) {
      info.scientific = true;
      info.expPlus = p[i + 1] == '+';
      i += 2;
      while (i < p.size() && p[i] == '0') {
        info.expDigits++;
        ++i;
      }
      // Leaves i on the last exponent zero, since the loop's ++i follows.
      --i;
      inNumber = false;
      afterNumber = true;
      continue;
    }
    if (inNumber) {
      inNumber = false;
      afterNumber = true;
    }
    (afterNumber ? info.suffix : info.prefix).push_back(c);
  }
  return info;
}

// Lays out the magnitude; the minus, if any, is added at the end.
std::string ApplyPattern(std::string_view pattern, double value, bool withSign) {
  TPatternInfo info = ParsePattern(pattern);
  double a = std::fabs(value);
  std::string number;
  if (info.scientific) {
    // Significant digits are the placeholder count, at least 1 and at most 18.
    int precision = std::max(1, info.minInt + info.maxFrac);
    TDecimal d = ToDecimal(a, std::min(precision, 18));
    // The exponent leaves max(1, minInt) digits before the point. Example: 1234.5 with "0.00E+00"
    // reads as "123" with exponent 4, so e is 3 and m is 1.23, giving "1,23E+03".
    int e = d.digits.empty() ? 0 : d.exponent - std::max(1, info.minInt);
    TDecimal m = d;
    m.exponent = d.digits.empty() ? 0 : std::max(1, info.minInt);
    RoundTo(m, info.maxFrac);
    std::string ip, fp;
    SplitFixed(m, info.maxFrac, ip, fp);
    while (static_cast<int>(fp.size()) > info.minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    number = ip;
    if (!fp.empty()) number += kDecimalSeparator + fp;
    number.push_back('E');
    number += ExponentText(e, info.expDigits, info.expPlus);
  } else {
    TDecimal d = ToDecimal(a, a >= 1e15 ? 18 : 15);
    RoundTo(d, info.maxFrac);
    std::string ip, fp;
    SplitFixed(d, info.maxFrac, ip, fp);
    // Leading zeros: as many integer digits as the pattern's '0's demand.
    if (ip == "0") ip.clear();
    while (static_cast<int>(ip.size()) < info.minInt) ip.insert(ip.begin(), '0');
    while (static_cast<int>(fp.size()) > info.minFrac && fp.back() == '0') fp.pop_back();
    if (info.thousands) ip = GroupThousands(ip);
    number = ip;
    if (!fp.empty()) number += kDecimalSeparator + fp;
    if (number.empty()) number = "";
  }
  std::string out;
  // Only the first section shows a minus; the negative and zero sections supply their own text.
  if (withSign && value < 0) {
    // A value that rounds to zero loses its sign.
    bool allZero = true;
    for (char ch : number)
      if (ch >= '1' && ch <= '9') allZero = false;
    if (!allZero) out.push_back('-');
  }
  return out + info.prefix + number + info.suffix;
}

}  // namespace

// Splits at each ';' outside quotes and picks the section by the value's sign.
std::string FormatFloat(std::string_view pattern, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  // An empty pattern gives the general format.
  if (pattern.empty()) return GeneralText(value, 15);
  // An empty second or third section falls back to the first, which shows the sign itself.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty())
    return ApplyPattern(sections[1], value, false);
  if (value == 0 && sections.size() >= 3 && !sections[2].empty())
    return ApplyPattern(sections[2], value, false);
  return ApplyPattern(sections[0], value, true);
}

// Example: 0.1 gives "0,1".
std::string FloatToStr(double value) { return GeneralText(value, 15); }

std::string IntToStr(int64_t value) { return std::to_string(value); }

// Advances over at most maxChars characters; a text that ends exactly there comes back whole, with
// no "…".
std::string Excerpt(std::string_view text, size_t maxChars) {
  size_t pos = 0;
  for (size_t n = 0; n < maxChars && pos < text.size(); ++n) NextUtf8(text, pos);
  if (pos >= text.size()) return std::string(text);
  return std::string(text.substr(0, pos)) + "…";
}

// Only ASCII letters are folded; every other byte must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string OneLineText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

// Copies printable characters as they are and escapes each byte of the rest as "\xNN", e.g. a line
// feed as "\x0A".
std::string EscapedText(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8(bytes, pos);
    // A decoded U+FFFD counts as valid only when the bytes really were EF BF BD; otherwise it
    // stands for bytes that failed to decode.
    const bool valid = !(c == 0xFFFD && bytes.substr(start, pos - start) != "\xEF\xBF\xBD");
    // C0 controls, DEL and C1 controls (U+0080..U+009F) are escaped.
    if (valid && c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
      out.append(bytes, start, pos - start);
      continue;
    }
    for (size_t i = start; i < pos; ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}
