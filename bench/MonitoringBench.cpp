// The monitoring section with a full record (1734 entries): loading it into the selection tree and
// gathering it back into a record after a change. Each must stay under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "selection/MonitoringSelection.h"

namespace {

// A full record: every leaf of the tree (1731), written in reverse tree order so that a changed
// selection has to keep the read order, and three entries the tree lacks (the current-vector
// angles, which have no size in the archive) to fill the 1734 places.
std::vector<uint8_t> FullRecord(const TParamTreeShape& shape) {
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

}  // namespace

static void BM_LoadFullMonitoringRecord(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(MonitoringTreeSpec());
  const std::vector<uint8_t> record = FullRecord(shape);
  TMonitoringSelection selection(shape);
  TParamTreeState ticks(shape);
  for (auto _ : state) {
    selection.Load(record, ticks);
    benchmark::DoNotOptimize(ticks.EnabledLeafCount());
  }
  state.counters["ticked"] = ticks.EnabledLeafCount();
  state.counters["entries"] = selection.Count(ticks);
}
BENCHMARK(BM_LoadFullMonitoringRecord)->Unit(benchmark::kMillisecond);

static void BM_GatherChangedMonitoringRecord(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(MonitoringTreeSpec());
  const std::vector<uint8_t> record = FullRecord(shape);
  TMonitoringSelection selection(shape);
  TParamTreeState ticks(shape);
  selection.Load(record, ticks);
  ticks.Set(shape.LeafNode(0), false);  // a change: the record is rebuilt, not copied
  std::vector<uint8_t> out(TMonitoringSelection::kRecordSize);
  for (auto _ : state) {
    selection.Save(ticks, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GatherChangedMonitoringRecord)->Unit(benchmark::kMillisecond);
