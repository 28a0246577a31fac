// The commissioning report of konfigurator-cli write --report and fleet write --report-dir, against
// the stand-in meter over loopback: what the page holds after a write the meter partly refused, a
// write that broke off, a report that cannot be saved, and one report per meter of a fleet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/common/FileIO.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/report/Sha256.h"
#include "sim/MeterSim.h"
#include "tests/cli/CliStand.h"
#include "tests/support/HtmlCheck.h"

namespace {

const char* const kParams = "9-11,27239-27242";
const std::vector<int> kWritten = {pi::DayStartHour,         pi::WeekStartDay,     pi::MonthStartDay,
                                   pi::NtpEnabled,           pi::NtpServerAddress, pi::NtpPort,
                                   pi::NtpAllowedOfflineTime};

std::string Page(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
  return bytes;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text of the table row of parameter `index` ("9 Час начала суток 0 6 подтверждено").
std::string RowText(const std::string& html, int index) {
  const std::string cell = "<tr><td class=\"num\">" + std::to_string(index) + "</td>";
  const size_t at = html.find(cell);
  if (at == std::string::npos) return {};
  return HtmlText(html.substr(at, html.find("</tr>", at) - at));
}

// A second parser's opinion where one is installed: Python's XML parser takes the page.
void ExpectPythonParses(const std::string& path) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) return;
  const std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '" + path + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << path;
}

class CliReport : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_.StartMeter();
    ASSERT_NE(stand_.Port(), 0) << stand_.Sim().Error();
    conId_ = stand_.AddConnection({"--factory-num", "880123", "--comment", "Ввод 1"});
    ASSERT_FALSE(conId_.empty());
    // The meter's settings, read, with the day start moved to 6.
    ASSERT_EQ(Run({"read", "--params", kParams, "--out", file_}).Code, 0);
    files_.Load(file_);
    files_.Working().Byte(pi::DayStartHour).SetValue(6);
    ASSERT_TRUE(files_.Save(file_, kWritten));
  }

  TCliResult Run(const std::vector<std::string>& args) { return stand_.RunSaved(conId_, args); }

  std::string NameOf(int index) {
    const TPresentation presentation(files_.Parameters().Drivers().Names());
    const std::string_view unit = presentation.Unit(index);
    return presentation.DisplayName(index) + (unit.empty() ? "" : ", " + std::string(unit));
  }

  int WritesOf(const std::string& block) const {
    int n = 0;
    for (const TSimFrameRecord& r : stand_.Sim().Log().Records())
      n += r.Kind == TSimLogKind::Received && r.Text.find("write " + block) != std::string::npos;
    return n;
  }

  TCliStand stand_;
  TTempDir& home_ = stand_.Home;
  TCliRunner& cli_ = stand_.Cli;
  std::string conId_;
  TConfigFiles files_;
  const std::string file_ = home_ / "site.tarvik880c";
};

// --verify --report with the meter ignoring the write of the day starts' block: the page parses and
// names the meter, every written parameter with its value before and after, the one the meter did
// not take as not confirmed, the summary; the work log says the values before were read for it.
TEST_F(CliReport, WriteVerifyReportShowsWhatTheMeterRefused) {
  TSimFaults faults;
  faults.IgnoredWrites = {{10, 49}};
  stand_.Sim().SetFaults(faults);
  const std::string report = home_ / "880123.html";
  const TCliResult r = Run({"write", "--in", file_, "--params", kParams, "--verify", "--report", report});
  EXPECT_EQ(r.Code, 1) << r.Err;
  EXPECT_TRUE(Has(r.Out, "Считывание значений до записи для отчёта о наладке")) << r.Out;
  EXPECT_TRUE(Has(r.Out, "Отчёт о наладке сохранен")) << r.Out;

  const std::string html = Page(report);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  ExpectPythonParses(report);
  const std::string text = HtmlText(html);
  for (const std::string& part :
       {std::string("заводской № 880123"), std::string("Версия ВПО 06.40"), std::string("127.0.0.1"),
        "SHA-256 файла " + Sha256Hex(Page(file_)), std::string("site.tarvik880c"),
        std::string("Значения до записи считаны из прибора перед записью"),
        std::string("Расхождение часов прибора нет (менее 1 с)"),
        std::string("Записано параметров: 7, подтверждено: 6, не подтверждено: 1"),
        std::string("Запись не подтверждена чтением из прибора.")})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  for (int index : kWritten) EXPECT_TRUE(Has(text, NameOf(index))) << NameOf(index);
  EXPECT_EQ(RowText(html, pi::DayStartHour),
            " 9 " + NameOf(pi::DayStartHour) + " 0 6 не подтверждено: в приборе 0 ");
  EXPECT_EQ(RowText(html, pi::NtpPort), " 27241 " + NameOf(pi::NtpPort) + " 123 123 подтверждено ");
  EXPECT_FALSE(Has(text, "Запись не завершена"));
}

