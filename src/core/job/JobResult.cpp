/*
 * Turns a job's recorded outcome into the texts the front ends show and into a commissioning
 * report. The text methods return an empty string when there is nothing to say, such as for a job
 * that never started or a kind the text does not concern. CommissioningReportOf copies the write's
 * rows, grouped by section, together with the meter facts and the stop point. It adds the
 * operator, computer and program text from the report builder.
 */
#include "core/job/JobResult.h"

#include "core/connections/Connection.h"
#include "core/exchange/RequestThread.h"
#include "core/job/JobTexts.h"
#include "core/report/ReportBuilder.h"

std::string TJobResult::OutcomeText() const {
  switch (Outcome) {
    case TJobOutcome::Succeeded:
      return kJobSucceededText;
    case TJobOutcome::Failed:
      return kJobFailedText;
    case TJobOutcome::Stopped:
      return kJobStoppedText;
    case TJobOutcome::NotStarted:
      // A refused job has no outcome label; it falls through to the empty return.
      break;
  }
  return {};
}

std::string TJobResult::CountsText() const {
  // All three conditions are needed. A read with ReadBackAsked never set, or a write refused
  // before it started, yields an empty string.
  if ((Kind != TJobKind::Write && Kind != TJobKind::Password) || !ReadBackAsked || !Started()) return {};
  return ReportSummaryText(Counts);
}

std::string TJobResult::LeftOutText() const {
  if ((Kind != TJobKind::Write && Kind != TJobKind::Password) || !Started()) return {};
  // The global qualifier is needed because this member's own name hides the free LeftOutText
  // function.
  return ::LeftOutText(LeftOut, Held);
}

std::string TJobResult::Message() const {
  // Precedence: an exchange message beats the stop text, which beats the refusal. A stopped run
  // that also left a final message therefore reports that message.
  if (FinalMessage) return *FinalMessage;
  if (Outcome == TJobOutcome::Stopped) return kExchangeStoppedText;
  return Refusal;
}

int32_t TJobResult::FactoryNumber() const {
  // Returns 0 both when no connection was recorded and when the connection names no device.
  return Connection && Connection->CustomDevice ? Connection->CustomDevice->FactoryNum : 0;
}

std::string TJobResult::SummaryText() const {
  if (!Started()) return {};
  const char* what = "";
  switch (Kind) {
    case TJobKind::LinkCheck:
      what = "Проверка связи с прибором";
      break;
    case TJobKind::Read:
      what = "Чтение из прибора";
      break;
    case TJobKind::Compare:
      what = "Сравнение с прибором";
      break;
    case TJobKind::Write:
      what = "Запись в прибор";
      break;
    case TJobKind::Password:
      what = "Запись пароля в прибор";
      break;
    case TJobKind::Restart:
      what = "Перезагрузка прибора";
      break;
  }
  std::string text = what;
  // A number of 0 or below is left out, so a connection without a device reads like "Чтение из
  // прибора: Успешно".
  if (const int32_t number = FactoryNumber(); number > 0) text += " №" + std::to_string(number);
  text += ": " + OutcomeText();
  if (!EndedAt.empty()) text += ", " + EndedAt;
  return text;
}

TCommissioningReport CommissioningReportOf(const TJobResult& result) {
  TCommissioningReport report;
  report.DateTime = result.EndedAt;
  report.Operator = ReportOperatorName();
  report.Computer = ReportComputerName();
  report.ProgramVersion = ReportProgramText();
  report.Meter = result.Meter;
  report.BeforeNote = result.BeforeNote;
  report.Sections = GroupBySections(result.Written);
  // A successful write leaves FinalMessage unset, so the report carries no closing message.
  if (result.Outcome != TJobOutcome::Succeeded) report.FinalMessage = result.Message();
  report.StoppedAt = result.StoppedAt;
  report.ReadBackAsked = result.ReadBackAsked;
  report.Held = result.Held;
  report.LeftOut = result.LeftOut;
  return report;
}
