// The parameter selection tree: building the display groups' tree ("Доступные параметры", every
// measurer group the display offers) from the catalogue, and switching its root on and off.
// Both must stay well under 20 ms.
#include <benchmark/benchmark.h>

#include "core/selection/ParamSelectionTree.h"

static void BM_BuildTreeFromCatalogue(benchmark::State& state) {
  const TMeasuredParamCatalogue& catalogue = TMeasuredParamCatalogue::Instance();
  int leaves = 0;
  for (auto _ : state) {
    TParamTreeShape shape(DisplayGroupsTreeSpec(), catalogue);
    TParamTreeState ticks(shape);
    leaves = shape.LeafCount();
    benchmark::DoNotOptimize(ticks.EnabledLeafCount());
  }
  state.counters["leaves"] = leaves;
}
BENCHMARK(BM_BuildTreeFromCatalogue)->Unit(benchmark::kMillisecond);

static void BM_ToggleRootOnAndOff(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(DisplayGroupsTreeSpec());
  TParamTreeState ticks(shape);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ticks.Toggle(TParamTreeShape::Root));
    benchmark::DoNotOptimize(ticks.Toggle(TParamTreeShape::Root));
  }
  state.counters["leaves"] = shape.LeafCount();
}
BENCHMARK(BM_ToggleRootOnAndOff)->Unit(benchmark::kMillisecond);
