#pragma once
// The objects that tie the exchange to the rest of the program, one set for the program's life:
// the window that receives the notifications, the current connection and the passwords, the
// parameter table with its drivers, the exchange thread manager and the firmware-version cache.
// The accessors are serialised; the objects they return are not locked.
#include <functional>
#include <memory>
#include <mutex>

#include "core/common/Notifications.h"
#include "core/common/Singleton.h"
#include "core/exchange/ConnectionSettings.h"
#include "core/exchange/DevSoftVersionInfo.h"
#include "core/exchange/RequestThread.h"
#include "core/exchange/ThreadManager.h"
#include "core/params/Parameters.h"
#include "core/params/ValueComparison.h"

// What an exchange does besides its direction.
struct TExchangeMode {
  // What the reads bring stays in the exchange storage (a comparison with the meter): the working
  // storage and the controls are left as they are.
  bool KeepReadResults = false;
  // A write reads every written block back at the end and compares it with what was sent.
  bool ReadBack = false;
  // A write first reads every written block and the meter's clock: what the meter held before, for
  // the commissioning report (TDriversManager::BeforeWrite).
  bool ReadBefore = false;
  // Parameters a write sends with these bytes, as the last read brought them, though their checks
  // failed: the meter holds them already, and what their controls make of them would replace them
  // unasked.
  TParameterValues SentAsRead;
  // Called on the exchange thread once, right before the run's first write is sent (after the
  // version check and the reads that come first): a warning to put in the work log first, or none.
  std::function<std::string()> BeforeFirstWrite;
};

class TCommons : public TSingletonObject<TCommons> {
  K_CLASS(TCommons, TObject)
 public:
  // The drivers are registered by the program (RegisterStandardDrivers) before the first exchange.
  TCommons();
  // Stops a running exchange and waits for it before anything it uses goes.
  ~TCommons() override;

  // Handed on to the passwords, the drivers manager and the thread manager.
  void SetMainWindow(INotifications* window);
  INotifications* MainWindow() const;

  TConnectionSettings& ConnectionSettings() const;
  TParameters& Parameters() const;
  TThreadManager& ThreadManager() const;
  TConnectionDevSoftVersionInfo& DevSoftVersionInfo() const;

  TExchangeOptions ExchangeOptions() const;
  void SetExchangeOptions(const TExchangeOptions& options);

  // Copies `connection` into the current connection; then, only while no exchange runs: with a
  // list, prepares the execute list (a write first takes the values from the controls and verifies
  // them, and goes no further when that fails); then starts a thread of `threadClass`. Without a
  // list the execute list is run as it stands. `callbacks.Finished`, when given, takes the place of
  // the after-exchange step (the results of the reads go nowhere unless it sends them). True when
  // the exchange started.
  bool StartExchange(const TccnConnection& connection, const TRequestThreadClass& threadClass,
                     TCommandMode direction, const TParametersList* list, TExchangeMode mode = {},
                     TRunCallbacks callbacks = {});
  // No exchange runs, and none is ending: one may be prepared and started.
  bool ExchangeIdle() const;
  // The mode of the exchange started last.
  TExchangeMode ExchangeMode() const;

 private:
  mutable std::mutex mutex_;
  INotifications* mainWindow_ = nullptr;
  std::unique_ptr<TConnectionSettings> connectionSettings_;
  std::unique_ptr<TParameters> parameters_;
  std::unique_ptr<TThreadManager> threadManager_;
  std::unique_ptr<TConnectionDevSoftVersionInfo> devSoftVersionInfo_;
  TExchangeOptions options_;
  TExchangeMode mode_;
};
