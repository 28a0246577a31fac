// konfigurator-cli fleet as a script runs it: the real program over stand-in meter processes on
// loopback, each meter's run a process of its own. The waits are the exchanges' own timeouts, kept
// short through the connections' attempts and the fleet's --timeout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "cli/Fleet.h"
#include "cli/GitBackup.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/report/ReportBuilder.h"
#include "sim/MeterSim.h"
#include "tests/cli/CliTestSupport.h"

extern char** environ;

namespace {

std::string Tcp(const TSimProcess& sim) { return "127.0.0.1:" + std::to_string(sim.TcpPort()); }

// A saved connection; its ConID.
int32_t AddConnection(TCliRunner& cli, const std::vector<std::string>& options) {
  std::vector<std::string> args{"connections", "add"};
  args.insert(args.end(), options.begin(), options.end());
  const TCliResult r = cli.Run(args);
  EXPECT_EQ(r.Code, 0) << r.Err;
  return std::stoi(r.Out);
}

std::string WorkLog(const std::string& path) {
  std::string bytes;
  return ReadFileBytes(path, bytes) ? Cp1251ToUtf8(bytes) : std::string();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A meter's line of the closing message.
std::string NotDone(int32_t id, int32_t factoryNum, const std::string& result, const std::string& message) {
  return "ConID " + std::to_string(id) + ", зав. № " + std::to_string(factoryNum) + ": " + result + ": " +
         message + "\n";
}

const std::string kFinished = "Процесс обмена данными завершён.";

// Eight meters: six answer, one is silent and one refuses the password every meter is given.
TEST(CliFleet, EightMetersTwoFailTheRestLeaveTheirFilesAndLogs) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::string> args{"--tcp", "0"};
    if (i == 2) args.push_back("--silent");
    if (i == 5) args.insert(args.end(), {"--password1", "Right1", "--protect", "all"});
    sims.push_back(std::make_unique<TSimProcess>(args));
    ASSERT_NE(sims.back()->TcpPort(), 0);
  }
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::string> options{"--factory-num", std::to_string(880001 + i),
                                     "--comment",     "Ввод " + std::to_string(i + 1),
                                     "--tcp",         Tcp(*sims[static_cast<size_t>(i)])};
    // The silent meter is asked once: the test waits one timeout for it.
    if (i == 2) options.insert(options.end(), {"--attempts", "1"});
    ids.push_back(AddConnection(cli, options));
  }

  const std::string out = home / "fleet", report = home / "report.csv";
  const TCliResult r = RunCliProcess(
      home, {"fleet", "read", "--set", "config", "--out-dir", out, "--report", report, "--timeout", "300"},
      "/dev/null", {"KONFIG_PASSWORD1=Wrong1"});
  EXPECT_EQ(r.Code, 1) << r.Err;
  const std::string noAnswer = "Выполнение команд прервано из-за ошибки. \"нет ответа от прибора\"";
  const std::string refused = "Выполнение команд прервано из-за ошибки. \"неверный пароль\"";
  EXPECT_EQ(r.Err, "Не выполнено на приборах: 2 из 8:\n" + NotDone(ids[2], 880003, "Ошибка", noAnswer) +
                       NotDone(ids[5], 880006, "Ошибка", refused));

  TConfigFiles files;
  for (size_t i = 0; i < 8; ++i) {
    const std::string stem = out + "/" + std::to_string(880001 + i) + "_" + std::to_string(ids[i]);
    const std::string log = WorkLog(stem + ".log");
    if (i == 2 || i == 5) {
      EXPECT_FALSE(FileExists(stem + ".tarvik880c")) << stem;
      EXPECT_TRUE(
          Contains(log, i == 2 ? "нет ответа от прибора" : "Снятие пароля. Требуемый уровень доступа - 1."))
          << log;
      EXPECT_TRUE(Contains(log, "Выполнение команд прервано из-за ошибки.")) << log;
      continue;
    }
    const std::vector<int> saved = files.Load(stem + ".tarvik880c");
    EXPECT_TRUE(std::find(saved.begin(), saved.end(), pi::DayStartHour) != saved.end()) << stem;
    EXPECT_TRUE(Contains(log, kFinished) && Contains(log, "Файл сохранен")) << stem << log;
  }

  // The running lines and the table name every meter; the table ends the standard output.
  const std::vector<std::string> lines = Lines(r.Out);
  int started = 0, succeeded = 0;
  for (const std::string& line : lines) {
    started += line.ends_with(": начато");
    succeeded += Contains(line, ": Успешно (");
  }
  EXPECT_EQ(started, 8);
  EXPECT_EQ(succeeded, 6);
  ASSERT_GE(lines.size(), 11u);
  const std::vector<std::string> table(lines.end() - 10, lines.end());
  EXPECT_EQ(table[0].rfind("ConID  Зав. номер  Комментарий  Результат  Время, с  Итоговое сообщение", 0), 0u)
      << r.Out;
  for (size_t i = 0; i < 8; ++i) {
    const std::string& row = table[i + 1];
    EXPECT_EQ(row.rfind(std::to_string(ids[i]) + " ", 0), 0u) << row;
    EXPECT_TRUE(Contains(row, std::to_string(880001 + i) + "      Ввод " + std::to_string(i + 1))) << row;
    EXPECT_TRUE(Contains(row, i == 2 ? "Ошибка" : i == 5 ? "Ошибка" : "Успешно")) << row;
    if (i == 2 || i == 5) {
      EXPECT_TRUE(row.ends_with(i == 2 ? noAnswer : refused)) << row;
    }
  }
  EXPECT_EQ(table[9], "Отчёт сохранён в файл " + report);

  // The password every meter was given is written in none of the files the fleet left.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
    std::string bytes;
    if (!entry.is_regular_file() || !ReadFileBytes(entry.path(), bytes)) continue;
    EXPECT_EQ(bytes.find("Wrong1"), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find("57726F6E6731"), std::string::npos) << entry.path();
  }

  std::string csv;
  ASSERT_TRUE(ReadFileBytes(report, csv));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "ConID,Зав. номер,Комментарий,Результат,\"Время, с\",Итоговое сообщение\r");
  EXPECT_EQ(rows[3].rfind(std::to_string(ids[2]) + ",880003,Ввод 3,Ошибка,\"", 0), 0u) << rows[3];
  EXPECT_TRUE(
      rows[3].ends_with(",\"Выполнение команд прервано из-за ошибки. \"\"нет ответа от прибора\"\"\"\r"))
      << rows[3];
  EXPECT_TRUE(Contains(rows[1], ",Успешно,\"")) << rows[1];
}

