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

// The first character of a UTF-8 text that cp1251 has no byte for (a malformed sequence counts as
// one): its byte offset and code point (U+FFFD for a malformed one). False when every character has
// a byte.
bool FindNonCp1251(std::string_view text, size_t& offset, char32_t& codePoint);
// How a message names a character: "«😀» (U+1F600)"; a control character by its number only.
std::string CharacterText(char32_t codePoint);

// What a text file another program saved is in: well-formed UTF-8 that holds non-ASCII text is
// UTF-8 (with or without its byte-order mark), anything else cp1251 (also behind a byte-order mark
// a tool put in front of cp1251 text). Plain ASCII is cp1251, the program's own encoding.
enum class TTextEncoding { Cp1251, Cp1251WithMark, Utf8, Utf8WithMark };
TTextEncoding TextEncodingOf(std::string_view bytes);
// The file's text as UTF-8, the byte-order mark left out.
std::string TextOfFileBytes(std::string_view bytes);
// The byte-order mark of UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