// One write checked by reading back: the work log, the final message and the report give the same
// counts. The archiving flags of 1 s - 2 h, which two blocks carry, count once; the meter's clock,
// which goes on after the write, is written but not checked.
TEST_F(CliReport, TheWorkLogTheFinalMessageAndTheReportGiveTheSameCounts) {
  const std::string params =
      "9-11," + std::to_string(pi::ArchivingSeconds) + "," + std::to_string(pi::CurrentDateTime);
  const std::string file = home_ / "counts.tarvik880c", report = home_ / "counts.html";
  ASSERT_EQ(Run({"read", "--params", params, "--out", file}).Code, 0);
  const TCliResult r = Run({"write", "--in", file, "--params", params, "--verify", "--report", report});
  EXPECT_EQ(r.Code, 0) << r.Err;
  const std::string counts = "Записано параметров: 5, подтверждено: 4, не подтверждено: 0, не проверялось: 1";
  int said = 0;
  for (const std::string& line : r.OutLines())
    said += line.size() >= counts.size() && line.ends_with("  " + counts);
  EXPECT_EQ(said, 1) << r.Out;
  EXPECT_EQ(r.Err, counts + "\n");
  EXPECT_TRUE(Has(HtmlText(Page(report)), counts)) << HtmlText(Page(report));
}

// A file holding values a write leaves out (the day starts and the NTP settings, written only with
// their "Запись ..." boxes or --params; the temperature, which no write carries): the final message,
// the work log and the report name them with the count and why, the summary gives written of held;
// only the indicator goes to the meter. The report lists what changed first and, without --verify,
// says at its top that nothing was read back.
TEST_F(CliReport, WhatTheFileHoldsAndTheWriteLeavesOutIsNamed) {
  const std::string file = home_ / "ntp.tarvik880c", report = home_ / "ntp.html";
  ASSERT_EQ(Run({"read", "--params", "9-11,40-43,27239-27243", "--out", file}).Code, 0);
  const TCliResult set = cli_.Run({"set", file, "27240=10.1.2.3", "41=3"});
  ASSERT_EQ(set.Code, 0) << set.Err;
  const int ntpWrites = WritesOf("10, 60");
  const TCliResult r = Run({"write", "--in", file, "--verify", "--report", report});
  EXPECT_EQ(r.Code, 0) << r.Err;
  const std::string leftOut =
      "Не записано: 8 из 12: записывается только с отметкой «Запись начала месяца, недели, суток» - 3 (" +
      NameOf(pi::DayStartHour) + ", " + NameOf(pi::WeekStartDay) + ", " + NameOf(pi::MonthStartDay) +
      "); записывается только с отметкой «Запись параметров NTP» - 4 (" + NameOf(pi::NtpEnabled) + ", " +
      NameOf(pi::NtpServerAddress) + ", " + NameOf(pi::NtpPort) + ", …); в прибор не записывается - 1 (" +
      NameOf(pi::Temperature) + ")";
  const std::string counts = "Записано параметров: 4 из 12, подтверждено: 4, не подтверждено: 0";
  EXPECT_EQ(r.Err, counts + "\n" + leftOut +
                       ". Значения разделов с отметкой \"Запись ...\" записываются, когда они названы в "
                       "--params.\n");
  // The work log's lines are short: the count, then each group on its own line.
  const std::vector<std::string> lines = r.OutLines();
  const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.ends_with("  Не записано: 8 из 12");
  });
  ASSERT_GE(lines.end() - head, 4) << r.Out;
  std::string logged = "Не записано: 8 из 12";
  for (auto line = head + 1; line != head + 4; ++line)
    logged += (line == head + 1 ? ": " : "; ") + line->substr(21);
  EXPECT_EQ(logged, leftOut) << r.Out;
  EXPECT_EQ(WritesOf("10, 60"), ntpWrites);

  const std::string html = Page(report);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  const std::string text = HtmlText(html);
  for (const std::string& part :
       {leftOut, counts, std::string("Изменённые параметры: 1"), std::string("Записанные без изменений: 3")})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  EXPECT_EQ(RowText(html, pi::NtpServerAddress), " 27240 " + NameOf(pi::NtpServerAddress) + " 10.1.2.3 ");
  EXPECT_LT(html.find(">" + std::to_string(pi::IndicatorContrast) + "<"),
            html.find("Записанные без изменений"));
  EXPECT_GT(html.find(">" + std::to_string(pi::IndicatorShowTime) + "<"),
            html.find("Записанные без изменений"));
  EXPECT_FALSE(Has(html, kReportNoReadBackText));

  const TCliResult unchecked = Run({"write", "--in", file, "--report", report});
  EXPECT_EQ(unchecked.Code, 0) << unchecked.Err;
  const std::string page = Page(report);
  ASSERT_TRUE(Has(page, kReportNoReadBackText));
  EXPECT_LT(page.find(kReportNoReadBackText), page.find("<h2>Работа</h2>"));
}

