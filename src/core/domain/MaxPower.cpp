/*
 * Supplies the eight maximum-power quantities with their units and formats a value with the
 * largest prefix whose whole part is positive. It also maps a grid and a quantity to the first
 * parameter index of that quantity's three-parameter triple.
 */
#include "core/domain/MaxPower.h"

#include <cmath>

#include "core/common/Format.h"
#include "core/params/ParameterIndexes.h"

const std::array<TMaxPowerQuantity, kMaxPowerQuantities>& MaxPowerQuantities() {
  static const std::array<TMaxPowerQuantity, kMaxPowerQuantities> kQuantities = {{
      {"P~+", "Вт"},
      {"P~-", "Вт"},
      {"Q(1) [1]", "Вар"},
      {"Q(1) [2]", "Вар"},
      {"Q(1) [3]", "Вар"},
      {"Q(1) [4]", "Вар"},
      {"S~+", "ВА"},
      {"S~-", "ВА"},
  }};
  return kQuantities;
}

TScaledPower ScaleMaxPower(double value, const std::string& unit) {
  static constexpr struct {
    double Divisor;
    const char* Prefix;
  } kScales[] = {{1e9, "Г"}, {1e6, "М"}, {1e3, "к"}};
  // Divisors are tried from the largest down. 2 500 000 W fails 1e9 and passes 1e6, giving 2.500
  // with "М". Values below 1000, zero and negatives keep the bare unit.
  for (const auto& scale : kScales)
    if (std::trunc(value / scale.Divisor) > 0)
      return {FormatFloat("0.000", value / scale.Divisor), scale.Prefix + unit};
  return {FormatFloat("0.000", value), unit};
}

int MaxPowerTripleIndex(int grid, int quantity) {
  // Within a profile: 8 day triples, then 8 billing-period triples.
  const int profileFirst = grid < 2 ? pi::MaxPowerFirst : pi::MaxPowerProfileBFirst;
  // Grids 0 and 1 are profile A, 2 and 3 profile B, and grid % 2 picks the day (0) or
  // billing-period (1) block. For example, grid 3, quantity 2 gives MaxPowerProfileBFirst + 3 × (8
  // + 2) = MaxPowerProfileBFirst + 30.
  return profileFirst + 3 * (8 * (grid % 2) + quantity);
}
