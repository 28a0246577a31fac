#pragma once
// Text formatting with the semantics of the message texts: Delphi's Format, FormatFloat and
// FloatToStr, always with the Russian number format (decimal comma, non-breaking-space thousands),
// whatever the system locale, so that every text is the same on every machine.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TFormatArg {
 public:
  enum class Kind { Int, UInt, Float, Str };

  template <class T>
  requires std::is_integral_v<T> && std::is_signed_v<T> TFormatArg(T v) : kind_(Kind::Int), i_(v) {}
  template <class T>
  requires std::is_integral_v<T> && std::is_unsigned_v<T> &&(!std::is_same_v<T, bool>)TFormatArg(T v)
      : kind_(Kind::UInt), u_(v) {}
  TFormatArg(bool v) : kind_(Kind::Int), i_(v ? 1 : 0) {}
  TFormatArg(double v) : kind_(Kind::Float), f_(v) {}
  TFormatArg(float v) : kind_(Kind::Float), f_(v) {}
  TFormatArg(const char* v) : kind_(Kind::Str), s_(v ? v : "") {}
  TFormatArg(std::string_view v) : kind_(Kind::Str), s_(v) {}
  TFormatArg(const std::string& v) : kind_(Kind::Str), s_(v) {}

  Kind kind() const { return kind_; }
  int64_t asInt() const { return i_; }
  uint64_t asUInt() const { return u_; }
  double asFloat() const { return f_; }
  const std::string& asStr() const { return s_; }

 private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double f_ = 0;
  std::string s_;
};

constexpr char kDecimalSeparator = ',';
// U+00A0, as the Russian regional settings separate thousands.
inline constexpr std::string_view kThousandSeparator = "\xC2\xA0";

// %[index:][-][width][.precision]type with the types d u e f g n s x and %%. A format that does
// not match its arguments raises Exception("Format '...' invalid or incompatible with argument").
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
std::string Format(std::string_view format, const std::vector<TFormatArg>& args);

// Patterns of 0 # . , E+ E- "quoted" 'quoted' and up to three sections separated by ';'.
std::string FormatFloat(std::string_view pattern, double value);

// General format with 15 significant digits: "0,1", "12", "1E-5".
std::string FloatToStr(double value);
std::string IntToStr(int64_t value);

// What a message quotes of a text the user gave: the text itself when short, else its first
// `maxChars` characters and "…", so that a huge input never makes a huge message.
std::string Excerpt(std::string_view text, size_t maxChars = 60);

// Equal but for the case of Latin letters (identifiers, class and property names).
bool SameText(std::string_view a, std::string_view b);

// The text with every control character (below 32) made a space: a line break or tab from a
// comment or a message would break a one-line listing or a table row.
std::string OneLineText(std::string text);

// Bytes from a file or a line made fit for a message: printable UTF-8 stays as it is, every
// control byte and every byte that is not part of valid UTF-8 becomes "\xNN".
std::string EscapedText(std::string_view bytes);
