// The fleet's own decisions: which meters may run together (the job limit, one meter at a time on a
// shared line), the final table and the CSV report, the final message taken from a run's standard
// error, and the bad usage found before any meter is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "cli/CliArguments.h"
#include "cli/Fleet.h"
#include "core/common/FileIO.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using Started = std::vector<size_t>;

TEST(FleetScheduler, NoMoreThanTheJobsRunAtATime) {
  // Six meters with empty lines, so none shares a line, and a limit of four jobs.
  TFleetScheduler scheduler(std::vector<std::string>(6), 4);
  // The first Start fills all four jobs in index order; the second has no free job and starts
  // nothing.
  EXPECT_EQ(scheduler.Start(), (Started{0, 1, 2, 3}));
  EXPECT_EQ(scheduler.Start(), Started{});
  // Finishing meter 2 frees one job, and the next waiting index, 4, takes it.
  scheduler.Finish(2);
  EXPECT_EQ(scheduler.Start(), Started{4});
  scheduler.Finish(0);
  scheduler.Finish(1);
  EXPECT_EQ(scheduler.Start(), Started{5});
  // 3, 4 and 5 are running and nothing waits.
  EXPECT_EQ(scheduler.Running(), 3u);
  EXPECT_EQ(scheduler.Waiting(), 0u);
  for (size_t i : {3, 4, 5}) scheduler.Finish(i);
  EXPECT_TRUE(scheduler.Done());
}

TEST(FleetScheduler, MetersOnOneLineRunOneAfterAnotherInTheirOrder) {
  // Two meters on one serial port, one on another, two over TCP of their own.
  TFleetScheduler scheduler(
      {"serial:/dev/ttyS0", "serial:/dev/ttyS0", "", "serial:/dev/ttyS1", "serial:/dev/ttyS0", ""}, 4);
  // Trace: 0 takes ttyS0; 1 waits behind it; 2 and 5 have no line; 3 takes ttyS1; 4 waits behind 1
  // on ttyS0. That gives 0, 2, 3 and 5, which is four jobs.
  EXPECT_EQ(scheduler.Start(), (Started{0, 2, 3, 5}));
  scheduler.Finish(2);
  // A free job, but the port is still taken.
  EXPECT_EQ(scheduler.Start(), Started{});
  scheduler.Finish(0);
  // With ttyS0 free, 1 starts, and 4 still waits because it comes after 1 on that line.
  EXPECT_EQ(scheduler.Start(), Started{1});
  scheduler.Finish(1);
  EXPECT_EQ(scheduler.Start(), Started{4});
  // With one job the given order holds whatever the lines.
  TFleetScheduler one({"a", "", "a"}, 1);
  Started order;
  // Each started meter is finished at once, so every Start call sees one free job and yields the
  // next index.
  while (!one.Done())
    for (size_t i : one.Start()) {
      order.push_back(i);
      one.Finish(i);
    }
  EXPECT_EQ(order, (Started{0, 1, 2}));
}

// Random fleets finished in random order: the limit and the lines always hold, every meter runs
// once, a line's meters start in their order, and no job stays idle while a meter could start.
TEST(FleetScheduler, RandomFleetsKeepEveryRule) {
  // A fixed seed makes all 300 rounds the same on every run.
  std::mt19937 random(26);
  for (int round = 0; round < 300; ++round) {
    // One to five jobs and one to twelve meters; line kind 0 leaves the line empty, and kinds 1 to
    // 3 share "line1" to "line3".
    const int jobs = 1 + static_cast<int>(random() % 5);
    std::vector<std::string> lines(1 + random() % 12);
    for (std::string& line : lines) {
      const unsigned kind = random() % 4;
      if (kind > 0) line = "line" + std::to_string(kind);
    }
    TFleetScheduler scheduler(lines, jobs);
    std::vector<size_t> running;
    std::vector<int> starts(lines.size(), 0);
    std::map<std::string, size_t> lastOnLine;
    while (!scheduler.Done()) {
      for (size_t i : scheduler.Start()) {
        ++starts[i];
        if (!lines[i].empty()) {
          // A meter on a line must have a higher index than the one started before it on that
          // line, so a line's meters start in order.
          if (lastOnLine.count(lines[i])) {
            EXPECT_LT(lastOnLine[lines[i]], i);
          }
          lastOnLine[lines[i]] = i;
        }
        running.push_back(i);
      }
      // While not Done something must be running; this also keeps the modulo below from dividing
      // by zero.
      ASSERT_FALSE(running.empty());
      ASSERT_LE(running.size(), static_cast<size_t>(jobs));
      EXPECT_EQ(scheduler.Running(), running.size());
      // Each running meter's line is inserted into this set, and a failed insert means two meters
      // share a line.
      std::set<std::string> busy;
      for (size_t i : running) {
        if (!lines[i].empty()) {
          EXPECT_TRUE(busy.insert(lines[i]).second) << "two meters on " << lines[i];
        }
      }
      // Work-conserving: below the limit, whatever still waits is on a busy line.
      for (size_t i = 0; running.size() < static_cast<size_t>(jobs) && i < lines.size(); ++i) {
        // Below the job limit, a meter that never started may only be waiting for a busy line.
        if (starts[i] == 0) {
          EXPECT_TRUE(!lines[i].empty() && busy.count(lines[i])) << "meter " << i << " idles";
        }
      }
      // A random running meter finishes, so completions come out of start order.
      const size_t k = random() % running.size();
      scheduler.Finish(running[k]);
      running.erase(running.begin() + static_cast<long>(k));
    }
    // Each meter started exactly once, none twice and none skipped.
    EXPECT_TRUE(std::all_of(starts.begin(), starts.end(), [](int n) { return n == 1; }));
  }
}