// What a read left is what the other commands start from: written back with its check by reading,
// compared with each meter, a file per meter of its differences.
TEST(CliFleet, WriteWithVerifyAndDiffWithTheMeters) {
  TSimProcess a({"--tcp", "0"}), b({"--tcp", "0"}), ignoring({"--tcp", "0", "--ignore-write", "10:49"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t idA = AddConnection(cli, {"--factory-num", "1", "--tcp", Tcp(a)});
  const int32_t idB = AddConnection(cli, {"--factory-num", "2", "--tcp", Tcp(b)});
  const int32_t idI = AddConnection(cli, {"--factory-num", "3", "--tcp", Tcp(ignoring)});

  const std::string file = home / "site.tarvik880c";
  ASSERT_EQ(RunCliProcess(home, {"--tcp", Tcp(a), "read", "--params", "9-11", "--out", file}).Code, 0);
  TConfigFiles files;
  ASSERT_FALSE(files.Load(file).empty());
  ASSERT_EQ(RunCliProcess(home, {"set", file, "9=5"}).Code, 0);

  const std::string out = home / "out";
  TCliResult r = RunCliProcess(home, {"fleet", "diff", file, "--meter", "--out-dir", out, "--connections",
                                      std::to_string(idA) + "," + std::to_string(idB)});
  EXPECT_EQ(r.Code, 1) << r.Err;
  std::string differences;
  ASSERT_TRUE(ReadFileBytes(out + "/1_" + std::to_string(idA) + ".diff.txt", differences));
  EXPECT_EQ(differences.rfind("9\t", 0), 0u) << differences;
  EXPECT_TRUE(Contains(r.Err, "Значения в приборе отличаются от файла: 1.")) << r.Err;

  r = RunCliProcess(home, {"fleet", "write", "--in", file, "--params", "9-11", "--verify", "--out-dir", out});
  EXPECT_EQ(r.Code, 1) << r.Err;
  // Only the meter that drops the write fails its check by reading.
  EXPECT_EQ(Lines(r.Err).size(), 2u) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "ConID " + std::to_string(idI) + ", зав. № 3: Ошибка: ")) << r.Err;

  r = RunCliProcess(home, {"fleet", "diff", file, "--meter", "--out-dir", out, "--connections",
                           std::to_string(idA) + "," + std::to_string(idB), "--report", out + "/r.csv"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "Выполнено на всех приборах: 2.\n");
  ASSERT_TRUE(ReadFileBytes(out + "/2_" + std::to_string(idB) + ".diff.txt", differences));
  EXPECT_EQ(differences, "");
}

// What a meter holds of the listed parameters, as `show` prints them ("index\tname\tvalue").
std::vector<std::string> MeterValues(const TTempDir& home, int32_t id, const std::string& params) {
  const std::string file = home / ("held_" + std::to_string(id) + ".tarvik880c");
  const TCliResult read =
      RunCliProcess(home, {"--connection", std::to_string(id), "read", "--params", params, "--out", file});
  EXPECT_EQ(read.Code, 0) << read.Err;
  return RunCliProcess(home, {"show", file}).OutLines();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  return names;
}

const std::string kAsdu = "27085\tМЭК-104(1) Общие настройки.Базовый адрес ASDU\t";
const std::string kPage = "27194\tОписание web-страницы №1\t";

// One design, each meter's own IEC address and comment: every meter holds its own afterwards, its
// work log names them, the report carries them; an empty cell keeps the design's value.
TEST(CliFleet, WriteGivesEveryMeterItsOwnValues) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0"}));
    ids.push_back(
        AddConnection(cli, {"--factory-num", std::to_string(880001 + i), "--tcp", Tcp(*sims.back())}));
  }
  const std::string design = home / "design.tarvik880c";
  ASSERT_EQ(RunCliProcess(home, {"--tcp", Tcp(*sims[0]), "read", "--params", "27072-27097,27194-27199",
                                 "--out", design})
                .Code,
            0);
  // Semicolons and decimal commas, as a spreadsheet program set to Russian saves it.
  const std::string values = home / "values.csv";
  ASSERT_TRUE(WriteFileReplacing(values,
                                 "\xEF\xBB\xBFЗав. номер;27085;27194\r\n"
                                 "880003;30;\"Ввод 3; резерв\"\r\n"
                                 "880001;10;Ввод 1\r\n"
                                 "880002;20;\r\n"
                                 "990000;1;Другая подстанция\r\n"));
  const std::string out = home / "out", report = home / "report.csv";
  const TCliResult r = RunCliProcess(home, {"fleet", "write", "--in", design, "--values", values, "--verify",
                                            "--out-dir", out, "--report", report});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_EQ(r.Err, "Выполнено на всех приборах: 3.\n");

  const std::string comments[] = {"Ввод 1", "Текущие значения", "Ввод 3; резерв"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(MeterValues(home, ids[i], "27085,27194"),
              (std::vector<std::string>{kAsdu + std::to_string(10 * (i + 1)), kPage + comments[i]}))
        << i;
  }
  const std::string log = WorkLog(out + "/" + FleetMeterFileStem(880001, ids[0]) + ".log");
  EXPECT_TRUE(Contains(log, "Файл значений: " + values + ", строка 3 (зав. № 880001)")) << log;
  EXPECT_TRUE(Contains(log, "#27085 МЭК-104(1) Общие настройки.Базовый адрес ASDU: 10")) << log;
  EXPECT_TRUE(Contains(log, "#27194 Описание web-страницы №1: Ввод 1")) << log;
  // The meter whose comment cell is empty is given only its address.
  const std::string second = WorkLog(out + "/" + FleetMeterFileStem(880002, ids[1]) + ".log");
  EXPECT_TRUE(Contains(second, "Базовый адрес ASDU: 20") && !Contains(second, "#27194")) << second;

  std::string csv;
  ASSERT_TRUE(ReadFileBytes(report, csv));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 4u) << csv;
  EXPECT_EQ(rows[0], "ConID,Зав. номер,Комментарий,Результат,\"Время, с\",Итоговое сообщение,27085,27194\r");
  // Each meter's final message gives the counts of its write checked by reading back.
  const std::string counts = ",\"Записано параметров: 32, подтверждено: 32, не подтверждено: 0\",";
  EXPECT_TRUE(rows[1].ends_with(counts + "10,Ввод 1\r")) << rows[1];
  EXPECT_TRUE(rows[2].ends_with(counts + "20,\r")) << rows[2];
  EXPECT_TRUE(rows[3].ends_with(counts + "30,Ввод 3; резерв\r")) << rows[3];
}

