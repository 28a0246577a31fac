/*
 * Schedules a fleet run and formats its outcome. TFleetScheduler keeps a state per meter in the
 * order given. It starts waiting meters until the job count is reached and holds back any meter
 * whose line a running meter already uses. Finish and Cancel move meters on, so Done can tell when
 * nothing is left. The report functions turn TFleetRow values into an aligned terminal table, a
 * one-line summary and CSV, all built on the same six base columns from Cells.
 */
#include "cli/Fleet.h"

#include <algorithm>
#include <cstdlib>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"

// --- TFleetScheduler ----------------------------------------------------------------------------

TFleetScheduler::TFleetScheduler(std::vector<std::string> lines, int jobs)
    : lines_(std::move(lines)),
      states_(lines_.size(), TState::Waiting),
      jobs_(static_cast<size_t>(std::max(jobs, 1))) {}

bool TFleetScheduler::LineBusy(const std::string& line) const {
  // Meters with no line never hold each other back.
  if (line.empty()) return false;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (states_[i] == TState::Running && lines_[i] == line) return true;
  return false;
}

std::vector<size_t> TFleetScheduler::Start() {
  std::vector<size_t> started;
  // A waiting meter on a busy line is passed over, while later ones on free lines may still start.
  // Example: lines A, A, B with 2 jobs start meters 0 and 2, and meter 1 starts only after
  // Finish(0). Meter 0 is marked Running before meter 1 is checked, so one call never starts two
  // meters of one line.
  for (size_t i = 0; i < lines_.size() && running_ < jobs_; ++i) {
    if (states_[i] != TState::Waiting || LineBusy(lines_[i])) continue;
    states_[i] = TState::Running;
    ++running_;
    started.push_back(i);
  }
  return started;
}

void TFleetScheduler::Finish(size_t meter) {
  // An unknown meter or one not running is ignored, so a second Finish cannot drive running_ below
  // zero.
  if (meter >= states_.size() || states_[meter] != TState::Running) return;
  states_[meter] = TState::Finished;
  --running_;
}

std::vector<size_t> TFleetScheduler::Cancel() {
  std::vector<size_t> cancelled;
  // Running meters are left to end and still need Finish.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i] == TState::Waiting) {
      states_[i] = TState::Cancelled;
      cancelled.push_back(i);
    }
  return cancelled;
}

size_t TFleetScheduler::Waiting() const {
  return static_cast<size_t>(std::count(states_.begin(), states_.end(), TState::Waiting));
}

// --- the report -----------------------------------------------------------------------------------

namespace {

constexpr const char* kHeader[] = {"ConID",     "Зав. номер", "Комментарий",
                                   "Результат", "Время, с",   "Итоговое сообщение"};
constexpr size_t kColumns = std::size(kHeader);

std::vector<std::string> Cells(const TFleetRow& row) {
  // Seconds stay blank for a meter that never ran (waiting or not started).
  const bool ran = row.Outcome != TFleetOutcome::Waiting && row.Outcome != TFleetOutcome::NotStarted;
  return {std::to_string(row.ConID),
          std::to_string(row.FactoryNum),
          row.Comment,
          FleetOutcomeText(row.Outcome),
          ran ? Format("%.1f", {row.Seconds}) : std::string(),
          row.FinalMessage};
}

}  // namespace

std::string FleetOutcomeText(TFleetOutcome outcome) {
  switch (outcome) {
    case TFleetOutcome::Waiting:
      return "Ожидает";
    case TFleetOutcome::Running:
      return "Выполняется";
    case TFleetOutcome::Succeeded:
      return "Успешно";
    case TFleetOutcome::Failed:
      return "Ошибка";
    case TFleetOutcome::Interrupted:
      return "Прервано";
    case TFleetOutcome::NotStarted:
      return "Не начато";
  }
  return {};
}

std::string FleetSummaryText(const std::vector<TFleetRow>& rows) {
  int done = 0, failed = 0, running = 0, waiting = 0;
  for (const TFleetRow& row : rows) {
    switch (row.Outcome) {
      case TFleetOutcome::Succeeded:
        ++done;
        break;
      case TFleetOutcome::Running:
        ++running;
        break;
      case TFleetOutcome::Waiting:
        ++waiting;
        break;
      // Failed, interrupted and not-started meters all count as with errors.
      default:
        ++failed;
        break;
    }
  }
  return Format("Приборов: %d, выполнено: %d, с ошибками: %d, выполняется: %d, ожидают: %d",
                {static_cast<int>(rows.size()), done, failed, running, waiting});
}

