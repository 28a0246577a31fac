// The maximum-power values scaled to a prefix of their unit, and where each grid's triples lie.
#include <gtest/gtest.h>

#include "core/domain/MaxPower.h"
#include "core/params/ParameterIndexes.h"

namespace {

TEST(MaxPower, ValuesAreScaledToAPrefixOfTheirUnit) {
  const struct {
    double Value;
    const char* Unit;
    const char* Number;
    const char* Shown;
  } cases[] = {
      {1234567, "Вт", "1,235", "МВт"},    {999, "Вт", "999,000", "Вт"},     {1000, "Вар", "1,000", "кВар"},
      {2.5e9, "ВА", "2,500", "ГВА"},      {999999, "ВА", "999,999", "кВА"}, {0, "Вт", "0,000", "Вт"},
      {-5000, "Вар", "-5000,000", "Вар"}, {12.5, "Вт", "12,500", "Вт"},
  };
  // 1234567 Вт is shown as 1,235 МВт and 999999 ВА as 999,999 кВА, but -5000 Вар keeps its unit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    const TScaledPower scaled = ScaleMaxPower(c.Value, c.Unit);
    EXPECT_EQ(scaled.Number, c.Number);
    EXPECT_EQ(scaled.Unit, c.Shown);
  }
}

TEST(MaxPower, GridsFollowTheProfilesAndIntervals) {
  // Triples lie 3 indexes apart, so interval 7 starts 21 after interval 0; with 8 triples per
  // profile, profile 1 starts 24 later.
  EXPECT_EQ(MaxPowerTripleIndex(0, 0), 27098);
  EXPECT_EQ(MaxPowerTripleIndex(0, 7), 27098 + 21);
  EXPECT_EQ(MaxPowerTripleIndex(1, 0), 27098 + 24);
  EXPECT_EQ(MaxPowerTripleIndex(2, 0), pi::MaxPowerProfileBFirst);
  // Four profiles of 24 indexes span 27098 to 27193, so the last triple starts at 27191.
  EXPECT_EQ(MaxPowerTripleIndex(3, 7), 27193 - 2);
  EXPECT_EQ(MaxPowerQuantities()[2].Unit, std::string("Вар"));
}

}  // namespace
