// A read of every readable parameter against the stand-in meter paced like a 115200-baud line: the
// time from the channel being open to the last reply must stay within 1.10 times the time the
// run's frames need on that line (bytes x 10 / 115200). Reported: line_s, run_s and their ratio,
// and reply_line_s, the line time of the replies alone (the stand-in meter paces its replies; the
// requests reach it at loopback speed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>

#include "core/exchange/Commons.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "sim/MeterSim.h"

namespace {

constexpr uint32_t kBaud = 115200;

// Times the work-log lines of a run: the channel opened, and every completed command.
class TTimingNotifications : public INotifications {
 public:
  using TClock = std::chrono::steady_clock;

  void ExchangeState(TExchangeState, std::optional<std::string> finalMessage) override {
    std::lock_guard lock(mutex_);
    if (finalMessage) failure_ = *finalMessage;
  }
  void WorkLogLine(TLogLineKind kind, std::string text) override {
    const auto now = TClock::now();
    std::lock_guard lock(mutex_);
    if (text == "Канал доступа  открыт.") opened_ = now;
    if (kind == TLogLineKind::Event && text == "    Выполнено.") lastReply_ = now;
  }
  int RequestPassword(int) override { return 0; }
  void ShowParameters(std::unique_ptr<TParametersList>) override {}
  void VerificationText(TVerificationTextKind, std::string text) override {
    std::lock_guard lock(mutex_);
    failure_ = text;
  }

  void Reset() {
    std::lock_guard lock(mutex_);
    opened_ = lastReply_ = {};
    failure_.clear();
  }
  double Seconds() const {
    std::lock_guard lock(mutex_);
    return std::chrono::duration<double>(lastReply_ - opened_).count();
  }
  std::string Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  mutable std::mutex mutex_;
  TClock::time_point opened_{}, lastReply_{};
  std::string failure_;
};

void ReadAllParameters(benchmark::State& state) {
  TMeterSimOptions options;
  options.Baud = kBaud;
  TMeterSim sim(options);
  const uint16_t port = sim.ListenTcp(0);

  TTimingNotifications notes;
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  commons.SetMainWindow(&notes);

  TccnConnection connection;
  connection.CustomDevice = NewDevice(dtTarvik880);
  connection.CustomDevice->FactoryNum = 880001;
  connection.CustomDeviceProtocol = std::make_unique<TccnOrbisProtocol>();
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->TCPIP().IpAddress = "127.0.0.1";
  mode->TCPIP().IpPort = port;
  connection.CustomConMode = std::move(mode);
  connection.ConID = 1;

  TParametersList all;
  auto& driver = static_cast<TDriverCommandsLum&>(*commons.Parameters().Drivers().Commands());
  for (int i = 0; i < ParameterCount; ++i)
    if (driver.ElementAt(i) != nullptr && driver.ElementAt(i)->AllowedStates().Contains(cesRead))
      all.Add(commons.Parameters()[i]);

  double worstRatio = 0, lineSeconds = 0, runSeconds = 0, replySeconds = 0;
  int roundTrips = 0;
  for (auto _ : state) {
    notes.Reset();
    const TSimSummary before = sim.Log().Summary();
    commons.DevSoftVersionInfo().RememberConnection(connection);
    if (!commons.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), cmRead, &all)) {
      state.SkipWithError("the exchange did not start");
      break;
    }
    commons.ThreadManager().WaitForThread();
    if (!notes.Failure().empty()) {
      state.SkipWithError(notes.Failure().c_str());
      break;
    }
    const TSimSummary after = sim.Log().Summary();
    const double bytes =
        static_cast<double>(after.BytesIn - before.BytesIn + after.BytesOut - before.BytesOut);
    const double line = bytes * 10.0 / kBaud;
    const double run = notes.Seconds();
    if (run / line > worstRatio) {
      worstRatio = run / line;
      lineSeconds = line;
      runSeconds = run;
      roundTrips = after.Received - before.Received;
      replySeconds = static_cast<double>(after.BytesOut - before.BytesOut) * 10.0 / kBaud;
    }
  }
  state.counters["line_s"] = lineSeconds;
  state.counters["run_s"] = runSeconds;
  state.counters["reply_line_s"] = replySeconds;
  state.counters["ratio"] = worstRatio;
  state.counters["round_trips"] = roundTrips;
  if (worstRatio > 1.10) state.SkipWithError("the read takes longer than 1.10 times its frames' line time");
}

BENCHMARK(ReadAllParameters)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
