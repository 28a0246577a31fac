/*
 * Reads a per-meter values table, which is a CSV keyed by ConID or factory number with parameter
 * indexes as column headers, and checks it against a design file. ParseFleetValues splits and
 * validates the text into TFleetValues, and LoadFleetValues reads the file first. Before any meter
 * is touched, CheckFleetValues runs the template's verifier once per row, and CheckFleetDuplicates
 * rejects network addresses that two meters would share. ApplyFleetValuesRow writes one row's
 * non-empty cells into a loaded template's working storage. FleetValuesRowLines and
 * FleetValuesShownCells then render that row for the work log and the report, with secret values
 * hidden.
 */
#include "cli/FleetValues.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "cli/WriteSelection.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/common/TextParsing.h"
#include "core/domain/SectionCatalogue.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/params/Parameters.h"
#include "core/presentation/Presentation.h"
#include "core/verify/CustomDriverVerifier.h"

namespace {

// Both key headers are compared with the trimmed first header cell, so a header of "  ConID " is
// accepted.
constexpr const char* kConIDHeader = "ConID";
constexpr const char* kFactoryNumHeader = "Зав. номер";

constexpr const char* kFileText = "Файл значений \"%s\": %s";
constexpr const char* kOpenQuoteText = "строка %d: кавычка не закрыта";
constexpr const char* kEmptyText = "файл пуст";
constexpr const char* kKeyHeaderText =
    "первый столбец должен называться ConID или \"Зав. номер\", а не \"%s\"";
constexpr const char* kNoColumnsText = "нет столбцов параметров";
constexpr const char* kNotParameterText = "столбец %d: \"%s\" не является номером параметра (0..%d)";
constexpr const char* kRepeatedColumnText = "столбец %d: параметр %d уже указан в столбце %d";
constexpr const char* kTooManyCellsText = "строка %d: значений больше, чем столбцов (%d)";
constexpr const char* kBadKeyText = "строка %d: \"%s\" не является %s";
constexpr const char* kRepeatedKeyText = "строка %d: %s %d уже указан в строке %d";
constexpr const char* kNulText = "строка %d, столбец %d: в значении символ NUL";
constexpr const char* kLineBreakText =
    "строка %d, столбец %d: в значении перевод строки (по строке на элемент задаются только записи)";
// The arguments are the path, the record's first line, the 1-based table column (a cell's index
// plus 2, because the key is column 1) and the parameter index.
constexpr const char* kCellText = "Файл значений \"%s\", строка %d, столбец %d (%d): %s";
constexpr const char* kRowText = "Файл значений \"%s\", %s: %s";
constexpr const char* kColumnNotInTemplateText =
    "Файл значений \"%s\", столбец %d: параметра #%d \"%s\" нет в файле \"%s\"; он входит в наборы "
    "данных %s: прочитайте шаблон с одним из них";
// The last argument is kOneLineText for a per-line address and an empty string otherwise.
constexpr const char* kDuplicateText =
    "Файл значений \"%s\": %s и %s, столбец %d (#%d %s): одно и то же значение \"%s\" у двух приборов%s. "
    "Если так и задумано, укажите --allow-duplicates.";
constexpr const char* kOneLineText = " на одной линии связи";
constexpr const char* kTemplateValueText = "%s: пустая ячейка, значение шаблона";

// The addresses that tell meters apart on a network, and whether only meters on one line share it.
struct TUniqueAddress {
  // The parameter index whose value must differ between meters.
  int Index;
  // When true, two meters clash only when their TFleetMeterRow::Line strings are equal as well.
  bool PerLine;
};
constexpr TUniqueAddress kUniqueAddresses[] = {
    {pi::EthernetIPAddress, false},
    // "Номер КП" and "Базовый адрес ASDU" of IEC-101, "Базовый адрес ASDU" of IEC-104, per channel.
    {pi::IEC101Channel1First + 1, false},
    {pi::IEC101Channel1First + 5, false},
    {pi::IEC104Channel1First + 1, false},
    {pi::IEC101Channel2First + 1, false},
    {pi::IEC101Channel2First + 5, false},
    {pi::IEC104Channel2First + 1, false},
    {pi::ModbusAddress, true},
    {pi::OrbizAddress, true},
};

// Only spaces and tabs are stripped; line breaks inside a quoted cell stay as they are.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct TRecord {
  // The 1-based text line on which the record starts, so that a quoted multi-line cell does not
  // shift the numbers of later messages.
  int Line = 0;
  std::vector<std::string> Fields;
};

