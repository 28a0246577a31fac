// Extended values from their decimal text: the nearest extended value on every system (the
// compiler's own reading of the same literal), and only the texts std::from_chars reads.
#include <gtest/gtest.h>

#include "core/common/ExtendedText.h"

TEST(ExtendedText, ReadsTheNearestExtendedValue) {
  const struct {
    const char* text;
    long double value;
  } cases[] = {
      {"0.1", 0.1L},
      {"-0.1", -0.1L},
      {"1.0000000000000000001", 1.0000000000000000001L},
      {"3333333333333333333333.96E7", 3333333333333333333333.96E7L},
      {"2.5e-300", 2.5e-300L},
      {"1e400", 1e400L},
      {"1e+2", 100.0L},
      {".5", 0.5L},
      {"7", 7.0L},
  };
  for (const auto& c : cases) {
    long double value = 0;
    EXPECT_TRUE(ParseExtended(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ExtendedText, RefusesWhatIsNotAWholeDecimalNumber) {
  for (const char* text : {"", " 1", "1 ", "+1", "1.5x", "0x10", "inf", "nan", "1e", "--1", "1e99999"}) {
    long double value = 12345;
    EXPECT_FALSE(ParseExtended(text, value)) << text;
    EXPECT_EQ(value, 12345) << text;
  }
}