TEST(FleetScheduler, CancelStartsNothingMoreAndNamesWhatNeverRan) {
  // Five meters and two jobs, with 2 and 3 sharing line "p".
  TFleetScheduler scheduler({"", "", "p", "p", ""}, 2);
  EXPECT_EQ(scheduler.Start(), (Started{0, 1}));
  // Cancel returns every waiting index (2, 3, 4) and leaves the running 0 and 1 alone.
  EXPECT_EQ(scheduler.Cancel(), (Started{2, 3, 4}));
  scheduler.Finish(0);
  // After a cancel, a freed job starts nothing; Done waits for the running meters to finish.
  EXPECT_EQ(scheduler.Start(), Started{});
  EXPECT_FALSE(scheduler.Done());
  scheduler.Finish(1);
  EXPECT_TRUE(scheduler.Done());
}

TEST(FleetReport, CsvFieldsAreQuotedWhereTheyNeedIt) {
  // Fields with a comma, quote, line feed, CR, or leading or trailing space are quoted, with inner
  // quotes doubled. A leading =, +, -, @, tab or CR gets an apostrophe, except where the text
  // reads as a number ("+5", "-10,00"). A semicolon alone needs nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"880001", "880001"},
      {"Ввод 1", "Ввод 1"},
      {"Ввод, 1", "\"Ввод, 1\""},
      {"\"неверный пароль\"", "\"\"\"неверный пароль\"\"\""},
      {"две\nстроки", "\"две\nстроки\""},
      {"cr\r", "\"cr\r\""},
      {" край", "\" край\""},
      {"край ", "\"край \""},
      {"a;b", "a;b"},
      // What a spreadsheet program would run as a formula stays text; numbers stay numbers.
      {"=1+2", "'=1+2"},
      {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\""},
      {"+7 999", "'+7 999"},
      {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      {"-10,00", "\"-10,00\""},
      {"+5", "+5"},
      {"-", "'-"},
      {"a=b", "a=b"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(CsvField(text), field) << text;
}

// Fields in order: ConID, serial number, comment, outcome, seconds, final message, written values.
std::vector<TFleetRow> SampleRows() {
  return {{3, 880001, "Ввод, 1", TFleetOutcome::Succeeded, 1.26, "", {}},
          {12,
           880002,
           "",
           TFleetOutcome::Failed,
           3.04,
           "Выполнение команд прервано из-за ошибки. \"нет ответа от прибора\"",
           {}},
          {4, 0, "ТП-7", TFleetOutcome::NotStarted, 0, "Обмен не начат: работа прервана пользователем.", {}}};
}

TEST(FleetReport, CsvHasAHeaderAndARowPerMeter) {
  // Rows end in CRLF. Seconds are rounded to one place with a decimal comma (1.26 gives "1,3",
  // 3.04 gives "3,0") and are then quoted for that comma. A meter that never started has an empty
  // time.
  EXPECT_EQ(FleetReportCsv(SampleRows()),
            "ConID,Зав. номер,Комментарий,Результат,\"Время, с\",Итоговое сообщение\r\n"
            "3,880001,\"Ввод, 1\",Успешно,\"1,3\",\r\n"
            "12,880002,,Ошибка,\"3,0\",\"Выполнение команд прервано из-за ошибки. \"\"нет ответа от "
            "прибора\"\"\"\r\n"
            "4,0,ТП-7,Не начато,,Обмен не начат: работа прервана пользователем.\r\n");
}

TEST(FleetReport, ValuesOfAWriteFollowTheTableColumns) {
  std::vector<TFleetRow> rows = SampleRows();
  rows[0].Values = {"5", "Ввод; 1"};
  rows[1].Values = {"", "x,y"};
  // Each given parameter index adds a column after the message; a row without Values, like the
  // third, gets empty cells for all of them.
  EXPECT_EQ(FleetReportCsv(rows, {27085, 27194}),
            "ConID,Зав. номер,Комментарий,Результат,\"Время, с\",Итоговое сообщение,27085,27194\r\n"
            "3,880001,\"Ввод, 1\",Успешно,\"1,3\",,5,Ввод; 1\r\n"
            "12,880002,,Ошибка,\"3,0\",\"Выполнение команд прервано из-за ошибки. \"\"нет ответа от "
            "прибора\"\"\",,\"x,y\"\r\n"
            "4,0,ТП-7,Не начато,,Обмен не начат: работа прервана пользователем.,,\r\n");
}

TEST(FleetReport, TableColumnsLineUpByCharacters) {
  std::vector<TFleetRow> rows = SampleRows();
  rows[2].Comment = "Подстанция\n№ 7";  // a line break would break the table
  // A header and one line per row.
  const std::vector<std::string> lines = FleetTableLines(rows);
  ASSERT_EQ(lines.size(), 4u);
  // Widths count characters, not UTF-8 bytes. Each column is its widest cell plus two spaces: the
  // comment column is "Подстанция № 7", 14 characters, so 16 wide. The last column is not padded.
  EXPECT_EQ(lines[0], "ConID  Зав. номер  Комментарий     Результат  Время, с  Итоговое сообщение");
  EXPECT_EQ(lines[1], "3      880001      Ввод, 1         Успешно    1,3");
  EXPECT_EQ(
      lines[2],
      "12     880002                      Ошибка     3,0       Выполнение команд прервано из-за ошибки. "
      "\"нет ответа от прибора\"");
  EXPECT_EQ(lines[3],
            "4      0           Подстанция № 7  Не начато            Обмен не начат: работа прервана "
            "пользователем.");
}

TEST(FleetReport, SummaryCountsEveryState) {
  std::vector<TFleetRow> rows = SampleRows();
  // Six rows: Succeeded gives 1, Failed, NotStarted and Interrupted count together as errors (3),
  // Running gives 1 and Waiting gives 1.
  rows.push_back({5, 1, "", TFleetOutcome::Running, 0, "", {}});
  rows.push_back({6, 1, "", TFleetOutcome::Waiting, 0, "", {}});
  rows.push_back({7, 1, "", TFleetOutcome::Interrupted, 0, "", {}});
  EXPECT_EQ(FleetSummaryText(rows), "Приборов: 6, выполнено: 1, с ошибками: 3, выполняется: 1, ожидают: 1");
}

TEST(FleetReport, FinalMessageIsTheLastLineARunSaid) {
  // The message is the last non-empty line of standard error. Text with no newline is taken whole,
  // and empty or blank-only text gives an empty message.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\n\n", ""},
      {"Выполнение команд прервано из-за ошибки. \"прибор занят\"\n",
       "Выполнение команд прервано из-за ошибки. \"прибор занят\""},
      {"Значения, не прошедшие верификацию:\n9\tЧас\t25\nНе пройдена верификация\n\n",
       "Не пройдена верификация"},
      {"без конца строки", "без конца строки"},
  };
  for (const auto& [err, message] : cases) EXPECT_EQ(FleetFinalMessage(err), message) << err;
  // The file stem is the serial number, an underscore, then the ConID.
  EXPECT_EQ(FleetMeterFileStem(880001, 3), "880001_3");
}

TEST(FleetArguments, WhatTheFleetPassesOn) {
  auto parsed = ParseCliArguments({"fleet", "read", "--params", "15-22, 321", "--connections", "3, 1,3",
                                   "--jobs", "8", "--out-dir", "out", "--report", "r.csv", "--password1",
                                   "Pw1", "--timeout", "500", "--log-encoding", "utf-8", "--partial"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  const TCliArguments& a = parsed.Arguments;
  EXPECT_EQ(a.Command, TCliCommand::Fleet);
  EXPECT_EQ(a.FleetCommand, TCliCommand::Read);
  EXPECT_EQ(a.ParamsText, "15-22, 321");
  // "3, 1,3" gives {3, 1}: spaces are dropped, and a repeated ConID is kept once, at its first
  // place.
  EXPECT_EQ(a.FleetConnections, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(a.Jobs, 8);
  EXPECT_EQ(a.OutDir, "out");
  EXPECT_EQ(a.Report, "r.csv");
  EXPECT_EQ(a.Password1, "Pw1");
  // The fleet's --timeout lands in the connection settings every meter is run with.
  EXPECT_EQ(a.Connection.TimeoutMs, 500);
  EXPECT_TRUE(a.LogUtf8);
  EXPECT_TRUE(a.Partial);

  parsed = ParseCliArguments({"fleet", "diff", "site.tarvik880c", "--meter", "--connections", "all"});
  ASSERT_TRUE(parsed.Ok()) << parsed.Error;
  EXPECT_EQ(parsed.Arguments.FleetCommand, TCliCommand::Diff);
  EXPECT_EQ(parsed.Arguments.Files, std::vector<std::string>{"site.tarvik880c"});
  // "all" leaves FleetConnections unset rather than listing ConIDs.
  EXPECT_FALSE(parsed.Arguments.FleetConnections);
  // Without --jobs and --out-dir, four jobs run and the output folder is the current one.
  EXPECT_EQ(parsed.Arguments.Jobs, 4);
  EXPECT_EQ(parsed.Arguments.OutDir, ".");
}

// What is wrong before any meter is asked: exit 2, the message, nothing started.
TEST(FleetUsage, UnknownConnectionsAndFilesEndBeforeAnyMeterStarts) {
  TTempDir home;
  TCliRunner cli(home);
  // An executable path that does not exist, so no meter run could start even if one were
  // attempted.
  cli.Environment.Executable = "/nonexistent/konfigurator-cli";  // nothing may be started
  // With no saved connections the empty list is reported first, before any other check.
  TCliResult r = cli.Run({"fleet", "check-link", "--out-dir", home / "out"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Список подключений пуст: добавьте подключения (connections add)\n");
  for (const char* port : {"127.0.0.1:4001", "127.0.0.1:4002"})
    ASSERT_EQ(cli.Run({"connections", "add", "--tcp", port}).Code, 0);
  // A plain file that the --out-dir case uses as a folder, which cannot work.
  ASSERT_TRUE(WriteFileReplacing(home / "a-file", "x"));

  struct TCase {
    std::vector<std::string> args;
    std::string message;
  };
  const TCase cases[] = {
      {{"fleet", "check-link", "--connections", "0,7"},
       "Подключение с ConID 7 не найдено в списке подключений"},
      {{"fleet", "write", "--in", home / "missing.tarvik880c"},
       "Ошибка при чтении файла \"" + (home / "missing.tarvik880c") + "\""},
      {{"fleet", "diff", home.Path(), "--meter"}, "Ошибка при чтении файла \"" + home.Path() + "\""},
      {{"fleet", "check-link", "--out-dir", home / "a-file"},
       "Папка \"" + (home / "a-file") + "\" не может быть создана или в неё нельзя записывать"},
      {{"fleet", "check-link", "--report", home / "no/such/r.csv"},
       "Файл \"" + (home / "no/such/r.csv") + "\" не может быть записан: папка \"" + (home / "no/such") +
           "\" не существует"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.args;
    // Each case gets a usable output folder unless it names its own, so only the intended fault is
    // reached.
    if (std::find(args.begin(), args.end(), "--out-dir") == args.end())
      args.insert(args.end(), {"--out-dir", home / "out"});
    r = cli.Run(args);
    EXPECT_EQ(r.Code, 2) << c.message;
    EXPECT_EQ(r.Err, c.message + "\n");
    // Nothing goes to standard output: no table or summary is begun when usage fails.
    EXPECT_EQ(r.Out, "") << c.message;
  }
}

}  // namespace