// Every cell and every meter's whole configuration is checked before the first meter is contacted,
// and no two meters get one address: one fault ends the run naming where it is, and no meter
// receives a write (the stand-in meters
// save their state file on the first change; no meter's run even starts).
TEST(CliFleet, AFaultInTheValuesTouchesNoMeter) {
  TTempDir home;
  TCliRunner cli(home);
  std::vector<std::unique_ptr<TSimProcess>> sims;
  std::vector<int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(
        std::vector<std::string>{"--tcp", "0", "--state", home / ("state" + std::to_string(i))}));
    ids.push_back(AddConnection(cli, {"--factory-num", std::to_string(i + 1), "--tcp", Tcp(*sims.back())}));
  }
  const std::string design = home / "design.tarvik880c";
  ASSERT_EQ(
      RunCliProcess(home, {"--tcp", Tcp(*sims[0]), "read", "--params", "60-70,27085,27194", "--out", design})
          .Code,
      0);
  const std::string a = std::to_string(ids[0]), b = std::to_string(ids[1]);
  struct TCase {
    std::string csv;
    std::string message;
  } cases[] = {
      {"ConID,27085\n" + a + ",5\n" + b + ",70000\n",
       "строка 3, столбец 2 (27085): Параметр \"МЭК-104(1) Общие настройки.Базовый адрес ASDU\". Значение = "
       "70000. Допустимый диапазон: от 1 до 65535."},
      // Each value within its range, the two limits out of order together.
      {"ConID;63\n" + a + ";\"+6,00\"\n" + b + ";\"+12,00\"\n",
       "строка 3 (ConID " + b + "): Фазное: δUIIнд в = 12,00 %. Фазное: δUIIпред в = 10,00 %."},
      {"ConID,27085\n" + a + ",5\n", "нет строки прибора: ConID " + b + ", зав. № 2"},
      // The design read without the column's data set: the column and the sets that hold it.
      {"ConID,27086\n" + a + ",5\n" + b + ",6\n",
       "столбец 2: параметра #27086 \"МЭК-104(1) Общие настройки.t1\" нет в файле \"" + design +
           "\"; он входит в наборы данных \"Настройки протокола МЭК-Канал(1)\" (read --set iec1)"},
      // Two meters given one station address, in their cells or by the design's value.
      {"ConID,27085\n" + a + ",5\n" + b + ",5\n",
       "строка 2 (ConID " + a + ") и строка 3 (ConID " + b +
           "), столбец 2 (#27085 МЭК-104(1) Общие настройки.Базовый адрес ASDU): одно и то же значение \"5\" "
           "у "
           "двух приборов. Если так и задумано, укажите --allow-duplicates."},
      {"ConID,27085\n" + a + ",\n" + b + ",\n",
       "строка 2 (ConID " + a + "): пустая ячейка, значение шаблона и строка 3 (ConID " + b +
           "): пустая ячейка, значение шаблона, столбец 2 (#27085"},
      {"ConID,27085\n" + a + ",5\n" + a + ",6\n", "строка 3: ConID " + a + " уже указан в строке 2"},
  };
  for (const TCase& c : cases) {
    const std::string values = home / "values.csv", out = home / "out";
    ASSERT_TRUE(WriteFileReplacing(values, c.csv));
    const TCliResult r =
        RunCliProcess(home, {"fleet", "write", "--in", design, "--values", values, "--out-dir", out});
    EXPECT_EQ(r.Code, 2) << c.csv;
    EXPECT_TRUE(Contains(r.Err, c.message)) << r.Err;
    EXPECT_EQ(r.Out, "") << c.csv;
    EXPECT_EQ(FilesIn(out), std::vector<std::string>{}) << c.csv;
    EXPECT_FALSE(FileExists(home / "state0") || FileExists(home / "state1")) << c.csv;
  }
  // Meant so: the run goes on.
  const std::string values = home / "values.csv";
  ASSERT_TRUE(WriteFileReplacing(values, "ConID,27085\n" + a + ",5\n" + b + ",5\n"));
  const TCliResult r = RunCliProcess(home, {"fleet", "write", "--in", design, "--values", values,
                                            "--allow-duplicates", "--out-dir", home / "out"});
  EXPECT_EQ(r.Code, 0) << r.Err;
}

// --report FILE.xlsx: the table as a spreadsheet, one row per meter, the CSV's columns.
TEST(CliFleet, TheReportAsASpreadsheet) {
  TSimProcess sim({"--tcp", "0"}), silent({"--tcp", "0", "--silent"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t good =
      AddConnection(cli, {"--factory-num", "880001", "--comment", "Ввод 1", "--tcp", Tcp(sim)});
  const int32_t bad =
      AddConnection(cli, {"--factory-num", "880002", "--attempts", "1", "--tcp", Tcp(silent)});
  const std::string report = home / "Отчёт.xlsx";
  const TCliResult r = RunCliProcess(
      home, {"fleet", "check-link", "--out-dir", home / "out", "--report", report, "--timeout", "300"});
  EXPECT_EQ(r.Code, 1) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "Отчёт сохранён в файл " + report)) << r.Out;
  const std::vector<std::vector<std::string>> cells = ReadXlsxCells(report);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"s:ConID", "s:Зав. номер", "s:Комментарий", "s:Результат",
                                                "s:Время, с", "s:Итоговое сообщение"}));
  ASSERT_EQ(cells[1].size(), 6u);
  EXPECT_EQ(cells[1][0], "n:" + std::to_string(good));
  EXPECT_EQ(cells[1][1], "n:880001");
  EXPECT_EQ(cells[1][2], "s:Ввод 1");
  EXPECT_EQ(cells[1][3], "s:Успешно");
  EXPECT_EQ(cells[1][4].rfind("n:", 0), 0u);
  EXPECT_EQ(cells[1][5].rfind("s:Ответил прибор по адресу 1: ", 0), 0u) << cells[1][5];
  ASSERT_EQ(cells[2].size(), 6u);
  EXPECT_EQ(cells[2][0], "n:" + std::to_string(bad));
  EXPECT_EQ(cells[2][3], "s:Ошибка");
  EXPECT_EQ(cells[2][5], "s:Выполнение команд прервано из-за ошибки. \"нет ответа от прибора\"");
}

