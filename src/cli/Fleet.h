#pragma once
// One command over many saved connections: which meter may start when, and the report of how each
// one ended. Nothing here starts a process or touches a file; FleetRun does that.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Decides the order of the meters. At most `jobs` run at a time; meters on the same line (a serial
// port, or a TCP address several meters share behind a gateway) run one after another, in the
// order given, each taking one of the jobs while it runs. Meters with an empty line run freely.
class TFleetScheduler {
 public:
  TFleetScheduler(std::vector<std::string> lines, int jobs);

  // The meters that may start now, in the order given; they count as running from now on.
  std::vector<size_t> Start();
  void Finish(size_t meter);
  // Nothing more starts; the meters that never started, in order.
  std::vector<size_t> Cancel();

  size_t Running() const { return running_; }
  size_t Waiting() const;
  bool Done() const { return running_ == 0 && Waiting() == 0; }

 private:
  enum class TState { Waiting, Running, Finished, Cancelled };
  bool LineBusy(const std::string& line) const;

  std::vector<std::string> lines_;
  std::vector<TState> states_;
  size_t jobs_;
  size_t running_ = 0;
};

enum class TFleetOutcome { Waiting, Running, Succeeded, Failed, Interrupted, NotStarted };

// "Успешно", "Ошибка", "Прервано", "Не начато"; "Ожидает", "Выполняется" while the run goes on.
std::string FleetOutcomeText(TFleetOutcome outcome);

struct TFleetRow {
  int32_t ConID = -1;
  int32_t FactoryNum = 0;
  std::string Comment;
  TFleetOutcome Outcome = TFleetOutcome::Waiting;
  double Seconds = 0;
  std::string FinalMessage;
  // A write with each meter's own values: the cells of its row, as the table gave them.
  std::vector<std::string> Values;
};

// The running summary: "Приборов: 8, выполнено: 3, с ошибками: 1, выполняется: 4, ожидают: 0".
std::string FleetSummaryText(const std::vector<TFleetRow>& rows);

// The final table for the terminal: a header and a row per meter, columns aligned by characters
// (the comment may be Cyrillic), the final message last and unpadded.
std::vector<std::string> FleetTableLines(const std::vector<TFleetRow>& rows);

// The report's columns: the table's, then one per parameter of the meters' own values (its number).
std::vector<std::string> FleetReportHeader(const std::vector<int>& valueColumns = {});
// A meter's cells under that header: ConID, factory number, comment, result, seconds ("" for a
// meter that never ran), final message, its values.
std::vector<std::string> FleetReportCells(const TFleetRow& row);

// The same table as CSV (UTF-8, header row, CR LF, fields quoted where they need it).
std::string FleetReportCsv(const std::vector<TFleetRow>& rows, const std::vector<int>& valueColumns = {});
// One CSV field: quoted when it holds a comma, a quote, a line break or edge spaces; quotes doubled.
// A text a spreadsheet program would take for a formula (it begins with "=", "+", "-", "@", a tab
// or a carriage return and is no plain number) gets an apostrophe in front, so that it stays text.
std::string CsvField(std::string_view text);

// A value of the meters' own values as a number when the window shows it as a plain decimal number
// ("5", "-10,00", "57,735"), with its count of decimals; false for any other text (an IP address, a
// name, a number with leading zeros, which a number cell would change).
bool ValueAsNumber(const std::string& text, double& number, int& decimals);

// What a meter's files are called, without the extension: factory number and ConID ("880001_3").
std::string FleetMeterFileStem(int32_t factoryNum, int32_t conID);

// A meter's final message from what its run printed on standard error: the last non-empty line.
std::string FleetFinalMessage(std::string_view errText);