std::vector<std::string> FleetTableLines(const std::vector<TFleetRow>& rows) {
  std::vector<std::vector<std::string>> table;
  table.emplace_back(std::begin(kHeader), std::end(kHeader));
  for (const TFleetRow& row : rows) {
    std::vector<std::string> cells = Cells(row);
    // Each cell is made one line before widths are measured, so every table row stays one terminal
    // line.
    for (std::string& c : cells) c = OneLineText(c);
    table.push_back(std::move(cells));
  }
  std::vector<size_t> widths(kColumns, 0);
  for (const auto& cells : table)
    for (size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], Utf8Length(cells[c]));
  std::vector<std::string> lines;
  for (const auto& cells : table) {
    std::string line;
    for (size_t c = 0; c < kColumns; ++c) {
      line += cells[c];
      // Padding counts characters, not bytes, because a Cyrillic letter takes two bytes in UTF-8.
      // Example: in a column 10 characters wide, "abc" gets 9 spaces, 7 to fill and 2 between
      // columns. The trailing spaces, including the padding before an empty final message, are
      // then cut.
      if (c + 1 < kColumns) line += std::string(widths[c] - Utf8Length(cells[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string CsvField(std::string_view text) {
  double number = 0;
  int decimals = 0;
  // Example: "=SUM(A1)" becomes "'=SUM(A1)", while "-10,00" reads as a number and keeps its sign,
  // only quoted for its comma. The recursive call sees a leading apostrophe, so the prefix goes on
  // once.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
      !ValueAsNumber(std::string(text), number, decimals))
    return CsvField("'" + std::string(text));
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

bool ValueAsNumber(const std::string& text, double& number, int& decimals) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const size_t whole = i - digits;
  // The whole part has 1 to 15 digits, with no leading zero unless the zero is the only digit:
  // "0,5" passes and "007" does not.
  if (whole == 0 || whole > 15 || (whole > 1 && text[digits] == '0')) return false;
  decimals = 0;
  if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++decimals;
    }
    // A separator needs a digit after it: "5." is refused.
    if (decimals == 0) return false;
  }
  // Any leftover text, such as a second dot in "1.2.3" or a space, refuses the whole value.
  if (i != text.size()) return false;
  std::string plain = text;
  std::replace(plain.begin(), plain.end(), ',', '.');
  number = std::strtod(plain.c_str(), nullptr);
  return true;
}

std::vector<std::string> FleetReportHeader(const std::vector<int>& valueColumns) {
  std::vector<std::string> header(std::begin(kHeader), std::end(kHeader));
  for (int index : valueColumns) header.push_back(std::to_string(index));
  return header;
}

std::vector<std::string> FleetReportCells(const TFleetRow& row) {
  std::vector<std::string> cells = Cells(row);
  cells.insert(cells.end(), row.Values.begin(), row.Values.end());
  return cells;
}

std::string FleetReportCsv(const std::vector<TFleetRow>& rows, const std::vector<int>& valueColumns) {
  std::string csv;
  auto add = [&csv](const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
      if (c) csv += ',';
      csv += CsvField(cells[c]);
    }
    csv += "\r\n";
  };
  const size_t columns = kColumns + valueColumns.size();
  add(FleetReportHeader(valueColumns));
  for (const TFleetRow& row : rows) {
    std::vector<std::string> cells = FleetReportCells(row);
    // Each row is cut or padded with empty cells to the header's width, whatever count of values
    // it carries.
    cells.resize(columns);
    add(cells);
  }
  return csv;
}

std::string FleetMeterFileStem(int32_t factoryNum, int32_t conID) {
  return std::to_string(factoryNum) + "_" + std::to_string(conID);
}

std::string FleetFinalMessage(std::string_view errText) {
  size_t end = errText.size();
  // Trailing line breaks and spaces are skipped, then the line back to the previous newline is
  // taken. Example: "first\nlast \r\n" gives "last", and text made only of spaces and line breaks
  // gives an empty result.
  while (end > 0) {
    while (end > 0 && (errText[end - 1] == '\n' || errText[end - 1] == '\r' || errText[end - 1] == ' '))
      --end;
    if (end == 0) break;
    const size_t start = errText.rfind('\n', end - 1);
    const size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view line = errText.substr(from, end - from);
    if (!line.empty()) return std::string(line);
    end = from;
  }
  return {};
}
