#pragma once
// What the CLI prints: the work-log lines on standard output as the work-log file writes them, the
// messages on standard error, and, when standard error is a terminal, one progress line that is
// rewritten in place and cleared before anything else is printed.
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Clock.h"
#include "core/common/Notifications.h"
#include "core/worklog/Protocol.h"

class TCliOutput {
 public:
  TCliOutput(std::ostream& out, std::ostream& err, bool progressEnabled)
      : out_(out), err_(err), progressEnabled_(progressEnabled) {}
  ~TCliOutput();

  // One line of standard output.
  void Line(const std::string& text);
  // A message on standard error; "\r\n" in the program's texts becomes a line break.
  void Message(const std::string& text);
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
// A quiet printer prints nothing (the command's own output owns standard output; --log keeps the
// log).
class TCliLogPrinter : public IProtocolView {
 public:
  explicit TCliLogPrinter(TCliOutput& output, bool quiet = false) : output_(output), quiet_(quiet) {}

  void AddRow(const TOneProtocolRecord& record) override;
  void ClearRows() override {}
  void ShowLastRow() override {}
  void RewriteLastRow(const TOneProtocolRecord& record) override;
  void EnableCommands(bool) override {}
  // Prints the row held back, if any.
  void Flush();

 private:
  void Print(const TOneProtocolRecord& record);

  TCliOutput& output_;
  bool quiet_;
  std::optional<TOneProtocolRecord> pending_;
};
