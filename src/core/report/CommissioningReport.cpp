/*
 * Builds the commissioning report as one HTML page, the index page that lists several reports, and
 * the short texts shown for the same data. Count sorts the parameters by their read-back result,
 * both CountReport and CountRows use it, and ReportSummaryText turns the counts into one line.
 * CommissioningReportHtml goes through the report's work facts, meter facts, configuration,
 * parameter tables, left-out groups and final state in page order. Along the way it calls
 * ParameterTables, ReportMeterLines, LeftOutText and ReportSummaryText. Texts taken from the
 * report go through AppendEscaped, Cell or HtmlEscaped, and both pages share the kStyle sheet.
 */
#include "core/report/CommissioningReport.h"

#include <algorithm>

#include "core/common/Format.h"
#include "core/exchange/MeterActions.h"

const char* const kReportCleanFinalText = "Запись выполнена без ошибок.";
const char* const kReportFromWindowText = "из окна программы";
const char* const kReportNotReadText = "не считано";
const char* const kReportEmptyValueText = "—";
const char* const kReportSavingText = "Сохранение отчёта о наладке";
const char* const kReportSavedText = "Отчёт о наладке сохранен";
const char* const kReportNotSavedText = "Отчёт о наладке не сохранён. %s.";
const char* const kReportNoReadBackText =
    "Запись не проверялась чтением: записанное не считано из прибора и не сравнено с отправленным.";

