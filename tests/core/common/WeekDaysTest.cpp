// The week-day names are numbered from Monday; a number outside the week has no name.
#include <gtest/gtest.h>

#include "core/common/WeekDays.h"

TEST(WeekDays, NumberedFromMondayAndEmptyOutsideTheWeek) {
  const struct {
    int day;
    std::string_view name;
  } cases[] = {{1, "Понедельник"}, {3, "Среда"}, {7, "Воскресенье"}, {0, ""}, {8, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(WeekDayName(c.day), c.name) << c.day;
}