// A write that breaks off still gets its report: it says where, and which parameters were not
// written; what was written but never read back is marked as not checked.
TEST_F(CliReport, AWriteThatBreaksOffIsReportedWhereItStopped) {
  TSimFaults faults;
  faults.CommandStatus = {{10, 60, 7}};  // NTP: busy, which ends the run
  stand_.Sim().SetFaults(faults);
  // The same meter, asked once for each command.
  conId_ = stand_.AddConnection({"--factory-num", "880123", "--attempts", "1"});
  ASSERT_FALSE(conId_.empty());
  const std::string report = home_ / "stopped.html";
  const TCliResult r = Run({"write", "--in", file_, "--params", kParams, "--verify", "--report", report});
  EXPECT_EQ(r.Code, 1);
  const std::string html = Page(report);
  EXPECT_EQ(HtmlWellFormedProblem(html), "");
  const std::string text = HtmlText(html);
  EXPECT_TRUE(Has(text, "Запись не завершена: Запись: Настройки протокола NTP [10, 60]:")) << text;
  EXPECT_TRUE(Has(RowText(html, pi::NtpPort), "не записано")) << RowText(html, pi::NtpPort);
  EXPECT_TRUE(Has(RowText(html, pi::DayStartHour), "не проверялось: чтение не выполнялось"))
      << RowText(html, pi::DayStartHour);
  EXPECT_TRUE(Has(text,
                  "Записано параметров: 3, подтверждено: 0, не подтверждено: 0, не проверялось: 3, "
                  "не записано: 4"))
      << text;
  // The values before that the broken read did not bring are said to be missing.
  EXPECT_TRUE(Has(RowText(html, pi::NtpPort), "не считано")) << RowText(html, pi::NtpPort);
}

