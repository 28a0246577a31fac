/*
 * Runs one exchange per job object. A public entry point picks the kind and direction. Start
 * checks the list, the protocol and that no exchange is running, prepares the driver commands and
 * hands the run to the shared commons. When the run finishes, RunEnded reads the executed command
 * list and the storages into the result on the exchange thread. The Idle hook then marks the job
 * finished and passes the result to the observer. state_ makes a job start only once and steers
 * Stop, while released_ tells the destructor whether run hooks still refer to this object.
 */
#include "core/job/MeterJob.h"

#include <unordered_set>

#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/exchange/Commons.h"
#include "core/exchange/RequestThread.h"
#include "core/job/JobTexts.h"
#include "core/job/WriteScope.h"
#include "core/lum/LumProtocolCommand.h"
#include "core/lum/LumStatus.h"
#include "core/model/Drivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "core/report/ReportBuilder.h"
#include "core/worklog/Protocol.h"

namespace {

// Why every parameter of a write that did not start is not written.
constexpr const char* kWriteNotStartedText = "запись не начата";

}  // namespace

// The result is allocated here, so Result() and Kind() have an object to read even before any
// start.
TMeterJob::TMeterJob(TCommons& commons, IJobObserver* observer)
    : commons_(commons), observer_(observer), result_(std::make_shared<TJobResult>()) {}

TMeterJob::~TMeterJob() {
  // released_ is true unless a started run has not yet reached its Idle hook, so an idle or
  // refused job is destroyed without touching the thread manager.
  if (released_) return;
  // The run still refers to this job; while it does, no other exchange can have started.
  commons_.ThreadManager().RequestStop();
  commons_.ThreadManager().WaitForThread();
}

std::shared_ptr<const TJobResult> TMeterJob::Result() const { return result_; }

bool TMeterJob::Serves(const TccnConnection& connection) {
  // Only connections whose device protocol is a TccnOrbisProtocol qualify; any other protocol, or
  // none, gives false.
  return dynamic_cast<const TccnOrbisProtocol*>(connection.CustomDeviceProtocol.get()) != nullptr;
}

std::string TMeterJob::Now() const {
  // A clock set in the exchange options takes precedence, which lets the end time come from an
  // injected clock; otherwise the default clock is used.
  IClock* clock = commons_.ExchangeOptions().Clock;
  return ProtocolTimeText((clock ? *clock : DefaultClock()).WallNow());
}

bool TMeterJob::CheckLink(const TccnConnection& connection) {
  TParametersList list;
  // Only the link-check parameters are read, and nothing from the caller's lists is involved.
  for (int index : LinkCheckParameters()) list.Add(commons_.Parameters().Param(index));
  return Start(TJobKind::LinkCheck, connection, cmRead, &list, {});
}

bool TMeterJob::Read(const TccnConnection& connection, const TParametersList& list) {
  return Start(TJobKind::Read, connection, cmRead, &list, {});
}

bool TMeterJob::Compare(const TccnConnection& connection, const TParametersList& list) {
  return Start(TJobKind::Compare, connection, cmRead, &list, {});
}

bool TMeterJob::Write(const TccnConnection& connection, const TParametersList& list,
                      const TWriteOptions& options) {
  return Start(TJobKind::Write, connection, cmWrite, &list, options);
}

bool TMeterJob::WritePassword(const TccnConnection& connection, int level, const std::string& password,
                              const TWriteOptions& options) {
  // The level is checked before anything is touched, so a bad level throws without changing
  // storage or job state.
  if (level != 1 && level != 2) throw Exception(kUnknownPasswordLevelText);
  const int index = level == 1 ? pi::Password1 : pi::Password2;
  TParameters& parameters = commons_.Parameters();
  // The password must be in the working storage before Start, because the write sends what that
  // storage holds for the parameter.
  TTypedStorageElements(parameters.Drivers().WorkingStorage()).Password(index).SetText(password);
  TParametersList list;
  list.Add(parameters.Param(index));
  return Start(TJobKind::Password, connection, cmWrite, &list, options);
}

bool TMeterJob::Restart(const TccnConnection& connection, TRestartTarget target) {
  // Works on a copy, so lowering the attempt count does not alter the caller's connection.
  // Interface restarts keep the connection's own count.
  TccnConnection restarting(connection);
  // The meter restarts instead of answering: it is not asked again and again.
  if (auto* orbis = dynamic_cast<TccnOrbisProtocol*>(restarting.CustomDeviceProtocol.get());
      orbis != nullptr && target == TRestartTarget::Device)
    orbis->MaxAttemptCount = kDeviceRestartAttempts;
  restartTarget_ = target;
  return Start(TJobKind::Restart, restarting, cmWrite, nullptr, {});
}

