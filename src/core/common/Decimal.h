#pragma once
// Decimal numbers as the program writes them, with the decimal comma, and as a user types them.
// Every number field of the window, the command line's values and the value texts read and write
// decimals here.
#include <string>
#include <string_view>

// The decimal marks a typed number may have: the comma alone, as the window's number edits take
// it, or the point as well, as fields that take a value typed or pasted from elsewhere.
enum class TDecimalMarks { Comma, CommaOrPoint };

// An optional sign, then digits with at most one decimal mark; blanks (spaces and tabs) around the
// text and spaces inside it are passed over. False for any other text (an exponent included) and
// for a number too large for a double.
bool ReadDecimal(std::string_view text, double& value, TDecimalMarks marks = TDecimalMarks::CommaOrPoint);

// `value` with `decimals` digits after the comma ("0,00"); a "+" before a positive one with
// `plusSign`, as the limit boxes show it.
std::string DecimalText(double value, int decimals, bool plusSign = false);
