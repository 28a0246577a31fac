// The fleet's report as a spreadsheet, read back from its XML: the CSV's columns, numbers as number
// cells, everything else as text.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/FleetXlsx.h"
#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using TRow = std::vector<std::string>;

// The three rows cover each outcome; in the expected rows "s:" marks a text cell, "n:" a number
// cell and "" an empty place, and a row ends at its last written cell.
TEST(FleetXlsx, TheReportsColumnsWithNumberAndTextCells) {
  TTempDir dir;
  std::vector<TFleetRow> rows = {
      {3, 880001, "Ввод, 1", TFleetOutcome::Succeeded, 1.26, "", {"5", "-10,00", "192.168.0.2", "007"}},
      {12,
       880002,
       "",
       TFleetOutcome::Failed,
       3.04,
       "Выполнение команд прервано из-за ошибки.",
       {"", "x", "", ""}},
      {4,
       0,
       "ТП-7\nрезерв",
       TFleetOutcome::NotStarted,
       0,
       "Обмен не начат: работа прервана пользователем.",
       {}},
  };
  const std::string path = dir / "report.xlsx";
  // An older report is replaced.
  ASSERT_TRUE(WriteFileReplacing(path, "old"));
  std::string error;
  // The value columns are given as parameter numbers and come out after the six fixed columns as
  // their headers, in the order passed.
  ASSERT_TRUE(WriteFleetReportXlsx(path, rows, {27085, 60, 27200, 27211}, error)) << error;
  const std::vector<TRow> cells = ReadXlsxCells(path);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], (TRow{"s:ConID", "s:Зав. номер", "s:Комментарий", "s:Результат", "s:Время, с",
                            "s:Итоговое сообщение", "s:27085", "s:60", "s:27200", "s:27211"}));
  EXPECT_EQ(cells[1], (TRow{"n:3", "n:880001", "s:Ввод, 1", "s:Успешно", "n:1.3", "", "n:5", "n:-10",
                            "s:192.168.0.2", "s:007"}));
  // The time 3.04 becomes 3. The empty values after "x" leave no cells, so this row is two shorter
  // than the header.
  EXPECT_EQ(cells[2], (TRow{"n:12", "n:880002", "", "s:Ошибка", "n:3",
                            "s:Выполнение команд прервано из-за ошибки.", "", "s:x"}));
  // A run that never started has time 0 and gets no time cell. The line break in the comment is
  // expected as an escaped \n in the reader's output.
  EXPECT_EQ(cells[3], (TRow{"n:4", "n:0", "s:ТП-7\\nрезерв", "s:Не начато", "",
                            "s:Обмен не начат: работа прервана пользователем."}));
  // No temporary file is left beside it.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      1 + 1);  // the report and the reader's script
}

// Accepted: an optional sign, digits, then a comma or point with at least one digit after it;
// decimals counts those digits ("0,125" gives 3). Refused: a leading zero before another digit
// ("007"), a trailing separator ("1,"), a second point, a space, an exponent, a lone sign and
// words.
TEST(FleetXlsx, OnlyPlainDecimalNumbersBecomeNumberCells) {
  struct TCase {
    std::string text;
    bool isNumber;
    double number;
    int decimals;
  } cases[] = {
      {"5", true, 5, 0},      {"-10,00", true, -10, 2},  {"+5,5", true, 5.5, 1},
      {"0", true, 0, 0},      {"0,125", true, 0.125, 3}, {"57.735", true, 57.735, 3},
      {"007", false, 0, 0},   {"1,", false, 0, 0},       {"192.168.0.2", false, 0, 0},
      {"", false, 0, 0},      {"-", false, 0, 0},        {"да", false, 0, 0},
      {"1 000", false, 0, 0}, {"1e5", false, 0, 0},
  };
  for (const TCase& c : cases) {
    double number = 0;
    int decimals = 0;
    EXPECT_EQ(ValueAsNumber(c.text, number, decimals), c.isNumber) << c.text;
    if (!c.isNumber) continue;
    EXPECT_DOUBLE_EQ(number, c.number) << c.text;
    EXPECT_EQ(decimals, c.decimals) << c.text;
  }
  // The extension matches in any letter case; a bare "xlsx" with no dot is not a report path.
  EXPECT_TRUE(IsXlsxReportPath("a/Отчёт.XLSX"));
  EXPECT_FALSE(IsXlsxReportPath("report.csv"));
  EXPECT_FALSE(IsXlsxReportPath("xlsx"));
}

TEST(FleetXlsx, AnUnwritableFolderIsAMessage) {
  std::string error;
  // Empty rows and columns are enough here, since the failure comes from the folder. Only the
  // start of the message is checked because the system's own reason follows it.
  EXPECT_FALSE(WriteFleetReportXlsx("/nonexistent-folder/report.xlsx", {}, {}, error));
  EXPECT_EQ(error.rfind("Файл \"/nonexistent-folder/report.xlsx\" не может быть записан: ", 0), 0u) << error;
}

}  // namespace
