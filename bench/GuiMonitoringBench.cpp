// "Архивируемые параметры" as the window shows it, with a full monitoring record (1734 entries:
// every quantity of the tree and three it lacks): the record loaded into the item model and the
// tree view laid out and painted again, and the record gathered back after a change. Each must
// stay under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "bench/FullMonitoringRecord.h"
#include "gui/sections/monitoring/MonitoringTreeModel.h"
#include "gui/selection/IxItemDelegate.h"

namespace {

struct TStand {
  TMonitoringSelection selection{TParamTreeShape::Shared(MonitoringTreeSpec())};
  TMonitoringTreeModel model{selection};
  QTreeView view;
  TStand() {
    view.setItemDelegate(new TIxItemDelegate(&view));
    view.header()->hide();
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    QApplication::processEvents();
  }
  // As the section shows a record: one reset, the two top nodes opened, painted.
  void Load(const std::vector<uint8_t>& record) {
    model.Load([this, &record](TParamTreeState& state) { selection.Load(record, state); });
    view.expand(model.IndexOf(TParamTreeShape::Root));
    view.expand(model.UnknownIndex());
    QApplication::processEvents();
  }
};

}  // namespace

static void BM_LoadFullRecordIntoTreeView(benchmark::State& state) {
  TStand stand;
  const std::vector<uint8_t> record = FullMonitoringRecord(stand.model.Shape());
  for (auto _ : state) stand.Load(record);
  state.counters["entries"] = stand.selection.Count(stand.model.State());
}
BENCHMARK(BM_LoadFullRecordIntoTreeView)->Unit(benchmark::kMillisecond);

static void BM_GatherFullRecordAfterAChange(benchmark::State& state) {
  TStand stand;
  stand.Load(FullMonitoringRecord(stand.model.Shape()));
  stand.model.Toggle(stand.model.Shape().LeafNode(0));
  stand.model.SetUnknownKept(0, false);
  QApplication::processEvents();
  std::vector<uint8_t> out(TMonitoringSelection::kRecordSize);
  for (auto _ : state) {
    stand.selection.Save(stand.model.State(), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GatherFullRecordAfterAChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
