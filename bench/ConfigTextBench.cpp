// A full configuration (every parameter a save of all parameters takes, factory values) written as
// text and read back into its file image.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/configfile/FileWorker.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/domain/SectionCatalogue.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/textform/ConfigurationText.h"

namespace {

// Fixture built once: it registers the drivers, fills the working storage with factory values and
// takes the parameters that a read of the All data set covers. It turns them into a file image and
// writes that image as text once. The import benchmark reads that text.
struct TModel {
  TModel() {
    RegisterStandardDrivers(parameters.Drivers());
    TCustomDriverStorage& working = *parameters.Drivers().WorkingStorage();
    FillFactoryConfiguration(working);
    TParametersList list;
    for (int i : DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Read)) list.Add(parameters[i]);
    image = ImageOfStorage(*parameters.Drivers().File(), working, list, "Все параметры");
    // Held by pointer so it can be made in the body, after the drivers it reads from are
    // registered.
    text = std::make_unique<TConfigurationText>(*parameters.Drivers().File(), parameters.Drivers().Names());
    // Input of every import iteration and the source of text_KB.
    written = text->Write(image);
  }
  TParameters parameters;
  TConfigurationImage image;
  std::unique_ptr<TConfigurationText> text;
  std::string written;
};

TModel& Model() {
  static TModel model;
  return model;
}

void BM_ExportFullConfiguration(benchmark::State& state) {
  TModel& m = Model();
  // DoNotOptimize keeps the returned text alive, so the write is not discarded as unused.
  for (auto _ : state) benchmark::DoNotOptimize(m.text->Write(m.image));
  state.counters["values"] = static_cast<double>(m.image.Records.size());
  // Size of the text written once in setup, not of each iteration's output.
  state.counters["text_KB"] = static_cast<double>(m.written.size()) / 1024.0;
}
BENCHMARK(BM_ExportFullConfiguration)->Unit(benchmark::kMillisecond);

void BM_ImportFullConfiguration(benchmark::State& state) {
  TModel& m = Model();
  for (auto _ : state) {
    // A new image and problem list each iteration, so records from earlier reads never add up.
    TConfigurationImage image;
    std::vector<TTextProblem> problems;
    // The import must report success and bring back exactly as many records as were exported.
    if (!m.text->Read(m.written, image, problems) || image.Records.size() != m.image.Records.size())
      state.SkipWithError("import failed");
  }
  state.counters["values"] = static_cast<double>(m.image.Records.size());
}
BENCHMARK(BM_ImportFullConfiguration)->Unit(benchmark::kMillisecond);

}  // namespace
