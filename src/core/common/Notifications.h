#pragma once
// What the core tells the user interface. The exchange thread and the drivers manager post through
// this interface; the window implements it with queued calls to its thread, the CLI with plain
// output, tests with a recorder. Data handed over belongs to the receiver. Calls from one thread
// arrive in the order they were made.
#include <memory>
#include <optional>
#include <string>

#include "core/common/ExchangeProgress.h"

class TParametersList;

// State of the exchange.
enum class TExchangeState { Running = 0, StopRequested = 1, Idle = 2 };

// Kinds of a work-log line.
enum class TLogLineKind { Heading = 1, Event = 2, Error = 3, Failure = 4, Attempt = 5 };

// Kinds of a verification text.
enum class TVerificationTextKind {
  FailedGroupAfterRead = 0,  // one line per failed group; goes to the work log
  WriteStopped = 1,          // the message that stopped a write or a save
  ReadSummary = 2,           // closing summary of a failed verification after a read
};

class INotifications {
 public:
  virtual ~INotifications() = default;
  // The exchange's state changed; with Idle, the final message of the run, if any.
  virtual void ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) = 0;
  // A line for the work log.
  virtual void WorkLogLine(TLogLineKind kind, std::string text) = 0;
  // A password of `level` (1 or 2) is needed. Blocks the caller until answered; the answer
  // is the level entered, 0 when cancelled.
  virtual int RequestPassword(int level) = 0;
  // Show these parameters (in the main thread, through the drivers manager).
  virtual void ShowParameters(std::unique_ptr<TParametersList> list) = 0;
  // A failed verification to report: in the work log or as a message, by its kind.
  virtual void VerificationText(TVerificationTextKind kind, std::string text) = 0;
  // How far the running exchange has gone: once when it starts, then after every command.
  virtual void ExchangeProgress(const TExchangeProgress& /*progress*/) {}
};
