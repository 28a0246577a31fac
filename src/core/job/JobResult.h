#pragma once
// What one job on a meter came to, as data the window, the command line and a fleet all read: how
// it ended, what its reads brought and what of that the checks refused, what its writes sent and
// what reading back confirmed of it, with one set of counts; and the commissioning report made of
// it, in one place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/params/ValueComparison.h"
#include "core/report/CommissioningReport.h"

class TccnConnection;

// What a job does.
enum class TJobKind {
  LinkCheck,  // reads who the meter is
  Read,       // reads a list into the program
  Compare,    // reads a list aside (the exchange storage) to compare it with the program's values
  Write,      // writes a list, with the reads before it and the read-back the options ask for
  Password,   // writes a new password
  Restart,    // restarts the meter or its interfaces
};

enum class TJobOutcome {
  NotStarted,  // refused before anything was sent (Refusal, or the checks before a write)
  Succeeded,
  Failed,   // the exchange ended with a final message
  Stopped,  // the user stopped it
};

// A command of the run that failed, as the work log named it.
struct TFailedCommand {
  bool Write = false;
  std::string Name;   // "Настройки протокола NTP [10, 60]"
  std::string Error;  // the meter's or the line's reason
};

struct TJobResult {
  TJobKind Kind = TJobKind::Read;
  TJobOutcome Outcome = TJobOutcome::NotStarted;
  // Why a job that did not start was refused; the checks before a write leave their message here.
  std::string Refusal;
  // The exchange's final message; none when it ended without errors.
  std::optional<std::string> FinalMessage;
  // The connection the job went over, as it was when it started.
  std::shared_ptr<const TccnConnection> Connection;
  std::vector<TFailedCommand> FailedCommands;
  // When it ended, in the work log's form.
  std::string EndedAt;

  // The parameters its completed reads brought, in list order; of a read into the program, those
  // the checks after reading refused (not shown, kept as the meter gave them).
  std::vector<int> Brought;
  std::vector<int> Refused;
  // Of a comparison: what the meter holds of what it brought.
  TParameterValues MeterValues;
  // Of a link check that succeeded: what answered, and its firmware.
  std::string LinkSummary;
  std::string Firmware;
  // Of a link check or a write: why the meter does not fit the connection's device model (empty: it
  // fits, or nothing read tells). A write says so in the work log before its first write.
  std::string ModelMismatch;

  // Of a write: every parameter it was to send, once, with its value before, the value sent and the
  // read-back's verdict; their counts; where a failed write stopped; the meter as the report names
  // it and the note on the values before.
  bool ReadBackAsked = false;
  std::vector<TReportParameter> Written;
  TReportCounts Counts;
  // Of a write: how many values its source held (0: not said), and those it left out, and why.
  int Held = 0;
  std::vector<TReportLeftOut> LeftOut;
  std::string StoppedAt;
  TReportMeter Meter;
  std::string BeforeNote;

  bool Started() const { return Outcome != TJobOutcome::NotStarted; }
  // A write, or a new password, that has rows for a commissioning report.
  bool HasReport() const { return !Written.empty(); }
  // What the result label says: "Успешно", "Ошибки", "Прервано"; empty for a job not started.
  std::string OutcomeText() const;
  // The counts of a write checked by reading back ("Записано параметров: 7, подтверждено: 6, не
  // подтверждено: 1"), as the work log, the final message and the report say them; empty for any
  // other job.
  std::string CountsText() const;
  // What a write that started left out of what its source held, and why ("Не записано: 101 из
  // 441: ..."), as the work log, the final message and the report say it; empty when nothing.
  std::string LeftOutText() const;
  // The final message as the user is told it: the exchange's, the stop, or the refusal.
  std::string Message() const;
  // What the job was, with whom, how it ended and when, in one line ("Чтение из прибора
  // №880001: Успешно, 13.12.2026 14:05:10"); empty for a job not started.
  std::string SummaryText() const;
  // The meter's factory number as the connection names it; 0 when it names none.
  int32_t FactoryNumber() const;
};

// The commissioning report of a write: its rows grouped by sections, the meter, the values before,
// where it stopped, when and by whom. The callers add the files it came from.
TCommissioningReport CommissioningReportOf(const TJobResult& result);