// The records of the CSV: quoted fields may hold the delimiter, quotes (doubled) and line breaks.
bool Records(std::string_view text, char delimiter, std::vector<TRecord>& records, std::string& error) {
  // Line counts advance on '\n' inside quotes and on each unquoted line break, with CRLF counted
  // once.
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    TRecord record;
    record.Line = line;
    std::string field;
    bool quoted = false, ended = false;
    while (i < text.size() && !ended) {
      // A quote in the middle of an unquoted field also opens quoting, so `ab"c;d"e` with ';' as
      // the delimiter yields the single field `abc;de`.
      const char c = text[i++];
      if (quoted) {
        if (c == '"') {
          // A doubled quote inside quotes is a literal quote; a single one closes quoting and the
          // field continues unquoted.
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          // A '\r' inside quotes is kept in the field; ApplyFleetValuesRow strips it from record
          // entries later.
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == delimiter) {
        record.Fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\n' || c == '\r') {
        // Treats CRLF as one break. A lone CR also ends the record.
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        ++line;
        ended = true;
      } else {
        field += c;
      }
    }
    // Quoting still open at the end of the text means the closing quote is missing, and the whole
    // parse fails with the line where that record began.
    if (quoted) {
      error = Format(kOpenQuoteText, {record.Line});
      return false;
    }
    // The field after the last delimiter is always pushed, so every record has at least one field,
    // even when the line is empty. A text ending in a line break gets no extra empty record,
    // because the outer loop stops at the end of the text.
    record.Fields.push_back(std::move(field));
    records.push_back(std::move(record));
  }
  return true;
}

// The header's delimiter: the one of the two it holds more of outside quotes.
char Delimiter(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  // Only the first non-empty line is counted. For example, `ConID;5;"1,2"` has 2 semicolons and 0
  // counted commas, so ';' is chosen. A tie, including no delimiter at all, picks ','.
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

// A record of only empty or whitespace cells, such as a spreadsheet's `;;;` line, is dropped
// before the header is looked for.
bool Blank(const TRecord& record) {
  return std::all_of(record.Fields.begin(), record.Fields.end(),
                     [](const std::string& f) { return Trimmed(f).empty(); });
}

std::string KeyName(bool byFactoryNum) { return byFactoryNum ? "зав. №" : "ConID"; }

}  // namespace

// Uses the key kind the table was parsed with; the other argument is ignored.
const TFleetValuesRow* TFleetValues::RowOf(int32_t conID, int32_t factoryNum) const {
  const int32_t key = ByFactoryNum ? factoryNum : conID;
  // A map that does not match Rows in size (for instance, Rows filled without RowOfKey) falls back
  // to a linear scan, so the result never depends on a stale index.
  if (RowOfKey.size() != Rows.size()) {
    for (const TFleetValuesRow& row : Rows)
      if (row.Key == key) return &row;
    return nullptr;
  }
  const auto found = RowOfKey.find(key);
  return found == RowOfKey.end() ? nullptr : &Rows[found->second];
}

std::string TFleetValues::RowText(const TFleetValuesRow& row) const {
  return Format("строка %d (%s %d)", {row.Line, KeyName(ByFactoryNum), row.Key});
}

