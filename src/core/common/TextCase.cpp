/*
 * Folds Latin and basic Cyrillic capitals to small letters code point by code point; other
 * characters are copied byte for byte.
 */
#include "core/common/TextCase.h"

#include "core/common/Cp1251.h"

namespace {

char32_t FoldChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Both ranges map to two-byte characters, so the byte length stays the same.
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ..Џ, Ё among them
  return c;
}

}  // namespace

std::string FoldCase(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    const char32_t c = NextUtf8(s, pos);
    const char32_t f = FoldChar(c);
    if (f == c)
      out.append(s, start, pos - start);
    else
      AppendUtf8(out, f);
  }
  return out;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  // Folding keeps the byte length, so different sizes can never match.
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}
