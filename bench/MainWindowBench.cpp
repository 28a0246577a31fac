// The main window with every section frame: how long it takes to build and show, to show a full
// read in all sections and to gather every value back for a write, and how much memory the program
// holds after a full read. Goals: shown < 0.5 s and at most twice an empty window's time, show and
// gather < 100 ms each, < 150 MB resident.
// The full read runs once, against the stand-in meter in-process, through the window's own flow.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "core/connections/ConnectionList.h"
#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"

namespace {

// Resident set size of this process in MB (Linux).
double ResidentMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

QTemporaryDir& Profile() {
  static QTemporaryDir dir;
  return dir;
}

// The program's folders point into the benchmark's own, so the user's settings are not touched.
void UseOwnProfile() {
  qputenv("XDG_CONFIG_HOME", Profile().filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DOCUMENTS_DIR", Profile().filePath(QStringLiteral("docs")).toLocal8Bit());
}

// A saved connection list holding one TCP connection to the stand-in meter, chosen last.
void WriteProfile(uint16_t port) {
  TccnConnection c;
  c.CustomDevice = NewDevice(dtTarvik880);
  c.CustomDevice->FactoryNum = 880001;
  c.CustomDeviceProtocol = NewDeviceProtocol(dptOrbis);
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->TCPIP().IpAddress = "127.0.0.1";
  mode->TCPIP().IpPort = port;
  c.CustomConMode = std::move(mode);
  TccnConnectionList list;
  const int32_t id = list.AddConnection(c).ConID;
  TProgramIniFile ini;
  ini.WriteConnectionList(list);
  ini.WriteLastConnection(id);
  ini.UpdateFile();
}

struct TWindow {
  std::unique_ptr<TCommons> Commons;
  std::unique_ptr<TMainForm> Form;

  TWindow() : Commons(std::make_unique<TCommons>()) {
    RegisterStandardDrivers(Commons->Parameters().Drivers());
    Form = std::make_unique<TMainForm>(*Commons);
    Form->OpenDocument = [](const QString&) { return true; };
  }
  ~TWindow() {
    Form.reset();
    Commons.reset();
  }

  // Every parameter that the window's chapters read.
  TParametersList AllSectionParameters() const {
    TParametersList all, chapter;
    for (int c = 0; c < ChapterCount; ++c) {
      Form->SectionsMap()->GetChapterParameters(c, TSectionOperation::Read, chapter);
      all.AddParams(chapter);
    }
    return all;
  }
};

// An empty Qt main window of the same size, made and shown the same way: what any window costs on
// this machine, for the ratio the window's own figure is read against ("x_empty", goal 2 or less).
// Each figure runs from making the window to its first paint handled; closing it is not counted.
double emptyShownSeconds = 0;

template <class F>
double Shown(benchmark::State& state, F makeAndShow) {
  double total = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    auto window = makeAndShow();
    if (!QTest::qWaitForWindowExposed(window.get())) state.SkipWithError("the window was not shown");
    QCoreApplication::processEvents();
    const double seconds = clock.nsecsElapsed() / 1e9;
    total += seconds;
    state.SetIterationTime(seconds);
    window.reset();
  }
  return total / static_cast<double>(state.iterations());
}

void EmptyWindowShown(benchmark::State& state) {
  emptyShownSeconds = Shown(state, [] {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1100, 720);
    window->show();
    return window;
  });
}
BENCHMARK(EmptyWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void WindowShown(benchmark::State& state) {
  std::unique_ptr<TWindow> keep;
  const double seconds = Shown(state, [&keep] {
    keep = std::make_unique<TWindow>();
    keep->Form->show();
    // The form is shown and measured; the window (with its commons) goes after it.
    struct TShown {
      std::unique_ptr<TWindow>& owner;
      TMainForm* get() const { return owner->Form.get(); }
      void reset() { owner.reset(); }
    };
    return TShown{keep};
  });
  if (emptyShownSeconds > 0) state.counters["x_empty"] = seconds / emptyShownSeconds;
}
BENCHMARK(WindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// One window after a full read from the stand-in meter, shared by the show and gather runs.
class TReadWindow {
 public:
  static TReadWindow& Instance() {
    static TReadWindow instance;
    return instance;
  }
  TWindow Window;
  TParametersList List;
  std::string Failure;
  double ResidentAfterRead = 0;

 private:
  TReadWindow() : Window(Make()) {
    List = Window.AllSectionParameters();
    Window.Form->show();
    if (!QTest::qWaitForWindowExposed(Window.Form.get())) Failure = "the window was not shown";
    if (!Window.Form->StartExchange(TSectionOperation::Read, &List)) Failure = "the read did not start";
    const bool ended = QTest::qWaitFor(
        [this] {
          return !Window.Form->ExchangeRunning() &&
                 Window.Form->ResultLabel()->text() != QStringLiteral("Выполнение...");
        },
        120000);
    QCoreApplication::processEvents();
    if (!ended) Failure = "the read did not end";
    const QString result = Window.Form->ResultLabel()->text();
    if (Failure.empty() && result != QStringLiteral("Успешно"))
      Failure = "the read ended with: " + result.toStdString();
    ResidentAfterRead = ResidentMB();
  }
  static TWindow Make() {
    static TMeterSim sim{TMeterSimOptions{}};
    WriteProfile(sim.ListenTcp(0));
    return {};
  }
};

void ShowFullRead(benchmark::State& state) {
  TReadWindow& w = TReadWindow::Instance();
  if (!w.Failure.empty()) return state.SkipWithError(w.Failure.c_str());
  for (auto _ : state) w.Window.Commons->Parameters().Drivers().GUI()->SetValuesIntoControls(&w.List);
  state.counters["parameters"] = w.List.Count();
  state.counters["resident_MB"] = w.ResidentAfterRead;
}
BENCHMARK(ShowFullRead)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void GatherForWrite(benchmark::State& state) {
  TReadWindow& w = TReadWindow::Instance();
  if (!w.Failure.empty()) return state.SkipWithError(w.Failure.c_str());
  for (auto _ : state) w.Window.Commons->Parameters().Drivers().GUI()->GetValuesFromControls(&w.List);
  state.counters["parameters"] = w.List.Count();
  state.counters["resident_MB"] = ResidentMB();
}
BENCHMARK(GatherForWrite)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  UseOwnProfile();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
