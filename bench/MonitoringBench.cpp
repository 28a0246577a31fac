// The monitoring section with a full record (1734 entries): loading it into the selection tree and
// gathering it back into a record after a change. Each must stay under 50 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/FullMonitoringRecord.h"
#include "core/selection/MonitoringSelection.h"

static void BM_LoadFullMonitoringRecord(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(MonitoringTreeSpec());
  const std::vector<uint8_t> record = FullMonitoringRecord(shape);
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
  const std::vector<uint8_t> record = FullMonitoringRecord(shape);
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
