#pragma once
// The commissioning report: the record an engineer hands over after writing a configuration to a
// meter — who wrote what, when, to which meter, what the meter held before, and whether reading
// it back confirmed each value. One self-contained HTML page, printable on A4, without scripts.
#include <string>
#include <utility>
#include <vector>

// How the read-back of one written parameter ended.
enum class TReportCheck {
  Confirmed,     // the meter gives back what was written
  NotConfirmed,  // it gives back something else (Detail: the meter's value)
  NotChecked,    // not compared (Detail: why)
  NotWritten,    // the write of its block did not happen (Detail: why)
};

struct TReportParameter {
  int Index = 0;
  std::string Name;  // with the unit, as the command line names it
  // The value before the write; none when it was not read.
  bool HasBefore = false;
  std::string Before;
  std::string Written;
  TReportCheck Check = TReportCheck::NotChecked;
  std::string Detail;
  // The write changes the value: the value before was not read, or its bytes differ from those
  // written (when the texts are the same, both show the bytes they do not show otherwise).
  bool Changed = true;
};

// What the write's source (a file, the window) held that the write left out, for one reason.
struct TReportLeftOut {
  std::string Reason;
  // The "Запись ..." box that would have had them written; empty for another reason.
  std::string Box;
  std::vector<TReportParameter> Parameters;  // Index, Name, and Written: the value held
};

struct TReportSection {
  std::string Title;
  std::vector<TReportParameter> Parameters;
};

struct TReportMeter {
  // The modification the meter reported; the connection's model when it reported none.
  std::string Model;
  std::string FactoryNumber;  // the connection list's
  std::string Firmware;       // as the meter reported it; empty: not known
  std::string BuildDate;      // empty: not known
  std::string Connection;
  std::string ClockOffset;  // empty: not known
  // Where the facts come from: Model is what the meter reported; the connection's own model; the
  // device address the requests went to, and whether the meter answered on it.
  bool ModelReported = false;
  std::string ListedModel;
  bool Listed = true;  // the connection is one of the list, not made on the spot
  std::string Address;
  bool Answered = false;
  // Why the meter does not fit the connection's model; empty: it fits, or nothing read tells.
  std::string Mismatch;
};

// The report's lines on the meter, each fact with where it comes from: name and value (empty: not
// known).
std::vector<std::pair<std::string, std::string>> ReportMeterLines(const TReportMeter& meter);

struct TCommissioningReport {
  std::string DateTime;  // when the write ended
  std::string Operator;
  std::string Computer;
  std::string ProgramVersion;
  TReportMeter Meter;
  // The configuration file written and its SHA-256; no file: written from the window.
  std::string ConfigurationFile;
  std::string ConfigurationSha256;
  // The file of each meter's own values written over the configuration's, and its SHA-256; none:
  // the configuration alone.
  std::string ValuesFile;
  std::string ValuesSha256;
  // How the values before were obtained (or why there are none).
  std::string BeforeNote;
  std::vector<TReportSection> Sections;
  std::string FinalMessage;  // empty: the write ended without errors
  // Where a failed write stopped; empty when it ran to its end.
  std::string StoppedAt;
  // Whether what was written was read back and compared; the report says so at its top when not.
  bool ReadBackAsked = false;
  // How many values the write's source held (0: not said), and those it left out, and why.
  int Held = 0;
  std::vector<TReportLeftOut> LeftOut;
};

struct TReportCounts {
  int Written = 0;
  int Confirmed = 0;
  int NotConfirmed = 0;
  int NotChecked = 0;
  int NotWritten = 0;
  // How many values the write's source held; 0: not said.
  int Held = 0;
  bool operator==(const TReportCounts&) const = default;
};
TReportCounts CountReport(const TCommissioningReport& report);
TReportCounts CountRows(const std::vector<TReportParameter>& rows);

// "Записано параметров: 12 из 20, подтверждено: 10, не подтверждено: 1, не проверялось: 1"; "из"
// when the write left out some of the values its source held, those not written when there are any. The
// report, the work log and the final message of a write say its counts in these words.
std::string ReportSummaryText(const TReportCounts& counts);
std::string ReportSummaryText(const TCommissioningReport& report);
// "Не записано: 101 из 441: записывается только с отметкой «Запись параметров NTP» - 4 (NTP.IP-порт,
// …); в прибор не записывается - 97 (…)": what a write left out of what its source held, and why,
// with a few names of each group; empty when it left nothing out. `held` 0: not said.
std::string LeftOutText(const std::vector<TReportLeftOut>& leftOut, int held);
// The same as lines, as the work log takes them (its lines are short): the count, then each group.
std::vector<std::string> LeftOutLines(const std::vector<TReportLeftOut>& leftOut, int held);
// The read-back column's text: "подтверждено", "не подтверждено: в приборе …", "не проверялось: …".
std::string ReportCheckText(const TReportParameter& parameter);
// The message of a run that ended without errors.
extern const char* const kReportCleanFinalText;
extern const char* const kReportFromWindowText;
extern const char* const kReportNotReadText;
extern const char* const kReportEmptyValueText;
// The work log's lines on saving a report, and the message when it cannot be saved (%s: why).
extern const char* const kReportSavingText;
extern const char* const kReportSavedText;
extern const char* const kReportNotSavedText;
// Said at the top of the report of a write not checked by reading back.
extern const char* const kReportNoReadBackText;

// The report as a page of well-formed HTML (it parses as XML too), UTF-8.
std::string CommissioningReportHtml(const TCommissioningReport& report);
// Text made safe for HTML element content and attribute values.
std::string HtmlEscaped(std::string_view text);

// One meter of a run over many meters, for the index of their reports.
struct TReportIndexRow {
  std::string ConID;
  std::string FactoryNumber;
  std::string Comment;
  std::string Result;   // "Успешно", "Ошибка", ...
  std::string Message;  // the meter's final message
  std::string Link;     // the report's file name beside the index; empty: the meter has none
};
// The index page: every meter with its result and a link to its report.
std::string ReportIndexHtml(const std::vector<TReportIndexRow>& rows, const std::string& dateTime);