// A git repository's history, newest first, one subject a line; "" outside a repository.
std::string GitLog(const std::string& repo) {
  std::string text;
  if (FILE* pipe = ::popen(("git -C '" + repo + "' log --format=%s 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

void InitRepository(const std::string& repo) {
  ASSERT_EQ(std::system(("git init -q '" + repo + "' && git -C '" + repo +
                         "' config user.name Наладчик && git -C '" + repo +
                         "' config user.email naladchik@example.invalid")
                            .c_str()),
            0);
}

// The backup under version control and the drift check against it: read into a git repository
// twice (one commit, then none), a meter changed behind the backup's back singled out, a meter
// without an expected file named.
TEST(CliFleet, BackupAsTextUnderGitAndTheDriftCheck) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0"}));
    ids.push_back(
        AddConnection(cli, {"--factory-num", std::to_string(880001 + i), "--tcp", Tcp(*sims.back())}));
  }
  const std::string repo = home / "backup", out = home / "out",
                    only2 = std::to_string(ids[0]) + "," + std::to_string(ids[1]);
  InitRepository(repo);
  TCliResult r = RunCliProcess(
      home, {"fleet", "read", "--set", "all", "--out-dir", out, "--text-dir", repo, "--connections", only2});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "Конфигурации приборов в тексте: папка " + repo + ", приборов: 2\n")) << r.Out;
  EXPECT_TRUE(Contains(r.Out, "Изменения внесены в git: изменено файлов: 2\n")) << r.Out;
  std::vector<std::string> history = Lines(GitLog(repo));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_TRUE(history[0].rfind("Резервная копия конфигураций: ", 0) == 0 &&
              history[0].ends_with("; считано приборов: 2, изменено файлов: 2"))
      << history[0];
  std::string text;
  ASSERT_TRUE(ReadFileBytes(repo + "/880001.txt", text));
  EXPECT_TRUE(Contains(text, "\n27085 = 1  # ")) << text;
  // What the meter measures stays out: the clock would change the file on every read.
  EXPECT_FALSE(Contains(text, "\n2 = ")) << text;

  r = RunCliProcess(
      home, {"fleet", "read", "--set", "all", "--out-dir", out, "--text-dir", repo, "--connections", only2});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "Конфигурации не изменились: в git ничего не внесено\n")) << r.Out;
  EXPECT_EQ(Lines(GitLog(repo)).size(), 1u);

  // The second meter's IEC address is changed behind the backup's back.
  const std::string changed = home / "changed.tarvik880c";
  ASSERT_EQ(RunCliProcess(home, {"--tcp", Tcp(*sims[1]), "read", "--params", "27085", "--out", changed}).Code,
            0);
  ASSERT_EQ(RunCliProcess(home, {"set", changed, "27085=42"}).Code, 0);
  ASSERT_EQ(RunCliProcess(home, {"--tcp", Tcp(*sims[1]), "write", "--in", changed, "--params", "27085"}).Code,
            0);

  r = RunCliProcess(home,
                    {"fleet", "diff", "--expected", repo, "--out-dir", out, "--report", home / "drift.csv"});
  EXPECT_EQ(r.Code, 1) << r.Err;
  const std::string drift = "ConID " + std::to_string(ids[1]) + ", зав. № 880002: отличий: 1\n" +
                            "27085\tМЭК-104(1) Общие настройки.Базовый адрес ASDU\t1\t42\n";
  EXPECT_TRUE(Contains(r.Out, drift)) << r.Out;
  EXPECT_FALSE(Contains(r.Out, "880001: отличий")) << r.Out;
  EXPECT_EQ(r.Err, "Не выполнено на приборах: 2 из 3:\n" +
                       NotDone(ids[1], 880002, "Ошибка", "Значения в приборе отличаются от файла: 1.") +
                       NotDone(ids[2], 880003, "Ошибка",
                               "Нет файла ожидаемой конфигурации \"" + repo + "/880003.txt\""));

  // Outside a git work tree the files are written all the same; a repository git refuses to take
  // them into keeps them written and says why (exit 1).
  const std::string plain = home / "plain";
  r = RunCliProcess(home, {"fleet", "read", "--set", "config", "--out-dir", out, "--text-dir", plain});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(FileExists(plain + "/880003.txt"));
  EXPECT_FALSE(Contains(r.Out, "git")) << r.Out;
  const std::string ignoring = home / "ignoring";
  InitRepository(ignoring);
  ASSERT_TRUE(WriteFileReplacing(ignoring + "/.gitignore", "*.txt\n"));
  r = RunCliProcess(home, {"fleet", "read", "--set", "config", "--out-dir", out, "--text-dir", ignoring,
                           "--connections", std::to_string(ids[2])});
  EXPECT_EQ(r.Code, 1) << r.Err;
  // The last line says what failed, after the meters' outcome; nothing is left staged.
  EXPECT_TRUE(r.Err.rfind("Выполнено на всех приборах: 1.\nФайлы записаны, но не внесены в git: ", 0) == 0)
      << r.Err;
  EXPECT_EQ(Lines(r.Err).size(), 2u) << r.Err;
  EXPECT_TRUE(FileExists(ignoring + "/880003.txt"));
  EXPECT_EQ(GitLog(ignoring), "");
}

// Three meters on one RS-485 line behind one gateway port, each at its own address with its own
// contents (and one of another model): the fleet takes turns on the port, and each meter's file holds
// that meter's values. A connection whose address no meter has fails with no answer; the others go on.
TEST(CliFleet, MetersOnOneGatewayPortEachGiveTheirOwnConfiguration) {
  TTempDir home;
  TFakeClock clock;
  std::vector<std::string> simArgs = {"--tcp", "0"};
  for (uint8_t address : {1, 2, 3}) {
    TMeterSimOptions o;
    o.Address = address;
    o.Model = address == 2 ? TSimModel::VornAS : TSimModel::Tarvik880;
    o.StateFile = home / ("meter" + std::to_string(address) + ".state");
    TMeterEngine engine(o, clock);
    ASSERT_TRUE(
        engine.SetBlock({10, 49, 0}, {static_cast<uint8_t>(address + 4), 1, static_cast<uint8_t>(address)}));
    simArgs.insert(simArgs.end(), {"--meter", std::to_string(address) + ":" + o.StateFile});
    if (address == 2) simArgs.insert(simArgs.end(), {"--model", "vornas", "--firmware", "06.10"});
  }
  TSimProcess sim(simArgs);
  ASSERT_NE(sim.TcpPort(), 0) << sim.Where();
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int address : {1, 2, 3, 9}) {
    std::vector<std::string> options{"--factory-num", std::to_string(880000 + address), "--tcp", Tcp(sim),
                                     "--address",     std::to_string(address)};
    if (address == 2) options.insert(options.end(), {"--model", "vornas"});
    // The missing meter is asked once: the test waits one timeout for it.
    if (address == 9) options.insert(options.end(), {"--attempts", "1"});
    ids.push_back(AddConnection(cli, options));
  }
  const std::string out = home / "out";
  const TCliResult r = RunCliProcess(
      home, {"fleet", "read", "--params", "9-11,15", "--out-dir", out, "--jobs", "4", "--timeout", "300"});
  EXPECT_EQ(r.Code, 1) << r.Err;
  EXPECT_EQ(r.Err, "Не выполнено на приборах: 1 из 4:\n" +
                       NotDone(ids[3], 880009, "Ошибка",
                               "Выполнение команд прервано из-за ошибки. \"нет ответа от прибора\""));
  // One at a time on the port: each began after the one before had ended.
  const std::vector<std::string> lines = Lines(r.Out);
  for (size_t i = 0; i + 1 < 8 && i + 1 < lines.size(); i += 2)
    EXPECT_TRUE(lines[i].ends_with(": начато") && !lines[i + 1].ends_with(": начато")) << r.Out;

  TConfigFiles files;
  for (size_t i = 0; i < 3; ++i) {
    const int address = static_cast<int>(i) + 1;
    const std::string file =
        out + "/" + std::to_string(880000 + address) + "_" + std::to_string(ids[i]) + ".tarvik880c";
    ASSERT_FALSE(files.Load(file).empty()) << file;
    EXPECT_EQ(files.Working().Byte(pi::DayStartHour).Value(), address + 4) << file;
    EXPECT_EQ(files.Working().Byte(pi::MonthStartDay).Value(), address) << file;
    EXPECT_EQ(files.Working().Chars5(pi::SoftwareVersion).Text(), address == 2 ? "06.10" : "06.40") << file;
  }
}

