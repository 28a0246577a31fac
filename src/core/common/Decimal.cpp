/*
 * Reads a typed decimal by dropping spaces, turning the program's decimal separator into a point
 * and checking every character before strtod, and writes one through FormatFloat with a pattern
 * such as "0,00".
 */
#include "core/common/Decimal.h"

#include <cmath>
#include <cstdlib>

#include "core/common/Format.h"

bool ReadDecimal(std::string_view text, double& value, TDecimalMarks marks) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string t;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '.' && marks == TDecimalMarks::Comma) return false;
    t.push_back(c == kDecimalSeparator ? '.' : c);
  }
  size_t at = 0;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) at = 1;
  size_t digits = 0, points = 0;
  for (size_t i = at; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      ++digits;
    else if (t[i] == '.')
      ++points;
    else
      return false;
  }
  // A lone sign or a lone mark has no digits and fails; "1,2,3" holds two marks and fails too.
  if (digits == 0 || points > 1) return false;
  const double v = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string DecimalText(double value, int decimals, bool plusSign) {
  std::string pattern = "0";
  if (decimals > 0) pattern += "." + std::string(static_cast<size_t>(decimals), '0');
  std::string text = FormatFloat(pattern, value);
  double back = 0;
  // The plus is added only when the written text reads back above zero, so a small positive value
  // written as "0,00" gets none.
  if (plusSign && ReadDecimal(text, back) && back > 0) text.insert(0, "+");
  return text;
}
