#pragma once
// The command line against the stand-in meter in-process over loopback: the one stand of every CLI
// test that talks to a meter. The CLI runs in process in a home folder of its own, on a fake clock
// the meter shares (retry pauses cost no time), and reaches the meter by its address or over a
// connection saved in the list.
#include <memory>
#include <string>
#include <vector>

#include "core/common/Clock.h"
#include "sim/MeterSim.h"
#include "tests/cli/CliTestSupport.h"

class TCliStand {
 public:
  TCliStand();

  // (Re)starts the meter with `options` on a free loopback port (0 when it could not listen), on the
  // stand's clock unless given another.
  void StartMeter(TMeterSimOptions options = {}, IClock* clock = nullptr);
  // The meter gone and its port closed, as a meter switched off is; Port() still names it.
  void StopMeter();
  TMeterSim& Sim() { return *sim_; }
  const TMeterSim& Sim() const { return *sim_; }
  uint16_t Port() const { return port_; }
  // "127.0.0.1:PORT".
  std::string Address() const;

  // A command to the meter given by its address, answers waited for `timeoutMs`.
  TCliResult Run(const std::vector<std::string>& args, int timeoutMs = 2000);
  // Saves a connection to the meter with the further options of "connections add"; its ConID, or
  // empty when it was not saved.
  std::string AddConnection(const std::vector<std::string>& options = {});
  // A command over the saved connection `conId`.
  TCliResult RunSaved(const std::string& conId, const std::vector<std::string>& args, int timeoutMs = 2000);

  TFakeClock Clock;
  TTempDir Home;
  TCliRunner Cli;

 private:
  std::unique_ptr<TMeterSim> sim_;
  uint16_t port_ = 0;
};