// Returns false so callers can write `return Refuse(...)`. The observer is not told, since no run
// was started.
bool TMeterJob::Refuse(const std::string& why) {
  result_->Outcome = TJobOutcome::NotStarted;
  result_->Refusal = why;
  result_->EndedAt = Now();
  state_ = TJobState::Finished;
  return false;
}

bool TMeterJob::Start(TJobKind kind, const TccnConnection& connection, TCommandMode direction,
                      const TParametersList* list, const TWriteOptions& options) {
  // A job runs once.
  if (state_ != TJobState::Idle) return false;
  // Marked Finished before any check, so a second call to any entry point returns false even when
  // this one is refused below.
  state_ = TJobState::Finished;
  TJobResult& r = *result_;
  r.Kind = kind;
  r.Connection = std::make_shared<const TccnConnection>(connection);
  r.ReadBackAsked = direction == cmWrite && options.ReadBack;
  // The order of checks decides which reason is reported. An empty list wins over an unsupported
  // protocol, which wins over a busy exchange. A null list (Restart) skips the empty check. A busy
  // exchange refuses with an empty reason.
  if (list != nullptr && list->Count() == 0) return Refuse(kNothingToExchangeText);
  if (!Serves(connection)) return Refuse(kProtocolNotSupportedText);
  // What a running exchange uses is not prepared anew under it.
  if (!commons_.ExchangeIdle()) return Refuse({});

  commons_.DevSoftVersionInfo().RememberConnection(connection);
  TParameters& parameters = commons_.Parameters();
  TDriversManager& drivers = parameters.DriversManager();
  TCustomDriverCommands& commands = *parameters.Drivers().Commands();
  if (kind == TJobKind::Restart) {
    PrepareRestart(commands, parameters, restartTarget_);
  } else if (direction == cmWrite) {
    // Worked out before PrepareWriting, so r.Held is already set when NothingWritten or TakeWrites
    // copies it into the counts.
    if (kind == TJobKind::Write && !options.Held.empty()) TakeLeftOut(r, *list, options.Held);
    std::string refusal;
    if (!drivers.PrepareWriting(list, options.ReadBack, options.ReadBefore, options.SentAsRead, &refusal)) {
      // A refused write still gets report rows: every listed parameter is marked not written, with
      // the refusal as the stop point.
      NothingWritten(r, *list, refusal, options.ReadBefore);
      return Refuse(refusal);
    }
    // Added after preparation so the meter's identity is read ahead of the prepared commands.
    if (options.ReadBefore) commands.AddReadsFirst(LinkCheckParameters());
  } else {
    drivers.PrepareReading(list);
  }

  TExchangeMode mode;
  // Only a comparison keeps the read values aside in the exchange storage instead of taking them
  // into the program.
  mode.KeepReadResults = kind == TJobKind::Compare;
  mode.ReadBack = options.ReadBack;
  mode.ReadBefore = options.ReadBefore;
  mode.SentAsRead = options.SentAsRead;
  // A meter that is not the connection's model is named before anything is written to it.
  if (kind == TJobKind::Write || kind == TJobKind::Password)
    mode.BeforeFirstWrite = [this] {
      TJobResult& r = *result_;
      r.ModelMismatch =
          ModelMismatchText(*r.Connection, MeterIdentityOf(*r.Connection, ReportedIdentity(), true));
      return r.ModelMismatch.empty() ? std::string() : Format(kModelMismatchWarningText, {r.ModelMismatch});
    };
  TRunCallbacks callbacks;
  callbacks.Finished = [this](const TRunEnd& end) { RunEnded(end); };
  callbacks.Idle = [this] {
    // Copied to locals before released_ is set: after that the owner may destroy this object, and
    // the hook must not touch members again.
    const std::shared_ptr<const TJobResult> result = result_;
    IJobObserver* observer = observer_;
    state_ = TJobState::Finished;
    // Nothing of this object is touched from here on: its owner may let it go.
    released_ = true;
    if (observer) observer->JobEnded(result);
  };
  // Set before the run starts, so a destructor running while the exchange is live stops it and
  // waits.
  released_ = false;
  state_ = TJobState::Running;
  if (commons_.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), direction, nullptr, mode,
                             std::move(callbacks)))
    return true;
  // The exchange did not start and no hook will run, so the destructor must not wait for a thread.
  released_ = true;
  return Refuse({});
}

void TMeterJob::Stop(std::shared_ptr<TStopWaitEvents> events) {
  TJobState running = TJobState::Running;
  // On failure, compare_exchange_strong writes the current state into `running`. A job already
  // Stopping is therefore asked again, and the events are passed to the thread manager as well.
  if (state_.compare_exchange_strong(running, TJobState::Stopping) || running == TJobState::Stopping) {
    commons_.ThreadManager().RequestStop(std::move(events));
    return;
  }
  // Nothing of this job runs: the stop has taken effect.
  if (events) events->Signal(TStopWaitEvents::evFinished);
}

