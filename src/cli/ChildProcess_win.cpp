// Runs on Windows: CreateProcessW with the standard handles redirected; a thread per captured
// stream drains its pipe, so that a run never stalls on a full pipe while another is read.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cli/ChildProcess.h"
#include "core/common/Wide_win.h"

namespace {

// One lock and signal for every run's readers: Pump waits on it for any run's news.
std::mutex gMutex;
// Each reader thread notifies gNews after appending bytes or closing its pipe, so one Pump call
// can wait on several runs at once and wakes on news from any of them.
std::condition_variable gNews;

// A command-line argument quoted as the Microsoft C runtime reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // An argument without spaces, tabs, newlines or quotes goes through bare; an empty argument
  // falls through and becomes "" so it still counts as an argument.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  // Backslashes are counted first because their meaning depends on what follows: before a quote
  // they must be doubled, elsewhere they stay literal.
  for (size_t i = 0;; ++i) {
    size_t slashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++slashes;
    }
    if (i == arg.size()) {
      out.append(slashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
      // "a\\\"b".
      out.append(slashes * 2 + 1, L'\\');
      out += L'"';
    } else {
      out.append(slashes, L'\\');
      out += arg[i];
    }
  }
  return out + L"\"";
}

// The program's path: a name without a folder is looked up on PATH (with ".exe").
std::wstring ProgramPath(const std::string& program) {
  const std::wstring name = Wide(program);
  // A name with either slash is used as given; only a bare name is searched for.
  if (program.find_first_of("/\\") != std::string::npos) return name;
  wchar_t found[MAX_PATH] = {};
  if (::SearchPathW(nullptr, name.c_str(), L".exe", MAX_PATH, found, nullptr) > 0) return found;
  return {};
}

}  // namespace

struct TChildProcess::TSystem {
  HANDLE Process = nullptr;
  DWORD Id = 0;
  std::thread OutReader, ErrReader;
  // The reader threads and Pump both touch these, so every access holds gMutex.
  bool OutOpen = false, ErrOpen = false;  // under gMutex
  std::string OutPending, ErrPending;     // under gMutex: read but not yet handed over

  // Drains one pipe into `pending` until it closes.
  void Drain(HANDLE pipe, std::string& pending, bool& open) {
    char buffer[4096];
    DWORD n = 0;
    // ReadFile fails or reads nothing once every write end of the pipe is closed, which ends the
    // loop.
    while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      std::lock_guard lock(gMutex);
      pending.append(buffer, n);
      gNews.notify_all();
    }
    ::CloseHandle(pipe);
    std::lock_guard lock(gMutex);
    open = false;
    gNews.notify_all();
  }
};

TChildProcess::TChildProcess() : system_(std::make_unique<TSystem>()) {}

TChildProcess::~TChildProcess() {
  // Joining waits for the readers, which finish only when their pipes close, so destruction can
  // block until the child and anything holding its pipe ends let go.
  if (system_->OutReader.joinable()) system_->OutReader.join();
  if (system_->ErrReader.joinable()) system_->ErrReader.join();
  if (system_->Process) ::CloseHandle(system_->Process);
}

