#include "core/common/ExtendedText.h"

#include <string>

bool ParseExtended(std::string_view text, long double& value) {
  // Only what std::from_chars reads: the systems' readers also take blanks, hexadecimal, "inf" and
  // "nan", each its own share of them.
  if (text.empty() || text.front() == '+' ||
      text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
    return false;
  long double v = 0;
  if (!extendedtext::SystemRead(std::string(text), v)) return false;
  value = v;
  return true;
}
