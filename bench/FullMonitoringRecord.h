#pragma once
// A full monitoring record (1734 entries) for the monitoring benchmarks: every leaf of the tree
// (1731), written in reverse tree order so that a changed selection has to keep the read order, and
// three entries the tree lacks (the current-vector angles, which have no size in the archive) to
// fill the 1734 places.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/selection/MonitoringSelection.h"

inline std::vector<uint8_t> FullMonitoringRecord(const TParamTreeShape& shape) {
  std::vector<uint8_t> record(TMonitoringSelection::kRecordSize, 0);
  auto put = [&record](int i, uint8_t measurer, uint8_t phase, uint16_t code) {
    uint8_t* e = record.data() + 4 * i;
    e[0] = measurer, e[1] = phase, e[2] = static_cast<uint8_t>(code), e[3] = static_cast<uint8_t>(code >> 8);
  };
  const int n = std::min(shape.LeafCount(), TMonitoringSelection::kCapacity);
  for (int i = 0; i < n; ++i) {
    const TChosenParam p = ChosenFromLeaf(shape, shape.LeafNode(n - 1 - i));
    put(i, p.Measurer, p.PhaseByte, p.Code);
  }
  for (int i = n; i < TMonitoringSelection::kCapacity; ++i) put(i, 3, static_cast<uint8_t>(i - n), 54);
  return record;
}
