/*
 * Checks the CP1251 converter against glibc's iconv for all 256 bytes, and that every byte
 * survives a round trip. Other tests cover the one byte iconv leaves undefined, Russian text,
 * replacement of unencodable or malformed UTF-8 with '?', and the UTF-8 validity check.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "core/common/Cp1251.h"

namespace {

// glibc's own converter is an independent reference for every byte it defines.
std::string IconvToUtf8(unsigned char byte, bool& defined) {
  // A fresh descriptor for each byte means no conversion state carries over. A result of -1 marks
  // the byte as undefined, and the string then holds only what was written.
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* pin = in;
  char* pout = out;
  size_t inLeft = 1, outLeft = sizeof out;
  defined = iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp1251, WholeCodePageMatchesSystemConverterBothWays) {
  int defined = 0;
  for (int b = 0; b < 256; ++b) {
    bool isDefined;
    std::string expected = IconvToUtf8(static_cast<unsigned char>(b), isDefined);
    std::string byte(1, static_cast<char>(b));
    std::string utf8 = Cp1251ToUtf8(byte);
    if (isDefined) {
      ++defined;
      EXPECT_EQ(utf8, expected) << "byte " << b;
    }
    // The round trip is checked for every byte, including the one iconv does not define.
    EXPECT_EQ(Utf8ToCp1251(utf8), byte) << "byte " << b << " does not survive a round trip";
  }
  EXPECT_EQ(defined, 255);  // all but 0x98
}

TEST(Cp1251, ByteWithoutCharacterDecodesToC1ControlAndBack) {
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
  EXPECT_EQ(Utf8ToCp1251("\xC2\x98"), "\x98");
}

TEST(Cp1251, RussianTextRoundTrips) {
  const std::string text = "Конфигуратор Tarvik-8.80L(Vorn) №1 «ёЁ»";
  const std::string bytes = Utf8ToCp1251(text);
  // One byte per character, so the byte count equals the number of code points.
  EXPECT_EQ(bytes.size(), Utf8Length(text));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCA);  // К
  EXPECT_EQ(Cp1251ToUtf8(bytes), text);
}

TEST(Cp1251, UnmappableAndMalformedInputEncodeToQuestionMark) {
  // Characters that take two, three and four UTF-8 bytes each give a single '?'.
  EXPECT_EQ(Utf8ToCp1251("α漢😀"), "???");
  EXPECT_EQ(Utf8ToCp1251("a\xFF"
                         "b"),
            "a?b");                           // not UTF-8
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");     // truncated sequence
  // Each byte of the overlong form gives its own '?'.
  EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??");  // overlong form
}

}  // namespace

namespace {

// IsValidUtf8 accepts the empty string, ASCII, Cyrillic and four-byte forms. It rejects CP1251
// bytes, cut-short, overlong and surrogate sequences, code points above U+10FFFF, and stray
// continuation bytes.
TEST(Cp1251, WellFormedUtf8IsToldFromEverythingElse) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"Подключения", true},
      {"\xEF\xBF\xBD", true},       // U+FFFD itself
      {"\xF0\x9F\x98\x80", true},   // four bytes
      {"\xCF\xEE\xE4", false},      // cp1251 Cyrillic
      {"\xD0", false},              // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"a\x80", false},             // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

}  // namespace
