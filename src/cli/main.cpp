// konfigurator-cli: the process around RunCli (terminal, signals, standard streams).
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cli/Cli.h"
#include "core/common/FileIO.h"

namespace {

std::atomic<bool> gInterrupted{false};

void OnInterrupt(int) { gInterrupted = true; }

// Ctrl+C and a termination stop the exchange cooperatively; a blocked read (the password entry)
// returns at once (no SA_RESTART). A second one ends the program at once.
void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Reads one line from the terminal on standard input with the echo off.
std::optional<std::string> ReadSecretFromTerminal(const std::string& prompt) {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
  termios silent = saved;
  silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
  silent.c_lflag |= ECHONL;
  // Echo goes off (and stale type-ahead is dropped) before the prompt shows, so nothing typed in
  // answer to the prompt is either shown or thrown away.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  std::cerr << prompt << std::flush;
  std::string text;
  bool complete = false;
  for (;;) {
    char c;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) {
      if (c == '\n' || c == '\r') {
        complete = true;
        break;
      }
      text += c;
      continue;
    }
    if (n < 0 && errno == EINTR && !gInterrupted) continue;
    break;  // end of input, an error or an interruption: the entry is cancelled
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (!complete) {
    std::cerr << '\n' << std::flush;
    return std::nullopt;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  InstallInterruptHandlers();
  // A fleet starts each meter's run with the interruption held back until the handler is in place.
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
  TCliEnvironment environment;
  environment.Out = &std::cout;
  environment.Err = &std::cerr;
  environment.StdinIsTerminal = ::isatty(STDIN_FILENO) == 1;
  environment.StderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
  environment.ReadSecret = ReadSecretFromTerminal;
  environment.Interrupted = &gInterrupted;
  environment.GetVariable = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  std::vector<std::string> args(argv + 1, argv + argc);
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
