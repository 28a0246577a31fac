#pragma once
// What the CLI prints: the work-log lines on standard output as the work-log file writes them, the
// messages on standard error, and, when standard error is a terminal, one progress line that is
// rewritten in place and cleared before anything else is printed.
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Notifications.h"
#include "worklog/Protocol.h"

class TCliOutput {
 public:
  TCliOutput(std::ostream& out, std::ostream& err, bool progressEnabled)
      : out_(out), err_(err), progressEnabled_(progressEnabled) {}
  ~TCliOutput();

  // One line of standard output.
  void Line(const std::string& text);
  // A message on standard error; "\r\n" in the program's texts becomes a line break.
  void Message(const std::string& text);
  // A prompt on standard error, without a line end.
  void Prompt(const std::string& text);
  void Progress(const std::string& text);
  void ClearProgress();
  bool ProgressEnabled() const { return progressEnabled_; }

 private:
  void ClearProgressLocked();

  std::mutex mutex_;
  std::ostream& out_;
  std::ostream& err_;
  bool progressEnabled_;
  bool progressShown_ = false;
};

// The work log's view for the CLI: a row is printed once it can no longer change. An attempt row
// may still have its count raised by a repeat, so it is held back until the next row arrives or the
// log ends; every other row is printed at once. What is printed is thus exactly the saved file.
class TCliLogPrinter : public IProtocolView {
 public:
  explicit TCliLogPrinter(TCliOutput& output) : output_(output) {}

  void AddRow(const TOneProtocolRecord& record) override;
  void ClearRows() override {}
  void ShowLastRow() override {}
  void RewriteLastRow(const TOneProtocolRecord& record) override;
  void EnableCommands(bool) override {}
  // Prints the row held back, if any.
  void Flush();

 private:
  TCliOutput& output_;
  std::optional<TOneProtocolRecord> pending_;
};

// Progress of an exchange, followed through its work-log lines: the commands of the run in order,
// each started by its line, finished by its outcome.
class TCliProgress {
 public:
  struct TItem {
    std::string Line;  // "Чтение: <command name>" or "Запись: ..."
    int Bytes = 0;     // the command's data block
  };

  void Start(std::vector<TItem> items, IClock::TimePoint start);
  void OnLine(TLogLineKind kind, const std::string& text);

  int Done() const;
  int Total() const { return static_cast<int>(items_.size()); }
  long long Bytes() const { return bytes_; }
  // "Команды: 3 из 12, байт: 1536, время: 00:05"
  std::string Text(IClock::TimePoint now) const;

 private:
  std::vector<TItem> items_;
  IClock::TimePoint start_{};
  size_t next_ = 0;       // the next item expected to start
  bool finished_ = false;  // the item last started has an outcome
  bool counted_ = false;   // its bytes have been counted
  long long bytes_ = 0;
};
