#pragma once
// The passwords the meter takes: at most kMaxPasswordLength characters, each a digit or a Latin
// letter. The window, the command line, the device object and the stand-in meter all check by it.
#include <string_view>

#include "core/lum/LumStatus.h"

// Whether `c` (a byte or a code point) may stand in a password.
constexpr bool IsPasswordCharacter(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// dsOK, or why the meter would refuse the (UTF-8) password: dsPasswordTooLong, else
// dsPasswordInvalidChars.
TDeviceStatus CheckPassword(std::string_view password);
