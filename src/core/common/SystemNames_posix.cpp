/*
 * Gets the effective user's and the host's names from POSIX calls.
 */
#include <pwd.h>
#include <unistd.h>

#include "core/common/SystemNames.h"

std::string CurrentUserName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
  return std::to_string(::geteuid());
}

std::string ComputerName() {
  char name[256] = {};
  // Passing one byte less keeps the final zero even when the name is cut short.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