// The same line in process: each of the fleet's runs reaches its own meter behind the one port.
TEST(CliFleet, InProcessLineOfMetersAnswersEachRunWithItsOwnMeter) {
  TMeterSimOptions options;
  options.Meters = {{1, "", TSimModel::Tarvik880, {6, 40}, TSimContent::Factory},
                    {2, "", TSimModel::Tarvik880, {6, 10}, TSimContent::Factory},
                    {3, "", TSimModel::VornAS, {5, 20}, TSimContent::Factory}};
  TMeterSim sim(options);
  const uint16_t port = sim.ListenTcp(0);
  ASSERT_NE(port, 0) << sim.Error();
  TTempDir home;
  TCliRunner cli(home);
  cli.Environment.Executable = KONFIG_CLI_EXE;
  std::vector<int32_t> ids;
  for (int address : {1, 2, 3}) {
    std::vector<std::string> connection{"--factory-num", std::to_string(address),
                                        "--tcp",         "127.0.0.1:" + std::to_string(port),
                                        "--address",     std::to_string(address)};
    if (address == 3) connection.insert(connection.end(), {"--model", "vornas"});
    ids.push_back(AddConnection(cli, connection));
  }
  const TCliResult r = cli.Run({"fleet", "check-link", "--out-dir", home / "out"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  const char* versions[] = {"06.40", "06.10", "05.20"};
  for (size_t i = 0; i < 3; ++i) {
    const std::string log =
        WorkLog(home / ("out/" + std::to_string(i + 1) + "_" + std::to_string(ids[i]) + ".log"));
    EXPECT_TRUE(Contains(log, std::string("Работа с ВПО v") + versions[i] + " разрешена")) << log;
  }
  EXPECT_EQ(sim.Log().Summary().OtherDevice, 0);
}

// --shard K/N: the N runs together serve every saved connection exactly once.
TEST(CliFleet, ShardsServeEveryConnectionExactlyOnce) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 7; ++i)
    ids.push_back(AddConnection(cli, {"--factory-num", std::to_string(i + 1), "--tcp", Tcp(sim)}));
  std::vector<int32_t> served;
  for (int k = 1; k <= 3; ++k) {
    const TCliResult r = RunCliProcess(
        home, {"fleet", "check-link", "--shard", std::to_string(k) + "/3", "--out-dir", home / "out"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    for (const std::string& line : Lines(r.Out))
      if (line.ends_with(": начато")) {
        const int32_t id = std::stoi(line.substr(6));
        EXPECT_EQ(id % 3, k - 1) << line;
        served.push_back(id);
      }
  }
  std::sort(served.begin(), served.end());
  EXPECT_EQ(served, ids);
}

// Two saved connections on one serial port take turns; run together they would fight over it.
TEST(CliFleet, ConnectionsOnOneSerialPortTakeTurns) {
  TSimProcess sim({"--pty"});
  ASSERT_EQ(sim.Where().rfind("/dev/", 0), 0u) << sim.Where();
  TTempDir home;
  TCliRunner cli(home);
  // The second names the port through a link, as /dev/serial/by-id does.
  const std::string link = home / "ttyLink";
  ASSERT_EQ(::symlink(sim.Where().c_str(), link.c_str()), 0);
  AddConnection(cli, {"--serial", sim.Where(), "--baud", "9600"});
  AddConnection(cli, {"--serial", link, "--baud", "9600"});
  const TCliResult r = RunCliProcess(home, {"fleet", "check-link", "--out-dir", home / "out", "--jobs", "4"});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_EQ(r.Err, "Выполнено на всех приборах: 2.\n");
  // The second began after the first had ended.
  const std::vector<std::string> lines = Lines(r.Out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_TRUE(lines[0].ends_with(": начато") && Contains(lines[1], ": Успешно (") &&
              lines[2].ends_with(": начато"))
      << r.Out;
}

// Run in process with a settings folder of its own (as the window's tests do), the fleet hands that
// folder to the meters' runs; on a terminal the status line counts the meters and goes at the end.
TEST(CliFleet, InProcessOnATerminal) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t id = AddConnection(cli, {"--factory-num", "7", "--tcp", Tcp(sim)});
  cli.Environment.Executable = KONFIG_CLI_EXE;
  cli.Environment.StderrIsTerminal = true;
  const TCliResult r = cli.Run({"fleet", "check-link", "--out-dir", home / "out"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "\rПриборов: 1, выполнено: 0, с ошибками: 0, выполняется: 1, ожидают: 0\x1b[K"))
      << r.Err;
  EXPECT_TRUE(r.Err.ends_with("\r\x1b[KВыполнено на всех приборах: 1.\n")) << r.Err;
  EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(Contains(WorkLog(home / ("out/7_" + std::to_string(id) + ".log")), kFinished));
}

// A fleet's files are made in a folder others may write to: a link planted under the name of a
// meter's file or of the report is refused, and nothing is written through it.
TEST(CliFleet, LinksPlantedUnderItsFilesAreRefused) {
  TSimProcess a({"--tcp", "0"}), b({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  cli.Environment.Executable = KONFIG_CLI_EXE;
  const int32_t idA = AddConnection(cli, {"--factory-num", "880003", "--tcp", Tcp(a)});
  const int32_t idB = AddConnection(cli, {"--factory-num", "880004", "--tcp", Tcp(b)});
  const std::string out = home / "shared", victim = home / "victim";
  std::filesystem::create_directories(out);
  ASSERT_TRUE(WriteFileReplacing(victim, "kept"));
  const std::string log = out + "/880003_" + std::to_string(idA) + ".log", report = out + "/report.csv";
  ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), report.c_str()), 0);

  TCliResult r = cli.Run({"fleet", "check-link", "--out-dir", out, "--report", report});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Файл \"" + report + "\" не может быть записан: на месте файла символическая ссылка\n");

  r = cli.Run({"fleet", "check-link", "--out-dir", out});
  EXPECT_EQ(r.Code, 1) << r.Err;
  EXPECT_TRUE(Contains(
      r.Err, NotDone(idA, 880003, "Ошибка",
                     "Файл \"" + log + "\" не может быть записан: на месте файла символическая ссылка")))
      << r.Err;
  EXPECT_TRUE(Contains(WorkLog(out + "/880004_" + std::to_string(idB) + ".log"), kFinished));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(victim, bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(log));
}

// The bytes of /proc/PID/<what>, NULs included; empty when the process is gone.
std::string ProcFile(pid_t pid, const char* what) {
  std::string bytes;
  ReadFileBytes("/proc/" + std::to_string(pid) + "/" + what, bytes);
  return bytes;
}

// The running meter's process of a fleet: a child of it that has become the program with the
// meter's command line. -1 when there is none (yet).
pid_t MeterRun(pid_t fleet) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    const std::string stat = ProcFile(pid, "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    char state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == fleet && ProcFile(pid, "cmdline").find("--connection") != std::string::npos) return pid;
  }
  return -1;
}

