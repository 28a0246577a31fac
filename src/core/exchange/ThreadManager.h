#pragma once
// Runs at most one exchange at a time on a thread of its own and tells the window about it: the
// exchange state (running, stop requested, idle with the run's final message) and every work-log
// line. A stop is cooperative: the thread looks for it before each step.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/common/ClassRef.h"
#include "core/common/Notifications.h"

class TRequestThread;

// The three events a window waits on while a stop takes effect: the thread finished, the state
// changed, a line was posted.
class TStopWaitEvents {
 public:
  enum : uint8_t { evFinished = 1, evStateChanged = 2, evLinePosted = 4 };

  void Signal(uint8_t events);
  // The events signalled since the last wait, 0 when `timeout` passed first. Finished stays
  // signalled; the other two are cleared by the wait that returns them.
  uint8_t Wait(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable signalled_;
  uint8_t events_ = 0;
};

// How a run ended, told to the callback of its start.
struct TRunEnd {
  std::string FinalMessage;  // empty: nothing to say
  bool StopRequested = false;
  // Writes a line to the work log after the thread's own.
  std::function<void(TLogLineKind, const std::string&)> Log;
};

// What a start adds to its run, both on the exchange thread: `Finished` once the run has ended and
// before the state returns to idle, in place of the manager's finished callback; `Idle` right after
// the state became idle (nothing of the manager may be called from it).
struct TRunCallbacks {
  std::function<void(const TRunEnd&)> Finished;
  std::function<void()> Idle;
};

class TThreadManager : public TObject {
  K_CLASS(TThreadManager, TObject)
 public:
  TThreadManager() = default;
  // Stops a running exchange and waits for its thread.
  ~TThreadManager() override;
  TThreadManager(const TThreadManager&) = delete;
  TThreadManager& operator=(const TThreadManager&) = delete;

  void SetOwnerWindow(INotifications* window);
  // Run on the exchange thread when its run ends, before the state returns to idle (the drivers
  // manager's after-exchange step).
  void SetFinishedCallback(std::function<void()> callback);

  TExchangeState State() const { return static_cast<TExchangeState>(state_.load()); }
  // Whether an exchange thread is running.
  bool HasThread() const;

  // Only while idle and without a thread: state running, then the thread runs. False otherwise.
  bool StartThread(std::unique_ptr<TRequestThread> thread, TRunCallbacks callbacks = {});
  // Without a running exchange the finished event is signalled at once; otherwise the events are
  // kept for the thread and the state becomes stop requested.
  void RequestStop(std::shared_ptr<TStopWaitEvents> events = nullptr);
  // Waits until the thread of the last start has ended (at once when there is none). Not from a
  // notification of that thread.
  void WaitForThread();

 private:
  void SetStateLocked(TExchangeState state, std::optional<std::string> finalMessage = std::nullopt);
  void PostLine(TLogLineKind kind, const std::string& text);
  void ThreadDone(TRequestThread* thread);

  mutable std::mutex mutex_;
  INotifications* owner_ = nullptr;
  std::atomic<int> state_{static_cast<int>(TExchangeState::Idle)};
  bool running_ = false;
  std::unique_ptr<TRequestThread> thread_;
  std::thread worker_;
  std::shared_ptr<TStopWaitEvents> events_;
  std::function<void()> finished_;
  std::function<void()> idle_;
};
