/*
 * Holds the program's one set of exchange objects; a single mutex guards only the pointers, the
 * options and the mode. The constructor hooks the read results into the drivers manager for when
 * the thread ends. StartExchange prepares the drivers' list, stores the mode and starts the
 * thread, and the destructor joins the thread first.
 */
#include "core/exchange/Commons.h"

#include "core/model/Drivers.h"

TCommons::TCommons()
    : connectionSettings_(std::make_unique<TConnectionSettings>()),
      parameters_(std::make_unique<TParameters>()),
      threadManager_(std::make_unique<TThreadManager>()),
      devSoftVersionInfo_(std::make_unique<TConnectionDevSoftVersionInfo>()) {
  // Runs when the exchange thread ends and reads the mode at that point, so a run started with
  // KeepReadResults leaves its results out of the working storage.
  threadManager_->SetFinishedCallback([this] {
    TParameters& parameters = Parameters();
    TCustomDriverCommands* commands = parameters.Drivers().Commands();
    if (commands != nullptr && !ExchangeMode().KeepReadResults)
      parameters.DriversManager().ProcessReadResults(commands->ExecuteList());
  });
}

TCommons::~TCommons() {
  // The owned objects are destroyed only after this body, so the thread is joined while everything
  // it uses still exists.
  threadManager_->RequestStop();
  threadManager_->WaitForThread();
}

void TCommons::SetMainWindow(INotifications* window) {
  std::lock_guard lock(mutex_);
  mainWindow_ = window;
  connectionSettings_->Passwords().SetOwnerWindow(window);
  parameters_->DriversManager().SetNotificationWindow(window);
  threadManager_->SetOwnerWindow(window);
}

INotifications* TCommons::MainWindow() const {
  std::lock_guard lock(mutex_);
  return mainWindow_;
}

TConnectionSettings& TCommons::ConnectionSettings() const {
  std::lock_guard lock(mutex_);
  return *connectionSettings_;
}

TParameters& TCommons::Parameters() const {
  std::lock_guard lock(mutex_);
  return *parameters_;
}

TThreadManager& TCommons::ThreadManager() const {
  std::lock_guard lock(mutex_);
  return *threadManager_;
}

TConnectionDevSoftVersionInfo& TCommons::DevSoftVersionInfo() const {
  std::lock_guard lock(mutex_);
  return *devSoftVersionInfo_;
}

TExchangeOptions TCommons::ExchangeOptions() const {
  std::lock_guard lock(mutex_);
  return options_;
}

void TCommons::SetExchangeOptions(const TExchangeOptions& options) {
  std::lock_guard lock(mutex_);
  options_ = options;
}

bool TCommons::ExchangeIdle() const {
  // The manager is fetched under the mutex, but its two checks run outside it.
  const TThreadManager& manager = ThreadManager();
  return !manager.HasThread() && manager.State() == TExchangeState::Idle;
}

bool TCommons::StartExchange(const TccnConnection& connection, const TRequestThreadClass& threadClass,
                             TCommandMode direction, const TParametersList* list, TExchangeMode mode,
                             TRunCallbacks callbacks) {
  ConnectionSettings().SetCurrentConnection(connection);
  TThreadManager& manager = ThreadManager();
  // The connection set above stays in place even when this returns false.
  if (!ExchangeIdle()) return false;
  if (list) {
    TDriversManager& drivers = Parameters().DriversManager();
    if (direction == cmWrite) {
      // A failed preparation returns before the mode is stored, so ExchangeMode still reports the
      // previous run.
      if (!drivers.PrepareWriting(list, mode.ReadBack, mode.ReadBefore, mode.SentAsRead)) return false;
    } else {
      drivers.PrepareReading(list);
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Stored before the thread starts, so the finished hook sees this run's mode.
    mode_ = mode;
  }
  return manager.StartThread(threadClass(*this), std::move(callbacks));
}

TExchangeMode TCommons::ExchangeMode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}
