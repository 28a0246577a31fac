#include "core/lum/PasswordRule.h"

#include <algorithm>

#include "core/common/Cp1251.h"

TDeviceStatus CheckPassword(std::string_view password) {
  if (Utf8Length(password) > static_cast<size_t>(kMaxPasswordLength)) return dsPasswordTooLong;
  // A byte of a multi-byte character is no digit or Latin letter either.
  const bool valid = std::all_of(password.begin(), password.end(),
                                 [](char c) { return IsPasswordCharacter(static_cast<unsigned char>(c)); });
  return valid ? dsOK : dsPasswordInvalidChars;
}
