// MinGW's std::from_chars reads a long double through double, which loses the extended type's
// last bits ("0.1" comes out as the double nearest 0.1); MinGW's strtold rounds correctly.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

#include "core/common/ExtendedText.h"

bool ParseExtended(std::string_view text, long double& value) {
  // strtold takes more than from_chars does (blanks, hexadecimal, "inf"): those are refused first.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos ||
      text.front() == '+')
    return false;
  std::string copy(text);
  // strtold reads the decimal point of the C library's current locale.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0' && point[0] != '.' && point[1] == '\0')
    for (char& c : copy)
      if (c == '.') c = point[0];
  char* end = nullptr;
  errno = 0;
  const long double v = std::strtold(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  value = v;
  return true;
}
