/*
 * Connects the in-process CLI runner to a simulated meter on loopback, and both run on the stand's
 * fake clock unless another is given. StartMeter must come before Run and AddConnection, because
 * Address is built from the port the simulator listens on. Run and RunSaved put the target and the
 * timeout in front of the test's own arguments.
 */
#include "tests/cli/CliStand.h"

TCliStand::TCliStand() : Cli(Home) { Cli.Environment.Clock = &Clock; }

void TCliStand::StartMeter(TMeterSimOptions options, IClock* clock) {
  // The frame gap is always set to 100 ms, whatever the caller's options say.
  options.FrameGapMs = 100;
  // The old simulator is destroyed before the new one is built, so two meters never exist at once.
  sim_.reset();
  sim_ = std::make_unique<TMeterSim>(options, clock ? *clock : Clock);
  port_ = sim_->ListenTcp(0);
}

void TCliStand::StopMeter() { sim_.reset(); }

std::string TCliStand::Address() const { return "127.0.0.1:" + std::to_string(port_); }

TCliResult TCliStand::Run(const std::vector<std::string>& args, int timeoutMs) {
  std::vector<std::string> all = {"--tcp", Address(), "--timeout", std::to_string(timeoutMs)};
  all.insert(all.end(), args.begin(), args.end());
  return Cli.Run(all);
}

std::string TCliStand::AddConnection(const std::vector<std::string>& options) {
  std::vector<std::string> args = {"connections", "add"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"--tcp", Address()});
  const TCliResult added = Cli.Run(args);
  if (added.Code != 0) return {};
  // Only the first output line is the ConID; with no newline, find gives npos and the whole output
  // is kept.
  return added.Out.substr(0, added.Out.find('\n'));
}

TCliResult TCliStand::RunSaved(const std::string& conId, const std::vector<std::string>& args,
                               int timeoutMs) {
  std::vector<std::string> all = {"--connection", conId, "--timeout", std::to_string(timeoutMs)};
  all.insert(all.end(), args.begin(), args.end());
  return Cli.Run(all);
}
