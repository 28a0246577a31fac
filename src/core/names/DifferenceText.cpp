/*
 * Turns value differences into display rows. Each row takes the parameter's name from the names
 * driver and renders both sides as text, using the storage kind looked up from the parameter's
 * index.
 */
#include "core/names/DifferenceText.h"

#include "core/names/CustomDriverNames.h"
#include "core/params/ParameterLayout.h"
#include "core/params/StorageValueText.h"

const char* const kAbsentValueText = "-";

TDifferenceText DifferenceText(const TValueDifference& d, const TCustomDriverNames& names) {
  const TStorageKind kind = StorageKindOf(d.Index);
  // A side that holds no value shows kAbsentValueText instead of a formatted value.
  return {d.Index, names.Name(d.Index), d.A ? StorageValueText(kind, *d.A) : kAbsentValueText,
          d.B ? StorageValueText(kind, *d.B) : kAbsentValueText};
}

std::vector<TDifferenceText> DifferenceTexts(const std::vector<TValueDifference>& differences,
                                             const TCustomDriverNames& names) {
  std::vector<TDifferenceText> out;
  out.reserve(differences.size());
  for (const TValueDifference& d : differences) out.push_back(DifferenceText(d, names));
  return out;
}
