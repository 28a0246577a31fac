#pragma once
// The exchange thread: opens the channel of the current connection, runs the execute list of the
// commands driver through the device object, lifts passwords when the meter demands them, checks
// the meter's firmware once per connection, retries what can be retried, and reports every step as
// a work-log line. The thread manager runs it on a thread of its own.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/channels/ChannelParams.h"
#include "core/common/ClassRef.h"
#include "core/common/Clock.h"
#include "core/common/Notifications.h"
#include "core/connections/Connection.h"
#include "core/lum/CommandMode.h"
#include "core/params/ValueComparison.h"

class TCommons;
class TPasswords;
class TVorn;
struct TCommandToExecute;
class TExecuteCommandsList;

// How exchanges run, besides the connection: the clock of every wait, and fixed read timeouts in
// place of those of the channel kind (a stand-in meter, tests).
struct TExchangeOptions {
  IClock* Clock = nullptr;  // null: DefaultClock()
  int Phase0TimeoutMs = 0;  // 0: by the channel kind
  int Phase1TimeoutMs = 0;
};

class TRequestThread : public TObject {
  K_CLASS(TRequestThread, TObject)
 public:
  using TStopRequestedCallback = std::function<bool()>;
  using TFinishedCallback = std::function<void()>;
  using TLogLineCallback = std::function<void(TLogLineKind, const std::string&)>;
  using TProgressCallback = std::function<void(const TExchangeProgress&)>;

  // The protocol settings the thread serves.
  static const TClassRef& ProtocolClass();

  // Takes the current connection of `commons`; its protocol settings must be of `protocolClass`.
  TRequestThread(TCommons& commons, const TClassRef& threadClass, const TClassRef& protocolClass);
  ~TRequestThread() override;

  // Set by the thread manager before the thread starts.
  void SetCallbacks(TStopRequestedCallback stopRequested, TFinishedCallback finished,
                    TLogLineCallback logLine);
  void SetProgressCallback(TProgressCallback progress) { progress_ = std::move(progress); }

  // The thread's body: Execute, then the end of the run (its closing line, the finished callback,
  // an empty line). Nothing escapes: an exception becomes a failure line and the final message.
  void Run();

  // Shown by the window when the state returns to idle; empty when there is nothing to say.
  std::string FinalMessage() const { return finalMessage_; }

 protected:
  virtual void Execute() = 0;

  bool StopRequested() const { return stopRequested_ && stopRequested_(); }
  // Lines are written only while no stop is requested...
  void Log(TLogLineKind kind, const std::string& text);
  // ...except those that report the end of the run.
  void LogAlways(TLogLineKind kind, const std::string& text);
  // A failure that ends what the thread was doing: a failure line and the final message.
  void Fail(const std::string& text);
  void SetFinalMessage(const std::string& text);
  void ReportProgress(const TExchangeProgress& progress) {
    if (progress_) progress_(progress);
  }

  TCommons& Commons() const { return commons_; }
  const TccnConnection& Connection() const { return *connection_; }
  const TccnCustomDeviceProtocol& ProtocolSettings() const { return *protocol_; }
  const TChannelParamsEx& ChannelParams() const { return channelParams_; }
  TPasswords& Passwords() const { return passwords_; }
  const TExchangeOptions& Options() const { return options_; }
  IClock& Clock() const { return options_.Clock ? *options_.Clock : DefaultClock(); }

 private:
  TCommons& commons_;
  TPasswords& passwords_;
  std::unique_ptr<TccnConnection> connection_;
  std::unique_ptr<TccnCustomDeviceProtocol> protocol_;
  TChannelParamsEx channelParams_;
  TExchangeOptions options_;
  TStopRequestedCallback stopRequested_;
  TFinishedCallback finished_;
  TLogLineCallback logLine_;
  TProgressCallback progress_;
  std::string finalMessage_;
};

// The Lum exchange with the Tarvik-8.80L and Vorn AS meters (Orbis protocol settings).
class TRequestThreadLum : public TRequestThread {
  K_CLASS(TRequestThreadLum, TRequestThread)
 public:
  static const TClassRef& ProtocolClass();
  explicit TRequestThreadLum(TCommons& commons);
  ~TRequestThreadLum() override;

 protected:
  void Execute() override;

 private:
  bool OpenChannel();
  void RunCommandList();
  bool ExecuteWithRetries(TCommandToExecute& item);
  bool ExecuteOnce(TCommandToExecute& item);
  bool LoggedExchange(TCommandToExecute& item);
  bool LiftPassword(TCommandMode direction);
  void ReleaseChannel();
  // After the link was lost (the meter or its gateway closed the connection): opens the channel
  // again as the run's opening does; false when it cannot be opened.
  bool ReopenChannel();
  bool ChannelLinkLost() const;
  // Why the current item failed: the reply, the lost link, a meter slower than the timeout or the
  // meter's status.
  std::string ItemErrorText() const;
  // The same without the reply: what the device's status says.
  std::string StatusErrorText() const;
  // Whether nothing came in time while answers to earlier requests came late.
  bool MeterSlowerThanTimeout() const;
  // Notes what the device took of the last reply: a wrong checksum, late replies skipped.
  void NoteReply();
  std::string CommandLine(const TCommandToExecute& item) const;
  // Compares what the read-back item brought with what its write sent; false on a difference.
  bool CheckReadBack(const TCommandToExecute& item);
  void Report(const TExecuteCommandsList& list, int done);

  std::unique_ptr<TccnOrbisProtocol> orbis_;
  std::unique_ptr<TVorn> device_;
  // Why the current item failed when the meter's status does not say (a reply that could not be
  // taken apart).
  std::string itemError_;
  // The link was lost and could not be opened again.
  bool linkLost_ = false;
  // Replies taken with a wrong checksum.
  int checksumsAccepted_ = 0;
  // What each write of the run sent, kept for the read-back.
  std::map<const TCommandToExecute*, TParameterValues> sent_;
  bool keepSent_ = false;
  IClock::TimePoint start_{};
  int64_t bytesAtStart_ = 0;
};

// The class reference of a thread class T: what creates the thread for a start.
using TRequestThreadClass = std::function<std::unique_ptr<TRequestThread>(TCommons&)>;
template <class T>
TRequestThreadClass RequestThreadClassOf() {
  return [](TCommons& commons) { return std::unique_ptr<TRequestThread>(new T(commons)); };
}

// The work log's line on the reads a write does first, for its commissioning report.
extern const char* const kReadBeforeReportText;
// The closing line of a run the user stopped; a job that ends so says the same.
extern const char* const kExchangeStoppedText;
