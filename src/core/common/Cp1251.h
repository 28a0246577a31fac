#pragma once
// The one codec between the program's UTF-8 text and the cp1251 bytes of meter data blocks,
// configuration files, connection-list streams and the work-log file.
//
// 0x98 has no character in cp1251; it decodes to U+0098 and U+0098 encodes back to 0x98, so bytes
// read from a file or a meter survive a decode and an encode unchanged. A character that cp1251
// cannot hold (and a byte sequence that is not UTF-8) encodes to '?'.
#include <cstdint>
#include <string>
#include <string_view>

std::string Cp1251ToUtf8(std::string_view bytes);
std::string Utf8ToCp1251(std::string_view text);

// One character each way; false when the code point has no cp1251 byte.
char32_t Cp1251ToUnicode(uint8_t byte);
bool UnicodeToCp1251(char32_t codePoint, uint8_t& byte);

// Decodes one UTF-8 character at text[pos], advancing pos; malformed input gives U+FFFD and
// advances one byte.
char32_t NextUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or stray bytes).
bool IsValidUtf8(std::string_view bytes);

// Number of characters (code points) of a UTF-8 text: what a cp1251 field's length counts.
size_t Utf8Length(std::string_view text);