bool ParseFleetValues(std::string_view bytes, TFleetValues& values, std::string& error) {
  // Wraps every detail with the table's path, which LoadFleetValues sets before parsing.
  auto fail = [&](const std::string& detail) {
    error = Format(kFileText, {values.Path, detail});
    return false;
  };
  // The output is cleared first, so a failed parse leaves no rows from an earlier table.
  values.Columns.clear();
  values.Rows.clear();
  values.RowOfKey.clear();
  // As spreadsheet programs save it: UTF-8 with or without its byte-order mark, or cp1251 (a Russian
  // one's "CSV"), read as the settings file is read.
  const std::string decoded = TextOfFileBytes(bytes);
  const std::string_view text = decoded;
  std::vector<TRecord> records;
  std::string detail;
  if (!Records(text, Delimiter(text), records, detail)) return fail(detail);
  // Blank records are removed before the header check, so leading empty lines do not make the
  // header look wrong. Their line numbers are kept in the surviving records.
  std::erase_if(records, Blank);
  if (records.empty()) return fail(kEmptyText);

  const std::vector<std::string>& header = records[0].Fields;
  // header[0] exists because Records pushes at least one field per record and the vector is not
  // empty here.
  const std::string_view key = Trimmed(header[0]);
  if (key != kConIDHeader && key != kFactoryNumHeader) return fail(Format(kKeyHeaderText, {Excerpt(key)}));
  values.ByFactoryNum = key == kFactoryNumHeader;
  size_t columns = header.size();
  while (columns > 1 && Trimmed(header[columns - 1]).empty()) --columns;  // a trailing delimiter
  if (columns < 2) return fail(kNoColumnsText);
  for (size_t c = 1; c < columns; ++c) {
    const std::string_view name = Trimmed(header[c]);
    int index = 0;
    // A parameter column must be an integer in 0..ParameterCount-1.
    if (!ParseInteger(name, index, 0, ParameterCount - 1))
      return fail(Format(kNotParameterText, {static_cast<int>(c + 1), Excerpt(name), ParameterCount - 1}));
    // Duplicate detection is a linear search, bounded by the small number of columns. For example,
    // with `ConID;5;7;5` the second 5 is table column 4 and the message points back to column 2,
    // which is its position 0 plus 2.
    const auto seen = std::find(values.Columns.begin(), values.Columns.end(), index);
    if (seen != values.Columns.end())
      return fail(Format(kRepeatedColumnText, {static_cast<int>(c + 1), index,
                                               static_cast<int>(seen - values.Columns.begin()) + 2}));
    values.Columns.push_back(index);
  }

  // Built without driver names, because here it is only asked which indexes are records.
  const TPresentation presentation(nullptr);
  for (size_t r = 1; r < records.size(); ++r) {
    TRecord& record = records[r];
    while (record.Fields.size() > columns && Trimmed(record.Fields.back()).empty()) record.Fields.pop_back();
    if (record.Fields.size() > columns)
      return fail(Format(kTooManyCellsText, {record.Line, static_cast<int>(columns)}));
    TFleetValuesRow row;
    row.Line = record.Line;
    const std::string_view keyText = Trimmed(record.Fields[0]);
    // The key is parsed without a range limit, unlike the parameter headers.
    if (!ParseInteger(keyText, row.Key))
      return fail(Format(
          kBadKeyText, {record.Line, Excerpt(keyText), values.ByFactoryNum ? "заводским номером" : "ConID"}));
    // A table may hold a whole region's meters: the keys are looked up, never searched.
    if (const auto other = values.RowOfKey.find(row.Key); other != values.RowOfKey.end())
      return fail(Format(kRepeatedKeyText, {record.Line, KeyName(values.ByFactoryNum), row.Key,
                                            values.Rows[other->second].Line}));
    // The key field is skipped. resize then pads a short row with empty cells, and an empty cell
    // means that the template's value is kept.
    row.Cells.assign(record.Fields.begin() + 1, record.Fields.end());
    row.Cells.resize(columns - 1);
    // A value goes into a work-log line, a report cell and the meter: no control character may
    // break it up, but the line breaks between a record's entries.
    for (size_t c = 0; c < row.Cells.size(); ++c) {
      const std::string& cell = row.Cells[c];
      const int column = static_cast<int>(c + 2);
      // The check is on raw bytes, so a NUL anywhere in a cell is rejected even when it is
      // surrounded by spaces.
      if (cell.find('\0') != std::string::npos) return fail(Format(kNulText, {record.Line, column}));
      if (cell.find_first_of("\r\n") != std::string::npos && !presentation.IsRecord(values.Columns[c]))
        return fail(Format(kLineBreakText, {record.Line, column}));
    }
    // Stores the index the row is about to get, which is Rows.size() before push_back, so RowOfKey
    // and Rows stay in step.
    values.RowOfKey.emplace(row.Key, values.Rows.size());
    values.Rows.push_back(std::move(row));
  }
  return true;
}

