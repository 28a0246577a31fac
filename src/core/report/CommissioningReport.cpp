#include "core/report/CommissioningReport.h"

#include "core/common/Format.h"

const char* const kReportCleanFinalText = "Запись выполнена без ошибок.";
const char* const kReportFromWindowText = "из окна программы";
const char* const kReportNotReadText = "не считано";
const char* const kReportEmptyValueText = "—";
const char* const kReportSavingText = "Сохранение отчёта о наладке";
const char* const kReportSavedText = "Отчёт о наладке сохранен";
const char* const kReportNotSavedText = "Отчёт о наладке не сохранён. %s.";

namespace {

constexpr const char* kSummaryText = "Записано параметров: %d, подтверждено: %d, не подтверждено: %d";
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
.summary { font-weight: bold; font-size: 10pt; margin-top: 4pt; }
table.signatures td { border: none; padding: 14pt 6pt 0 0; }
.hash { font-family: "DejaVu Sans Mono", monospace; font-size: 8pt; }
)";

// Appends the text escaped for HTML; line breaks become <br/> when `breaks`.
void AppendEscaped(std::string& out, std::string_view text, bool breaks) {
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
      case '\r':
        replacement = breaks ? "" : "\r";
        break;
      case '\t':
        break;
      default:
        // Control characters are not allowed in the page.
        if (static_cast<unsigned char>(c) < 32) replacement = " ";
    }
    if (replacement == nullptr) continue;
    out.append(text.data() + plain, i - plain);
    out += replacement;
    plain = i + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}

// A value with no text (a list without entries) is shown as a dash: an empty cell reads as missing.
std::string_view ValueCell(const std::string& text) {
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
  html += Cell(value.empty() ? std::string_view("не известно") : value);
  html += "</td></tr>\n";
}

}  // namespace

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, false);
  return out;
}

namespace {

void Count(TReportCounts& counts, const TReportParameter& p) {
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
  return ReportSummaryText(CountReport(report));
}

std::string ReportSummaryText(const TReportCounts& c) {
  std::string text = Format(kSummaryText, {c.Written, c.Confirmed, c.NotConfirmed});
  if (c.NotChecked > 0) text += Format(kNotCheckedCountText, {c.NotChecked});
  if (c.NotWritten > 0) text += Format(kNotWrittenCountText, {c.NotWritten});
  return text;
}

std::string ReportCheckText(const TReportParameter& p) {
  switch (p.Check) {
    case TReportCheck::Confirmed:
      return "подтверждено";
    case TReportCheck::NotConfirmed:
      return "не подтверждено: в приборе " + p.Detail;
    case TReportCheck::NotChecked:
      return p.Detail.empty() ? "не проверялось" : "не проверялось: " + p.Detail;
    case TReportCheck::NotWritten:
      return p.Detail.empty() ? "не записано" : "не записано: " + p.Detail;
  }
  return {};
}

std::string CommissioningReportHtml(const TCommissioningReport& r) {
  std::string html;
  size_t rows = 0;
  for (const TReportSection& s : r.Sections) rows += s.Parameters.size();
  html.reserve(4096 + rows * 320);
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

  html += "<h2>Работа</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">\n";
  Fact(html, "Дата и время", r.DateTime);
  Fact(html, "Оператор", r.Operator);
  Fact(html, "Компьютер", r.Computer);
  Fact(html, "Программа", r.ProgramVersion);
  html += "</table>\n";

  html += "<h2>Прибор</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">\n";
  Fact(html, "Модель", r.Meter.Model);
  Fact(html, "Заводской номер", r.Meter.FactoryNumber);
  Fact(html, "Версия ВПО", r.Meter.Firmware);
  Fact(html, "Дата сборки ВПО", r.Meter.BuildDate);
  Fact(html, "Подключение", r.Meter.Connection);
  Fact(html, "Расхождение часов прибора", r.Meter.ClockOffset);
  html += "</table>\n";

  html +=
      "<h2>Записанная конфигурация</h2>\n<table class=\"facts\" width=\"100%\" cellspacing=\"0\" "
      "cellpadding=\"1\">\n";
  if (r.ConfigurationFile.empty()) {
    Fact(html, "Конфигурация", kReportFromWindowText);
  } else {
    Fact(html, "Файл конфигурации", r.ConfigurationFile);
    html += "<tr><td class=\"key\" width=\"30%\">SHA-256 файла</td><td class=\"hash\">";
    html += Cell(r.ConfigurationSha256);
    html += "</td></tr>\n";
  }
  if (!r.ValuesFile.empty()) {
    Fact(html, "Значения прибора из файла", r.ValuesFile);
    html += "<tr><td class=\"key\" width=\"30%\">SHA-256 файла значений</td><td class=\"hash\">";
    html += Cell(r.ValuesSha256);
    html += "</td></tr>\n";
  }
  Fact(html, "Значения до записи", r.BeforeNote);
  html += "</table>\n";

  html += "<h2>Записанные параметры</h2>\n";
  if (r.Sections.empty()) html += "<p>Ни один параметр не записан.</p>\n";
  for (const TReportSection& s : r.Sections) {
    html += "<h3>";
    html += Cell(s.Title);
    html +=
        "</h3>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr>"
        "<th class=\"num\" width=\"6%\">№</th><th width=\"34%\">Параметр</th><th width=\"18%\">До записи</th>"
        "<th width=\"18%\">Записано</th><th width=\"24%\">Проверка чтением</th></tr></thead>\n<tbody>\n";
    for (const TReportParameter& p : s.Parameters) {
      html += "<tr><td class=\"num\">";
      html += std::to_string(p.Index);
      html += "</td><td>";
      AppendEscaped(html, p.Name, true);
      html += "</td><td>";
      AppendEscaped(html, p.HasBefore ? ValueCell(p.Before) : std::string_view(kReportNotReadText), true);
      html += "</td><td>";
      AppendEscaped(html, ValueCell(p.Written), true);
      html += p.Check == TReportCheck::NotConfirmed || p.Check == TReportCheck::NotWritten
                  ? "</td><td class=\"bad\">"
                  : "</td><td>";
      if (p.Check == TReportCheck::Confirmed)
        html += "подтверждено";
      else
        AppendEscaped(html, ReportCheckText(p), true);
      html += "</td></tr>\n";
    }
    html += "</tbody>\n</table>\n";
  }

  html += "<h2>Итог</h2>\n";
  if (!r.StoppedAt.empty()) {
    html += "<p class=\"bad\">Запись не завершена: ";
    html += Cell(r.StoppedAt);
    html += "</p>\n";
  }
  html += "<p>";
  html += Cell(r.FinalMessage.empty() ? std::string(kReportCleanFinalText) : r.FinalMessage);
  html += "</p>\n<p class=\"summary\">";
  html += Cell(ReportSummaryText(r));
  html += "</p>\n";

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
  html += ", приборов: " + std::to_string(rows.size()) + "</p>\n";
  html +=
      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr><th>ConID</th>"
      "<th>Заводской номер</th><th>Комментарий</th><th>Результат</th><th>Итоговое сообщение</th>"
      "<th>Отчёт</th></tr></thead>\n<tbody>\n";
  for (const TReportIndexRow& row : rows) {
    html += "<tr><td>" + Cell(row.ConID) + "</td><td>" + Cell(row.FactoryNumber) + "</td><td>" +
            Cell(row.Comment) + "</td><td>" + Cell(row.Result) + "</td><td>" + Cell(row.Message) +
            "</td><td>";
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