bool TChildProcess::Start(const TOptions& options, int& err) {
  failedOnOutput_ = false;
  const std::wstring program = ProgramPath(options.Program);
  if (program.empty()) {
    err = ENOENT;
    return false;
  }
  // Handles created with these attributes are inheritable, which is how the null input, the output
  // file and the pipe ends reach the child.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                            0, nullptr);
  HANDLE out = INVALID_HANDLE_VALUE, outRead = nullptr, outWrite = nullptr, errRead = nullptr,
         errWrite = nullptr;
  auto closeAll = [&] {
    for (HANDLE h : {in, out, outRead, outWrite, errRead, errWrite})
      if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  };
  if (!options.OutputFile.empty() || options.DiscardOutput) {
    const std::wstring path = options.DiscardOutput ? std::wstring(L"NUL") : Wide(options.OutputFile);
    if (!options.DiscardOutput) {
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      // A reparse point such as a link is refused with ELOOP, as the header promises, before
      // CreateFileW could follow it.
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        err = ELOOP;
        failedOnOutput_ = true;
        closeAll();
        return false;
      }
    }
    out =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                      options.DiscardOutput ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      err = ErrnoOfWinError(::GetLastError());
      failedOnOutput_ = true;
      closeAll();
      return false;
    }
  }
  // The error pipe is always made; the output pipe only when output is captured.
  if ((options.CaptureOutput && !::CreatePipe(&outRead, &outWrite, &inherit, 0)) ||
      !::CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    err = ErrnoOfWinError(::GetLastError());
    closeAll();
    return false;
  }
  // Only the child's ends are inherited.
  if (outRead) ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

  std::wstring commandLine = Quoted(program);
  for (const std::string& arg : options.Args) commandLine += L" " + Quoted(Wide(arg));
  std::wstring environment;
  // Each entry ends with its own NUL and one more NUL ends the block; an empty Environment passes
  // nullptr so the child inherits this process's environment.
  for (const std::string& entry : options.Environment) environment += Wide(entry) + L'\0';
  environment += L'\0';

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = options.CaptureOutput         ? outWrite
                       : out != INVALID_HANDLE_VALUE ? out
                                                     : ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = errWrite;
  // A group of its own: Ctrl+C in the console reaches this process, which passes a Ctrl+Break on.
  const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (options.OwnGroup ? CREATE_NEW_PROCESS_GROUP : 0);
  PROCESS_INFORMATION process{};
  // Passing TRUE hands over every inheritable handle, which is why the read ends were made
  // non-inheritable just before.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                        options.Environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                        &process)) {
    err = ErrnoOfWinError(::GetLastError());
    closeAll();
    return false;
  }
  ::CloseHandle(process.hThread);
  system_->Process = process.hProcess;
  system_->Id = process.dwProcessId;
  // The child's ends are closed here, so that the pipes end when the child does.
  for (HANDLE* h : {&in, &out, &outWrite, &errWrite})
    if (*h && *h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(*h);
      *h = nullptr;
    }
  // The threads keep a reference into *system_, which stays put while this object lives; the
  // destructor joins them before it is freed.
  TSystem& s = *system_;
  {
    std::lock_guard lock(gMutex);
    // The flags are set before the threads start, so Talking cannot see a stream as closed before
    // its reader has even begun.
    s.ErrOpen = true;
    s.OutOpen = outRead != nullptr;
  }
  s.ErrReader = std::thread([&s, errRead] { s.Drain(errRead, s.ErrPending, s.ErrOpen); });
  if (outRead) s.OutReader = std::thread([&s, outRead] { s.Drain(outRead, s.OutPending, s.OutOpen); });
  return true;
}

bool TChildProcess::Talking() const {
  std::lock_guard lock(gMutex);
  return system_->OutOpen || system_->ErrOpen || !system_->OutPending.empty() || !system_->ErrPending.empty();
}

void TChildProcess::Pump(const std::vector<TChildProcess*>& children, int timeoutMs) {
  std::unique_lock lock(gMutex);
  auto news = [&] {
    for (TChildProcess* child : children) {
      const TSystem& s = *child->system_;
      if (!s.OutPending.empty() || !s.ErrPending.empty()) return true;
    }
    return false;
  };
  auto anyOpen = [&] {
    for (TChildProcess* child : children)
      if (child->system_->OutOpen || child->system_->ErrOpen) return true;
    return false;
  };
  // The wait ends when some child has unread text or none of them has an open stream; a negative
  // timeoutMs waits without limit.
  const auto pending = [&] { return news() || !anyOpen(); };
  if (timeoutMs < 0)
    gNews.wait(lock, pending);
  else
    gNews.wait_for(lock, std::chrono::milliseconds(timeoutMs), pending);
  for (TChildProcess* child : children) {
    TSystem& s = *child->system_;
    // Pending text moves into out_ and err_ under the lock, so nothing a reader appends meanwhile
    // is lost.
    child->out_ += s.OutPending;
    child->err_ += s.ErrPending;
    s.OutPending.clear();
    s.ErrPending.clear();
  }
}

void TChildProcess::Interrupt() {
  // The event goes to the process group whose id is the child's id, which names a group when the
  // child was started with OwnGroup.
  if (system_->Process) ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, system_->Id);
}

TChildProcess::TEnd TChildProcess::Wait() {
  while (Talking()) Pump({this}, -1);
  TEnd end;
  if (!system_->Process) return end;
  ::WaitForSingleObject(system_->Process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(system_->Process, &code);
  ::CloseHandle(system_->Process);
  system_->Process = nullptr;
  // A Windows run always counts as exited: Signal stays 0 and Code is whatever exit code the
  // process reported.
  end.Exited = true;
  end.Code = static_cast<int>(code);
  return end;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  wchar_t* block = ::GetEnvironmentStringsW();
  // The block is a run of NUL-terminated entries ending with an empty one; entries starting with
  // '=' are skipped.
  for (const wchar_t* e = block; e && *e; e += wcslen(e) + 1)
    if (*e != L'=') entries.push_back(Utf8(e, wcslen(e)));  // "=C:=C:\..." are the drives' folders
  ::FreeEnvironmentStringsW(block);
  return entries;
}

std::string ExecutablePath() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A length equal to the buffer means the path was cut short, so an empty string is returned
  // instead.
  return n > 0 && n < buffer.size() ? Utf8(buffer.data(), n) : std::string();
}
