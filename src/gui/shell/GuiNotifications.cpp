/*
 * Forwards core notifications to the main thread as signals. Each notification converts its
 * arguments, then queues a lambda on this object's thread that emits the matching signal; queued
 * calls run in the order they were made. RequestPassword is the one call that waits. Off the main
 * thread, it registers a promise under a fresh id, queues the handler call and blocks until Answer
 * or Stop settles that promise. mutex_ guards stopped_, nextId_, pending_ and the handler.
 */
#include "gui/shell/GuiNotifications.h"

#include <QCoreApplication>
#include <QThread>

TGuiNotifications::TGuiNotifications(QObject* parent) : QObject(parent) {}

TGuiNotifications::~TGuiNotifications() { Stop(); }

void TGuiNotifications::ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) {
  std::optional<QString> message;
  // Converted before queuing so the lambda owns its own copy of the text.
  if (finalMessage) message = QString::fromStdString(*finalMessage);
  QMetaObject::invokeMethod(
      this, [this, state, message] { emit ExchangeStateChanged(state, message); }, Qt::QueuedConnection);
}

void TGuiNotifications::WorkLogLine(TLogLineKind kind, std::string text) {
  const QString line = QString::fromStdString(text);
  QMetaObject::invokeMethod(
      this, [this, kind, line] { emit WorkLogLineArrived(kind, line); }, Qt::QueuedConnection);
}

void TGuiNotifications::ShowParameters(std::unique_ptr<TParametersList> list) {
  // The lambda given to invokeMethod must be copyable, so ownership moves into a shared_ptr that
  // keeps the list alive until the queued call runs.
  std::shared_ptr<TParametersList> owned(std::move(list));
  QMetaObject::invokeMethod(
      this,
      [this, owned] {
        if (owned) emit ParametersToShow(*owned);
      },
      Qt::QueuedConnection);
}

void TGuiNotifications::ExchangeProgress(const TExchangeProgress& progress) {
  QMetaObject::invokeMethod(
      this, [this, progress] { emit ProgressArrived(progress); }, Qt::QueuedConnection);
}

void TGuiNotifications::JobEnded(std::shared_ptr<const TJobResult> result) {
  QMetaObject::invokeMethod(
      this, [this, result] { emit JobEndArrived(result); }, Qt::QueuedConnection);
}

void TGuiNotifications::VerificationText(TVerificationTextKind kind, std::string text) {
  const QString message = QString::fromStdString(text);
  QMetaObject::invokeMethod(
      this, [this, kind, message] { emit VerificationTextArrived(kind, message); }, Qt::QueuedConnection);
}

void TGuiNotifications::SetPasswordHandler(std::function<int(int)> handler) {
  std::lock_guard lock(mutex_);
  passwordHandler_ = std::move(handler);
}

int TGuiNotifications::RequestPassword(int level) {
  // On the object's own thread, queuing and then waiting would deadlock, because the queued call
  // could only run after this one returns.
  if (QThread::currentThread() == thread()) {
    std::function<int(int)> handler;
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return 0;
      // The handler is copied under the lock and called outside it, so a dialog it shows never
      // holds the mutex.
      handler = passwordHandler_;
    }
    // A dialog can be shown here directly; without a handler nobody can answer.
    return handler ? handler(level) : 0;
  }
  std::future<int> answer;
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return 0;
    id = nextId_++;
    // The promise exists before the call is queued, so Stop can answer it even if the queued call
    // never runs.
    answer = pending_[id].get_future();
  }
  QMetaObject::invokeMethod(
      this,
      [this, id, level] {
        std::function<int(int)> handler;
        {
          std::lock_guard lock(mutex_);
          if (!pending_.count(id)) return;  // already answered by a stop
          handler = passwordHandler_;
        }
        // Answer finds nothing if a Stop came in between, and that answer is then dropped.
        Answer(id, handler ? handler(level) : 0);
      },
      Qt::QueuedConnection);
  // Blocks until Answer or Stop sets the value.
  return answer.get();
}

void TGuiNotifications::Answer(uint64_t id, int level) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  it->second.set_value(level);
  pending_.erase(it);
}

void TGuiNotifications::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  // Each waiting thread wakes with 0.
  for (auto& [id, promise] : pending_) promise.set_value(0);
  pending_.clear();
}

void TGuiNotifications::Restart() {
  std::lock_guard lock(mutex_);
  stopped_ = false;
}

bool TGuiNotifications::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}
