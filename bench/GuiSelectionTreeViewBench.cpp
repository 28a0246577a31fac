// "Доступные параметры" as the window shows it: building the item model over the display groups'
// tree and putting it into a tree view, and ticking the root on and off with the view attached
// (every label and check box below it repaints). Both must stay well under 20 ms. Argument 0: the
// root opened, as the sections show the tree; 1: every branch opened (3308 rows), the worst case.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>

#include "gui/selection/IxItemDelegate.h"
#include "gui/selection/ParamTreeModel.h"

namespace {

// The view as the sections show it: the item delegate, columns fitted, the root (or every branch)
// opened, laid out and painted once.
void ShowInView(QTreeView& view, TParamTreeModel& model, bool allOpen) {
  view.setItemDelegate(new TIxItemDelegate(&view));
  view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view.setModel(&model);
  if (allOpen)
    view.expandAll();
  else
    view.expand(model.IndexOf(TParamTreeShape::Root));
  view.resize(400, 600);
  view.show();
  QApplication::processEvents();
}

}  // namespace

static void BM_TreeViewBuild(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(DisplayGroupsTreeSpec());
  for (auto _ : state) {
    QTreeView view;
    TParamTreeModel model(shape);
    ShowInView(view, model, state.range(0) != 0);
    benchmark::DoNotOptimize(model.rowCount());
  }
}
BENCHMARK(BM_TreeViewBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_TreeViewToggleRoot(benchmark::State& state) {
  const TParamTreeShape& shape = TParamTreeShape::Shared(DisplayGroupsTreeSpec());
  QTreeView view;
  TParamTreeModel model(shape);
  ShowInView(view, model, state.range(0) != 0);
  for (auto _ : state) {
    model.Toggle(TParamTreeShape::Root);
    model.Toggle(TParamTreeShape::Root);
    QApplication::processEvents();  // the repaint the changes asked for
  }
}
BENCHMARK(BM_TreeViewToggleRoot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
