// The compiler's dates the meter reports, in the program's date format; anything else as it came.
#include <gtest/gtest.h>

#include "core/common/MeterDates.h"

TEST(MeterDates, CompilerDatesInTheProgramsFormat) {
  const struct {
    const char* reported;
    const char* shown;
  } cases[] = {
      {"Mar 14 2024", "14.03.2024"},
      {"Jan  4 2025", "04.01.2025"},
      {"Dec 31 1999", "31.12.1999"},
      // Not such a date: shown as reported.
      {"14.03.2024", "14.03.2024"},
      {"Mär 14 2024", "Mär 14 2024"},
      {"mar 14 2024", "mar 14 2024"},
      {"Mar 32 2024", "Mar 32 2024"},
      {"Mar 00 2024", "Mar 00 2024"},
      {"Mar 14 24", "Mar 14 24"},
      {"Mar 1x 2024", "Mar 1x 2024"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MeterDateText(c.reported), c.shown) << c.reported;
}
