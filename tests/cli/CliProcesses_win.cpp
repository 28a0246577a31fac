// The real CLI run as a process by the CLI tests, on Windows, through the program's own way of
// running other programs.
#include <atomic>
#include <chrono>

#include "cli/ChildProcess.h"
#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"

TCliResult RunCliProcess(const TTempDir& home, const std::vector<std::string>& args,
                         const std::string& stdinPath, const std::vector<std::string>& variables,
                         int timeoutMs) {
  TCliResult result;
  // The run's standard input is always the null device here.
  if (stdinPath != "/dev/null") return result;
  // Runs may be made from several threads at once.
  static std::atomic<int> runs{0};
  const std::string outPath = home / ("out" + std::to_string(++runs));

  TChildProcess::TOptions options;
  options.Program = KONFIG_CLI_EXE;
  options.Args = args;
  for (const std::string& entry : ProcessEnvironment())
    if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("HOME=", 0) != 0)
      options.Environment.push_back(entry);
  options.Environment.push_back("XDG_CONFIG_HOME=" + (home / "config"));
  options.Environment.push_back("HOME=" + home.Path());
  options.Environment.insert(options.Environment.end(), variables.begin(), variables.end());
  options.OutputFile = outPath;
  options.OwnGroup = true;  // so that a run out of time can be interrupted alone

  TChildProcess child;
  int err = 0;
  if (!child.Start(options, err)) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (child.Talking()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.TimedOut = true;
      child.Interrupt();
      break;
    }
    TChildProcess::Pump({&child}, static_cast<int>(left.count()));
  }
  const TChildProcess::TEnd end = child.Wait();
  result.Code = end.Exited ? end.Code : 128 + end.Signal;
  result.Err = child.Err();
  ReadFileBytes(outPath, result.Out);
  return result;
}
