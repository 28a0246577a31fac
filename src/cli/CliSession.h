#pragma once
// One run of the CLI over the core: the objects the window would hold (TCommons with the drivers),
// the work log printed as it grows, and the exchange run to its end the way the window runs it,
// its notifications handled on the CLI's own thread in the order they were posted.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CliArguments.h"
#include "cli/CliOutput.h"
#include "core/exchange/Commons.h"
#include "core/job/MeterJob.h"
#include "core/worklog/Protocol.h"

// The window's side of the notifications: everything is queued for the CLI's thread. A password
// request waits for the CLI's thread to answer it.
class TCliNotifications : public INotifications, public IJobObserver {
 public:
  struct TEvent {
    enum class TKind { State, Line, Password, Show, Verification, Progress, JobEnd };
    explicit TEvent(TKind kind) : Kind(kind) {}
    TKind Kind;
    TExchangeState State = TExchangeState::Idle;
    std::optional<std::string> FinalMessage;
    TLogLineKind LineKind = TLogLineKind::Event;
    TVerificationTextKind VerificationKind = TVerificationTextKind::FailedGroupAfterRead;
    std::string Text;
    int Level = 0;
    std::shared_ptr<std::promise<int>> Answer;
    std::unique_ptr<TParametersList> List;
    TExchangeProgress Progress;
    std::shared_ptr<const TJobResult> Result;
  };

  void ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) override;
  void WorkLogLine(TLogLineKind kind, std::string text) override;
  int RequestPassword(int level) override;
  void ShowParameters(std::unique_ptr<TParametersList> list) override;
  void VerificationText(TVerificationTextKind kind, std::string text) override;
  void ExchangeProgress(const TExchangeProgress& progress) override;
  void JobEnded(std::shared_ptr<const TJobResult> result) override;

  // The events queued so far; waits up to `timeout` for the first one.
  std::deque<TEvent> Take(std::chrono::milliseconds timeout);
  // From now on password requests are answered 0, those waiting included.
  void Close();

 private:
  void Push(TEvent event);

  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<TEvent> events_;
  bool closed_ = false;
};

class TCliSession {
 public:
  TCliSession(const TCliEnvironment& environment, const TCliArguments& arguments, TCliOutput& output);
  ~TCliSession();

  TCommons& Commons() { return *commons_; }
  TParameters& Parameters() { return commons_->Parameters(); }
  TDriversManager& DriversManager() { return commons_->Parameters().DriversManager(); }
  TCliOutput& Output() { return output_; }

  void Log(TLogLineKind kind, const std::string& text) { log_.AddLine(kind, text); }
  // Handles what the core has posted so far (file loads and verifications post synchronously).
  void ProcessPending();

  // Starts a job with `start` (which calls one of its starts) and runs it to its end, handling what it
  // posts on this thread; a user interruption stops it as the window's stop does. A job that did not
  // start leaves what it posted (a failed check before a write) handled too. Its result.
  std::shared_ptr<const TJobResult> RunJob(const std::function<bool(TMeterJob&)>& start);
  // The last progress the exchange reported.
  const TExchangeProgress& LastProgress() const { return progress_; }

  // The messages the window would show in a box (verification texts of kinds 1 and 2), in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }
  // Whether a verification after a read or a load failed (FailedGroupAfterRead texts were logged).
  bool VerificationFailed() const { return verificationFailed_; }
  // Prints the row held back and saves the work log when --log asked for it; false (with the
  // message printed) when the log file cannot be written.
  bool FinishLog();

 private:
  void Handle(TCliNotifications::TEvent& event, std::shared_ptr<const TJobResult>& ended);
  int AnswerPassword(int level);

  const TCliEnvironment& environment_;
  const TCliArguments& arguments_;
  TCliOutput& output_;
  TCliNotifications notifications_;
  TCliLogPrinter printer_;
  TProtocolManager log_;
  TExchangeProgress progress_;
  std::vector<std::string> messages_;
  bool verificationFailed_ = false;
  // Last: a running exchange is stopped and joined before the rest goes.
  std::unique_ptr<TCommons> commons_;
};