// The passwords a fleet is given go to its meters' runs through their environment, never on their
// command lines, where any local user reads them; seen while a run waits on a meter that never
// answers.
TEST(CliFleet, PasswordsNeverReachACommandLine) {
  TSimProcess silent({"--tcp", "0", "--silent"});
  TTempDir home;
  TCliRunner cli(home);
  AddConnection(cli, {"--factory-num", "5", "--tcp", Tcp(silent), "--attempts", "1"});
  const std::string passwords = home / "passwords";
  ASSERT_TRUE(WriteFileReplacing(passwords, "\nLv2Sec\n"));
  ASSERT_EQ(::chmod(passwords.c_str(), 0600), 0);

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string errPath = home / "fleet.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args{KONFIG_CLI_EXE, "fleet",      "check-link",      "--timeout", "600000",
                                "--out-dir",    home / "out", "--password-file", passwords};
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings{"XDG_CONFIG_HOME=" + (home / "config"), "HOME=" + home.Path(),
                                      "KONFIG_PASSWORD1=Lv1Sec"};
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t fleet = -1;
  ASSERT_EQ(posix_spawn(&fleet, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // The meter's run has begun once the fleet says so; it waits on the silent meter from then on.
  std::string printed;
  while (!printed.ends_with(": начато\n")) {
    char c;
    ASSERT_EQ(::read(out[0], &c, 1), 1) << printed;
    printed += c;
  }
  pid_t run = -1;
  // Until the new process has replaced the fleet's copy of itself with the program.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((run = MeterRun(fleet)) < 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_GT(run, 0);
  const std::string command = ProcFile(run, "cmdline"), environment = ProcFile(run, "environ"),
                    fleetCommand = ProcFile(fleet, "cmdline");
  ::kill(fleet, SIGINT);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(fleet, &status, 0);

  EXPECT_NE(command.find("check-link"), std::string::npos) << command;
  EXPECT_EQ(command.find("--password"), std::string::npos) << command;
  for (const std::string& text : {command, fleetCommand}) {
    EXPECT_EQ(text.find("Lv1Sec"), std::string::npos) << text;
    EXPECT_EQ(text.find("Lv2Sec"), std::string::npos) << text;
  }
  // What the run was handed, from the environment and from the file.
  EXPECT_NE(environment.find(std::string("KONFIG_PASSWORD1=Lv1Sec\0", 24)), std::string::npos);
  EXPECT_NE(environment.find(std::string("KONFIG_PASSWORD2=Lv2Sec\0", 24)), std::string::npos);
  std::string err;
  ASSERT_TRUE(ReadFileBytes(errPath, err));
  EXPECT_EQ(err.find("Внимание"), std::string::npos) << err;
}

// Ctrl+C: every running meter stops as a stop does and is waited for, the rest never start.
TEST(CliFleet, AnInterruptionStopsEveryRunningMeterAndNamesTheRest) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0", "--silent"}));
    ids.push_back(AddConnection(cli, {"--factory-num", std::to_string(i + 1), "--tcp", Tcp(*sims.back())}));
  }
  // The fleet with its standard output on a pipe, as a terminal would show it.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string errPath = home / "fleet.err", config = "XDG_CONFIG_HOME=" + (home / "config");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args{KONFIG_CLI_EXE, "fleet", "check-link", "--jobs",    "2",
                                "--timeout",    "1000",  "--out-dir",  home / "out"};
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings{config, "HOME=" + home.Path()};
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // Once two meters have begun (each silent meter would take five timeouts), the user presses Ctrl+C.
  std::string printed;
  for (int begun = 0; begun < 2;) {
    char c;
    ASSERT_EQ(::read(out[0], &c, 1), 1) << printed;
    printed += c;
    if (c == '\n') begun += printed.ends_with(": начато\n");
  }
  ::kill(pid, SIGINT);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    printed.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);

  std::string err;
  ASSERT_TRUE(ReadFileBytes(errPath, err));
  const std::string stopped = "Процесс обмена данными прекращён пользователем.";
  EXPECT_EQ(err, "Работа прервана пользователем.\nНе выполнено на приборах: 3 из 3:\n" +
                     NotDone(ids[0], 1, "Прервано", stopped) + NotDone(ids[1], 2, "Прервано", stopped) +
                     NotDone(ids[2], 3, "Не начато", "Обмен не начат: работа прервана пользователем."));
  for (size_t i = 0; i < 2; ++i) {
    const std::string log =
        WorkLog(home / ("out/" + std::to_string(i + 1) + "_" + std::to_string(ids[i]) + ".log"));
    EXPECT_TRUE(Contains(log, stopped)) << log;
  }
  EXPECT_FALSE(FileExists(home / ("out/3_" + std::to_string(ids[2]) + ".log")));
  EXPECT_TRUE(Contains(printed, "Не начато")) << printed;
}

// A pipe holding `bytes` whose writer is gone, as the shell's "<(command)" gives it: its path for a
// run of the program, which inherits it. Closed by the caller.
struct TPipeFile {
  explicit TPipeFile(const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const ssize_t written = ::write(fds[1], bytes.data(), bytes.size());
    ::close(fds[1]);
    if (written == static_cast<ssize_t>(bytes.size())) Fd = fds[0];
  }
  ~TPipeFile() {
    if (Fd >= 0) ::close(Fd);
  }
  std::string Path() const { return "/dev/fd/" + std::to_string(Fd); }
  int Fd = -1;
};

