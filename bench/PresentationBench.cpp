// Every value of a full read as the window shows it, and every text back into the stored bytes: a
// full read of the stand-in meter with the odd contents of a meter from the field (all 27244
// parameters, the factory configuration where the meter gives nothing), presented in < 50 ms and
// read back in < 100 ms. Reading back goes into the program's factory configuration, so that every
// text is really read rather than found equal to the value's own.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/domain/FactoryConfiguration.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/presentation/Presentation.h"
#include "tests/support/SimFullRead.h"

namespace {

TSimFullRead& Read() {
  static TSimFullRead read(TSimContent::Odd);
  return read;
}

// The full read and its texts; false (the benchmark skipped) when the read failed.
bool Prepare(benchmark::State& state, std::vector<std::string>& texts) {
  TSimFullRead& read = Read();
  if (!read.Failure().empty()) {
    state.SkipWithError(read.Failure().c_str());
    return false;
  }
  const TPresentation presentation(read.Parameters().Drivers().Names());
  texts.resize(ParameterCount);
  for (int i = 0; i < ParameterCount; ++i)
    texts[static_cast<size_t>(i)] =
        presentation.Present(i, read.Working().ElementAt(i)->Bytes(), StoredBytesOf(read.Working()));
  return true;
}

std::vector<std::vector<uint8_t>> Values(const TCustomDriverStorage& storage) {
  std::vector<std::vector<uint8_t>> values;
  values.reserve(ParameterCount);
  for (int i = 0; i < ParameterCount; ++i) {
    const std::span<const uint8_t> bytes = storage.ElementAt(i)->Bytes();
    values.emplace_back(bytes.begin(), bytes.end());
  }
  return values;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void PresentAllValues(benchmark::State& state) {
  // The formats' table is built once, before: at the first value shown.
  std::vector<std::string> texts;
  if (!Prepare(state, texts)) return;
  const TPresentation presentation(Read().Parameters().Drivers().Names());
  const TCustomDriverStorage& working = Read().Working();
  const TStoredBytesOf others = StoredBytesOf(working);
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ParameterCount; ++i)
      texts[static_cast<size_t>(i)] = presentation.Present(i, working.ElementAt(i)->Bytes(), others);
    benchmark::DoNotOptimize(texts.data());
    worst = std::max(worst, Milliseconds(std::chrono::steady_clock::now() - start));
  }
  state.counters["worst_ms"] = worst;
  if (worst >= 50) state.SkipWithError("presenting every value takes 50 ms or more");
}

void ParseAllTextsBack(benchmark::State& state) {
  std::vector<std::string> texts;
  if (!Prepare(state, texts)) return;
  const TPresentation presentation(Read().Parameters().Drivers().Names());
  const TStoredBytesOf others = StoredBytesOf(Read().Working());
  TParameters factory;
  RegisterStandardDrivers(factory.Drivers());
  FillFactoryConfiguration(*factory.Drivers().WorkingStorage());
  const std::vector<std::vector<uint8_t>> before = Values(*factory.Drivers().WorkingStorage());
  double worst = 0;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::vector<uint8_t>> values = before;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ParameterCount; ++i)
      if (!presentation.Parse(i, texts[static_cast<size_t>(i)], values[static_cast<size_t>(i)], error,
                              others)) {
        state.SkipWithError(error.c_str());
        return;
      }
    worst = std::max(worst, Milliseconds(std::chrono::steady_clock::now() - start));
  }
  state.counters["worst_ms"] = worst;
  if (worst >= 100) state.SkipWithError("reading every text back takes 100 ms or more");
}

BENCHMARK(PresentAllValues)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ParseAllTextsBack)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
