// Verifying every parameter of a factory configuration, the way a whole-configuration write (or
// save) and a whole-configuration read (or load) verify it.
#include <benchmark/benchmark.h>

#include "core/domain/FactoryConfiguration.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/verify/DriverVerifier.h"

namespace {

// Builds the full model with the standard drivers, fills its working storage with the factory
// configuration and lists every parameter; each benchmark makes its own before its loop, so this
// setup stays out of the timing.
struct TSetup {
  TSetup() {
    RegisterStandardDrivers(parameters.Drivers());
    FillFactoryConfiguration(*parameters.Drivers().WorkingStorage());
    // all gets one entry for each index from 0 to ParameterCount - 1, so verification covers the
    // whole configuration.
    for (int i = 0; i < ParameterCount; ++i) all.Add(parameters[i]);
  }
  TParameters parameters;
  TParametersList all;
};

}  // namespace

static void BM_VerifyBeforeWritingAll(benchmark::State& state) {
  TSetup s;
  TCustomDriverVerifier& verifier = *s.parameters.Drivers().Verifier();
  std::string message;
  for (auto _ : state) {
    bool ok = verifier.VerifyBeforeWriting(&s.all, message);
    // A failed check marks the benchmark as errored with the verifier's own message, but the loop
    // is not left.
    if (!ok) state.SkipWithError(message.c_str());
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_VerifyBeforeWritingAll)->Unit(benchmark::kMillisecond);

static void BM_VerifyAfterReadingAll(benchmark::State& state) {
  TSetup s;
  TCustomDriverVerifier& verifier = *s.parameters.Drivers().Verifier();
  for (auto _ : state) {
    // display and texts are made fresh on each pass so results from an earlier pass never pile up
    // in them.
    TParametersList display;
    std::vector<std::string> texts;
    bool ok = verifier.VerifyAfterReading(&s.all, &display, &texts);
    // Reading back is expected to put every parameter into display, so a count other than
    // ParameterCount counts as a failure too.
    if (!ok || display.Count() != ParameterCount) state.SkipWithError("verification failed");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_VerifyAfterReadingAll)->Unit(benchmark::kMillisecond);

static void BM_BuildVerifierDriver(benchmark::State& state) {
  TSetup s;
  for (auto _ : state) {
    // Each pass registers the verifier class again on the same, already filled drivers, so the
    // time is that of replacing the verifier alone.
    s.parameters.Drivers().RegisterVerifier(TDrivers::ClassOf<TDriverVerifier>());
    benchmark::DoNotOptimize(s.parameters.Drivers().Verifier());
  }
}
BENCHMARK(BM_BuildVerifierDriver)->Unit(benchmark::kMillisecond);
