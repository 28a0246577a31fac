/*
 * Converts between the values the calculation and indicator settings store and the choices or
 * numbers they display.
 */
#include "core/domain/CalcIndicatorSettings.h"

#include <algorithm>
#include <cmath>

int StatisticsIntervalChoice(uint8_t code) {
  // A linear search in code order, so code 3 gives choice 1, and code 0 or 2 gives -1.
  for (size_t i = 0; i < kStatisticsIntervalCodes.size(); ++i)
    if (kStatisticsIntervalCodes[i] == code) return static_cast<int>(i);
  return -1;
}

uint8_t ContrastStored(double shown) {
  // Rounding comes before clamping, and std::round sends halves away from zero. So 12.6 becomes
  // 13, stored as 63; -0.5 becomes -1, stored as 49; and -80 becomes -50, stored as 0.
  const double whole = std::clamp(std::round(shown), double{kContrastShownMin}, double{kContrastShownMax});
  return static_cast<uint8_t>(whole + 50);
}

// There is no clamp here, so a stored value above 100 such as 120 is shown as 70.
int ContrastShown(uint8_t stored) { return static_cast<int>(stored) - 50; }
