#pragma once
// A difference between two sets of parameter values as the user reads it: the parameter's name and
// both values as text.
#include <string>
#include <vector>

#include "core/params/ValueComparison.h"

class TCustomDriverNames;

// A difference as it is shown: index, display name, both values as text ("-" for no value).
struct TDifferenceText {
  int Index = 0;
  std::string Name;
  std::string A;
  std::string B;
};
extern const char* const kAbsentValueText;

TDifferenceText DifferenceText(const TValueDifference& difference, const TCustomDriverNames& names);
std::vector<TDifferenceText> DifferenceTexts(const std::vector<TValueDifference>& differences,
                                             const TCustomDriverNames& names);
