// The report page: what it holds, its counts and texts, and that nothing in a value can break it.
#include <gtest/gtest.h>

#include "core/report/CommissioningReport.h"
#include "tests/support/HtmlCheck.h"

namespace {

// Builds one report row whose before and written values are always "5" and "6". HasBefore is true
// only for even indexes, so in Sample rows 2 and 27084 have a value read before and rows 9 and
// 27085 do not. This puts both kinds of before cell on the page.
TReportParameter Row(int index, const std::string& name, TReportCheck check, const std::string& detail = "") {
  TReportParameter p;
  p.Index = index;
  p.Name = name;
  p.HasBefore = index % 2 == 0;
  p.Before = "5";
  p.Written = "6";
  p.Check = check;
  p.Detail = detail;
  return p;
}

// Holds one row of each of the four check outcomes, two rows per section, so counts, texts and
// ordering can all be checked on one report. The 64-character hash lets the page test look for a
// run of its characters.
TCommissioningReport Sample() {
  TCommissioningReport r;
  r.DateTime = "13.12.2026 10:15:00";
  r.Operator = "ivanov";
  r.Computer = "notebook-7";
  r.ProgramVersion = "Конфигуратор, версия 1.0.0";
  r.Meter.Model = "Tarvik-8.80L";
  r.Meter.FactoryNumber = "880001";
  r.Meter.Firmware = "06.40";
  r.Meter.BuildDate = "14.03.2024";
  r.Meter.Connection = "Прямое TCP/IP: IP-адрес: 127.0.0.1";
  r.Meter.ClockOffset = "спешит на 3 с";
  r.ConfigurationFile = "site.tarvik880c";
  r.ConfigurationSha256 = std::string(64, 'a');
  r.BeforeNote = "считаны из прибора перед записью";
  r.Sections = {
      {"Конфигурация: Системные — Дата и время",
       {Row(9, "Час начала суток", TReportCheck::Confirmed),
        Row(2, "Текущие дата и время", TReportCheck::NotChecked, "часы прибора идут дальше после записи")}},
      {"Протокол МЭК-Канал(1): МЭК-104",
       {Row(27084, "Порт", TReportCheck::NotConfirmed, "2404"),
        Row(27085, "Адрес", TReportCheck::NotWritten, "команда записи не выполнялась")}}};
  r.FinalMessage = "Процесс обмена данными завершён. Запись не подтверждена чтением из прибора.";
  return r;
}

TEST(CommissioningReport, SummaryCountsEachOutcome) {
  const TCommissioningReport r = Sample();
  // Written counts every row whose check is not NotWritten. Four rows minus the one NotWritten
  // gives 3, while each of the other counts sees exactly one row.
  const TReportCounts c = CountReport(r);
  EXPECT_EQ(c.Written, 3);
  EXPECT_EQ(c.Confirmed, 1);
  EXPECT_EQ(c.NotConfirmed, 1);
  EXPECT_EQ(c.NotChecked, 1);
  EXPECT_EQ(c.NotWritten, 1);
  EXPECT_EQ(ReportSummaryText(r),
            "Записано параметров: 3, подтверждено: 1, не подтверждено: 1, не проверялось: 1, не записано: 1");
  // With only a confirmed row the summary still gives "не подтверждено: 0" but leaves out the
  // not-checked and not-written parts. So those two parts appear only when their count is above
  // zero.
  TCommissioningReport clean;
  clean.Sections = {{"A", {Row(9, "x", TReportCheck::Confirmed)}}};
  EXPECT_EQ(ReportSummaryText(clean), "Записано параметров: 1, подтверждено: 1, не подтверждено: 0");
}

TEST(CommissioningReport, CheckTexts) {
  const struct {
    TReportCheck Check;
    std::string Detail;
    std::string Text;
  } cases[] = {
      {TReportCheck::Confirmed, "", "подтверждено"},
      {TReportCheck::NotConfirmed, "7", "не подтверждено: в приборе 7"},
      {TReportCheck::NotChecked, "часы прибора идут дальше после записи",
       "не проверялось: часы прибора идут дальше после записи"},
      {TReportCheck::NotChecked, "", "не проверялось"},
      {TReportCheck::NotWritten, "нет ответа", "не записано: нет ответа"},
  };
  // The expected texts show the rule: the outcome's words, then ": " and the detail when the
  // detail is not empty. For NotConfirmed the detail is the value found in the meter and follows
  // "в приборе".
  for (const auto& c : cases) EXPECT_EQ(ReportCheckText(Row(1, "x", c.Check, c.Detail)), c.Text);
}

TEST(CommissioningReport, PageHoldsEveryFactAndRowInOrder) {
  // Every fact of Sample must appear somewhere on the page. "не считано" stands for rows without a
  // value read before, and "aaaaaaaa" for the hash.
  const std::string html = CommissioningReportHtml(Sample());
  for (const char* expected : {"<!DOCTYPE html>",
                               "<html lang=\"ru\">",
                               "<meta charset=\"utf-8\"/>",
                               "@page",
                               "A4",
                               "13.12.2026 10:15:00",
                               "ivanov",
                               "notebook-7",
                               "Конфигуратор, версия 1.0.0",
                               "Tarvik-8.80L",
                               "880001",
                               "06.40",
                               "14.03.2024",
                               "127.0.0.1",
                               "спешит на 3 с",
                               "site.tarvik880c",
                               "aaaaaaaa",
                               "считаны из прибора перед записью",
                               "не считано",
                               "не подтверждено: в приборе 2404",
                               "Запись не подтверждена чтением из прибора.",
                               "Записано параметров: 3, подтверждено: 1, не подтверждено: 1"})
    EXPECT_NE(html.find(expected), std::string::npos) << expected;
  // The page carries no script, and with no values file set it has no line about one.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("Значения прибора из файла"), std::string::npos);
  // Sections and their rows in the order given.
  const size_t a = html.find("Дата и время</h3>"), b = html.find("МЭК-104</h3>");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, html.find("Час начала суток"));
  EXPECT_LT(html.find("Час начала суток"), html.find("Текущие дата и время"));
  EXPECT_LT(html.find("Текущие дата и время"), b);
  // An empty string from HtmlWellFormedProblem means the checker found no problem in the markup.
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
}

