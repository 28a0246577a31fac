// Saving and loading a configuration file of all 27244 parameters through the drivers manager.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

namespace {

// Fixture shared by both benchmarks: it registers the standard drivers, puts every parameter from
// 0 to ParameterCount-1 into all, fills each one's working bytes, and makes a fresh temporary
// folder for the file; the destructor deletes that folder.
struct TModel {
  TModel() {
    RegisterStandardDrivers(parameters.Drivers());
    for (int i = 0; i < ParameterCount; ++i) {
      all.Add(parameters[i]);
      auto bytes = parameters.Drivers().WorkingStorage()->ElementAt(i)->Bytes();
      // Each byte gets (i + k) truncated to 8 bits, so parameter 300 starts 44, 45, 46: every
      // parameter holds distinct contents to save and read back.
      for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(i + k);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "konfig-bench-XXXXXX").string();
    // mkdtemp creates the folder and rewrites the XXXXXX in place, which is why it gets the
    // string's writable buffer.
    folder = mkdtemp(pattern.data());
    fileName = (folder / "all.tarvik880c").string();
  }
  ~TModel() { std::filesystem::remove_all(folder); }
  TParameters parameters;
  TParametersList all;
  std::filesystem::path folder;
  std::string fileName;
};

TModel& Model() {
  // Built on first use and kept until the program exits.
  static TModel model;
  return model;
}

void BM_SaveAllParameters(benchmark::State& state) {
  TModel& m = Model();
  for (auto _ : state) {
    bool ok = m.parameters.DriversManager().WriteDataToFile(m.fileName, &m.all, "Все параметры");
    if (!ok) state.SkipWithError("save failed");
  }
  // Size of the file the last iteration wrote.
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(m.fileName)) / 1024.0;
}
BENCHMARK(BM_SaveAllParameters)->Unit(benchmark::kMillisecond);

void BM_LoadAllParameters(benchmark::State& state) {
  TModel& m = Model();
  // The load benchmark writes its own input first, so it does not depend on the save benchmark
  // having run.
  if (!m.parameters.DriversManager().WriteDataToFile(m.fileName, &m.all, "Все параметры"))
    state.SkipWithError("save failed");
  for (auto _ : state) {
    TParametersList read;
    std::string description;
    bool ok = m.parameters.DriversManager().ReadDataFromFile(m.fileName, &read, description);
    // A read that succeeds but brings back fewer than all ParameterCount parameters is also a
    // failure.
    if (!ok || read.Count() != ParameterCount) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadAllParameters)->Unit(benchmark::kMillisecond);

}  // namespace