bool LoadFleetValues(const std::string& path, TFleetValues& values, std::string& error, std::string* bytes) {
  // Set before reading, so both read and parse errors name the file.
  values.Path = path;
  std::string text, why;
  if (!ReadFileBytes(path, text, &why)) {
    error = Format(kFileText, {path, why});
    return false;
  }
  const bool parsed = ParseFleetValues(text, values, error);
  // The raw bytes are handed out after a parse failure as well, but not when the read itself
  // failed.
  if (bytes) *bytes = std::move(text);
  return parsed;
}

bool ApplyFleetValuesRow(const TFleetValues& values, const TFleetValuesRow& row, TParameters& parameters,
                         std::string& error) {
  // Cells are parsed straight into the working storage's element bytes, so a row overwrites
  // whatever the previous row left in its columns. CheckFleetValues restores them between rows for
  // that reason.
  TCustomDriverStorage& working = *parameters.Drivers().WorkingStorage();
  const TPresentation presentation(parameters.Drivers().Names());
  for (size_t c = 0; c < row.Cells.size(); ++c) {
    const std::string& cell = row.Cells[c];
    // An empty cell leaves the element's current bytes untouched.
    if (cell.empty()) continue;
    const int index = values.Columns[c];
    const std::span<uint8_t> bytes = working.ElementAt(index)->Bytes();
    std::string why;
    bool ok;
    // A record cell without a line break goes to Parse as one value. With line breaks, each line
    // is one entry.
    if (presentation.IsRecord(index) && cell.find('\n') != std::string::npos) {
      // A record's entries one line each, as a spreadsheet cell holds them.
      std::vector<std::string> entries;
      size_t start = 0;
      // For example, "a\r\nb\n" splits into "a\r", "b\r"-free "b" and a final empty string. The
      // loop below then strips the trailing '\r', giving "a", "b" and "".
      for (size_t end; (end = cell.find('\n', start)) != std::string::npos; start = end + 1)
        entries.push_back(cell.substr(start, end - start));
      entries.push_back(cell.substr(start));
      for (std::string& e : entries)
        if (!e.empty() && e.back() == '\r') e.pop_back();
      ok = presentation.ParseEntries(index, entries, bytes, why, StoredBytesOf(working));
    } else {
      ok = presentation.Parse(index, cell, bytes, why, StoredBytesOf(working));
    }
    if (!ok) {
      // The first failing cell stops the row. Cells before it have already been written into the
      // working storage.
      error = Format(kCellText, {values.Path, row.Line, static_cast<int>(c + 2), index, why});
      return false;
    }
  }
  return true;
}

std::vector<std::string> FleetValuesRowLines(const TFleetValues& values, const TFleetValuesRow& row,
                                             TParameters& parameters) {
  // Shows each column's value as it now stands in the working storage, so it is meant to follow
  // ApplyFleetValuesRow and reflect what the parser stored.
  const TCustomDriverStorage& working = *parameters.Drivers().WorkingStorage();
  const TPresentation presentation(parameters.Drivers().Names());
  std::vector<std::string> lines;
  for (size_t c = 0; c < row.Cells.size(); ++c) {
    // Lines appear only for columns the row sets, in column order; columns left to the template
    // are not listed.
    if (row.Cells[c].empty()) continue;
    const int index = values.Columns[c];
    lines.push_back("#" + std::to_string(index) + " " + presentation.DisplayName(index) + ": " +
                    (IsSecretParameter(index) ? std::string(kSecretValueText)
                                              : presentation.Present(index, working.ElementAt(index)->Bytes(),
                                                                     StoredBytesOf(working))));
  }
  return lines;
}

// The row's own text, with secret non-empty cells replaced. Empty cells stay empty, so a report
// can still tell a template value apart from a set one.
std::vector<std::string> FleetValuesShownCells(const TFleetValues& values, const TFleetValuesRow& row) {
  std::vector<std::string> cells = row.Cells;
  for (size_t c = 0; c < cells.size(); ++c)
    if (!cells[c].empty() && IsSecretParameter(values.Columns[c])) cells[c] = kSecretValueText;
  return cells;
}