// Markup in a name, a value, a file name or a message is shown as text; line breaks of a record's
// entries become breaks; control characters go.
TEST(CommissioningReport, EverythingShownIsEscaped) {
  TCommissioningReport r = Sample();
  // Every character with a meaning in markup appears in one file name: angle brackets, ampersand,
  // double and single quote.
  r.ConfigurationFile = "a<b>&\"c'.tarvik880c";
  r.Sections[0].Parameters[0].Name = "<script>alert(1)</script>";
  // The newline must become a break and the control byte a space, as the expected text further
  // down shows.
  r.Sections[0].Parameters[0].Written = "1 & 2\nвторая\x01строка";
  // A closing title tag here would end the page title early unless escaped; the check below allows
  // only the page's own one.
  r.Meter.FactoryNumber = "</title>";
  const std::string html = CommissioningReportHtml(r);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;c&#39;.tarvik880c"), std::string::npos);
  EXPECT_NE(html.find("1 &amp; 2<br/>вторая строка"), std::string::npos);
  // Looks for a second "</title>" after the first; finding none means the factory number's copy
  // was escaped.
  EXPECT_EQ(html.find("</title>", html.find("</title>") + 1), std::string::npos);
  EXPECT_EQ(html.find('\x01'), std::string::npos);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
}

TEST(CommissioningReport, IndexLinksTheMetersThatHaveAReport) {
  // Each index row gives six texts. Only the first has a report file, so only it gets a link, and
  // the markup in its third text must be escaped.
  const std::string html = ReportIndexHtml({{"3", "880001", "Ввод <1>", "Успешно", "", "880001.html"},
                                            {"4", "880002", "", "Ошибка", "нет ответа от прибора", ""}},
                                           "13.12.2026 10:15:00");
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  EXPECT_NE(html.find("<a href=\"880001.html\">880001.html</a>"), std::string::npos);
  // HtmlText reduces the page to its text with single spaces. The empty third text adds nothing,
  // and the last cell of a meter without a report reads "нет".
  EXPECT_NE(HtmlText(html).find("4 880002 Ошибка нет ответа от прибора нет"), std::string::npos)
      << HtmlText(html);
  EXPECT_NE(html.find("Ввод &lt;1&gt;"), std::string::npos);
}