void TMeterJob::RunEnded(const TRunEnd& end) {
  TJobResult& r = *result_;
  // An empty message from the run leaves FinalMessage unset, which is what separates Failed from
  // Succeeded below.
  if (!end.FinalMessage.empty()) r.FinalMessage = end.FinalMessage;
  // A stop request wins over a final message, so a stopped run that also failed is reported as
  // Stopped.
  r.Outcome = end.StopRequested ? TJobOutcome::Stopped
              : r.FinalMessage  ? TJobOutcome::Failed
                                : TJobOutcome::Succeeded;
  r.EndedAt = Now();
  const TExecuteCommandsList& executed = commons_.Parameters().Drivers().Commands()->ExecuteList();
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    const auto* command = dynamic_cast<const TLumProtocolCommand*>(item.Command);
    // Only failed LUM protocol commands are listed; a failed command of another class is skipped.
    if (item.Result != crFailed || command == nullptr) continue;
    TLumCommandDescriptor d;
    command->FillRequestDescriptor(d);
    r.FailedCommands.push_back(
        {item.Mode == cmWrite, LumCommandName(d.Module, d.Command, d.Interval), item.ErrorText});
  }
  // Outcome and FinalMessage are set before these calls, because TakeReads checks for success and
  // TakeWrites uses Outcome and Message().
  TakeReads(r);
  if (r.Kind == TJobKind::Write || r.Kind == TJobKind::Password) TakeWrites(r, end);
}

void TMeterJob::TakeReads(TJobResult& r) {
  TDrivers& drivers = commons_.Parameters().Drivers();
  TParametersList brought;
  TDriversManager::CompletedReads(drivers.Commands()->ExecuteList(), brought);
  for (const TIndexedParameter* p : brought) r.Brought.push_back(p->Index);
  if (r.Kind == TJobKind::Compare) {
    // The program's values stay as they are: what the meter holds is kept aside.
    r.MeterValues = TParameterValues::Of(*drivers.ExchangeStorage(), brought);
    return;
  }
  commons_.Parameters().DriversManager().ProcessReadResults(&brought, &r.Refused);
  // Identity is worked out only after a successful link check, and only from the link-check
  // parameters this run actually brought.
  if (r.Kind == TJobKind::LinkCheck && r.Outcome == TJobOutcome::Succeeded) {
    // Who answered: what this check brought of the meter.
    const std::unordered_set<int> read(r.Brought.begin(), r.Brought.end());
    TParametersList known;
    for (int index : LinkCheckParameters())
      if (read.count(index)) known.Add(commons_.Parameters().Param(index));
    const TMeterIdentity who =
        MeterIdentityOf(*r.Connection, TParameterValues::Of(*drivers.WorkingStorage(), known), true);
    r.LinkSummary = LinkCheckSummary(who);
    r.Firmware = who.Firmware;
    r.ModelMismatch = ModelMismatchText(*r.Connection, who);
  }
}

void TMeterJob::TakeWrites(TJobResult& r, const TRunEnd& end) {
  TParameters& parameters = commons_.Parameters();
  TDrivers& drivers = parameters.Drivers();
  const TExecuteCommandsList& executed = drivers.Commands()->ExecuteList();
  const TPresentation presentation(drivers.Names());
  const TDriversManager::TBeforeWrite& before = parameters.DriversManager().BeforeWrite();
  r.Written = WrittenParameterRows(executed, *drivers.WorkingStorage(), *drivers.ExchangeStorage(),
                                   before.Values, presentation, r.ReadBackAsked);
  r.Counts = CountRows(r.Written);
  r.Counts.Held = r.Held;
  // The stop point is looked up only for a write that did not succeed.
  if (r.Outcome != TJobOutcome::Succeeded) r.StoppedAt = WriteStopPoint(executed);

  std::optional<int64_t> offset;
  // The clock offset is computed only when the time of the clock read is known; otherwise the
  // report gets no offset.
  if (before.ClockReadAt) offset = MeterClockOffset(before.Clock, *before.ClockReadAt);
  bool answered = false;
  // The meter counts as having answered if at least one executed command is done.
  for (int i = 0; i < executed.Count(); ++i) answered = answered || executed.Items(i).Result == crDone;
  r.Meter = ReportMeterFacts(*r.Connection, ReportedIdentity(), presentation, offset, answered);
  r.ModelMismatch = r.Meter.Mismatch;
  // The run's message is passed as the reason only when the reads before the write did not
  // complete.
  r.BeforeNote = BeforeValuesNote(
      before.Asked, !before.Values.Empty(),
      ReadsBeforeWriteDone(executed) ? std::nullopt : std::optional<std::string>(r.Message()));
  // Both log steps need a Log callback from the run; without one the texts stay only in the
  // result.
  if (const std::string counts = r.CountsText(); !counts.empty() && end.Log)
    end.Log(TLogLineKind::Event, counts);
  if (!r.LeftOutText().empty() && end.Log)
    for (const std::string& line : LeftOutLines(r.LeftOut, r.Held)) end.Log(TLogLineKind::Event, line);
}

