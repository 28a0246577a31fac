#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "cli/Terminal.h"

namespace {

std::atomic<bool>* gInterrupted = nullptr;

void OnInterrupt(int) {
  if (gInterrupted) *gInterrupted = true;
}

}  // namespace

// A blocked read (the password entry) returns at once (no SA_RESTART).
void InstallInterruptHandlers(std::atomic<bool>& interrupted) {
  gInterrupted = &interrupted;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A fleet starts each meter's run with the interruption held back until the handler is in place.
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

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
    if (n < 0 && errno == EINTR && !(gInterrupted && *gInterrupted)) continue;
    break;  // end of input, an error or an interruption: the entry is cancelled
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (!complete) {
    std::cerr << '\n' << std::flush;
    return std::nullopt;
  }
  return text;
}

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }
