/*
 * Runs one exchange thread at a time. StartThread marks the state running under the mutex, wires
 * the thread's stop query, log lines and progress back to the manager, and starts a worker that
 * calls Run and then ThreadDone. Every state change goes through SetStateLocked, which tells the
 * owner window and signals the events of a waiting stop. RequestStop only changes the state, and
 * the thread sees it through its stop callback. WaitForThread joins the worker and drops the
 * thread object, and StartThread calls it before each new start.
 */
#include "core/exchange/ThreadManager.h"

#include "core/exchange/ConnectionSettings.h"
#include "core/exchange/RequestThread.h"

namespace {
// A work-log line carries at most this many characters.
constexpr size_t kLogLineCapacity = 255;
}  // namespace

void TStopWaitEvents::Signal(uint8_t events) {
  {
    std::lock_guard lock(mutex_);
    events_ |= events;
  }
  signalled_.notify_all();
}

uint8_t TStopWaitEvents::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  signalled_.wait_for(lock, timeout, [this] { return events_ != 0; });
  const uint8_t result = events_;
  // Only evFinished survives the wait. For example, with events 5 (finished and line posted), the
  // wait returns 5 and leaves 1, so the next wait returns 1 at once.
  events_ &= evFinished;
  return result;
}

TThreadManager::~TThreadManager() {
  RequestStop();
  WaitForThread();
}

void TThreadManager::SetOwnerWindow(INotifications* window) {
  std::lock_guard lock(mutex_);
  owner_ = window;
}

void TThreadManager::SetFinishedCallback(std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  finished_ = std::move(callback);
}

bool TThreadManager::HasThread() const {
  std::lock_guard lock(mutex_);
  return running_;
}

// The caller holds mutex_, because owner_ and events_ are read here. Repeating the current state
// notifies nobody, and the final message is passed to the window only with Idle.
void TThreadManager::SetStateLocked(TExchangeState state, std::optional<std::string> finalMessage) {
  if (state_.load() == static_cast<int>(state)) return;
  state_ = static_cast<int>(state);
  if (owner_)
    owner_->ExchangeState(state, state == TExchangeState::Idle ? std::move(finalMessage) : std::nullopt);
  if (events_) events_->Signal(TStopWaitEvents::evStateChanged);
}

bool TThreadManager::StartThread(std::unique_ptr<TRequestThread> thread, TRunCallbacks callbacks) {
  // HasThread takes the mutex itself, so it runs before the lock below. The check under the lock
  // repeats it for a start that slips in between.
  if (!thread || HasThread()) return false;
  WaitForThread();  // the thread of a finished run is joined before the next one starts
  std::function<void()> finished;
  TRequestThread* t = thread.get();
  {
    std::lock_guard lock(mutex_);
    if (running_ || State() != TExchangeState::Idle) return false;
    running_ = true;
    thread_ = std::move(thread);
    // With a Finished of its own, the start gets a TRunEnd built when the thread calls it: the
    // thread's final message, whether a stop was requested, and a logger through PostLine.
    // Otherwise the manager's callback is copied.
    if (callbacks.Finished)
      finished = [this, t, done = std::move(callbacks.Finished)] {
        done({t->FinalMessage(), State() == TExchangeState::StopRequested,
              [this](TLogLineKind kind, const std::string& text) { PostLine(kind, text); }});
      };
    else
      finished = finished_;
    idle_ = std::move(callbacks.Idle);
    SetStateLocked(TExchangeState::Running);
  }
  // These are set outside the lock, before the worker exists, so the thread never sees them
  // half-set.
  t->SetCallbacks([this] { return State() == TExchangeState::StopRequested; }, std::move(finished),
                  [this](TLogLineKind kind, const std::string& text) { PostLine(kind, text); });
  t->SetProgressCallback([this](const TExchangeProgress& progress) {
    INotifications* owner;
    {
      std::lock_guard lock(mutex_);
      owner = owner_;
    }
    if (owner) owner->ExchangeProgress(progress);
  });
  // The worker keeps a raw pointer. thread_ owns the object and is reset only by WaitForThread
  // once running_ is false, so t stays valid through ThreadDone.
  worker_ = std::thread([this, t] {
    t->Run();
    ThreadDone(t);
  });
  return true;
}

void TThreadManager::RequestStop(std::shared_ptr<TStopWaitEvents> events) {
  std::lock_guard lock(mutex_);
  if (!running_) {
    if (events) events->Signal(TStopWaitEvents::evFinished);
    return;
  }
  // The events are kept until ThreadDone signals evFinished and drops them.
  events_ = std::move(events);
  SetStateLocked(TExchangeState::StopRequested);
}

void TThreadManager::PostLine(TLogLineKind kind, const std::string& text) {
  INotifications* owner;
  std::shared_ptr<TStopWaitEvents> events;
  {
    // The owner and events are copied under the lock, so the window and the events are called
    // without mutex_ held.
    std::lock_guard lock(mutex_);
    owner = owner_;
    events = events_;
  }
  if (owner) owner->WorkLogLine(kind, LeftCharacters(text, kLogLineCapacity));
  if (events) events->Signal(TStopWaitEvents::evLinePosted);
}

void TThreadManager::ThreadDone(TRequestThread* thread) {
  const std::string finalMessage = thread->FinalMessage();
  std::lock_guard lock(mutex_);
  running_ = false;
  SetStateLocked(TExchangeState::Idle,
                 finalMessage.empty() ? std::nullopt : std::optional<std::string>(finalMessage));
  // Before a waiting stop hears of the end, so that what the run's owner posts is there by then.
  if (std::function<void()> idle = std::move(idle_)) {
    // Clears idle_ explicitly, since a moved-from std::function is left in an unspecified state.
    idle_ = nullptr;
    // This runs with mutex_ held, which is why Idle must not call the manager.
    idle();
  }
  if (events_) {
    events_->Signal(TStopWaitEvents::evFinished);
    events_.reset();
  }
}

void TThreadManager::WaitForThread() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    // The worker is moved out under the lock and joined without it, because ThreadDone on that
    // worker needs the mutex to finish.
    worker = std::move(worker_);
  }
  if (worker.joinable()) worker.join();
  std::lock_guard lock(mutex_);
  // The thread object is dropped only when no run is marked running.
  if (!running_) thread_.reset();
}
