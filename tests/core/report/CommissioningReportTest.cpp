// The report page: what it holds, its counts and texts, and that nothing in a value can break it.
#include <gtest/gtest.h>

#include "core/report/CommissioningReport.h"
#include "tests/support/HtmlCheck.h"

namespace {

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
  const TReportCounts c = CountReport(r);
  EXPECT_EQ(c.Written, 3);
  EXPECT_EQ(c.Confirmed, 1);
  EXPECT_EQ(c.NotConfirmed, 1);
  EXPECT_EQ(c.NotChecked, 1);
  EXPECT_EQ(c.NotWritten, 1);
  EXPECT_EQ(ReportSummaryText(r),
            "Записано параметров: 3, подтверждено: 1, не подтверждено: 1, не проверялось: 1, не записано: 1");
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
  for (const auto& c : cases) EXPECT_EQ(ReportCheckText(Row(1, "x", c.Check, c.Detail)), c.Text);
}

TEST(CommissioningReport, PageHoldsEveryFactAndRowInOrder) {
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
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("Значения прибора из файла"), std::string::npos);
  // Sections and their rows in the order given.
  const size_t a = html.find("Дата и время</h3>"), b = html.find("МЭК-104</h3>");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, html.find("Час начала суток"));
  EXPECT_LT(html.find("Час начала суток"), html.find("Текущие дата и время"));
  EXPECT_LT(html.find("Текущие дата и время"), b);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
}

// Markup in a name, a value, a file name or a message is shown as text; line breaks of a record's
// entries become breaks; control characters go.
TEST(CommissioningReport, EverythingShownIsEscaped) {
  TCommissioningReport r = Sample();
  r.ConfigurationFile = "a<b>&\"c'.tarvik880c";
  r.Sections[0].Parameters[0].Name = "<script>alert(1)</script>";
  r.Sections[0].Parameters[0].Written = "1 & 2\nвторая\x01строка";
  r.Meter.FactoryNumber = "</title>";
  const std::string html = CommissioningReportHtml(r);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;c&#39;.tarvik880c"), std::string::npos);
  EXPECT_NE(html.find("1 &amp; 2<br/>вторая строка"), std::string::npos);
  EXPECT_EQ(html.find("</title>", html.find("</title>") + 1), std::string::npos);
  EXPECT_EQ(html.find('\x01'), std::string::npos);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
}

TEST(CommissioningReport, IndexLinksTheMetersThatHaveAReport) {
  const std::string html = ReportIndexHtml({{"3", "880001", "Ввод <1>", "Успешно", "", "880001.html"},
                                            {"4", "880002", "", "Ошибка", "нет ответа от прибора", ""}},
                                           "13.12.2026 10:15:00");
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  EXPECT_NE(html.find("<a href=\"880001.html\">880001.html</a>"), std::string::npos);
  EXPECT_NE(HtmlText(html).find("4 880002 Ошибка нет ответа от прибора нет"), std::string::npos)
      << HtmlText(html);
  EXPECT_NE(html.find("Ввод &lt;1&gt;"), std::string::npos);
}

TEST(CommissioningReport, FromTheWindowAndStoppedRuns) {
  TCommissioningReport r = Sample();
  r.ConfigurationFile.clear();
  r.StoppedAt = "Запись: Настройки протокола NTP [10, 60]: Нет ответа";
  const std::string html = CommissioningReportHtml(r);
  EXPECT_NE(html.find("из окна программы"), std::string::npos);
  r.ValuesFile = "values.csv";
  r.ValuesSha256 = std::string(64, 'b');
  EXPECT_NE(HtmlText(CommissioningReportHtml(r))
                .find("Значения прибора из файла values.csv SHA-256 файла значений bbbb"),
            std::string::npos);
  EXPECT_EQ(html.find("SHA-256"), std::string::npos);
  EXPECT_NE(html.find("Запись не завершена: Запись: Настройки протокола NTP [10, 60]: Нет ответа"),
            std::string::npos);
  r.Sections[0].Parameters[0].Written.clear();
  EXPECT_NE(CommissioningReportHtml(r).find("<td>—</td>"), std::string::npos);
  r.Meter.FactoryNumber.clear();
  EXPECT_NE(CommissioningReportHtml(r).find("заводской № не известен"), std::string::npos);
  r.FinalMessage.clear();
  r.Sections.clear();
  const std::string empty = CommissioningReportHtml(r);
  EXPECT_NE(empty.find("Запись выполнена без ошибок."), std::string::npos);
  EXPECT_NE(empty.find("Ни один параметр не записан."), std::string::npos);
}

}  // namespace
