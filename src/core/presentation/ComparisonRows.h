#pragma once
// The comparison of the program's values with the meter's as the user reads it in the window:
// each differing parameter under the title of the page that shows it, the pages in the window's
// order, both values as the window shows them, and of a record only the entries that differ.
#include <string>
#include <vector>

#include "core/params/ValueComparison.h"
#include "core/presentation/Presentation.h"

struct TComparisonRow {
  int Index = 0;
  // The display name, with the unit the section writes beside the value.
  std::string Name;
  // The values, one line each: a record's entries that the other side lacks (all of them when only
  // hidden bytes differ), any other value as its one line; "-" for no value.
  std::vector<std::string> A;
  std::vector<std::string> B;
  // A value the meter measures or keeps by itself (see MeasuredByMeter).
  bool Measured = false;
};

struct TComparisonGroup {
  std::string Title;  // the page (and tab) showing the rows; "Прочие" for what no page shows
  std::vector<TComparisonRow> Rows;
};

extern const char* const kOtherPlaceTitle;

// `a` and `b` give the other values of each side (none: each value alone).
TComparisonRow ComparisonRow(const TValueDifference& difference, const TPresentation& presentation,
                             const TStoredBytesOf& a = {}, const TStoredBytesOf& b = {});
// The rows by page, in the window's order of pages and of each page's parameters.
std::vector<TComparisonGroup> ComparisonGroups(const std::vector<TValueDifference>& differences,
                                               const TPresentation& presentation,
                                               const TStoredBytesOf& a = {}, const TStoredBytesOf& b = {});
