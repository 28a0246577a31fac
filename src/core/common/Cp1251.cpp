/*
 * Maps cp1251 bytes to code points by arithmetic for ASCII and U+0410..U+044F and by a 64-entry
 * table for 0x80..0xBF, and encodes and decodes UTF-8 by hand. The text-level functions all walk
 * UTF-8 with NextUtf8, which advances one byte on a malformed sequence, so they count each bad
 * byte as one character. TextEncodingOf and TextOfFileBytes choose a file's encoding from its
 * byte-order mark, whether its body is well-formed UTF-8 and whether it holds non-ASCII bytes.
 */
#include "core/common/Cp1251.h"

#include <cstdio>

namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

}  // namespace

char32_t Cp1251ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHigh[byte - 0x80];
}

bool UnicodeToCp1251(char32_t cp, uint8_t& byte) {
  if (cp < 0x80) {
    byte = static_cast<uint8_t>(cp);
    return true;
  }
  if (cp >= 0x0410 && cp <= 0x044F) {
    byte = static_cast<uint8_t>(0xC0 + (cp - 0x0410));
    return true;
  }
  // Any other code point is found by a linear scan of the 64 table entries, and its index gives
  // the byte 0x80 + i.
  for (int i = 0; i < 64; ++i) {
    if (kHigh[i] == cp) {
      byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

// pos must be below s.size() on entry, since the lead byte is read without a check; every caller
// here loops while pos < size.
char32_t NextUtf8(std::string_view s, size_t& pos) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t c = b(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The last continuation byte sits at pos + extra, so it must be a valid index: a two-byte lead
  // as the final byte (pos = size - 1, extra = 1) fails here.
  if (pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if ((b(pos + k) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(pos + k) & 0x3F);
  }
  // Overlong forms are refused by the minimum for each length: C0 80 decodes to 0, below 0x80 for
  // a two-byte form, and gives U+FFFD.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

// Bytes are chosen by range: U+0416 gives D0 96 (0xC0 | 0x10, then 0x80 | 0x16).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    // A malformed sequence decodes to U+FFFD one byte on; U+FFFD itself takes three bytes.
    if (NextUtf8(bytes, pos) == 0xFFFD && pos - start != 3) return false;
  }
  return true;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes per input byte fit the Cyrillic letters; table characters from U+2000 take three,
  // and the string grows past the guess when needed.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) AppendUtf8(out, Cp1251ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = NextUtf8(text, pos);
    uint8_t byte;
    // A character with no cp1251 byte becomes one '?', and so does each byte of a malformed
    // sequence, since NextUtf8 steps over it one byte at a time.
    out.push_back(UnicodeToCp1251(cp, byte) ? static_cast<char>(byte) : '?');
  }
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0, pos = 0;
  while (pos < text.size()) {
    NextUtf8(text, pos);
    ++n;
  }
  return n;
}

// offset is the byte where the failing character starts, taken before NextUtf8 moves pos.
bool FindNonCp1251(std::string_view text, size_t& offset, char32_t& codePoint) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t cp = NextUtf8(text, pos);
    uint8_t byte;
    if (!UnicodeToCp1251(cp, byte)) {
      offset = start;
      codePoint = cp;
      return true;
    }
  }
  return false;
}

std::string CharacterText(char32_t cp) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(cp));
  // C0 and C1 controls are shown by number alone, so U+0098 gives just "U+0098".
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return number;
  std::string text = "«";
  AppendUtf8(text, cp);
  return text + "» (" + number + ")";
}

namespace {

bool IsAsciiText(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// The bytes of a character a text cut short ends inside: 0 when it ends with a whole character.
size_t CutCharacterTail(std::string_view bytes) {
  // Looks back at most three bytes for the lead byte; a text ending E2 80 finds the lead E2 at k =
  // 2, whose length 3 exceeds 2, and returns 2, while a text ending in ASCII returns 0.
  for (size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - k]);
    if ((c & 0xC0) == 0x80) continue;
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > k ? k : 0;
  }
  return 0;
}

TTextEncoding TextEncodingOf(std::string_view bytes) {
  const bool mark = bytes.starts_with(kUtf8ByteOrderMark);
  std::string_view body = mark ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
  // A UTF-8 text cut inside its last character is still UTF-8.
  body.remove_suffix(CutCharacterTail(body));
  // After a mark, an empty body is valid UTF-8 and counts as Utf8WithMark.
  const bool utf8 = IsValidUtf8(body) && (mark || !IsAsciiText(body));
  return utf8 ? (mark ? TTextEncoding::Utf8WithMark : TTextEncoding::Utf8)
              : (mark ? TTextEncoding::Cp1251WithMark : TTextEncoding::Cp1251);
}

std::string TextOfFileBytes(std::string_view bytes) {
  const TTextEncoding encoding = TextEncodingOf(bytes);
  if (encoding == TTextEncoding::Utf8WithMark || encoding == TTextEncoding::Cp1251WithMark)
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  if (encoding == TTextEncoding::Cp1251 || encoding == TTextEncoding::Cp1251WithMark)
    return Cp1251ToUtf8(bytes);
  // The part of a character a cut left is a replacement character, as a malformed one reads.
  const size_t tail = CutCharacterTail(bytes);
  // TextEncodingOf found everything before the cut tail well-formed, so only that tail needs
  // replacing, by a single U+FFFD.
  return std::string(bytes.substr(0, bytes.size() - tail)) + (tail > 0 ? "\xEF\xBF\xBD" : "");
}
