// Fuzzes the cp1251 codec and the UTF-8 helpers: any bytes decode to valid UTF-8 that encodes back
// to the same bytes, and any text (valid UTF-8 or not) encodes and decodes without fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"

namespace {

bool ValidUtf8(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    if (NextUtf8(s, pos) == 0xFFFD && s.substr(start, pos - start) != "\xEF\xBF\xBD") return false;
    if (pos <= start) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Bytes of a file or a meter survive a decode and an encode unchanged.
  const std::string text = Cp1251ToUtf8(bytes);
  if (!ValidUtf8(text)) std::abort();
  if (Utf8Length(text) != size) std::abort();
  if (Utf8ToCp1251(text) != bytes) std::abort();
  for (size_t i = 0; i < size; ++i) {
    uint8_t back = 0;
    if (!UnicodeToCp1251(Cp1251ToUnicode(data[i]), back) || back != data[i]) std::abort();
  }

  // The same bytes taken as UTF-8: one byte per character out, and stable from then on.
  const std::string encoded = Utf8ToCp1251(bytes);
  if (encoded.size() != Utf8Length(bytes)) std::abort();
  if (Utf8ToCp1251(Cp1251ToUtf8(encoded)) != encoded) std::abort();

  // Characters one by one: whatever is decoded is appended back as valid UTF-8.
  std::string rebuilt;
  size_t pos = 0;
  while (pos < size) {
    const size_t start = pos;
    AppendUtf8(rebuilt, NextUtf8(bytes, pos));
    if (pos <= start || pos > size) std::abort();
  }
  if (!ValidUtf8(rebuilt)) std::abort();

  // Messages show foreign bytes escaped: the result is printable, valid UTF-8.
  const std::string escaped = EscapedText(bytes);
  if (!ValidUtf8(escaped)) std::abort();
  for (char c : escaped)
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) std::abort();
  if (ValidUtf8(bytes) && escaped.find('\\') == std::string::npos && escaped != bytes) std::abort();
  return 0;
}
