// Building the names driver (27244 name elements) and the measured-quantity catalogue (1052 entries),
// and composing every name once.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

#include "core/names/DriverNames.h"
#include "core/names/MeasuredParams.h"

namespace {

// Builds the names driver and the measured-quantity catalogue once and keeps both from being
// optimized away; used only for the single untimed-by-loop cold build below.
void BuildOnce(TParameters* parameters) {
  auto names = NewDriver<TDriverNames>(parameters);
  TMeasuredParamCatalogue catalogue;
  benchmark::DoNotOptimize(names.get());
  benchmark::DoNotOptimize(catalogue.Entries().data());
}

}  // namespace

static void BM_BuildNamesAndCatalogue(benchmark::State& state) {
  TParameters parameters;
  // The first build also makes the shared IEC label lists, which later builds reuse.
  auto start = std::chrono::steady_clock::now();
  // coldMs covers just this first build, so the per-iteration times and heap figures that follow
  // measure only builds that reuse what it made.
  BuildOnce(&parameters);
  double coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  size_t heap = 0;
  for (auto _ : state) {
    // heap is how far malloc's bytes in use grew across one build, taken while the driver and
    // catalogue are still alive; only the last iteration's figure is kept, e.g. a growth of
    // 3145728 bytes reports heap_MB = 3.0.
    size_t before = mallinfo2().uordblks;
    auto names = NewDriver<TDriverNames>(&parameters);
    TMeasuredParamCatalogue catalogue;
    heap = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(names.get());
    benchmark::DoNotOptimize(catalogue.Entries().data());
  }
  state.counters["cold_ms"] = coldMs;
  state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildNamesAndCatalogue)->Unit(benchmark::kMillisecond);

static void BM_ComposeAllNames(benchmark::State& state) {
  TParameters parameters;
  auto names = NewDriver<TDriverNames>(&parameters);
  for (auto _ : state) {
    size_t total = 0;
    // Summing each name's length forces every one of the ParameterCount names to be composed and
    // its result used.
    for (int i = 0; i < ParameterCount; ++i) total += names->Name(i).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ComposeAllNames)->Unit(benchmark::kMillisecond);
