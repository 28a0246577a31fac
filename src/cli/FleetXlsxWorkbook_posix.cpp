#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/FleetXlsx.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"

namespace {

constexpr const char* kSheetName = "Приборы";
constexpr const char* kCannotWriteText = "Файл \"%s\" не может быть записан: %s";
constexpr const char* kBookFailedText = "книга не составлена";
// A cell holds at most this many characters.
constexpr size_t kMaxCellChars = 32767;
// Widths in characters: wide enough for the header, never wider than this.
constexpr double kMaxWidth = 60;

std::string CellText(const std::string& text) {
  if (Utf8Length(text) <= kMaxCellChars) return text;
  size_t pos = 0;
  for (size_t n = 0; n < kMaxCellChars && pos < text.size(); ++n) NextUtf8(text, pos);
  return text.substr(0, pos);
}

// A file in memory only, gone when this goes.
struct TMemoryFile {
  int Fd = ::memfd_create("konfigurator-report", MFD_CLOEXEC);
  ~TMemoryFile() {
    if (Fd >= 0) ::close(Fd);
  }
};

// While one lives, the process's standard error goes nowhere; it is put back when it goes.
class TQuietStandardError {
 public:
  TQuietStandardError() : saved_(::fcntl(2, F_DUPFD_CLOEXEC, 3)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~TQuietStandardError() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  TQuietStandardError(const TQuietStandardError&) = delete;
  TQuietStandardError& operator=(const TQuietStandardError&) = delete;

 private:
  int saved_;
};

// Frees the workbook when a write goes wrong before it is closed.
struct TWorkbook {
  lxw_workbook* Book = nullptr;
  ~TWorkbook() {
    if (Book) workbook_close(Book);
  }
};

}  // namespace

bool WriteFleetReportXlsx(const std::string& path, const std::vector<TFleetRow>& rows,
                          const std::vector<int>& valueColumns, std::string& error) {
  // The library writes a file by name: one in memory, whose bytes then replace the report as every
  // file of the program is replaced, so that the disk's faults are met, and told, by our own write.
  TMemoryFile memory;
  if (memory.Fd < 0) {
    error = Format(kCannotWriteText, {path, SystemErrorText(errno)});
    return false;
  }
  const std::string temporary = "/proc/self/fd/" + std::to_string(memory.Fd);
  // What the library prints on a fault (English, on standard error) stays out of the terminal.
  const TQuietStandardError quiet;

  TWorkbook workbook;
  errno = 0;
  workbook.Book = workbook_new(temporary.c_str());
  if (workbook.Book == nullptr) {
    error = Format(kCannotWriteText, {path, errno != 0 ? SystemErrorText(errno) : kBookFailedText});
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.Book, kSheetName);
  lxw_format* bold = workbook_add_format(workbook.Book);
  format_set_bold(bold);
  lxw_format* integer = workbook_add_format(workbook.Book);
  format_set_num_format(integer, "0");
  lxw_format* seconds = workbook_add_format(workbook.Book);
  format_set_num_format(seconds, "0.0");
  // The decimals of the values as the window shows them: "0", "0.0", "0.00", ...
  std::vector<lxw_format*> withDecimals;
  for (int d = 0; d <= 6; ++d) {
    lxw_format* f = workbook_add_format(workbook.Book);
    format_set_num_format(f, d == 0 ? "0" : ("0." + std::string(static_cast<size_t>(d), '0')).c_str());
    withDecimals.push_back(f);
  }

  lxw_error failed = LXW_NO_ERROR;
  auto keep = [&failed](lxw_error e) {
    if (failed == LXW_NO_ERROR) failed = e;
  };
  const std::vector<std::string> header = FleetReportHeader(valueColumns);
  std::vector<size_t> widths(header.size(), 0);
  auto text = [&](lxw_row_t r, lxw_col_t c, const std::string& value, lxw_format* format = nullptr) {
    if (value.empty()) return;
    const std::string cell = CellText(value);
    widths[c] = std::max(widths[c], Utf8Length(cell));
    keep(worksheet_write_string(sheet, r, c, cell.c_str(), format));
  };
  auto number = [&](lxw_row_t r, lxw_col_t c, double value, lxw_format* format, const std::string& shown) {
    widths[c] = std::max(widths[c], Utf8Length(shown));
    keep(worksheet_write_number(sheet, r, c, value, format));
  };
  for (size_t c = 0; c < header.size(); ++c) text(0, static_cast<lxw_col_t>(c), header[c], bold);
  lxw_row_t r = 1;
  for (const TFleetRow& row : rows) {
    const std::vector<std::string> cells = FleetReportCells(row);
    number(r, 0, row.ConID, integer, cells[0]);
    number(r, 1, row.FactoryNum, integer, cells[1]);
    text(r, 2, cells[2]);
    text(r, 3, cells[3]);
    // The seconds as the table shows them, to a tenth.
    if (!cells[4].empty()) number(r, 4, std::round(row.Seconds * 10) / 10, seconds, cells[4]);
    text(r, 5, cells[5]);
    for (size_t c = 6; c < cells.size() && c < header.size(); ++c) {
      double value = 0;
      int decimals = 0;
      if (ValueAsNumber(cells[c], value, decimals) && decimals < static_cast<int>(withDecimals.size()))
        number(r, static_cast<lxw_col_t>(c), value, withDecimals[static_cast<size_t>(decimals)], cells[c]);
      else
        text(r, static_cast<lxw_col_t>(c), cells[c]);
    }
    ++r;
  }
  for (size_t c = 0; c < header.size(); ++c)
    keep(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                              std::min(kMaxWidth, static_cast<double>(widths[c]) + 2), nullptr));
  worksheet_freeze_panes(sheet, 1, 0);
  keep(worksheet_autofilter(sheet, 0, 0, r - 1, static_cast<lxw_col_t>(header.size() - 1)));
  // Closing writes the book out (its temporary files, the zip): a fault there is the system's.
  errno = 0;
  const lxw_error closed = workbook_close(workbook.Book);
  const int closeErrno = closed != LXW_NO_ERROR ? errno : 0;
  workbook.Book = nullptr;
  keep(closed);
  if (failed != LXW_NO_ERROR) {
    error = Format(kCannotWriteText, {path, closeErrno != 0 ? SystemErrorText(closeErrno) : kBookFailedText});
    return false;
  }
  std::string bytes, why;
  if (!ReadFileBytes(temporary, bytes, &error)) return false;
  if (WriteNewFile(path, bytes, &why)) return true;
  const std::string cause = LastFileWriteFailureCause();
  error = Format(kCannotWriteText, {path, cause.empty() ? why : cause});
  return false;
}