// A report whose place cannot take it (a missing folder, a link planted in a shared folder, a
// folder) is refused before the meter is written; one the disk refuses at the end names the file
// and the cause, and the write stands, sent once.
TEST_F(CliReport, AReportThatCannotBeSavedIsRefusedBeforeTheWriteOrLeavesItAsItIs) {
  const std::string target = home_ / "other.txt", link = home_ / "planted.html";
  ASSERT_TRUE(WriteFileReplacing(target, "keep"));
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  const struct {
    std::string Report;
    std::string Why;
  } refused[] = {
      {home_ / "no-such-folder/r.html", "папка \"" + (home_ / "no-such-folder") + "\" не существует"},
      {link, "на месте файла символическая ссылка"},
      {home_.Path(), "это папка"},
  };
  for (const auto& c : refused) {
    const TCliResult r = Run({"write", "--in", file_, "--params", kParams, "--report", c.Report});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "Файл \"" + c.Report + "\" не может быть записан: " + c.Why + "\n");
    EXPECT_EQ(WritesOf("Начало интервалов измерения [10, 49]"), 0) << c.Report;
  }
  EXPECT_EQ(Page(target), "keep");

  const std::string report = home_ / "r.html";
  SimulateFileWriteFailure(ENOSPC);
  const TCliResult r = Run({"write", "--in", file_, "--params", kParams, "--report", report});
  SimulateFileWriteFailure(0);
  EXPECT_EQ(r.Code, 2);
  EXPECT_TRUE(Has(r.Err, "Отчёт о наладке не сохранён. ")) << r.Err;
  EXPECT_TRUE(Has(r.Err, report) && Has(r.Err, "Нет места на диске")) << r.Err;
  EXPECT_TRUE(r.Err.ends_with("Запись в прибор не отменяется и не повторяется.\n")) << r.Err;
  EXPECT_EQ(WritesOf("Начало интервалов измерения [10, 49]"), 1);
  EXPECT_FALSE(FileExists(report));
}

// fleet write --report-dir: a report per meter named by its factory number, and an index that lists
// every meter with its result and a link to its report (none for the meter that gave no report).
TEST(CliReportFleet, OneReportPerMeterAndAnIndex) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  for (int i = 0; i < 2; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0"}));
    ASSERT_NE(sims.back()->TcpPort(), 0);
  }
  TTempDir home;
  TCliRunner cli(home);
  std::vector<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    const TCliResult added =
        cli.Run({"connections", "add", "--factory-num", std::to_string(880001 + i), "--tcp",
                 "127.0.0.1:" + std::to_string(sims[static_cast<size_t>(i)]->TcpPort())});
    ASSERT_EQ(added.Code, 0) << added.Err;
    ids.push_back(added.Out.substr(0, added.Out.find('\n')));
  }
  // A third meter that is not there.
  const TCliResult absent = cli.Run({"connections", "add", "--factory-num", "880009", "--attempts", "1",
                                     "--tcp", "127.0.0.1:" + std::to_string(sims[1]->TcpPort() + 0)});
  ASSERT_EQ(absent.Code, 0);
  sims[1]->Stop();

  const std::string file = home / "site.tarvik880c";
  TConfigFiles files;
  files.Working().Byte(pi::DayStartHour).SetValue(5);
  files.Working().Byte(pi::WeekStartDay).SetValue(1);
  files.Working().Byte(pi::MonthStartDay).SetValue(1);
  ASSERT_TRUE(files.Save(file, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
  const std::string dir = home / "reports";
  const TCliResult r =
      RunCliProcess(home, {"fleet", "write", "--in", file, "--params", "9-11", "--verify", "--out-dir",
                           home / "logs", "--report-dir", dir, "--timeout", "300"});
  EXPECT_EQ(r.Code, 1) << r.Err << r.Out;

  const std::string first = Page(dir + "/880001.html");
  EXPECT_EQ(HtmlWellFormedProblem(first), "");
  EXPECT_TRUE(Has(HtmlText(first), "Записано параметров: 3, подтверждено: 3, не подтверждено: 0"))
      << HtmlText(first);
  // The meter on the stopped line still gets its report: nothing could be written.
  const std::string second = Page(dir + "/880002.html");
  EXPECT_TRUE(Has(HtmlText(second), "не записано: 3")) << HtmlText(second);

  const std::string index = Page(dir + "/index.html");
  EXPECT_EQ(HtmlWellFormedProblem(index), "");
  ExpectPythonParses(dir + "/index.html");
  EXPECT_TRUE(Has(index, "<a href=\"880001.html\">")) << index;
  EXPECT_TRUE(Has(index, "<a href=\"880002.html\">")) << index;
  const std::string text = HtmlText(index);
  EXPECT_TRUE(Has(text, ids[0] + " 880001 Успешно")) << text;
  EXPECT_TRUE(Has(text, ids[1] + " 880002 Ошибка")) << text;
  EXPECT_TRUE(Has(text, "880009 Ошибка")) << text;
  EXPECT_TRUE(Has(r.Out, "Отчёты о наладке: " + dir + "/index.html")) << r.Out;
}

}  // namespace
