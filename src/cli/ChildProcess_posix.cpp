#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/ChildProcess.h"

extern char** environ;

struct TChildProcess::TSystem {
  pid_t Pid = -1;
  int OutFd = -1;  // captured standard output, -1 when not captured or closed
  int ErrFd = -1;
};

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The program's path: a name without a folder is looked up on PATH here, before the fork, so that
// a program that is not there is told apart from one that fails; empty when none is found.
std::string ProgramPath(const std::string& program, int& err) {
  err = ENOENT;
  if (program.find('/') != std::string::npos) {
    if (::access(program.c_str(), X_OK) == 0) return program;
    err = errno;
    return {};
  }
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : std::string(".");
    const std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

TChildProcess::TChildProcess() : system_(std::make_unique<TSystem>()) {}

TChildProcess::~TChildProcess() {
  CloseFd(system_->OutFd);
  CloseFd(system_->ErrFd);
}

bool TChildProcess::Start(const TOptions& options, int& err) {
  failedOnOutput_ = false;
  const std::string program = ProgramPath(options.Program, err);
  if (program.empty()) return false;
  int out = -1;
  if (!options.OutputFile.empty() || options.DiscardOutput) {
    const std::string& path = options.DiscardOutput ? std::string("/dev/null") : options.OutputFile;
    out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
      err = errno;
      return false;
      failedOnOutput_ = true;
    }
  }
  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
  if ((options.CaptureOutput && ::pipe2(outPipe, O_CLOEXEC) != 0) || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    err = errno;
    CloseFd(out);
    CloseFd(outPipe[0]);
    CloseFd(outPipe[1]);
    return false;
  }
  std::vector<std::string> args{program};
  args.insert(args.end(), options.Args.begin(), options.Args.end());
  std::vector<std::string> envCopy = options.Environment.empty() ? ProcessEnvironment() : options.Environment;
  std::vector<char*> argv, envp;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : envCopy) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string cannotStart =
      options.CannotStartText.empty() ? std::string() : options.CannotStartText + "\n";
  const pid_t parent = ::getpid();
  // An interruption passed on to the new run waits, blocked from before it exists until its own
  // handler is in place (the program unblocks it then): one arriving earlier would be lost.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  if (options.OwnGroup) ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (options.OwnGroup) {
      // A group of its own: Ctrl+C on the terminal reaches the parent alone, which passes exactly
      // one interruption on (a second one would end the run at once). The parent gone, the run
      // stops as a stop does.
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGINT);
      if (::getppid() != parent) ::_exit(127);
    }
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (::dup2(errPipe[1], 2) < 0) ::_exit(127);
    const int stdoutFd = options.CaptureOutput ? outPipe[1] : out >= 0 ? out : 1;
    if (in >= 0 && ::dup2(in, 0) >= 0 && (stdoutFd == 1 || ::dup2(stdoutFd, 1) >= 0)) {
      ::execve(argv[0], argv.data(), envp.data());
    }
    [[maybe_unused]] const ssize_t said = ::write(2, cannotStart.data(), cannotStart.size());
    ::_exit(127);
  }
  const int forkError = errno;
  if (pid > 0 && options.OwnGroup) ::setpgid(pid, pid);  // as the run does itself, whichever comes first
  if (options.OwnGroup) ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  CloseFd(errPipe[1]);
  CloseFd(outPipe[1]);
  CloseFd(out);
  if (pid < 0) {
    err = forkError;
    CloseFd(errPipe[0]);
    CloseFd(outPipe[0]);
    return false;
  }
  system_->Pid = pid;
  system_->ErrFd = errPipe[0];
  system_->OutFd = outPipe[0];
  return true;
}

bool TChildProcess::Talking() const { return system_->ErrFd >= 0 || system_->OutFd >= 0; }

void TChildProcess::Pump(const std::vector<TChildProcess*>& children, int timeoutMs) {
  std::vector<pollfd> fds;
  std::vector<std::pair<TChildProcess*, bool>> owners;  // the child, and whether it is the output
  for (TChildProcess* child : children) {
    if (child->system_->ErrFd >= 0) {
      fds.push_back({child->system_->ErrFd, POLLIN, 0});
      owners.emplace_back(child, false);
    }
    if (child->system_->OutFd >= 0) {
      fds.push_back({child->system_->OutFd, POLLIN, 0});
      owners.emplace_back(child, true);
    }
  }
  if (fds.empty() || ::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;  // a timeout or a signal
  for (size_t k = 0; k < fds.size(); ++k) {
    if (fds[k].revents == 0) continue;
    TChildProcess& child = *owners[k].first;
    int& fd = owners[k].second ? child.system_->OutFd : child.system_->ErrFd;
    std::string& text = owners[k].second ? child.out_ : child.err_;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
      text.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      CloseFd(fd);
  }
}

void TChildProcess::Interrupt() {
  if (system_->Pid > 0) ::kill(system_->Pid, SIGINT);
}

TChildProcess::TEnd TChildProcess::Wait() {
  while (Talking()) Pump({this}, -1);
  TEnd end;
  if (system_->Pid <= 0) return end;
  int status = 0;
  while (::waitpid(system_->Pid, &status, 0) < 0 && errno == EINTR) {
  }
  system_->Pid = -1;
  end.Exited = WIFEXITED(status);
  end.Code = end.Exited ? WEXITSTATUS(status) : -1;
  end.Signal = end.Exited ? 0 : WTERMSIG(status);
  return end;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);
  return entries;
}

std::string ExecutablePath() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}
