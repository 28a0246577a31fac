// konfigurator-cli: the process around RunCli (terminal, signals, standard streams).
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iostream>

#include "cli/Cli.h"
#include "cli/Terminal.h"
#include "core/common/FileIO.h"

namespace {

std::atomic<bool> gInterrupted{false};

}  // namespace

int main(int argc, char** argv) {
  InstallInterruptHandlers(gInterrupted);
  TCliEnvironment environment;
  environment.Out = &std::cout;
  environment.Err = &std::cerr;
  environment.StdinIsTerminal = StdinIsTerminal();
  environment.StderrIsTerminal = StderrIsTerminal();
  environment.ReadSecret = ReadSecretFromTerminal;
  environment.Interrupted = &gInterrupted;
  environment.GetVariable = EnvironmentVariable;
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  const int code = RunCli(args, environment);
  // Standard output may be a file (a fleet's differences, a shell redirect): output the disk did not
  // take is a failure with its cause, never a silent success.
  std::cout.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int err = errno;
    std::cerr << "Ошибка при записи в стандартный вывод: " << FileWriteErrorText(err) << std::endl;
    return code == 0 ? 2 : code;
  }
  return code;
}