TParameterValues TMeterJob::ReportedIdentity() const {
  // What this run's reads brought of the meter, and the system data that confirmed its firmware
  // for this connection (no other command brings that).
  TParameters& parameters = commons_.Parameters();
  TDrivers& drivers = parameters.Drivers();
  const TExecuteCommandsList& executed = drivers.Commands()->ExecuteList();
  std::unordered_set<int> read;
  TParametersList carried;
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    // Only completed first-hand reads count: writes, read-backs, failed commands and entries
    // without a command are skipped.
    if (item.Mode != cmRead || item.ReadBackOf != nullptr || item.Result != crDone || !item.Command) continue;
    item.Command->Registrar().ReturnWrittenParams(&carried, kAllCommandStates);
    for (const TIndexedParameter* p : carried) read.insert(p->Index);
  }
  const bool confirmed = commons_.DevSoftVersionInfo().VersionConfirmed();
  TParametersList known;
  for (int index : LinkCheckParameters())
    if (read.count(index) || (confirmed && (index == pi::SoftwareVersion || index == pi::SoftwareBuildDate)))
      known.Add(parameters.Param(index));
  return TParameterValues::Of(*drivers.ExchangeStorage(), known);
}

void TMeterJob::TakeLeftOut(TJobResult& r, const TParametersList& list, const std::vector<int>& held) {
  TDrivers& drivers = commons_.Parameters().Drivers();
  std::vector<int> written;
  for (const TIndexedParameter* p : list) written.push_back(p->Index);
  const std::vector<TLeftOutGroup> groups = LeftOutOfWrite(held, written, *drivers.Commands());
  const TPresentation presentation(drivers.Names());
  const TCustomDriverStorage& working = *drivers.WorkingStorage();
  const TStoredBytesOf workingBytes = StoredBytesOf(working);
  // Held counts distinct indexes, so held {5, 5, 7} gives 2.
  r.Held = static_cast<int>(std::unordered_set<int>(held.begin(), held.end()).size());
  for (const TLeftOutGroup& group : groups) {
    TReportLeftOut out;
    out.Reason = group.Reason;
    out.Box = group.Box;
    for (int index : group.Indexes) {
      TReportParameter row;
      row.Index = index;
      row.Name = ReportParameterName(presentation, index);
      // The value shown is what the working storage holds now, which is what would have been sent.
      row.Written = ReportValueText(presentation, index, working.ElementAt(index)->Bytes(), workingBytes);
      row.Check = TReportCheck::NotWritten;
      row.Detail = group.Reason;
      out.Parameters.push_back(std::move(row));
    }
    r.LeftOut.push_back(std::move(out));
  }
}

void TMeterJob::NothingWritten(TJobResult& r, const TParametersList& list, const std::string& why,
                               bool readBefore) {
  // Only write and password jobs get report rows; any other kind leaves the result unchanged.
  if (r.Kind != TJobKind::Write && r.Kind != TJobKind::Password) return;
  TDrivers& drivers = commons_.Parameters().Drivers();
  const TPresentation presentation(drivers.Names());
  const TCustomDriverStorage& working = *drivers.WorkingStorage();
  const TStoredBytesOf workingBytes = StoredBytesOf(working);
  for (const TIndexedParameter* p : list) {
    TReportParameter row;
    row.Index = p->Index;
    row.Name = ReportParameterName(presentation, p->Index);
    row.Written = ReportValueText(presentation, p->Index, working.ElementAt(p->Index)->Bytes(), workingBytes);
    row.Check = TReportCheck::NotWritten;
    row.Detail = kWriteNotStartedText;
    r.Written.push_back(std::move(row));
  }
  r.Counts = CountRows(r.Written);
  r.Counts.Held = r.Held;
  // For example, a refusal "X" gives the stop point "запись не начата: X".
  r.StoppedAt = std::string(kWriteNotStartedText) + ": " + why;
  // No identity, no clock offset and no answer, since nothing was sent to the meter.
  r.Meter = ReportMeterFacts(*r.Connection, {}, presentation, std::nullopt, false);
  r.BeforeNote = BeforeValuesNote(readBefore, false, std::string(kWriteNotStartedText));
}
