/*
 * Builds the comparison window's rows from value differences. ComparisonGroups sorts the
 * differences by the place that shows each parameter and its position there, starts a new group at
 * each change of place and makes each row through ComparisonRow. A record present on both sides
 * and not secret keeps only the entries one side lacks; any other value goes through
 * DifferenceText, so the window and listings show values alike.
 */
#include "core/presentation/ComparisonRows.h"

#include <algorithm>
#include <limits>
#include <map>

#include "core/domain/SectionCatalogue.h"
#include "core/presentation/DifferenceText.h"

const char* const kOtherPlaceTitle = "Прочие";

namespace {

// The entries of `ours` that `theirs` lacks, in their order.
std::vector<std::string> Lacking(const std::vector<std::string>& ours,
                                 const std::vector<std::string>& theirs) {
  // Membership only: order is ignored, and each entry of `ours` absent from `theirs` is kept,
  // duplicates included. The cost grows with the product of both sizes.
  std::vector<std::string> out;
  for (const std::string& entry : ours)
    if (std::find(theirs.begin(), theirs.end(), entry) == theirs.end()) out.push_back(entry);
  return out;
}

}  // namespace

TComparisonRow ComparisonRow(const TValueDifference& d, const TPresentation& presentation,
                             const TStoredBytesOf& a, const TStoredBytesOf& b) {
  TComparisonRow row;
  row.Index = d.Index;
  const std::string_view unit = presentation.Unit(d.Index);
  row.Name = presentation.DisplayName(d.Index) + (unit.empty() ? "" : ", " + std::string(unit));
  row.Measured = MeasuredByMeter(d.Index);
  // A record missing on one side, or a secret one, falls through to DifferenceText, which writes
  // "-" or the secret marker.
  if (d.A && d.B && presentation.IsRecord(d.Index) && !IsSecretParameter(d.Index)) {
    const std::vector<std::string> ours = presentation.PresentEntries(d.Index, *d.A, a);
    const std::vector<std::string> theirs = presentation.PresentEntries(d.Index, *d.B, b);
    row.A = Lacking(ours, theirs);
    row.B = Lacking(theirs, ours);
    // Both empty when the entries match as sets, for example when they differ only in order or in
    // bytes no entry shows; then both full lists are shown so the row is not blank.
    if (row.A.empty() && row.B.empty()) {
      row.A = ours;
      row.B = theirs;
    }
    return row;
  }
  // As every listing of differences shows them: a secret never, values that read alike with the
  // bytes that tell them apart.
  const TDifferenceText text = DifferenceText(d, presentation, a, b);
  row.A = {text.A};
  row.B = {text.B};
  return row;
}

std::vector<TComparisonGroup> ComparisonGroups(const std::vector<TValueDifference>& differences,
                                               const TPresentation& presentation, const TStoredBytesOf& a,
                                               const TStoredBytesOf& b) {
  // Ordered by place, then by the parameter's position there; what no page shows comes last.
  std::map<std::pair<int, int>, const TValueDifference*> ordered;
  for (const TValueDifference& d : differences) {
    const TParameterPlace& place = ParameterPlace(d.Index);
    // Parameters with no place (Place < 0) get the largest key and so come last, ordered among
    // themselves by index instead of by a position.
    const int at = place.Place < 0 ? std::numeric_limits<int>::max() : place.Place;
    ordered[{at, place.Place < 0 ? d.Index : place.Order}] = &d;
  }
  std::vector<TComparisonGroup> groups;
  // -2 matches no key, since places below 0 were replaced by the maximum, so the first difference
  // always opens a group.
  int last = -2;
  for (const auto& [key, d] : ordered) {
    if (key.first != last) {
      // All place-less differences share one key and land in one group titled "Прочие" when their
      // place has no title.
      const std::string& title = ParameterPlace(d->Index).Title;
      groups.push_back({title.empty() ? kOtherPlaceTitle : title, {}});
      last = key.first;
    }
    groups.back().Rows.push_back(ComparisonRow(*d, presentation, a, b));
  }
  return groups;
}
