// lum-meter-sim: the stand-in meter as a program (see --help).
#include <cstdio>
#include <string>
#include <vector>

#include "sim/MeterSim.h"
#include "sim/SimStop.h"

namespace {
// Prints the message to standard error with the program's name in front and gives exit status 1,
// so each setup step below can fail in a single return.
int Fail(const std::string& message) {
  std::fprintf(stderr, "lum-meter-sim: %s\n", message.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  // argv[0] is left out of the parsed words. Help and version are answered before the error is
  // looked at, so either still works on an otherwise bad command line; a bad command line exits
  // with 2, a failed setup with 1.
  const TSimCommandLine commandLine = ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.Help) {
    std::fputs(SimHelpText().c_str(), stdout);
    return 0;
  }
  if (commandLine.Version) {
    std::puts("lum-meter-sim " KONFIG_VERSION);
    return 0;
  }
  if (!commandLine.Error.empty()) {
    std::fprintf(stderr, "lum-meter-sim: %s\nTry \"lum-meter-sim --help\" for the options.\n",
                 commandLine.Error.c_str());
    return 2;
  }
  const TMeterSimOptions& options = commandLine.Options;

  // The serving thread must not take the stop requests; the main thread waits for them.
  HoldSimStopRequests();

  // The log goes to standard error unless a file is named; the file is opened for appending, so
  // earlier runs stay in it, and it is closed at the end only when it is not standard error.
  std::FILE* log = stderr;
  if (!options.LogFile.empty()) {
    log = std::fopen(options.LogFile.c_str(), "a");
    if (!log) return Fail("cannot write the log file " + options.LogFile);
  }

  TMeterSim sim(options);
  sim.Log().SetOutput(log);
  if (!sim.Ok()) return Fail(sim.Error());

  std::string where;
  // Joins the places listened on with ", ", so two places give "A, B" and a single one has no
  // separator.
  auto add = [&where](const std::string& place) { where += (where.empty() ? "" : ", ") + place; };
  if (options.Tcp) {
    // A returned port of zero means failure; otherwise the port actually bound is the one shown,
    // not the one asked for.
    const uint16_t port = sim.ListenTcp(options.TcpPort, options.TcpHost);
    if (!port) return Fail(sim.Error());
    add("tcp " + options.TcpHost + ":" + std::to_string(port));
  }
  if (!options.SerialPath.empty()) {
    if (!sim.OpenSerial(options.SerialPath)) return Fail(sim.Error());
    add(options.SerialPath);
  }
  if (options.Pty) {
    const std::string path = sim.OpenPty();
    if (path.empty()) return Fail(sim.Error());
    add(path);
  }
  // Flushed at once so that a process reading standard output sees the places before any request
  // arrives.
  std::printf("listening on %s\n", where.c_str());
  std::fflush(stdout);

  // Blocks until a stop request arrives; the engine is stopped before the summary is logged.
  const int signal = WaitForSimStop();
  sim.Stop();
  sim.Log().Event("stopped by signal " + std::to_string(signal));
  sim.Log().Event(sim.Log().SummaryText());
  if (log != stderr) std::fclose(log);
  return 0;
}
