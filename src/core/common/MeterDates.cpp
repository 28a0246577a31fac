/*
 * Turns an eleven-character compiler date such as "Mar  4 2024" into "04.03.2024", returning any
 * other text unchanged.
 */
#include "core/common/MeterDates.h"

#include <cstdio>
#include <string>

std::string MeterDateText(std::string_view text) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // "Mmm dd yyyy" or "Mmm  d yyyy": eleven characters.
  if (text.size() != 11 || text[3] != ' ' || text[6] != ' ') return std::string(text);
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (text.substr(0, 3) == kMonths[m]) month = m + 1;
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (month == 0 || !(digit(5) && (digit(4) || text[4] == ' ')) ||
      !(digit(7) && digit(8) && digit(9) && digit(10)))
    return std::string(text);
  // A blank tens place counts as 0. Only 1..31 is checked, not the month's length.
  const int day = (text[4] == ' ' ? 0 : text[4] - '0') * 10 + (text[5] - '0');
  if (day < 1 || day > 31) return std::string(text);
  char buf[8];
  // The % 100 keeps each field to two digits, so "dd.mm." fits buf.
  std::snprintf(buf, sizeof buf, "%02d.%02d.", day % 100, month % 100);
  return buf + std::string(text.substr(7, 4));
}
