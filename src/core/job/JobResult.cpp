#include "core/job/JobResult.h"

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
      break;
  }
  return {};
}

std::string TJobResult::CountsText() const {
  if ((Kind != TJobKind::Write && Kind != TJobKind::Password) || !ReadBackAsked || !Started()) return {};
  return ReportSummaryText(Counts);
}

std::string TJobResult::Message() const {
  if (FinalMessage) return *FinalMessage;
  if (Outcome == TJobOutcome::Stopped) return kExchangeStoppedText;
  return Refusal;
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
  if (result.Outcome != TJobOutcome::Succeeded) report.FinalMessage = result.Message();
  report.StoppedAt = result.StoppedAt;
  return report;
}
