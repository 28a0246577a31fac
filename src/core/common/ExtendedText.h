#pragma once
// The 80-bit extended type read from its decimal text, rounded correctly on every system: the
// component streams keep such values, and a text that reads back to other bytes changes a file.
#include <string>
#include <string_view>

// The whole of `text` as a decimal floating-point number: digits with an optional sign, point and
// exponent, as std::from_chars reads them (no blanks, no '+' in front, no hexadecimal, no "inf" or
// "nan"). False for anything else, and for a value beyond the extended range.
bool ParseExtended(std::string_view text, long double& value);

namespace extendedtext {
// Each system's reading of a text ParseExtended has checked (ExtendedText_posix.cpp,
// ExtendedText_win.cpp): false unless all of it is read and the value is in range.
bool SystemRead(const std::string& text, long double& value);
}  // namespace extendedtext
