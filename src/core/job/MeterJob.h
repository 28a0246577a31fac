#pragma once
// One job on one meter, whichever front end asks for it: a link check, a read of a list into the
// program or aside for a comparison, a write with the reads before it for the commissioning report
// and the read-back after it, a new password, a restart. The job checks what it is given, prepares
// the exchange and starts it; when the exchange ends it takes what the run left (before anything
// else can reuse it) into its result and tells its observer. The window, the command line and a
// fleet's runs drive jobs and read their state and result; none keeps an exchange's state itself.
//
// The exchange's work-log lines and progress reach the program's notifications (INotifications) as
// before; the job adds the counts of a write checked by reading back to the work log, and its end.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/exchange/MeterActions.h"
#include "core/exchange/ThreadManager.h"
#include "core/job/JobResult.h"
#include "core/lum/CommandMode.h"

class TCommons;
class TccnConnection;
class TParametersList;

enum class TJobState { Idle, Running, Stopping, Finished };

// Who is told that a job has ended. Called on the exchange thread once the exchange is idle (a new
// one may be started from the receiver's own thread); the result belongs to the receiver.
class IJobObserver {
 public:
  virtual ~IJobObserver() = default;
  virtual void JobEnded(std::shared_ptr<const TJobResult> result) = 0;
};

class TMeterJob {
 public:
  // `observer` may be null: the owner then looks at State() itself.
  TMeterJob(TCommons& commons, IJobObserver* observer);
  // A job still running is stopped and waited for.
  ~TMeterJob();
  TMeterJob(const TMeterJob&) = delete;
  TMeterJob& operator=(const TMeterJob&) = delete;

  struct TWriteOptions {
    // Every written block is read back at the end and compared with what was sent.
    bool ReadBack = false;
    // What the meter is, its clock and every written block are read first, for the report.
    bool ReadBefore = false;
    // Sent with these bytes, whatever the controls make of them, and unchecked: what the last read
    // brought but its checks refused, left untouched.
    TParameterValues SentAsRead;
    // What the write's source holds (a file, the window's sections): what of it the write leaves
    // out is said, and why, in the work log and the result. None: not said.
    std::vector<int> Held;
  };

  // Whether jobs can go over the connection: its protocol is the one the configurator speaks.
  static bool Serves(const TccnConnection& connection);

  // Each starts the job once; false when it did not start (the result says why). Only a job that
  // started ends with its observer told. The connection is copied.
  bool CheckLink(const TccnConnection& connection);
  bool Read(const TccnConnection& connection, const TParametersList& list);
  bool Compare(const TccnConnection& connection, const TParametersList& list);
  bool Write(const TccnConnection& connection, const TParametersList& list, const TWriteOptions& options);
  // The new password of `level` (1 or 2; another level is a defect) goes into the working storage
  // and is written.
  bool WritePassword(const TccnConnection& connection, int level, const std::string& password,
                     const TWriteOptions& options);
  bool Restart(const TccnConnection& connection, TRestartTarget target);

  // Asks a running job to stop; `events` are signalled as the stop takes effect (at once when the
  // job no longer runs).
  void Stop(std::shared_ptr<TStopWaitEvents> events = nullptr);

  TJobKind Kind() const { return result_->Kind; }
  TJobState State() const { return state_.load(); }
  // What the job came to: to be read once it has finished, or when its start said it did not start
  // (the exchange thread fills it in as the run ends).
  std::shared_ptr<const TJobResult> Result() const;

 private:
  bool Start(TJobKind kind, const TccnConnection& connection, TCommandMode direction,
             const TParametersList* list, const TWriteOptions& options);
  bool Refuse(const std::string& why);
  // On the exchange thread, the run over: everything the result takes from it.
  void RunEnded(const TRunEnd& end);
  void TakeReads(TJobResult& result);
  void TakeWrites(TJobResult& result, const TRunEnd& end);
  // What of `held` the write of `list` leaves out, with the values held, and why.
  void TakeLeftOut(TJobResult& result, const TParametersList& list, const std::vector<int>& held);
  // What the run has read of who the meter is (the link check's parameters), on the exchange thread.
  TParameterValues ReportedIdentity() const;
  // A write refused before it started: every parameter it was to send, not written, and why.
  void NothingWritten(TJobResult& result, const TParametersList& list, const std::string& why,
                      bool readBefore);
  std::string Now() const;

  TCommons& commons_;
  IJobObserver* observer_;
  std::atomic<TJobState> state_{TJobState::Idle};
  std::shared_ptr<TJobResult> result_;
  TRestartTarget restartTarget_ = TRestartTarget::Device;
  // The run's hooks have done with this object (the exchange may still be joined).
  std::atomic<bool> released_{true};
};