// Every file a run makes in a folder it is given is made anew: a link planted in its place (another
// user's, in a shared folder), dangling or not, is refused and left as it is, nothing is written
// through it and no link goes into git.
TEST(CliFleet, LinksPlantedInEveryFolderItWritesAreRefused) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t id = AddConnection(cli, {"--factory-num", "880001", "--tcp", Tcp(sim)});
  const std::string design = home / "design.tarvik880c";
  ASSERT_EQ(RunCliProcess(home, {"--tcp", Tcp(sim), "read", "--params", "9-11", "--out", design}).Code, 0);
  const std::string victim = home / "victim", elsewhere = home / "made-elsewhere";
  ASSERT_TRUE(WriteFileReplacing(victim, "kept"));
  const std::string stem = FleetMeterFileStem(880001, id);
  const TPipeFile table("Зав. номер,9\n880001,5\n");
  const std::string refused = "на месте файла символическая ссылка";
  const struct {
    std::string Folder, Name, Target;
    std::vector<std::string> Args;  // after "fleet"
    int Code;
    std::string Said;
  } cases[] = {
      {"backup",
       "880001.txt",
       victim,
       {"read", "--set", "config", "--text-dir", "FOLDER"},
       1,
       "ConID " + std::to_string(id) +
           ", зав. № 880001: конфигурация не сохранена в тексте: Не удалось создать "
           "файл \"FOLDER/880001.txt\": " +
           refused},
      {"dangling", "880001.txt", elsewhere, {"read", "--set", "config", "--text-dir", "FOLDER"}, 1, refused},
      {"reports",
       "index.html",
       victim,
       {"write", "--in", design, "--params", "9-11", "--report-dir", "FOLDER"},
       2,
       "FOLDER/index.html\": " + refused},
      {"meter-report",
       "880001.html",
       victim,
       {"write", "--in", design, "--params", "9-11", "--report-dir", "FOLDER"},
       1,
       "Файл \"FOLDER/880001.html\" не может быть записан: " + refused},
      {"read", stem + ".tarvik880c", victim, {"read", "--set", "config", "--out-dir", "FOLDER"}, 1, refused},
      {"diff", stem + ".diff.txt", victim, {"diff", design, "--meter", "--out-dir", "FOLDER"}, 1, refused},
      {"values",
       "fleet-values.csv",
       victim,
       {"write", "--in", design, "--values", table.Path(), "--out-dir", "FOLDER"},
       2,
       "Не удалось создать файл \"FOLDER/fleet-values.csv\": " + refused},
  };
  for (const auto& c : cases) {
    const std::string folder = home / c.Folder;
    std::filesystem::create_directories(folder);
    InitRepository(folder);
    const std::string planted = folder + "/" + c.Name;
    ASSERT_EQ(::symlink(c.Target.c_str(), planted.c_str()), 0);
    std::vector<std::string> args{"fleet"};
    for (std::string a : c.Args) args.push_back(a == "FOLDER" ? folder : a);
    if (std::find(args.begin(), args.end(), "--out-dir") == args.end())
      args.insert(args.end(), {"--out-dir", home / "out"});
    const TCliResult r = RunCliProcess(home, args);
    std::string said = c.Said;
    for (size_t at; (at = said.find("FOLDER")) != std::string::npos;) said.replace(at, 6, folder);
    EXPECT_EQ(r.Code, c.Code) << c.Folder << ": " << r.Err;
    EXPECT_TRUE(Contains(r.Err, said)) << c.Folder << ": " << r.Err;
    EXPECT_TRUE(std::filesystem::is_symlink(planted)) << c.Folder;
    EXPECT_EQ(GitLog(folder), "") << c.Folder;
  }
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(victim, bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

// The PPP password a design gives every meter is a secret: it reaches the meters, but no work log,
// report (CSV, spreadsheet, HTML), export, text backup or git object holds it, in any form; the
// drift check leaves it out and says so.
TEST(CliFleet, ThePppPasswordStaysOutOfEverythingItLeaves) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t id = AddConnection(cli, {"--factory-num", "880001", "--tcp", Tcp(sim)});
  const std::string design = home / "design.tarvik880c", values = home / "values.csv";
  ASSERT_EQ(
      RunCliProcess(home, {"--tcp", Tcp(sim), "read", "--params", "27085,27194,27207-27212", "--out", design})
          .Code,
      0);
  const std::string secret = "Qz7Wx9k";
  ASSERT_TRUE(WriteFileReplacing(values, "Зав. номер,27085,27208\n880001,5," + secret + "\n"));
  const std::string repo = home / "backup";
  InitRepository(repo);
  std::vector<TCliResult> runs;
  for (const std::string report : {"w/r.csv", "w/r.xlsx"})
    runs.push_back(
        RunCliProcess(home, {"fleet", "write", "--in", design, "--values", values, "--verify", "--out-dir",
                             home / "w", "--report", home / report, "--report-dir", home / "w/reports"}));
  runs.push_back(RunCliProcess(home, {"fleet", "read", "--set", "all", "--out-dir", home / "r", "--text-dir",
                                      repo, "--report", home / "r/r.xlsx"}));
  const std::string read = home / ("r/" + FleetMeterFileStem(880001, id) + ".tarvik880c");
  runs.push_back(RunCliProcess(home, {"fleet", "diff", "--expected", repo, "--out-dir", home / "d"}));
  runs.push_back(RunCliProcess(home, {"export", read, "--out", home / "exported.txt"}));
  runs.push_back(RunCliProcess(home, {"show", read}));
  runs.push_back(RunCliProcess(home, {"diff", design, read}));
  for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i].Code, 0) << i << runs[i].Err << runs[i].Out;
  EXPECT_TRUE(Contains(runs[3].Out, "ConID " + std::to_string(id) +
                                        ", зав. № 880001: не сравнивались скрытые в ожидаемой конфигурации "
                                        "значения: #27208 PPP.Пароль\n"))
      << runs[3].Out;
  EXPECT_TRUE(Contains(runs[5].Out, "27208\tPPP.Пароль\tне показывается\n")) << runs[5].Out;
  EXPECT_TRUE(Contains(runs[6].Out, "27208\tPPP.Пароль\tне показывается\tне показывается\n")) << runs[6].Out;

  // The meter took it: the configuration read back holds it (configuration files carry it by design).
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(read, bytes));
  ASSERT_TRUE(Contains(bytes, secret));

  const std::vector<std::string> forms = {secret, "517A375778396B", "517a375778396b", "51 7A 37 57 78 39 6B"};
  auto clean = [&forms](const std::string& where, const std::string& text) {
    for (const std::string& form : forms) EXPECT_FALSE(Contains(text, form)) << where << ": " << form;
  };
  int scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
    const std::string path = entry.path();
    if (!entry.is_regular_file() || path.ends_with(".tarvik880c") || path == values ||
        Contains(path, "/backup/.git/"))
      continue;
    if (path.ends_with(".xlsx")) {
      for (const auto& row : ReadXlsxCells(path))
        for (const std::string& cell : row) clean(path, cell);
    } else if (ReadFileBytes(path, bytes)) {
      clean(path, path.ends_with(".log") ? Cp1251ToUtf8(bytes) : bytes);
    }
    ++scanned;
  }
  EXPECT_GT(scanned, 10);
  for (const TCliResult& r : runs) clean("output", r.Out + r.Err);
  // Every object git holds, whatever it packs or compresses.
  std::string objects;
  if (FILE* pipe = ::popen(("git -C '" + repo + "' log -p --all 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) objects.append(buffer, n);
    ::pclose(pipe);
  }
  EXPECT_TRUE(Contains(objects, "27208.withheld =")) << objects.substr(0, 2000);
  clean("git", objects);
}

// A values table given through a pipe is read once: the meters' runs read the very bytes checked,
// from a copy beside their files, and each meter gets its own values. The report's cells that a
// spreadsheet program would run as formulas (a comment, a value) stay text.
TEST(CliFleet, AValuesTableThroughAPipeIsReadOnceAndHandedOn) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  const std::string comments[] = {"=1+2", "@SUM(A1:A2)"};
  for (int i = 0; i < 2; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0"}));
    ids.push_back(AddConnection(cli, {"--factory-num", std::to_string(880001 + i), "--comment",
                                      comments[static_cast<size_t>(i)], "--tcp", Tcp(*sims.back())}));
  }
  const std::string design = home / "design.tarvik880c", out = home / "out";
  ASSERT_EQ(
      RunCliProcess(home, {"--tcp", Tcp(*sims[0]), "read", "--params", "27072-27097,27194", "--out", design})
          .Code,
      0);
  const std::string table = "Зав. номер;27085;27194\n880001;11;+7 Ввод\n880002;12;-\n";
  const TPipeFile pipe(table);
  const TCliResult r = RunCliProcess(home, {"fleet", "write", "--in", design, "--values", pipe.Path(),
                                            "--out-dir", out, "--report", out + "/r.csv"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  std::string csv;
  ASSERT_TRUE(ReadFileBytes(out + "/r.csv", csv));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 3u) << csv;
  EXPECT_TRUE(Contains(rows[1], ",880001,'=1+2,Успешно,") && rows[1].ends_with(",11,'+7 Ввод\r")) << rows[1];
  EXPECT_TRUE(Contains(rows[2], ",880002,'@SUM(A1:A2),Успешно,") && rows[2].ends_with(",12,'-\r")) << rows[2];
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(MeterValues(home, ids[i], "27085"), std::vector<std::string>{kAsdu + std::to_string(11 + i)});
  std::string copy;
  ASSERT_TRUE(ReadFileBytes(out + "/fleet-values.csv", copy));
  EXPECT_EQ(copy, table);
  const std::string log = WorkLog(out + "/" + FleetMeterFileStem(880002, ids[1]) + ".log");
  EXPECT_TRUE(Contains(log, "Файл значений: " + out + "/fleet-values.csv, строка 3 (зав. № 880002)")) << log;
}

// Two backups into one repository at once, one of them after a git killed during its commit: both
// commit, the stale lock is removed and said so, the repository is left clean.
TEST(CliFleet, TwoBackupsAtOnceAfterAKilledGitBothCommit) {
  std::vector<std::unique_ptr<TSimProcess>> sims;
  TTempDir home;
  TCliRunner cli(home);
  std::vector<int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    sims.push_back(std::make_unique<TSimProcess>(std::vector<std::string>{"--tcp", "0"}));
    ids.push_back(
        AddConnection(cli, {"--factory-num", std::to_string(880001 + i), "--tcp", Tcp(*sims.back())}));
  }
  const std::string repo = home / "backup";
  InitRepository(repo);
  const std::string lock = repo + "/.git/index.lock";
  ASSERT_TRUE(WriteFileReplacing(lock, ""));
  const timeval longAgo[2] = {{::time(nullptr) - 600, 0}, {::time(nullptr) - 600, 0}};
  ASSERT_EQ(::utimes(lock.c_str(), longAgo), 0);
  for (int pair = 0; pair < 2; ++pair) {
    TCliResult results[2];
    std::vector<std::thread> runs;
    for (size_t i = 0; i < 2; ++i)
      runs.emplace_back([&, i] {
        results[i] = RunCliProcess(home, {"fleet", "read", "--set", pair == 0 ? "config" : "all", "--out-dir",
                                          home / ("read" + std::to_string(i)), "--text-dir", repo,
                                          "--connections", std::to_string(ids[i])});
      });
    for (std::thread& t : runs) t.join();
    for (const TCliResult& r : results) {
      EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
      EXPECT_TRUE(Contains(r.Out, "Изменения внесены в git: изменено файлов: 1\n")) << r.Out;
    }
    if (pair == 0) {
      EXPECT_TRUE(Contains(results[0].Out + results[1].Out,
                           "Удалён файл блокировки git, оставшийся от прерванной работы git: "))
          << results[0].Out << results[1].Out;
    }
  }
  EXPECT_EQ(Lines(GitLog(repo)).size(), 4u);
  EXPECT_FALSE(FileExists(lock));
}