namespace {

constexpr const char* kWrittenCountText = "Записано параметров: %d";
constexpr const char* kOfHeldText = " из %d";
constexpr const char* kCheckedCountsText = ", подтверждено: %d, не подтверждено: %d";
constexpr const char* kLeftOutText = "Не записано: %d";
// How many names of a group left out the short text gives.
constexpr size_t kLeftOutNamesShown = 3;
constexpr const char* kNotCheckedCountText = ", не проверялось: %d";
constexpr const char* kNotWrittenCountText = ", не записано: %d";

// Print and screen alike: A4 with margins, the header row repeated on every page, rows kept whole.
constexpr const char* kStyle = R"(@page { size: A4 portrait; margin: 16mm 12mm 16mm 18mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9pt; color: #000; margin: 0; }
h1 { font-size: 15pt; margin: 0 0 2pt 0; }
h2 { font-size: 11pt; margin: 12pt 0 4pt 0; border-bottom: 1px solid #000; }
h3 { font-size: 10pt; margin: 8pt 0 3pt 0; }
p { margin: 2pt 0; }
.subtitle { font-size: 11pt; margin-bottom: 8pt; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 1px solid #555; padding: 2pt 4pt; vertical-align: top; text-align: left; }
th { background-color: #e8e8e8; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
table.facts td { border: none; padding: 1pt 4pt 1pt 0; }
table.facts td.key { width: 30%; color: #333; }
.num { width: 6%; }
.bad { font-weight: bold; }
.notice { font-weight: bold; font-size: 10pt; border: 1px solid #000; padding: 3pt; }
.summary { font-weight: bold; font-size: 10pt; margin-top: 4pt; }
table.signatures td { border: none; padding: 14pt 6pt 0 0; }
.hash { font-family: "DejaVu Sans Mono", monospace; font-size: 8pt; }
)";

// Appends the text escaped for HTML; line breaks become <br/> when `breaks`.
void AppendEscaped(std::string& out, std::string_view text, bool breaks) {
  // `plain` marks where the run of characters not yet copied begins. That run is appended in one
  // piece when a character needing replacement is met, and once more after the loop. For example,
  // "a<b" becomes "a&lt;b".
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* replacement = nullptr;
    switch (c) {
      case '&':
        replacement = "&amp;";
        break;
      case '<':
        replacement = "&lt;";
        break;
      case '>':
        replacement = "&gt;";
        break;
      case '"':
        replacement = "&quot;";
        break;
      case '\'':
        replacement = "&#39;";
        break;
      case '\n':
        replacement = breaks ? "<br/>" : "\n";
        break;
      // With `breaks` a '\r' is dropped, so a "\r\n" pair makes a single <br/>. Without `breaks`,
      // line breaks are written back as they were.
      case '\r':
        replacement = breaks ? "" : "\r";
        break;
      // A tab leaves `replacement` null, so it stays in the plain run.
      case '\t':
        break;
      default:
        // Control characters are not allowed in the page.
        if (static_cast<unsigned char>(c) < 32) replacement = " ";
    }
    // Characters with no replacement stay in the plain run. Every byte of 128 and above is one of
    // them, so UTF-8 text passes through unchanged.
    if (replacement == nullptr) continue;
    out.append(text.data() + plain, i - plain);
    out += replacement;
    plain = i + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}

// A value with no text (a list without entries) is shown as a dash: an empty cell reads as missing.
std::string_view ValueCell(const std::string& text) {
  // The view points into `text` or into the constant, so it lives only as long as its argument.
  return text.empty() ? std::string_view(kReportEmptyValueText) : text;
}

std::string Cell(std::string_view text) {
  std::string out;
  AppendEscaped(out, text, true);
  return out;
}

void Fact(std::string& html, const char* key, std::string_view value) {
  html += "<tr><td class=\"key\" width=\"30%\">";
  html += key;
  html += "</td><td>";
  // An empty value shows "не известно". The key is appended as given, and the value is escaped
  // with line breaks written as <br/>.
  html += Cell(value.empty() ? std::string_view("не известно") : value);
  html += "</td></tr>\n";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // No breaks here: this is used for the page title and for an href, where <br/> has no place.
  AppendEscaped(out, text, false);
  return out;
}

namespace {

void Count(TReportCounts& counts, const TReportParameter& p) {
  // Each comparison adds 0 or 1. Written counts every result except NotWritten, so it equals
  // Confirmed + NotConfirmed + NotChecked.
  counts.Written += p.Check != TReportCheck::NotWritten;
  counts.Confirmed += p.Check == TReportCheck::Confirmed;
  counts.NotConfirmed += p.Check == TReportCheck::NotConfirmed;
  counts.NotChecked += p.Check == TReportCheck::NotChecked;
  counts.NotWritten += p.Check == TReportCheck::NotWritten;
}

}  // namespace

TReportCounts CountReport(const TCommissioningReport& report) {
  TReportCounts counts;
  for (const TReportSection& section : report.Sections)
    for (const TReportParameter& p : section.Parameters) Count(counts, p);
  return counts;
}

TReportCounts CountRows(const std::vector<TReportParameter>& rows) {
  TReportCounts counts;
  for (const TReportParameter& p : rows) Count(counts, p);
  return counts;
}

std::string ReportSummaryText(const TCommissioningReport& report) {
  TReportCounts counts = CountReport(report);
  // The counts carry no Held of their own, so the report's Held is filled in before the text is
  // made.
  counts.Held = report.Held;
  return ReportSummaryText(counts);
}

std::string ReportSummaryText(const TReportCounts& c) {
  // Confirmed and not confirmed are always written, and the other two only when above zero. With
  // Written 10, NotWritten 2 and Held 15, 15 > 12 adds " из 15".
  std::string text = Format(kWrittenCountText, {c.Written});
  // Of how many the source held, when the write left some of them out.
  if (c.Held > c.Written + c.NotWritten) text += Format(kOfHeldText, {c.Held});
  text += Format(kCheckedCountsText, {c.Confirmed, c.NotConfirmed});
  if (c.NotChecked > 0) text += Format(kNotCheckedCountText, {c.NotChecked});
  if (c.NotWritten > 0) text += Format(kNotWrittenCountText, {c.NotWritten});
  return text;
}

std::vector<std::string> LeftOutLines(const std::vector<TReportLeftOut>& leftOut, int held) {
  size_t count = 0;
  for (const TReportLeftOut& group : leftOut) count += group.Parameters.size();
  if (count == 0) return {};
  // The first line gives the total over all groups, with " из" and `held` added when `held` is
  // above zero. When no group holds a parameter there are no lines at all.
  std::vector<std::string> lines{Format(kLeftOutText, {static_cast<int>(count)})};
  if (held > 0) lines[0] += Format(kOfHeldText, {held});
  for (const TReportLeftOut& group : leftOut) {
    // One line per group, such as "Reason - 5 (a, b, c, …)" for five names. A group of three or
    // fewer lists every name and closes with ")".
    std::string line = group.Reason + " - " + std::to_string(group.Parameters.size()) + " (";
    for (size_t p = 0; p < group.Parameters.size() && p < kLeftOutNamesShown; ++p)
      line += (p == 0 ? "" : ", ") + group.Parameters[p].Name;
    line += group.Parameters.size() > kLeftOutNamesShown ? ", …)" : ")";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string LeftOutText(const std::vector<TReportLeftOut>& leftOut, int held) {
  const std::vector<std::string> lines = LeftOutLines(leftOut, held);
  std::string text;
  // The first line is followed by ": " and each later group line by "; ", as in "Не записано: 4 из
  // 20: Reason - 4 (a, b, c, …)".
  for (size_t k = 0; k < lines.size(); ++k) text += (k == 0 ? "" : k == 1 ? ": " : "; ") + lines[k];
  return text;
}

std::string ReportCheckText(const TReportParameter& p) {
  switch (p.Check) {
    case TReportCheck::Confirmed:
      return "подтверждено";
    case TReportCheck::NotConfirmed:
      // For NotConfirmed, Detail is written after "в приборе" as it stands. The last two cases
      // drop the colon when Detail is empty.
      return "не подтверждено: в приборе " + p.Detail;
    case TReportCheck::NotChecked:
      return p.Detail.empty() ? "не проверялось" : "не проверялось: " + p.Detail;
    case TReportCheck::NotWritten:
      return p.Detail.empty() ? "не записано" : "не записано: " + p.Detail;
  }
  // Reached only for a check value outside the four listed.
  return {};
}

namespace {

// The rows `shown` takes, section by section; a section without such rows is left out.
template <class Shown>
void ParameterTables(std::string& html, const std::vector<TReportSection>& sections, Shown shown) {
  for (const TReportSection& s : sections) {
    // `shown` is asked twice: here, to skip a section it takes no rows from so no empty heading or
    // table is written, and again for each row.
    if (std::none_of(s.Parameters.begin(), s.Parameters.end(), shown)) continue;
    html += "<h3>";
    html += Cell(s.Title);
    html +=
        "</h3>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr>"
        "<th class=\"num\" width=\"6%\">№</th><th width=\"34%\">Параметр</th><th width=\"18%\">До записи</th>"
        "<th width=\"18%\">Записано</th><th width=\"24%\">Проверка чтением</th></tr></thead>\n<tbody>\n";
    for (const TReportParameter& p : s.Parameters) {
      if (!shown(p)) continue;
      html += "<tr><td class=\"num\">";
      html += std::to_string(p.Index);
      html += "</td><td>";
      AppendEscaped(html, p.Name, true);
      html += "</td><td>";
      // A row with no value read before the write shows "не считано"; a value read but without
      // text shows the dash.
      AppendEscaped(html, p.HasBefore ? ValueCell(p.Before) : std::string_view(kReportNotReadText), true);
      html += "</td><td>";
      AppendEscaped(html, ValueCell(p.Written), true);
      // Rows not confirmed or not written get the bold "bad" cell.
      html += p.Check == TReportCheck::NotConfirmed || p.Check == TReportCheck::NotWritten
                  ? "</td><td class=\"bad\">"
                  : "</td><td>";
      // Confirmed writes its fixed word unescaped; every other result is built by ReportCheckText
      // and escaped.
      if (p.Check == TReportCheck::Confirmed)
        html += "подтверждено";
      else
        AppendEscaped(html, ReportCheckText(p), true);
      html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReportMeterLines(const TReportMeter& m) {
  // An empty value stays empty instead of becoming " (source)", so Fact shows it as unknown.
  auto from = [](const std::string& value, const char* source) {
    return value.empty() ? value : value + " (" + source + ")";
  };
  std::vector<std::pair<std::string, std::string>> lines;
  // kFromConnectionListText when m.Listed, otherwise kFromConnectionText; this names the source of
  // every value the connection gave.
  const char* const connection = m.Listed ? kFromConnectionListText : kFromConnectionText;
  const bool listed = !m.Model.empty() && m.Model == m.ListedModel;
  // The model's source is the meter when the meter reported the model, the connection when the
  // model equals the listed one, and none otherwise.
  lines.emplace_back("Модель", m.ModelReported ? from(m.Model, kFromMeterText)
                               : listed        ? from(m.Model, connection)
                                               : m.Model);
  // The connection's own model gets a line of its own only when the meter reported a model and the
  // connection listed one.
  if (m.ModelReported && !m.ListedModel.empty())
    lines.emplace_back("Модель подключения", from(m.ListedModel, connection));
  lines.emplace_back("Заводской номер", from(m.FactoryNumber, connection));
  // The address line appears only when the address is known. Its source is the meter's answer when
  // m.Answered.
  if (!m.Address.empty())
    lines.emplace_back("Адрес прибора",
                       from(m.Address, m.Answered ? "прибор ответил по этому адресу" : connection));
  lines.emplace_back("Версия ВПО", from(m.Firmware, kFromMeterText));
  lines.emplace_back("Дата сборки ВПО", from(m.BuildDate, kFromMeterText));
  lines.emplace_back("Подключение", m.Connection);
  lines.emplace_back("Расхождение часов прибора", m.ClockOffset);
  if (!m.Mismatch.empty()) lines.emplace_back("Несоответствие модели", m.Mismatch);
  return lines;
}

std::string CommissioningReportHtml(const TCommissioningReport& r) {
  std::string html;
  size_t rows = 0;
  for (const TReportSection& s : r.Sections) rows += s.Parameters.size();
  // A size guess of 4096 for the fixed parts plus 320 per row, so that appending rarely
  // reallocates.
  html.reserve(4096 + rows * 320);
  // An unknown factory number shows "не известен" in both the title and the subtitle.
  const std::string number = r.Meter.FactoryNumber.empty() ? "не известен" : r.Meter.FactoryNumber;
  const std::string title = "Отчёт о наладке прибора учёта, заводской № " + number;
  html += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>";
  html += HtmlEscaped(title);
  html += "</title>\n<style>\n";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>Отчёт о наладке прибора учёта</h1>\n<p class=\"subtitle\">";
  html += Cell(r.Meter.Model);
  html += ", заводской № ";
  html += Cell(number);
  html += "</p>\n";
  // When no read-back was asked, this notice stands above all the sections.
  if (!r.ReadBackAsked) html += "<p class=\"notice\">" + Cell(kReportNoReadBackText) + "</p>\n";

  html += "<h2>Работа</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">\n";
  Fact(html, "Дата и время", r.DateTime);
  Fact(html, "Оператор", r.Operator);
  Fact(html, "Компьютер", r.Computer);
  Fact(html, "Программа", r.ProgramVersion);
  html += "</table>\n";

  html += "<h2>Прибор</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">\n";
  for (const auto& [key, value] : ReportMeterLines(r.Meter)) Fact(html, key.c_str(), value);
  html += "</table>\n";

  html +=
      "<h2>Записанная конфигурация</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" "
      "cellpadding=\"1\">\n";
  // With no file, the configuration came from the window and no hash is shown. A file is listed
  // together with its SHA-256 in the monospaced "hash" cell.
  if (r.ConfigurationFile.empty()) {
    Fact(html, "Конфигурация", kReportFromWindowText);
  } else {
    Fact(html, "Файл конфигурации", r.ConfigurationFile);
    html += "<tr><td class=\"key\" width=\"30%\">SHA-256 файла</td><td class=\"hash\">";
    html += Cell(r.ConfigurationSha256);
    html += "</td></tr>\n";
  }
  // The values file and its hash appear only when a values file was given.
  if (!r.ValuesFile.empty()) {
    Fact(html, "Значения прибора из файла", r.ValuesFile);
    html += "<tr><td class=\"key\" width=\"30%\">SHA-256 файла значений</td><td class=\"hash\">";
    html += Cell(r.ValuesSha256);
    html += "</td></tr>\n";
  }
  Fact(html, "Значения до записи", r.BeforeNote);
  html += "</table>\n";

  // What the write changed comes first; the values it wrote as they were follow. Without the values
  // before nothing tells the two apart.
  bool anyBefore = false;
  size_t changed = 0;
  for (const TReportSection& s : r.Sections)
    for (const TReportParameter& p : s.Parameters) {
      // Both are found in one pass over all rows; `changed` adds each bool as 0 or 1.
      anyBefore = anyBefore || p.HasBefore;
      changed += p.Changed;
    }
  // With no sections, the heading and a sentence saying nothing was written go here, and the
  // branch below adds no second heading.
  if (r.Sections.empty()) html += "<h2>Записанные параметры</h2>\n<p>Ни один параметр не записан.</p>\n";
  // When no row has a value from before the write, all rows go into one list. Otherwise the
  // changed rows come first under their count.
  if (!anyBefore) {
    if (!r.Sections.empty()) html += "<h2>Записанные параметры</h2>\n";
    ParameterTables(html, r.Sections, [](const TReportParameter&) { return true; });
  } else {
    html += "<h2>Изменённые параметры: " + std::to_string(changed) + "</h2>\n";
    if (changed == 0) html += "<p>Запись не изменила ни одного значения.</p>\n";
    ParameterTables(html, r.Sections, [](const TReportParameter& p) { return p.Changed; });
    // The unchanged list appears only when some row did not change: with 12 rows and 5 changed,
    // its heading counts 7.
    if (rows > changed) {
      html += "<h2>Записанные без изменений: " + std::to_string(rows - changed) + "</h2>\n";
      ParameterTables(html, r.Sections, [](const TReportParameter& p) { return !p.Changed; });
    }
  }

  // The left-out parameters are listed group by group under their reason, each row with its
  // Written value.
  if (!r.LeftOut.empty()) {
    html += "<h2>Не записано</h2>\n<p>";
    html += Cell(LeftOutText(r.LeftOut, r.Held));
    html += "</p>\n";
    for (const TReportLeftOut& group : r.LeftOut) {
      html += "<h3>";
      html += Cell(group.Reason);
      html += ": " + std::to_string(group.Parameters.size()) + "</h3>\n";
      html +=
          "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr>"
          "<th class=\"num\" width=\"6%\">№</th><th width=\"52%\">Параметр</th>"
          "<th width=\"42%\">Значение</th></tr></thead>\n<tbody>\n";
      for (const TReportParameter& p : group.Parameters) {
        html += "<tr><td class=\"num\">" + std::to_string(p.Index) + "</td><td>";
        AppendEscaped(html, p.Name, true);
        html += "</td><td>";
        AppendEscaped(html, ValueCell(p.Written), true);
        html += "</td></tr>\n";
      }
      html += "</tbody>\n</table>\n";
    }
  }

  html += "<h2>Итог</h2>\n";
  // A stop point, when one is set, is shown in bold before the final message.
  if (!r.StoppedAt.empty()) {
    html += "<p class=\"bad\">Запись не завершена: ";
    html += Cell(r.StoppedAt);
    html += "</p>\n";
  }
  html += "<p>";
  // An empty final message is shown as the clean-write text.
  html += Cell(r.FinalMessage.empty() ? std::string(kReportCleanFinalText) : r.FinalMessage);
  html += "</p>\n<p class=\"summary\">";
  // The summary counts every row of every section and adds the report's Held.
  html += Cell(ReportSummaryText(r));
  html += "</p>\n";

  // The page ends with blank lines for signatures and dates.
  html +=
      "<table class=\"signatures\" width=\"100%\">\n"
      "<tr><td>Наладку выполнил: ____________________ / ____________________ /</td>"
      "<td>Дата: ______________</td></tr>\n"
      "<tr><td>Представитель заказчика: ____________________ / ____________________ /</td>"
      "<td>Дата: ______________</td></tr>\n"
      "</table>\n</body>\n</html>\n";
  return html;
}

std::string ReportIndexHtml(const std::vector<TReportIndexRow>& rows, const std::string& dateTime) {
  std::string html;
  html +=
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Отчёты о наладке "
      "приборов</title>\n<style>\n";
  html += kStyle;
  html += "</style>\n</head>\n<body>\n<h1>Отчёты о наладке приборов</h1>\n<p class=\"subtitle\">";
  html += Cell(dateTime);
  // The subtitle gives the date and time passed in and the number of rows, one per meter.
  html += ", приборов: " + std::to_string(rows.size()) + "</p>\n";
  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr><th>ConID</th>"
      "<th>Заводской номер</th><th>Комментарий</th><th>Результат</th><th>Итоговое сообщение</th>"
      "<th>Отчёт</th></tr></thead>\n<tbody>\n";
  for (const TReportIndexRow& row : rows) {
    html += "<tr><td>" + Cell(row.ConID) + "</td><td>" + Cell(row.FactoryNumber) + "</td><td>" +
            Cell(row.Comment) + "</td><td>" + Cell(row.Result) + "</td><td>" + Cell(row.Message) +
            "</td><td>";
    // A row without a link shows "нет". A link goes into the href through HtmlEscaped and is also
    // shown as the link's text.
    if (row.Link.empty()) {
      html += "нет";
    } else {
      html += "<a href=\"" + HtmlEscaped(row.Link) + "\">" + Cell(row.Link) + "</a>";
    }
    html += "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n</body>\n</html>\n";
  return html;
}
