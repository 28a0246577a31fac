/*
 * Checks the program's text formatting against exact expected strings: Format with Delphi-style
 * conversions and a decimal comma, FormatFloat patterns, the general form of FloatToStr, and the
 * two ways of showing raw text in a message or on one row. Each case table runs the call once per
 * entry and streams the format or the expected text on failure, so a broken case names itself.
 * Argument mismatches must raise Exception rather than yield a text.
 */
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

namespace {

// One Format call: the format, the arguments as TFormatArg values built from string, integer or
// floating literals, and the exact text it must give.
struct TFormatCase {
  const char* format;
  std::vector<TFormatArg> args;
  const char* expected;
};

// "%1:s-%0:s-%s" traces as b, then a, then b: after an indexed conversion a plain one takes the
// next argument, index 1. "%.0f" of 2.5 rounds away from zero to "3", and -0.004 at two places
// shows "0,00" with no minus sign.
TEST(Format, DelphiSemanticsWithRussianNumbers) {
  const std::vector<TFormatCase> cases = {
      {"%s", {"текст"}, "текст"},
      {"%d из %d", {3, 10}, "3 из 10"},
      {"%0:s. Предусловия не выполнены.", {"TFoo.Create"}, "TFoo.Create. Предусловия не выполнены."},
      {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b"},
      {"%f", {1.5}, "1,50"},
      {"%.4f", {0.12345}, "0,1235"},
      {"%.0f", {2.5}, "3"},
      {"%f", {-0.004}, "0,00"},
      {"%5d|%-5d|", {42, 42}, "   42|42   |"},
      {"%.3d", {7}, "007"},
      {"%x", {255}, "FF"},
      {"%n",
       {1234567.891},
       "1\xC2\xA0"
       "234\xC2\xA0"
       "567,89"},
      {"%g", {0.1f}, "0,100000001490116"},
      {"%e", {12345.678}, "1,23456780000000E+004"},
      {"100%%", {}, "100%"},
      {"%.3s", {"абвгд"}, "абв"},
      {"%u", {-1}, "4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

// Four ways to fail: a string for %d, too few arguments, an integer for %f, and an unknown
// conversion letter.
TEST(Format, MismatchedArgumentsRaise) {
  EXPECT_THROW(Format("%d", {"x"}), Exception);
  EXPECT_THROW(Format("%s %s", {"x"}), Exception);
  EXPECT_THROW(Format("%f", {1}), Exception);
  EXPECT_THROW(Format("%q", {1}), Exception);
}

// Patterns: 0 forces a digit, # shows one only if needed, a comma asks for grouping, quotes keep
// literal text, and ';' splits positive, negative and zero sections.
TEST(Format, FormatFloatPatterns) {
  struct {
    const char* pattern;
    double value;
    const char* expected;
  } cases[] = {
      {"0.0000", 1.0, "1,0000"},
      {"0.0000", 0.00005, "0,0001"},
      {"0.00", 2.675, "2,68"},  // rounded as the decimal reads, half away from zero
      {"0.00", -2.675, "-2,68"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 2.0, "2"},
      {"#,##0", 1234567.0,
       "1\xC2\xA0"
       "234\xC2\xA0"
       "567"},
      {"000", 5.0, "005"},
      {"#", 0.0, ""},
      {"0.0", -0.04, "0,0"},
      {"0.0 'Гц'", 50.0, "50,0 Гц"},
      {"0.00;(0.00);ноль", -1.5, "(1,50)"},
      {"0.00;(0.00);ноль", 0.0, "ноль"},
      {"0.00E+00", 12345.0, "1,23E+04"},
      {"0.0", 0.05f, "0,1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
}

// General form: no trailing zeros, a plain exponent with no sign or padding (1E20, 1E-5), and up
// to 15 significant digits before an exponent is used.
TEST(Format, FloatToStrGeneralForm) {
  EXPECT_EQ(FloatToStr(0.0), "0");
  EXPECT_EQ(FloatToStr(12.0), "12");
  EXPECT_EQ(FloatToStr(-0.25), "-0,25");
  EXPECT_EQ(FloatToStr(0.1f), "0,100000001490116");
  EXPECT_EQ(FloatToStr(1e-5), "1E-5");
  EXPECT_EQ(FloatToStr(1e20), "1E20");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
}

}  // namespace

namespace {

// Bytes of a damaged file shown in a message: printable text as it is, everything else as \xNN.
TEST(Format, EscapedTextShowsForeignBytes) {
  // Valid multi-byte characters are kept whole; a lone lead byte and a C1 control are escaped byte
  // by byte.
  const std::pair<std::string, std::string> cases[] = {
      {"ConID", "ConID"},
      {"Ёлка №1", "Ёлка №1"},
      {std::string("a\x00z", 3), "a\\x00z"},
      {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
      {"C\xFF"
       "D",
       "C\\xFFD"},
      {"\xD0", "\\xD0"},                 // a character cut short
      {"\xC2\x85", "\\xC2\\x85"},        // a C1 control character
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // the replacement character itself
      {"\xE2\x80\x94 ok", "\xE2\x80\x94 ok"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(EscapedText(bytes), shown) << shown;
}

// A comment or a message in one row of a listing: line breaks, tabs and other control characters
// become spaces, everything else stays.
TEST(Format, OneLineTextKeepsATableRowOnOneLine) {
  // "\r\n" becomes two spaces, one for each byte, and 0x7F is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"Щит №3", "Щит №3"},
      {"a\r\nb", "a  b"},
      {"\tпод\x1Fвалом\x7F", " под валом\x7F"},
      {std::string("x\x00y", 3), "x y"},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(OneLineText(text), shown) << shown;
}

}  // namespace
