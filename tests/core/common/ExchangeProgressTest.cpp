// The progress figures of an exchange as the window and the CLI show them.
#include <gtest/gtest.h>

#include "core/common/ExchangeProgress.h"

namespace {

TEST(ExchangeProgress, TextAndTimeLeftFromTheSpeedSoFar) {
  struct TCase {
    TExchangeProgress progress;
    int64_t nowMs;
    const char* text;
  };
  const TCase cases[] = {
      // No report yet: the channel is being opened.
      {{}, 1500, "Подключение к прибору, время: 00:01"},
      // Nothing moved yet: no speed to judge by.
      {{0, 12, 0, 6000, 0}, 0, "Команды: 0 из 12, байт: 0 из 6000, время: 00:00, осталось: --:--"},
      // 1000 bytes in 5 s: 5000 left take 25 s.
      {{3, 12, 1000, 6000, 5000},
       5000,
       "Команды: 3 из 12, байт: 1000 из 6000, время: 00:05, осталось: 00:25"},
      // Three seconds later, with no reply meanwhile, three of them are spent.
      {{3, 12, 1000, 6000, 5000},
       8000,
       "Команды: 3 из 12, байт: 1000 из 6000, время: 00:08, осталось: 00:22"},
      // A wait longer than the estimate never shows less than nothing.
      {{3, 12, 1000, 6000, 5000},
       60000,
       "Команды: 3 из 12, байт: 1000 из 6000, время: 01:00, осталось: 00:00"},
      {{12, 12, 6000, 6000, 7265000},
       7265000,
       "Команды: 12 из 12, байт: 6000 из 6000, время: 2:01:05, осталось: 00:00"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExchangeProgressText(c.progress, c.nowMs), c.text);
  EXPECT_EQ(TExchangeProgress({3, 12, 1000, 6000, 5000}).RemainingMs(5000), 25000);
  EXPECT_EQ(TExchangeProgress({0, 12, 0, 6000, 0}).RemainingMs(100), -1);
}

}  // namespace