TEST(CommissioningReport, FromTheWindowAndStoppedRuns) {
  TCommissioningReport r = Sample();
  // With no configuration file, the source is named as the program's window, and the configuration
  // hash stays off the page although it is still set.
  r.ConfigurationFile.clear();
  r.StoppedAt = "Запись: Настройки протокола NTP [10, 60]: Нет ответа";
  const std::string html = CommissioningReportHtml(r);
  EXPECT_NE(html.find("из окна программы"), std::string::npos);
  // Set after html was built, so html below still lacks the values file; only the page built anew
  // shows the file and its hash.
  r.ValuesFile = "values.csv";
  r.ValuesSha256 = std::string(64, 'b');
  EXPECT_NE(HtmlText(CommissioningReportHtml(r))
                .find("Значения прибора из файла values.csv SHA-256 файла значений bbbb"),
            std::string::npos);
  // html was built without a values file and with the configuration file cleared, so no hash label
  // appears at all.
  EXPECT_EQ(html.find("SHA-256"), std::string::npos);
  // StoppedAt is shown after the prefix "Запись не завершена: ".
  EXPECT_NE(html.find("Запись не завершена: Запись: Настройки протокола NTP [10, 60]: Нет ответа"),
            std::string::npos);
  r.Sections[0].Parameters[0].Written.clear();
  // An empty written value is shown as a dash cell rather than an empty one.
  EXPECT_NE(CommissioningReportHtml(r).find("<td>—</td>"), std::string::npos);
  r.Meter.FactoryNumber.clear();
  EXPECT_NE(CommissioningReportHtml(r).find("заводской № не известен"), std::string::npos);
  r.FinalMessage.clear();
  r.Sections.clear();
  // With no final message and no sections, the page falls back to two fixed sentences.
  const std::string empty = CommissioningReportHtml(r);
  EXPECT_NE(empty.find("Запись выполнена без ошибок."), std::string::npos);
  EXPECT_NE(empty.find("Ни один параметр не записан."), std::string::npos);
}

// The values the write changed come before those it wrote as they were, each under its own heading
// with its count; without any value read before, nothing tells them apart and one list stays.
TEST(CommissioningReport, ChangedValuesComeFirst) {
  TCommissioningReport r = Sample();
  // Every row gets a value read before, so the page splits rows by Changed alone.
  for (TReportSection& s : r.Sections)
    for (TReportParameter& p : s.Parameters) p.HasBefore = true;
  // Час начала суток and Порт kept their values; the others changed.
  r.Sections[0].Parameters[0].Changed = false;
  r.Sections[1].Parameters[0].Changed = false;
  const std::string html = CommissioningReportHtml(r);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  // Each heading carries its count: two rows changed and two kept their value.
  const size_t changed = html.find("Изменённые параметры: 2</h2>");
  const size_t same = html.find("Записанные без изменений: 2</h2>");
  ASSERT_NE(changed, std::string::npos);
  ASSERT_NE(same, std::string::npos);
  const struct {
    const char* Name;
    bool Changed;
  } rows[] = {{"Текущие дата и время", true}, {"Адрес", true}, {"Час начала суток", false}, {"Порт", false}};
  // last starts at the changed heading and must grow row by row. Changed rows must come first in
  // section order, and the unchanged ones follow, also in section order.
  size_t last = changed;
  for (const auto& row : rows) {
    // Each name is searched from its own heading, and its position against the unchanged heading
    // then tells which list it landed in.
    const size_t at = html.find(std::string("<td>") + row.Name + "</td>", row.Changed ? changed : same);
    ASSERT_NE(at, std::string::npos) << row.Name;
    EXPECT_EQ(at < same, row.Changed) << row.Name;
    EXPECT_GT(at, last) << row.Name;
    last = at;
  }
  // Each row once.
  EXPECT_EQ(html.find("<td>Порт</td>", last + 1), std::string::npos);

  // With every row unchanged, the changed list gives way to a sentence.
  for (TReportSection& s : r.Sections)
    for (TReportParameter& p : s.Parameters) p.Changed = false;
  EXPECT_NE(CommissioningReportHtml(r).find("Запись не изменила ни одного значения."), std::string::npos);
  // With no value read before, the page shows a single list under a heading without a count,
  // whatever Changed says.
  for (TReportSection& s : r.Sections)
    for (TReportParameter& p : s.Parameters) p.HasBefore = false;
  const std::string unread = CommissioningReportHtml(r);
  EXPECT_NE(unread.find("Записанные параметры</h2>"), std::string::npos);
  EXPECT_EQ(unread.find("Изменённые параметры"), std::string::npos);
}