bool CheckColumnsInTemplate(const TFleetValues& values, const TParametersList& templateList,
                            const std::string& templatePath, std::string& error) {
  std::unordered_set<int> held;
  for (const TIndexedParameter* p : templateList) held.insert(p->Index);
  for (size_t c = 0; c < values.Columns.size(); ++c) {
    const int index = values.Columns[c];
    // Only the first column missing from the template is reported.
    if (held.count(index)) continue;
    // The smallest sets first, as a read names them.
    std::string sets;
    // Sets are listed in this fixed order. A parameter that no read set contains leaves the list
    // empty.
    for (TDataSetKind kind : {TDataSetKind::IECChannel1, TDataSetKind::IECChannel2,
                              TDataSetKind::Configuration, TDataSetKind::Protocols, TDataSetKind::All}) {
      const std::vector<int> members = DataSetParameterIndexes(kind, TSectionOperation::Read);
      if (std::find(members.begin(), members.end(), index) == members.end()) continue;
      const TDataSetDesc& set = DataSetDesc(kind);
      sets += (sets.empty() ? "\"" : ", \"") + std::string(set.Name) + "\" (read --set " +
              std::string(set.Key) + ")";
    }
    // A separate parameter set with only the standard drivers is built just to name the parameter
    // in the message.
    TParameters parameters;
    RegisterStandardDrivers(parameters.Drivers());
    error = Format(kColumnNotInTemplateText,
                   {values.Path, static_cast<int>(c + 2), index,
                    TPresentation(parameters.Drivers().Names()).DisplayName(index), templatePath, sets});
    return false;
  }
  return true;
}

// The design file with the program's drivers, as every check of a values table reads it.
static bool ReadDesign(const std::string& templatePath, TParameters& parameters, TParametersList& fileList,
                       std::string& error) {
  // The standard drivers are registered before the file is read, so that elements exist for the
  // file's indexes.
  RegisterStandardDrivers(parameters.Drivers());
  std::string description;
  if (parameters.DriversManager().ReadDataFromFile(templatePath, &fileList, description)) return true;
  // The reader's own description is not used; the error comes from FileReadErrorWithCause.
  error = FileReadErrorWithCause(templatePath);
  return false;
}

bool CheckFleetValues(const std::string& templatePath, const TFleetValues& values,
                      const std::optional<std::vector<int>>& params, std::string& error) {
  TParameters parameters;
  TParametersList fileList;
  if (!ReadDesign(templatePath, parameters, fileList, error)) return false;
  if (!CheckColumnsInTemplate(values, fileList, templatePath, error)) return false;
  std::vector<int> indexes;
  // indexes receives the parameters a write of these columns would send, in the order the written
  // list gives them.
  if (!WriteSelection(fileList, templatePath, params, values.Columns, *parameters.Drivers().Commands(),
                      indexes, error))
    return false;
  // What a write verifies, host by host in the order of the written list. Only the hosts whose
  // groups hold a column see a row's values; every other host's verdict is the template's, taken
  // once, so that a table of many rows is checked in the time of its columns.
  TCustomDriverVerifier& verifier = *parameters.Drivers().Verifier();
  // The messages go to a terminal or a report, which draw no index markup.
  verifier.SetPlainNames(true);
  // Verification is grouped by top-level host, so two columns under one host make that host vary
  // once.
  auto hostOf = [&verifier](int index) -> TDriverElementVerifier* {
    TDriverElementVerifier* element = verifier.ElementAt(index);
    return element != nullptr ? element->TopHost() : nullptr;
  };
  std::unordered_set<TDriverElementVerifier*> varying;
  for (int i : values.Columns)
    if (TDriverElementVerifier* host = hostOf(i)) varying.insert(host);
  std::vector<TDriverElementVerifier*> rowHosts;  // the varying hosts before a failing fixed one
  bool fixedFailed = false;
  std::string fixedFailure;
  std::unordered_set<TDriverElementVerifier*> seen;
  for (int i : indexes) {
    TDriverElementVerifier* host = hostOf(i);
    // Only the first sighting of each host counts. Indexes without a verifier are skipped.
    if (host == nullptr || !seen.insert(host).second) continue;
    if (varying.count(host)) {
      rowHosts.push_back(host);
    } else if (!host->Verify(fixedFailure)) {
      fixedFailed = true;
      break;
    }
  }
  // Each row starts from the template: the columns' bytes are put back before the next one.
  TCustomDriverStorage& working = *parameters.Drivers().WorkingStorage();
  // The template bytes of each column are saved before any row changes them.
  std::vector<std::vector<uint8_t>> original;
  for (int i : values.Columns) {
    const std::span<const uint8_t> bytes = working.ElementAt(i)->Bytes();
    original.emplace_back(bytes.begin(), bytes.end());
  }
  for (const TFleetValuesRow& row : values.Rows) {
    // Only the columns are restored, because ApplyFleetValuesRow writes nothing else.
    for (size_t c = 0; c < values.Columns.size(); ++c)
      std::copy(original[c].begin(), original[c].end(),
                working.ElementAt(values.Columns[c])->Bytes().begin());
    if (!ApplyFleetValuesRow(values, row, parameters, error)) return false;
    std::string message;
    bool passed = true;
    for (TDriverElementVerifier* host : rowHosts)
      if (!host->Verify(message)) {
        passed = false;
        break;
      }
    // A fixed failure is reported only when every earlier varying host passed, which keeps the
    // message the one a full write of this row would give first.
    if (passed && fixedFailed) {
      passed = false;
      message = fixedFailure;
    }
    // The first failing row ends the check; later rows are not verified.
    if (!passed) {
      error = Format(kRowText, {values.Path, values.RowText(row), message});
      return false;
    }
  }
  return true;
}