// What the run's own files could not do is said last: a report the disk refuses (CSV or spreadsheet)
// ends the messages, after the meters' outcome, with its cause and none of a library's own lines.
TEST(CliFleet, AReportTheDiskRefusesIsTheLastLine) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  cli.Environment.Executable = KONFIG_CLI_EXE;
  AddConnection(cli, {"--factory-num", "880001", "--tcp", Tcp(sim)});
  for (const std::string name : {"r.csv", "r.xlsx"}) {
    const std::string report = home / name;
    // This process's standard error, where a library would print, is looked at too.
    const std::string errPath = home / (name + ".stderr");
    const int saved = ::dup(2), err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(err, 2);
    SimulateFileWriteFailure(ENOSPC);
    const TCliResult r = cli.Run({"fleet", "check-link", "--out-dir", home / "out", "--report", report});
    SimulateFileWriteFailure(0);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(err);
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "Выполнено на всех приборах: 1.\nФайл \"" + report +
                         "\" не может быть записан: Нет места на диске\n");
    EXPECT_FALSE(FileExists(report));
    std::string printed;
    ReadFileBytes(errPath, printed);
    EXPECT_EQ(printed, "") << name;
  }
}

// An account git knows no author for: the backup is committed as the operator at this computer, and
// the run says so; nothing is left staged.
TEST(CliFleet, ABackupWithoutAGitIdentityIsSignedByTheOperator) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  AddConnection(cli, {"--factory-num", "880001", "--tcp", Tcp(sim)});
  const std::string repo = home / "backup";
  ASSERT_EQ(
      std::system(
          ("git init -q '" + repo + "' && git -C '" + repo + "' config user.useConfigOnly true").c_str()),
      0);
  const TCliResult r =
      RunCliProcess(home, {"fleet", "read", "--set", "config", "--out-dir", home / "out", "--text-dir", repo},
                    "/dev/null", {"GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  const std::string who = OperatorName() + " <" + OperatorName() + "@" + ReportComputerName() + ">";
  EXPECT_TRUE(Contains(r.Out, "В git не задан автор коммитов: коммит записан от имени " + who + "\n"))
      << r.Out;
  EXPECT_TRUE(Contains(r.Out, "Изменения внесены в git: изменено файлов: 1\n")) << r.Out;
  EXPECT_EQ(r.Err, "Выполнено на всех приборах: 1.\n");
  std::string author;
  if (FILE* pipe = ::popen(
          ("git -C '" + repo + "' log -1 --format='%an <%ae>' && git -C '" + repo + "' status --porcelain")
              .c_str(),
          "r")) {
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) author.append(buffer, n);
    ::pclose(pipe);
  }
  EXPECT_EQ(author, who + "\n");
}

// An expected file that is empty, or holds no value, is named as such, not taken for a meter with
// nothing to compare.
TEST(CliFleet, AnEmptyExpectedFileIsNamed) {
  TSimProcess sim({"--tcp", "0"});
  TTempDir home;
  TCliRunner cli(home);
  const int32_t a = AddConnection(cli, {"--factory-num", "880001", "--tcp", Tcp(sim)});
  const int32_t b = AddConnection(cli, {"--factory-num", "880002", "--tcp", Tcp(sim)});
  const std::string expected = home / "expected";
  std::filesystem::create_directories(expected);
  ASSERT_TRUE(WriteFileReplacing(expected + "/880001.txt", ""));
  ASSERT_TRUE(WriteFileReplacing(expected + "/880002.txt", "# только комментарий\n[Файл]\nformat = 9\n"));
  // Without its closing line the text is taken for a cut one; said to be hand-written, for empty.
  const std::string empty =
      NotDone(a, 880001, "Ошибка", "Файл ожидаемой конфигурации \"" + expected + "/880001.txt\" пуст");
  TCliResult r = RunCliProcess(home, {"fleet", "diff", "--expected", expected, "--out-dir", home / "out"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Не выполнено на приборах: 2 из 2:\n" + empty +
                       NotDone(b, 880002, "Ошибка",
                               "Файл ожидаемой конфигурации \"" + expected +
                                   "/880002.txt\" не читается: текст обрезан: нет завершающей строки \"end = "
                                   "число значений\", которой заканчивается текст, выгруженный программой "
                                   "(текст, написанный вручную, читается с --hand-written)"));
  r = RunCliProcess(
      home, {"fleet", "diff", "--expected", expected, "--hand-written", "--out-dir", home / "second-run"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Не выполнено на приборах: 2 из 2:\n" + empty +
                       NotDone(b, 880002, "Ошибка",
                               "В файле ожидаемой конфигурации \"" + expected +
                                   "/880002.txt\" нет значений параметров"));
}

}  // namespace
