// The meter's clock against the computer's, in the words the date-time section and the
// commissioning report share, and the time zone nearest to an offset from UTC.
#include <gtest/gtest.h>

#include "core/domain/MeterClock.h"
#include "core/report/ReportBuilder.h"

TEST(MeterClock, TheSectionAndTheReportSayTheOffsetAlike) {
  const struct {
    int64_t seconds;
    const char* sentence;  // the date-time section's line
    const char* report;    // the report's
  } cases[] = {
      {0, "Часы прибора совпадают с часами компьютера", "нет (менее 1 с)"},
      {5, "Часы прибора спешат на 5 с относительно часов компьютера", "спешит на 5 с"},
      {-65, "Часы прибора отстают на 1 мин 05 с от часов компьютера", "отстаёт на 1 мин 05 с"},
      {-3600, "Часы прибора отстают на 1 ч 00 мин 00 с от часов компьютера", "отстаёт на 1 ч 00 мин 00 с"},
      {86400 + 2 * 3600 + 3 * 60 + 4,
       "Часы прибора спешат на 1 сут 2 ч 03 мин 04 с относительно часов компьютера",
       "спешит на 1 сут 2 ч 03 мин 04 с"},
      {-(2 * 86400 + 60), "Часы прибора отстают на 2 сут 0 ч 01 мин 00 с от часов компьютера",
       "отстаёт на 2 сут 0 ч 01 мин 00 с"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClockOffsetSentence(c.seconds), c.sentence) << c.seconds;
    EXPECT_EQ(ClockOffsetText(c.seconds), c.report) << c.seconds;
  }
}

TEST(MeterClock, AnOffsetGoesToTheNearestWholeHourAHalfToTheEvenOne) {
  const std::pair<int, int> cases[] = {
      {19800, 6}, {16200, 4}, {10800, 3}, {12000, 3}, {13200, 4}, {-1800, 0}, {-5400, -2}, {45000, 12},
  };
  for (const auto& [seconds, hours] : cases) EXPECT_EQ(TimeZoneHoursOfOffset(seconds), hours) << seconds;
}