bool CheckFleetDuplicates(const std::string& templatePath, const TFleetValues& values,
                          const std::vector<TFleetMeterRow>& meters, std::string& error) {
  std::vector<std::pair<size_t, TUniqueAddress>> columns;  // the table's columns of addresses
  for (size_t c = 0; c < values.Columns.size(); ++c)
    for (const TUniqueAddress& address : kUniqueAddresses)
      if (values.Columns[c] == address.Index) columns.emplace_back(c, address);
  // With fewer than two meters or no address columns, nothing can clash and the design is not
  // read.
  if (columns.empty() || meters.size() < 2) return true;

  TParameters parameters;
  TParametersList fileList;
  if (!ReadDesign(templatePath, parameters, fileList, error)) return false;
  const TCustomDriverStorage& working = *parameters.Drivers().WorkingStorage();
  const TPresentation presentation(parameters.Drivers().Names());
  for (const auto& [column, address] : columns) {
    const int index = address.Index;
    const std::span<const uint8_t> design = working.ElementAt(index)->Bytes();
    // The first meter of each value (on each line, where the line counts).
    std::map<std::pair<std::string, std::vector<uint8_t>>, const TFleetMeterRow*> first;
    for (const TFleetMeterRow& meter : meters) {
      const std::string& cell = meter.Row->Cells[column];
      // Starts from the design's bytes, so an empty cell compares as the template value. For
      // example, two meters with empty Modbus cells on one line clash, while on different lines
      // they do not.
      std::vector<uint8_t> bytes(design.begin(), design.end());
      std::string why;
      // A cell that fails to parse is left out of this check rather than reported here.
      if (!cell.empty() && !presentation.Parse(index, cell, bytes, why, StoredBytesOf(working))) continue;
      const auto [at, added] =
          first.emplace(std::pair{address.PerLine ? meter.Line : std::string(), bytes}, &meter);
      // The first meter with a value is remembered; the next one with the same key is the reported
      // duplicate, named together with that first meter.
      if (added) continue;
      // A row whose cell is empty is marked as using the template value, so the user sees that the
      // clash comes from the template.
      auto rowText = [&](const TFleetMeterRow& m) {
        const std::string text = values.RowText(*m.Row);
        return m.Row->Cells[column].empty() ? Format(kTemplateValueText, {text}) : text;
      };
      error = Format(kDuplicateText, {values.Path, rowText(*at->second), rowText(meter),
                                      static_cast<int>(column + 2), index, presentation.DisplayName(index),
                                      Excerpt(presentation.Present(index, bytes, StoredBytesOf(working))),
                                      address.PerLine ? kOneLineText : ""});
      return false;
    }
  }
  return true;
}
