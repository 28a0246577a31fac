// The IEC channel pages with their widgets (offscreen): switching the root of the "1с-2ч" tree
// (1741 records) on and off, showing a whole channel block as a read brings it, and the grid
// following one activity change at a time (its cost per insertion must not grow with the rows).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverGUI.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/iec/IECFrame.h"
#include "gui/sections/ConfigSections.h"

namespace {

// The model the pages bind to, built once the application exists.
struct TApp {
  std::unique_ptr<TParameters> parameters;
  TApp() {
    parameters = std::make_unique<TParameters>();
    RegisterStandardDrivers(parameters->Drivers());
  }
};

TApp& App() {
  static TApp app;
  return app;
}

std::unique_ptr<TConfigIECParamsAncestorSectionFrame> SecSection() {
  auto* frame = CreateSectionFrame(TSectionId::IECParamsSec, App().parameters.get(), 1);
  frame->resize(1000, 600);
  frame->show();
  return std::unique_ptr<TConfigIECParamsAncestorSectionFrame>(
      static_cast<TConfigIECParamsAncestorSectionFrame*>(frame));
}

}  // namespace

// One press on the root's icon: every record on (or off), the counts and the grid with it.
static void BM_SecRootOn(benchmark::State& state) {
  auto section = SecSection();
  TIECParamTreeView* tree = section->DataFrame()->Tree();
  int rows = 0;
  for (auto _ : state) {
    tree->ToggleNode(section->Root());
    QApplication::processEvents();
    state.PauseTiming();
    rows = section->DataFrame()->Grid()->Order().Count();
    tree->ToggleNode(section->Root());
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_SecRootOn)->Unit(benchmark::kMillisecond);

static void BM_SecRootOff(benchmark::State& state) {
  auto section = SecSection();
  TIECParamTreeView* tree = section->DataFrame()->Tree();
  for (auto _ : state) {
    state.PauseTiming();
    tree->ToggleNode(section->Root());
    state.ResumeTiming();
    tree->ToggleNode(section->Root());
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SecRootOff)->Unit(benchmark::kMillisecond);

// A whole channel block (13366 parameters, every record active) from the working storage into
// both link-settings tabs and the seven lists of a channel page.
static void BM_ShowChannelBlock(benchmark::State& state) {
  TParameters& parameters = *App().parameters;
  TIECSocket1Frame page(&parameters);
  page.resize(1000, 600);
  page.show();
  TTypedStorageElements typed(parameters.Drivers().WorkingStorage());
  TParametersList list;
  for (const TIECBlockRun& run : kIECBlockRuns)
    for (int r = 0; r < run.Records; ++r) {
      const int first = pi::IECChannel1First + run.Offset + r * run.RecordSize;
      typed.Boolean(first).SetValue(true);
      for (int k = 0; k < run.RecordSize; ++k) list.Add(parameters.Param(first + k));
    }
  for (auto _ : state) {
    parameters.Drivers().GUI()->SetValuesIntoControls(&list);
    QApplication::processEvents();
  }
  state.counters["parameters"] = list.Count();
}
BENCHMARK(BM_ShowChannelBlock)->Unit(benchmark::kMillisecond);

// Records switched on one by one, each put into its row at once (last in folder order first, so
// every row goes in at the top): the time per insertion stays flat as the grid grows.
static void BM_GridInsertions(benchmark::State& state) {
  auto section = SecSection();
  TIECActiveParamGrid* grid = section->DataFrame()->Grid();
  const std::vector<TCustomIECParam*> all = [&] {
    const std::vector<TFolderParam*> roots{section->Root()};
    return TCustomIECParamListFolderIterator(&roots).Params();
  }();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = n - 1; i >= 0; --i) all[i]->SetActive(true);
    state.PauseTiming();
    if (grid->Order().Count() != n) state.SkipWithError("rows missing");
    for (int i = 0; i < n; ++i) all[i]->SetActive(false);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GridInsertions)
    ->RangeMultiplier(2)
    ->Range(128, 1024)
    ->Arg(1741)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A channel page as the main window builds it: the description table, the seven lists with their
// trees, grids and one displayer per record.
static void BM_BuildChannelPage(benchmark::State& state) {
  TParameters& parameters = *App().parameters;
  for (auto _ : state) {
    TIECSocket2Frame page(&parameters);
    benchmark::DoNotOptimize(&page);
  }
}
BENCHMARK(BM_BuildChannelPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
