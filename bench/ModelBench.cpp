// Building the whole parameter model: the table plus every registered driver (27244 elements each).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

static void BM_BuildModel(benchmark::State& state) {
  size_t heap = 0;
  for (auto _ : state) {
    size_t before = mallinfo2().uordblks;
    auto parameters = std::make_unique<TParameters>();
    RegisterStandardDrivers(parameters->Drivers());
    heap = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(parameters.get());
  }
  state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMillisecond);
