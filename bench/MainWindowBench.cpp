// The main window with every section frame: how long it takes to build and show, to show a full
// read in all sections and to gather every value back for a write, and how much memory the program
// holds after a full read. Goals: shown < 0.5 s and at most twice an empty window's time, show and
// gather < 100 ms each, < 150 MB resident.
// The comparison with an empty window is made between two fresh processes of this program, each run
// from its start to the first paint of its window: the program's own start-up (its parameters, its
// settings) counts, as does Qt's (libraries, fonts, style) for both.
// The full read runs once, against the stand-in meter in-process, through the window's own flow.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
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

// In-process figures, Qt and the program already started: from making the window to its first
// exposure handled; closing it is not counted.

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
  Shown(state, [] {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1100, 720);
    window->show();
    return window;
  });
}
BENCHMARK(EmptyWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void WindowShown(benchmark::State& state) {
  std::unique_ptr<TWindow> keep;
  Shown(state, [&keep] {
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
}
BENCHMARK(WindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// From a process's start to the first paint of its window: this program started again with
// "--first-paint=empty" (an empty Qt main window of the window's size) or "--first-paint=window"
// (the main window, the program's start-up included), which ends as soon as that paint is done.
const char* const kFirstPaint = "--first-paint=";

double FirstPaintSeconds(const char* which, std::string& failure) {
  QProcess child;
  QElapsedTimer clock;
  clock.start();
  child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kFirstPaint) + QLatin1String(which)});
  if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    failure = std::string("the window (") + which +
              ") was not painted: " + child.readAllStandardError().toStdString();
  return clock.nsecsElapsed() / 1e9;
}

double emptyFirstPaintSeconds = 0;

double FirstPaint(benchmark::State& state, const char* which) {
  double total = 0;
  for (auto _ : state) {
    std::string failure;
    const double seconds = FirstPaintSeconds(which, failure);
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return 0;
    }
    total += seconds;
    state.SetIterationTime(seconds);
  }
  return total / static_cast<double>(state.iterations());
}

void EmptyWindowFirstPaint(benchmark::State& state) { emptyFirstPaintSeconds = FirstPaint(state, "empty"); }
BENCHMARK(EmptyWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// "x_empty": the window's time over the empty window's, goal 2 or less.
void WindowFirstPaint(benchmark::State& state) {
  const double seconds = FirstPaint(state, "window");
  if (emptyFirstPaintSeconds > 0 && seconds > 0) state.counters["x_empty"] = seconds / emptyFirstPaintSeconds;
}
BENCHMARK(WindowFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The child's side: makes the window, shows it and ends once its first paint is done, without
// tearing anything down (that is no part of the start).
class TEndAfterFirstPaint : public QObject {
 public:
  explicit TEndAfterFirstPaint(QWidget* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_ && !ending_) {
      ending_ = true;
      QMetaObject::invokeMethod(
          qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget* window_;
  bool ending_ = false;
};

int RunToFirstPaint(int argc, char** argv, const char* which) {
  QApplication app(argc, argv);
  std::unique_ptr<TWindow> main;
  std::unique_ptr<QMainWindow> empty;
  QWidget* window = nullptr;
  if (std::strcmp(which, "window") == 0) {
    main = std::make_unique<TWindow>();
    window = main->Form.get();
  } else {
    empty = std::make_unique<QMainWindow>();
    empty->resize(1100, 720);
    window = empty.get();
  }
  TEndAfterFirstPaint end(window);
  app.installEventFilter(&end);
  window->show();
  app.exec();
  return 1;  // never painted
}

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
  // The child of a first-paint figure: its parent has given it the benchmark's own profile.
  if (argc == 2 && std::strncmp(argv[1], kFirstPaint, std::strlen(kFirstPaint)) == 0)
    return RunToFirstPaint(argc, argv, argv[1] + std::strlen(kFirstPaint));
  UseOwnProfile();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