// What the source held and the write left out: the summary gives written of held, the page names
// each value with its reason, and the short text counts each group with a few of its names. A write
// not checked by reading back says so above everything else.
TEST(CommissioningReport, WhatTheWriteLeftOutAndAWriteNotReadBack) {
  TCommissioningReport r = Sample();
  r.ReadBackAsked = true;
  // Held is the number of values the source held: nine here, against four rows.
  r.Held = 9;
  // A group left out holds its reason, the name of the option that would write it, and its rows.
  TReportLeftOut ntp{"записывается только с отметкой «Запись параметров NTP»", "Запись параметров NTP", {}};
  for (int k = 0; k < 4; ++k)
    ntp.Parameters.push_back(Row(27239 + k, "NTP.Параметр " + std::to_string(k), TReportCheck::NotWritten));
  TReportLeftOut measured{
      "в прибор не записывается", "", {Row(100, "Температура", TReportCheck::NotWritten)}};
  r.LeftOut = {ntp, measured};
  // 5 is the four NTP rows plus the one measured row. Each group gives its reason, its count and
  // at most three names, with "…" when more remain.
  const std::string leftOut =
      "Не записано: 5 из 9: записывается только с отметкой «Запись параметров NTP» - 4 (NTP.Параметр 0, "
      "NTP.Параметр 1, NTP.Параметр 2, …); в прибор не записывается - 1 (Температура)";
  EXPECT_EQ(LeftOutText(r.LeftOut, r.Held), leftOut);
  // An empty list of groups gives an empty text, whatever Held is.
  EXPECT_EQ(LeftOutText({}, 9), "");
  // With Held set to 9, the written count reads "3 из 9".
  EXPECT_EQ(
      ReportSummaryText(r),
      "Записано параметров: 3 из 9, подтверждено: 1, не подтверждено: 1, не проверялось: 1, не записано: 1");
  const std::string html = CommissioningReportHtml(r);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  const std::string text = HtmlText(html);
  EXPECT_NE(text.find(leftOut), std::string::npos) << text;
  EXPECT_NE(text.find("в прибор не записывается: 1"), std::string::npos) << text;
  // A left-out row still shows its index, its name and the value "6" it carries.
  EXPECT_NE(text.find(" 27242 NTP.Параметр 3 6 "), std::string::npos) << text;
  // A run that asked for the read-back check shows no notice.
  EXPECT_EQ(html.find(kReportNoReadBackText), std::string::npos);

  // Everything held written: no "из", nothing left out said.
  r.Held = 4;
  r.LeftOut.clear();
  EXPECT_EQ(ReportSummaryText(r),
            "Записано параметров: 3, подтверждено: 1, не подтверждено: 1, не проверялось: 1, не записано: 1");
  EXPECT_EQ(CommissioningReportHtml(r).find("Не записано"), std::string::npos);

  r.ReadBackAsked = false;
  const std::string unchecked = CommissioningReportHtml(r);
  const size_t notice = unchecked.find(kReportNoReadBackText);
  ASSERT_NE(notice, std::string::npos);
  // The notice must come before the work heading, above the rest of the report.
  EXPECT_LT(notice, unchecked.find("<h2>Работа</h2>"));
}

}  // namespace
