// The monitoring section with a full record (1734 entries): loading it into the selection tree and
// gathering it back into a record after a change. Each must stay under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "selection/MonitoringSelection.h"

namespace {

// The first 1734 leaves of the tree, written in reverse tree order so that a changed selection
// has to keep the read order.
std::vector<uint8_t> FullRecord(const TParamTreeShape& shape) {
  std::vector<uint8_t> record(TMonitoringSelection::kRecordSize, 0);
  const int n = std::min(shape.LeafCount(), TMonitoringSelection::kCapacity);
  for (int i = 0; i < n; ++i) {
    const TChosenParam p = ChosenFromLeaf(shape, shape.LeafNode(n - 1 - i));
    uint8_t* e = record.data() + 4 * i;
    e[0] = p.Measurer, e[1] = p.PhaseByte, e[2] = static_cast<uint8_t>(p.Code), e[3] = static_cast<uint8_t>(p.Code >> 8);
  }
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
