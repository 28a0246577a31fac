// The commissioning report of a full write: every parameter that the sections write (every section,
// every "Запись ..." box ticked), as the commands of a write run that was read back carried them, made
// into rows, grouped by section and written as the HTML page in < 200 ms.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>

#include "core/domain/FactoryConfiguration.h"
#include "core/domain/SectionCatalogue.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/report/ReportBuilder.h"

namespace {

// The processor time of this thread: what the report costs, whatever else the machine runs.
double ThreadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void FullWriteReport(benchmark::State& state) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  TDrivers& drivers = parameters.Drivers();
  FillFactoryConfiguration(*drivers.WorkingStorage());
  TCustomDriverCommands& commands = *drivers.Commands();
  TParametersList written;
  for (int i : DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Write))
    if (commands.ElementAt(i) != nullptr && commands.ElementAt(i)->AllowedStates().Contains(cesWrite))
      written.Add(parameters[i]);
  // A run that went through: every write acknowledged, every block read back as it was written.
  commands.PrepareWrite(&written);
  commands.AddReadBacks();
  for (int n = 0; n < commands.ExecuteList().Count(); ++n) commands.ExecuteList().Items(n).Result = crDone;
  drivers.ExchangeStorage()->GetValuesFromStorage(&written, drivers.WorkingStorage());
  const TParameterValues before = TParameterValues::Of(*drivers.WorkingStorage(), written);
  const TPresentation presentation(drivers.Names());
  GroupBySections({});  // the catalogue's order is built once, at the first report

  double worst = 0, worstCpu = 0;
  size_t rows = 0, bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    TCommissioningReport report;
    report.Sections =
        GroupBySections(WrittenParameterRows(commands.ExecuteList(), *drivers.WorkingStorage(),
                                             *drivers.ExchangeStorage(), before, presentation, true));
    const std::string html = CommissioningReportHtml(report);
    benchmark::DoNotOptimize(html.data());
    worstCpu = std::max(worstCpu, ThreadCpuMs() - cpuStart);
    worst = std::max(
        worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    rows = static_cast<size_t>(CountReport(report).Written);
    bytes = html.size();
  }
  state.counters["worst_ms"] = worst;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["parameters"] = static_cast<double>(rows);
  state.counters["html_kb"] = static_cast<double>(bytes) / 1024;
  std::fprintf(stderr,
               "report of a full write: %zu parameters, %zu KiB of HTML; worst %.1f ms (%.1f ms of CPU)\n",
               rows, bytes / 1024, worst, worstCpu);
  if (rows < 20000) state.SkipWithError("the full write wrote fewer parameters than expected");
  // The goal is the work's own time: on a machine busy with other work the wall clock says more.
  if (worstCpu >= 200) state.SkipWithError("the report of a full write takes 200 ms or more");
}

BENCHMARK(FullWriteReport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
