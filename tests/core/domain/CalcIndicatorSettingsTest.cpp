// The contrast's stored form and the statistics interval choices.
#include <gtest/gtest.h>

#include "core/domain/CalcIndicatorSettings.h"

namespace {

TEST(CalcIndicatorSettings, ContrastStoredAndShown) {
  // A shown contrast in -50..50 is stored as shown + 50, rounded and clamped to 0..100: 10.4 gives
  // 60, -0.6 gives 49, 70 gives 100.
  const std::pair<double, int> stored[] = {{-50, 0},   {0, 50},   {50, 100}, {10.4, 60},
                                           {-0.6, 49}, {70, 100}, {-80, 0}};
  for (auto [shown, byte] : stored) EXPECT_EQ(ContrastStored(shown), byte) << shown;
  EXPECT_EQ(ContrastShown(60), 10);
  EXPECT_EQ(ContrastShown(0), -50);
}

TEST(CalcIndicatorSettings, StatisticsIntervalChoices) {
  // Only codes 1, 3 and 5 map to choices 0, 1 and 2; every other code gives -1.
  const std::pair<uint8_t, int> cases[] = {{1, 0}, {3, 1}, {5, 2}, {0, -1}, {2, -1}, {4, -1}, {255, -1}};
  for (auto [code, choice] : cases) EXPECT_EQ(StatisticsIntervalChoice(code), choice) << int(code);
  // A choice indexes kStatisticsIntervalCaptions directly.
  EXPECT_EQ(kStatisticsIntervalCaptions[StatisticsIntervalChoice(3)], "1 минута");
}

}  // namespace
