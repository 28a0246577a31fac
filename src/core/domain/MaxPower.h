#pragma once
// The maximum-power values as the reset section shows them: the eight quantities of an interval
// with their units, and a value scaled to a prefix of its unit.
#include <array>
#include <string>

inline constexpr int kMaxPowerQuantities = 8;

struct TMaxPowerQuantity {
  const char* Name;  // index markup
  const char* Unit;
};
const std::array<TMaxPowerQuantity, kMaxPowerQuantities>& MaxPowerQuantities();

// The value divided by 10^9, 10^6 or 1000 when its whole part in that unit is above 0, as "0.000"
// (with the program's decimal comma), and the prefix ("Г", "М", "к" or none) directly before the
// unit.
struct TScaledPower {
  std::string Number;
  std::string Unit;
};
TScaledPower ScaleMaxPower(double value, const std::string& unit);

// The four grids of the section in the order they list their reset flags: profile A day and
// billing period, profile B day and billing period. First parameter of quantity q's triple
// (value, date-time, reset flag) of grid g.
int MaxPowerTripleIndex(int grid, int quantity);
