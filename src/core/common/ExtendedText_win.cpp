// MinGW's std::from_chars reads a long double through double, which loses the extended type's
// last bits ("0.1" comes out as the double nearest 0.1); MinGW's strtold rounds correctly.
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "core/common/ExtendedText.h"

bool extendedtext::SystemRead(const std::string& text, long double& value) {
  std::string copy = text;
  // strtold reads the decimal point of the C library's current locale.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '\0' && point[0] != '.' && point[1] == '\0')
    for (char& c : copy)
      if (c == '.') c = point[0];
  char* end = nullptr;
  errno = 0;
  value = std::strtold(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && errno != ERANGE;
}
