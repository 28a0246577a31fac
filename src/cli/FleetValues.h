#pragma once
// Each meter's own values for one design: a CSV table (UTF-8 or cp1251, comma or semicolon, a header row)
// whose first column names the meter, by its ConID ("ConID") or its factory number ("Зав. номер"),
// and whose other columns are parameters by number. A cell holds the value as the window shows it;
// an empty cell keeps the template's value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TParameters;
class TParametersList;

struct TFleetValuesRow {
  int Line = 0;  // the line of the file the row begins on; the header is line 1
  int32_t Key = 0;
  std::vector<std::string> Cells;  // one per column; "" where the row ended early
};

struct TFleetValues {
  std::string Path;
  bool ByFactoryNum = false;
  std::vector<int> Columns;  // the parameter of each cell
  std::vector<TFleetValuesRow> Rows;
  std::unordered_map<int32_t, size_t> RowOfKey;  // a row's key -> its position in Rows

  // The row of a meter; null when the table has none.
  const TFleetValuesRow* RowOf(int32_t conID, int32_t factoryNum) const;
  // "строка 3 (ConID 12)": how messages name a row.
  std::string RowText(const TFleetValuesRow& row) const;
};

// Reads the table from the file's bytes (UTF-8 or cp1251, as TextOfFileBytes tells them); false with
// the message (naming the line and column) when it is malformed.
bool ParseFleetValues(std::string_view bytes, TFleetValues& values, std::string& error);
// `bytes`, when given, receives the file's bytes as read.
bool LoadFleetValues(const std::string& path, TFleetValues& values, std::string& error,
                     std::string* bytes = nullptr);

// The row's cells into the working storage of `parameters`, which holds the template: each parsed
// and checked as `set` does (the section's range and refusals). False with the message naming the
// row, the column and the reason; the storage may then hold some of the row's values.
bool ApplyFleetValuesRow(const TFleetValues& values, const TFleetValuesRow& row, TParameters& parameters,
                         std::string& error);

// The cells of the row as the window shows the values they gave ("#27085 Базовый адрес ASDU: 5"),
// read from the working storage after ApplyFleetValuesRow; empty cells are left out.
std::vector<std::string> FleetValuesRowLines(const TFleetValues& values, const TFleetValuesRow& row,
                                             TParameters& parameters);

// The row's cells as a report may carry them: a password's cell says only that it is not shown.
std::vector<std::string> FleetValuesShownCells(const TFleetValues& values, const TFleetValuesRow& row);

// Every column's parameter is in the template the table's values are written over; false with the
// message naming the first column whose parameter is not, and the data sets that hold it.
bool CheckColumnsInTemplate(const TFleetValues& values, const TParametersList& templateList,
                            const std::string& templatePath, std::string& error);

// The whole check before any meter is contacted: the template with every row of the table, each
// cell as `set` checks it and every configuration as a write verifies it (what it sends: `params`,
// or the default set with the table's columns). False with the first message.
bool CheckFleetValues(const std::string& templatePath, const TFleetValues& values,
                      const std::optional<std::vector<int>>& params, std::string& error);

// One meter of a run and its row of the table.
struct TFleetMeterRow {
  const TFleetValuesRow* Row = nullptr;
  int32_t ConID = 0;
  // The line it is reached over ("tcp:HOST:PORT", "serial:DEVICE"): meters on one line share a bus.
  std::string Line;
};

// No two meters of the run get the same address where the network tells meters apart by it: the
// Ethernet IP address, an IEC channel's station address (its "Номер КП" and "Базовый адрес ASDU"),
// and on one line the Modbus and "Орбис" addresses. Each meter's value is its cell's, or the
// template's where the cell is empty. False with the message naming both rows and the column;
// checked after CheckFleetValues, whose checks the cells have passed.
bool CheckFleetDuplicates(const std::string& templatePath, const TFleetValues& values,
                          const std::vector<TFleetMeterRow>& meters, std::string& error);
