#pragma once
// A difference between two sets of parameter values as the user reads it: the parameter's name and
// both values as the window shows them.
#include <string>
#include <vector>

#include "core/params/ValueComparison.h"
#include "core/presentation/Presentation.h"

// A difference as it is shown: index, display name, both values as text ("-" for no value).
struct TDifferenceText {
  int Index = 0;
  std::string Name;
  std::string A;
  std::string B;
};
extern const char* const kAbsentValueText;

// The values of a set, for the values shown together with another one of the same set.
TStoredBytesOf StoredBytesOf(const TParameterValues& values);

// `a` and `b` give the other values of each side (none: each value alone).
TDifferenceText DifferenceText(const TValueDifference& difference, const TPresentation& presentation,
                               const TStoredBytesOf& a = {}, const TStoredBytesOf& b = {});
std::vector<TDifferenceText> DifferenceTexts(const std::vector<TValueDifference>& differences,
                                             const TPresentation& presentation, const TStoredBytesOf& a = {},
                                             const TStoredBytesOf& b = {});
// One line of a listing: "index<TAB>name<TAB>A<TAB>B".
std::string DifferenceLine(const TDifferenceText& difference);
