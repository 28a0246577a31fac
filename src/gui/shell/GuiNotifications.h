#pragma once
// The window's side of the core's notifications. Calls may come from the exchange thread; each is
// queued to the main thread and re-emitted there as a signal, in the order the calls were made. A
// password request blocks the calling thread until the main thread has answered it.
#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>

#include "core/common/Notifications.h"
#include "core/job/MeterJob.h"
#include "core/params/Parameters.h"

class TGuiNotifications : public QObject, public INotifications, public IJobObserver {
  Q_OBJECT

 public:
  explicit TGuiNotifications(QObject* parent = nullptr);
  // Answers every waiting password request with 0.
  ~TGuiNotifications() override;

  void ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) override;
  void WorkLogLine(TLogLineKind kind, std::string text) override;
  // On the exchange thread: waits for the main thread's answer. On the main thread: the handler
  // is asked at once. 0 without a handler, and always 0 once stopped.
  int RequestPassword(int level) override;
  void ShowParameters(std::unique_ptr<TParametersList> list) override;
  void VerificationText(TVerificationTextKind kind, std::string text) override;
  void ExchangeProgress(const TExchangeProgress& progress) override;
  void JobEnded(std::shared_ptr<const TJobResult> result) override;

  // Asks the user, in the main thread, for a password of `level`: the level entered or 0.
  void SetPasswordHandler(std::function<int(int level)> handler);
  // From now on requests are answered 0 at once, and those still waiting get 0 (the window is
  // closing, or the exchange is being torn down).
  void Stop();
  // Accept requests again.
  void Restart();
  bool Stopped() const;

 signals:
  void ExchangeStateChanged(TExchangeState state, std::optional<QString> finalMessage);
  void WorkLogLineArrived(TLogLineKind kind, const QString& text);
  // The list belongs to the sender; a receiver that keeps it takes a copy.
  void ParametersToShow(const TParametersList& list);
  void VerificationTextArrived(TVerificationTextKind kind, const QString& text);
  void ProgressArrived(const TExchangeProgress& progress);
  void JobEndArrived(std::shared_ptr<const TJobResult> result);

 private:
  void Answer(uint64_t id, int level);

  mutable std::mutex mutex_;
  bool stopped_ = false;
  uint64_t nextId_ = 0;
  std::map<uint64_t, std::promise<int>> pending_;
  std::function<int(int)> passwordHandler_;
};
