#pragma once
// konfigurator-cli: the configurator without a window. It runs the same core as the window (the
// exchange thread, the verification, the configuration files, the saved connection list, the
// work-log texts) and adds nothing of its own to the meter side.
//
// Exit codes: 0 done; 1 the exchange or the verification reported errors (the final message is
// printed last); 2 bad usage, a file that cannot be read or written, an unknown connection.
#include <atomic>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class IClock;
class TKnownFoldersWrapper;
class TSettingsMigration;

constexpr int kCliDone = 0;
constexpr int kCliErrors = 1;
constexpr int kCliUsage = 2;

// What a run of the CLI is given by its process (or by a test).
struct TCliEnvironment {
  std::ostream* Out = nullptr;
  std::ostream* Err = nullptr;
  bool StdinIsTerminal = false;
  bool StderrIsTerminal = false;
  // Reads a password without echo after showing the prompt; none when the input ended or the
  // entry was interrupted (a cancelled entry).
  std::function<std::optional<std::string>(const std::string& prompt)> ReadSecret;
  // The clock of every wait of the exchange and of the work log's times; null: the system clock.
  IClock* Clock = nullptr;
  // Where the saved connection list is; null: the user's folders of this process.
  const TKnownFoldersWrapper* Folders = nullptr;
  TSettingsMigration* Migration = nullptr;
  // Set when the user interrupts (Ctrl+C): the exchange is stopped as the window's stop does.
  const std::atomic<bool>* Interrupted = nullptr;
  // How often the progress line is redrawn, and the interruption looked for, while an exchange runs.
  int PollMs = 200;
  // This program's executable: a fleet runs it once for every meter. Empty: /proc/self/exe.
  std::string Executable;
  // The process's environment variables (the passwords KONFIG_PASSWORD1/2); null: none.
  std::function<std::optional<std::string>(const std::string& name)> GetVariable;
};

// Runs one command line (without the program name).
int RunCli(const std::vector<std::string>& args, const TCliEnvironment& environment);

// Whether a file can be written at `path` (replaced, or created in its folder); the reason when not.
bool WritablePath(const std::string& path, std::string& why);
// The same for a file the run makes anew (a work log, a read's file, a report): a symbolic link in
// its place is refused, since another user may have planted it to redirect the write.
bool NewFilePath(const std::string& path, std::string& why);
