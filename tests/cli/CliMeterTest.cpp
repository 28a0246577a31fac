// The CLI against the stand-in meter in process over loopback TCP: the work log it prints, the files
// it reads and writes, the passwords, a busy, silent or stopped meter, the user's interruption. The
// exchange's waits (retry pauses) run on the fake clock that the meter shares.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <thread>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/worklog/Protocol.h"
#include "sim/MeterSim.h"
#include "tests/cli/CliStand.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The work-log lines as printed, without their time (as the file writes them otherwise).
std::string H(const std::string& text) { return "      " + text; }
std::string E(const std::string& text) { return "  " + text; }
std::string Err(const std::string& text) { return " ! " + text; }
std::string A(const std::string& text, int attempts = 1) {
  return "  " + text + " [Попыток: " + std::to_string(attempts) + "]";
}
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Lines kOpening = {H("Старт процесса обмена данными с прибором."), E("Канал доступа  открыт."),
                        H("Выполнение команд обмена данными с прибором.")};
const Lines kVersionCheck = {A("Чтение: Системные данные [10, 2]"), E("    Выполнено."),
                             H("Проверка мин. допустимой версии ВПО прибора"),
                             H("Работа с ВПО v06.40 разрешена")};
Lines Closing(bool clean = true) {
  return {H(clean ? "Конец списка команд обмена данными с прибором. "
                  : "Конец списка команд обмена данными с прибором. В процессе обмена обнаружены ошибки."),
          E("Канал доступа  освобожден."), H("Процесс обмена данными завершён."), H("")};
}
Lines Done(const std::string& line) { return {A(line), E("    Выполнено.")}; }

const char* const kNtpRange = "27239-27242";
const std::vector<int> kEdited = {pi::DayStartHour,         pi::WeekStartDay,     pi::MonthStartDay,
                                  pi::NtpEnabled,           pi::NtpServerAddress, pi::NtpPort,
                                  pi::NtpAllowedOfflineTime};

class CliMeter : public ::testing::Test {
 protected:
  // The meter runs on the test's clock unless given another (a real one for a meter slower than
  // the real timeouts of the channel).
  void StartMeter(TMeterSimOptions options = {}, IClock* clock = nullptr) {
    stand_.StartMeter(options, clock);
    ASSERT_NE(stand_.Port(), 0) << stand_.Sim().Error();
  }

  // A command to the meter: the connection options first.
  TCliResult Run(std::vector<std::string> args, int timeoutMs = 2000) { return stand_.Run(args, timeoutMs); }

  static Lines LogLines(const TCliResult& r) {
    Lines lines;
    for (const std::string& line : r.OutLines())
      lines.push_back(!line.empty() && line[0] != ' ' ? line.substr(19) : line);
    return lines;
  }

  // The requests the meter got, as its log names them ("read Системные данные [10, 2]").
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const TSimFrameRecord& r : stand_.Sim().Log().Records())
      if (r.Kind == TSimLogKind::Received)
        out.push_back(r.Text.substr(3, r.Text.find(',', r.Text.find(']')) - 3));
    return out;
  }

  TCliStand stand_;
  TFakeClock& clock_ = stand_.Clock;
  TTempDir& home_ = stand_.Home;
  TCliRunner& cli_ = stand_.Cli;
  TConfigFiles files_;
};

TEST_F(CliMeter, CheckLinkReadsTheIdentityAndPrintsTheWorkLog) {
  StartMeter();
  const TCliResult r = Run({"check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // What answered, said last: the address it answered on, and what it reported; a connection given
  // by its address has no factory number to name.
  EXPECT_EQ(
      r.Err,
      "Ответил прибор по адресу 1: Tarvik-8.80L-5A-57.7V-RS485x2-RS232-IrDA-Ethernet-GSM, ВПО v06.40 (по "
      "ответу прибора)\n");
  EXPECT_EQ(LogLines(r),
            Join({kOpening, kVersionCheck, Done("Чтение: Доп. инф-ия о модификации прибора [0, 1]"),
                  Done("Чтение: Полная модификация прибора [10, 67]"), Closing()}));
  // The work-log lines carry the time as the log file does.
  EXPECT_EQ(r.OutLines()[1].substr(0, 19), ProtocolTimeText(clock_.WallNow()).substr(0, 19));
}

// A read reply with a wrong checksum is asked for again: line noise costs one more request and
// nothing else. A meter that always sends a wrong checksum is served: each read is asked twice and
// the second reply taken, a write or restart is sent once, and the run ends with one warning line
// however many replies it took so.
TEST_F(CliMeter, WrongChecksumsCostOneMoreReadAndOneWarningPerRun) {
  const std::string systemData = "read Системные данные [10, 2]";
  const std::vector<std::string> commands = {systemData, "read Доп. инф-ия о модификации прибора [0, 1]",
                                             "read Полная модификация прибора [10, 67]"};
  auto warning = [](int replies) {
    return A(
        "Внимание: прибор вычисляет контрольную сумму по-своему; принято ответов с неверной "
        "контрольной суммой: " +
        std::to_string(replies) + ".");
  };
  for (bool steady : {false, true}) {
    SCOPED_TRACE(steady ? "steady" : "once");
    TMeterSimOptions options;
    if (steady)
      options.Faults.BadChecksum = true;
    else
      options.Faults.BadChecksumNext = 1;
    StartMeter(options);
    TCliResult r = Run({"check-link"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    Lines closing = Closing();
    if (steady) closing.insert(closing.begin() + 1, warning(3));
    EXPECT_EQ(LogLines(r),
              Join({kOpening, kVersionCheck, Done("Чтение: Доп. инф-ия о модификации прибора [0, 1]"),
                    Done("Чтение: Полная модификация прибора [10, 67]"), closing}));
    std::vector<std::string> asked = {commands[0], commands[0], commands[1], commands[2]};
    if (steady) asked = {commands[0], commands[0], commands[1], commands[1], commands[2], commands[2]};
    EXPECT_EQ(Requests(), asked);
    if (!steady) continue;

    // Writes and restarts are acknowledged once: the first may already have acted.
    const std::string file = home_ / "steady.tarvik880c";
    files_.Working().Byte(pi::DayStartHour).SetValue(3);
    files_.Working().Byte(pi::WeekStartDay).SetValue(1);
    files_.Working().Byte(pi::MonthStartDay).SetValue(1);
    ASSERT_TRUE(files_.Save(file, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
    auto since = [this](size_t from) {
      const std::vector<std::string> all = Requests();
      return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
    };
    size_t from = Requests().size();
    r = Run({"write", "--in", file, "--params", "9-11"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(since(from), (std::vector<std::string>{systemData, systemData,
                                                     "write Начало интервалов измерения [10, 49]"}));
    const Lines written = LogLines(r);
    EXPECT_EQ(std::count(written.begin(), written.end(), warning(2)), 1) << r.Out;
    from = Requests().size();
    r = Run({"restart", "interfaces"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(since(from), (std::vector<std::string>{
                               systemData, systemData,
                               "write Перезагрузка коммуникационных интерфейсов и протоколов [10, 66]"}));
  }
}

// A meter whose firmware is not of the connection's model: the link check says so beside what
// answered, a write says so in its work log before its first write and again at its end, and the
// report names it; none of it is a failure. A meter that fits is not warned about.
TEST_F(CliMeter, AMeterNotOfTheConnectionsModelIsNamedBeforeAWrite) {
  const std::string full = "Tarvik-8.80L-5A-57.7V-RS485x2-RS232-IrDA-Ethernet-GSM";
  const std::string file = home_ / "a.tarvik880c", report = home_ / "r.html";
  files_.Working().Byte(pi::DayStartHour).SetValue(3);
  files_.Working().Byte(pi::WeekStartDay).SetValue(1);
  files_.Working().Byte(pi::MonthStartDay).SetValue(1);
  ASSERT_TRUE(files_.Save(file, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
  const struct {
    TFirmwareVersion firmware;
    std::vector<std::string> args;
    std::string warning;  // empty: none
  } cases[] = {
      {{6, 40}, {"check-link"}, ""},
      {{6, 40}, {"write", "--in", file, "--params", "9-11", "--report", report}, ""},
      {{20, 1},
       {"check-link"},
       "Внимание: прибор сообщил модель \"" + full +
           "\", ВПО v20.01, а в подключении указана модель \"Tarvik-8.80L1 (v4..6)\""},
      // Without the report's reads only the firmware tells.
      {{20, 1},
       {"write", "--in", file, "--params", "9-11"},
       "Внимание: прибор сообщил ВПО v20.01, а в подключении указана модель \"Tarvik-8.80L1 (v4..6)\""},
      {{20, 1},
       {"write", "--in", file, "--params", "9-11", "--report", report},
       "Внимание: прибор сообщил модель \"" + full +
           "\", ВПО v20.01, а в подключении указана модель \"Tarvik-8.80L1 (v4..6)\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + std::to_string(c.args.size()) + " v" + FormatFirmwareVersion(c.firmware));
    TMeterSimOptions options;
    options.Firmware = c.firmware;
    StartMeter(options);
    std::remove(report.c_str());
    const TCliResult r = Run(c.args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    const Lines log = LogLines(r);
    const auto said = std::find_if(log.begin(), log.end(), [](const std::string& line) {
      return line.find("Внимание: прибор сообщил") != std::string::npos;
    });
    const auto firstWrite = std::find_if(
        log.begin(), log.end(), [](const std::string& line) { return line.starts_with("  Запись: "); });
    if (c.args[0] == "check-link") {
      EXPECT_EQ(said, log.end()) << r.Out;
      EXPECT_EQ(r.Err, (c.warning.empty() ? "" : c.warning + "\n") + "Ответил прибор по адресу 1: " + full +
                           ", ВПО v" + FormatFirmwareVersion(c.firmware) + " (по ответу прибора)\n");
      continue;
    }
    ASSERT_NE(firstWrite, log.end()) << r.Out;
    if (c.warning.empty()) {
      EXPECT_EQ(said, log.end()) << r.Out;
      EXPECT_EQ(r.Err, "");
    } else {
      ASSERT_NE(said, log.end()) << r.Out;
      EXPECT_NE(said->find(c.warning), std::string::npos) << *said;
      EXPECT_LT(said, firstWrite) << r.Out;
      EXPECT_EQ(r.Err, c.warning + "\n");
    }
    if (c.args.back() != report) continue;
    std::string page;
    ASSERT_TRUE(ReadFileBytes(report, page));
    EXPECT_NE(page.find("<td>" + full + " (по ответу прибора)</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Tarvik-8.80L1 (v4..6) (по параметрам подключения)</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>1 (прибор ответил по этому адресу)</td>"), std::string::npos);
    EXPECT_EQ(page.find("Несоответствие модели") != std::string::npos, !c.warning.empty());
  }
}

// The field report: a meter that computes its own checksum, slow enough that its clock moves
// between the two requests of each read (the meter's waits run on the test's clock). The read
// succeeds with the second reply's values and one warning.
TEST_F(CliMeter, ASteadyWrongChecksumOnChangingDataIsTaken) {
  TMeterSimOptions options;
  options.Faults.BadChecksum = true;
  options.LatencyMs = 700;
  StartMeter(options);
  const std::string file = home_ / "x.tarvik880c";
  const TCliResult r = Run({"--attempts", "1", "read", "--params", "2", "--out", file});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const Lines lines = LogLines(r);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("контрольн") != std::string::npos; }),
            1)
      << r.Out;
  // The two replies of each read differed: the clock moved by the meter's latency.
  std::vector<TDevByteArray> clockReplies;
  for (const TSimFrameRecord& record : stand_.Sim().Log().Records())
    if (record.Kind == TSimLogKind::Sent && record.Text.find("[10, 50]") != std::string::npos)
      clockReplies.push_back(record.Bytes);
  ASSERT_EQ(clockReplies.size(), 2u);
  EXPECT_NE(clockReplies[0], clockReplies[1]);
  ASSERT_EQ(files_.Load(file), (std::vector<int>{pi::CurrentDateTime}));
}

// A meter slower than the timeout: the replies to requests given up on come while later ones are
// awaited and are dropped, requests stop piling up, and the message names the cause. The meter
// waits for real here, as slowly as the channel's timeouts are measured.
TEST_F(CliMeter, AMeterSlowerThanTheTimeoutIsNamedAndItsLateRepliesDropped) {
  TMeterSimOptions options;
  options.LatencyMs = 350;
  StartMeter(options, &DefaultClock());
  const TCliResult r = Run({"--attempts", "4", "check-link"}, 150);
  EXPECT_EQ(r.Code, 1);
  const std::string cause = "прибор отвечает дольше тайм-аута (150 мс); увеличьте тайм-аут";
  EXPECT_EQ(r.Err, "Не выполнено: Чтение: Доп. инф-ия о модификации прибора [0, 1]. Ошибка: " + cause +
                       ".\nВыполнение команд прервано из-за ошибки. \"" + cause + "\"\n");
  const Lines lines = LogLines(r);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      A("    Получен запоздавший ответ на прежний запрос; ответ отброшен.")),
            lines.end())
      << r.Out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), Err("    Не выполнено. Ошибка: " + cause + ".")),
            lines.end());
}

TEST_F(CliMeter, ReadSavesTheFileThatShowPrints) {
  StartMeter();
  const std::string file = home_ / "config.tarvik880c", log = home_ / "read.log";
  const TCliResult r = Run({"--log", log, "read", "--set", "config", "--out", file});
  ASSERT_EQ(r.Code, 0) << r.Err << r.Out;
  const Lines lines = LogLines(r);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{H("Сохранение файла"), E("Файл: " + file), E("Файл сохранен"), H("")}));
  // What was printed is the saved work log.
  std::string saved, expected;
  ASSERT_TRUE(ReadFileBytes(log, saved));
  for (const std::string& line : r.OutLines()) expected += Utf8ToCp1251(line) + "\r\n";
  EXPECT_EQ(saved, expected);

  std::string description;
  const std::vector<int> inFile = files_.Load(file, &description);
  EXPECT_EQ(description, "Конфигурация");
  EXPECT_EQ(files_.Working().Chars5(pi::SoftwareVersion).Text(), "06.40");
  for (int index : {pi::DayStartHour, pi::NtpServerAddress, pi::WorkRegime, pi::CurrentInput})
    EXPECT_NE(std::find(inFile.begin(), inFile.end(), index), inFile.end()) << index;

  const TCliResult show = cli_.Run({"show", file, "--params", "15,27240"});
  EXPECT_EQ(show.Code, 0);
  const auto name = [this](int index) { return files_.Parameters().Drivers().Names()->Name(index); };
  Lines shown = show.OutLines();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (Lines{"15\t" + name(15) + "\t06.40", "27240\t" + name(27240) + "\t192.168.0.1"}));
}

// A read is a backup of the meter: values that fail their checks after the read are logged, listed
// and saved as the meter gave them (exit 1); a file that cannot be written is reported as the window
// reports it.
TEST_F(CliMeter, ReadSavesValuesThatFailTheirChecks) {
  StartMeter();
  ASSERT_TRUE(stand_.Sim().Engine().SetBlock({10, 49, 0}, {30, 1, 1}));
  const std::string file = home_ / "bad.tarvik880c";
  TCliResult r = Run({"read", "--params", "9-11", "--out", file});
  EXPECT_EQ(r.Code, 1);
  const std::string name = files_.Parameters().Drivers().Names()->Name(pi::DayStartHour);
  // The checks run as the thread ends, before its closing empty line.
  Lines closing = Closing();
  closing.insert(closing.end() - 1, Err("Не пройдена верификация: Параметр \"" + name +
                                        "\". Значение = 30. Допустимый диапазон: от 0 до 23."));
  EXPECT_EQ(LogLines(r), Join({kOpening,
                               kVersionCheck,
                               Done("Чтение: Начало интервалов измерения [10, 49]"),
                               closing,
                               {H("Сохранение файла"), E("Файл: " + file), E("Файл сохранен"), H("")}}));
  EXPECT_EQ(r.Err,
            "Значения, не прошедшие верификацию, сохранены в файл так, как они считаны из прибора:\n"
            "9\t" +
                name +
                "\t30\n"
                "Полученные данные не прошли верификацию.\n");
  ASSERT_TRUE(FileExists(file));
  files_.Load(file);
  EXPECT_EQ(files_.Working().Byte(pi::DayStartHour).Value(), 30);
  EXPECT_EQ(files_.Working().Byte(pi::MonthStartDay).Value(), 1);

  ASSERT_TRUE(stand_.Sim().Engine().SetBlock({10, 49, 0}, {3, 1, 1}));
  // A file that could not be written is refused before the meter is asked.
  r = Run({"read", "--params", "9-11", "--out", home_ / "missing-folder/x.tarvik880c"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Файл \"" + std::string(home_ / "missing-folder/x.tarvik880c") +
                       "\" не может быть записан: папка \"" + std::string(home_ / "missing-folder") +
                       "\" не существует\n");
  EXPECT_EQ(r.Out, "");
}

// A read that breaks off saves nothing, unless --partial asks for what completed.
TEST_F(CliMeter, AReadThatBreaksOffSavesOnlyWithPartial) {
  StartMeter();
  TSimFaults faults;
  faults.CommandStatus = {{10, 60, 7}};  // NTP: busy, which ends the run
  stand_.Sim().SetFaults(faults);
  const std::string file = home_ / "part.tarvik880c";
  const std::string params = "9-11," + std::string(kNtpRange);
  TCliResult r = Run({"--attempts", "1", "read", "--params", params, "--out", file});
  EXPECT_EQ(r.Code, 1);
  EXPECT_FALSE(FileExists(file));
  r = Run({"--attempts", "1", "read", "--params", params, "--out", file, "--partial"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err.rfind("Обмен с прибором не завершён: в файл сохранено то, что успели считать.\n", 0), 0u)
      << r.Err;
  ASSERT_TRUE(FileExists(file));
  EXPECT_EQ(files_.Load(file), (std::vector<int>{pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
}

// diff FILE --meter: nothing and exit 0 on a meter that holds the file; the edited parameter and
// exit 1 after an edit; exit 1 with the reason when the exchange fails.
TEST_F(CliMeter, DiffWithTheMeterListsWhatDiffers) {
  StartMeter();
  const std::string file = home_ / "site.tarvik880c", edited = home_ / "edited.tarvik880c";
  const std::string params = "9-11," + std::string(kNtpRange);
  ASSERT_EQ(Run({"read", "--params", params, "--out", file}).Code, 0);
  TCliResult r = Run({"diff", file, "--meter"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "");

  files_.Load(file);
  files_.Working().Byte(pi::DayStartHour).SetValue(6);
  files_.Working().Word(pi::NtpPort).SetValue(1123);
  ASSERT_TRUE(files_.Save(edited, kEdited));
  r = Run({"diff", edited, "--meter"});
  EXPECT_EQ(r.Code, 1);
  const auto line = [this](int index, const std::string& inFile, const std::string& meter) {
    return std::to_string(index) + "\t" + files_.Parameters().Drivers().Names()->Name(index) + "\t" + inFile +
           "\t" + meter;
  };
  EXPECT_EQ(r.OutLines(), (Lines{line(pi::DayStartHour, "6", "0"), line(pi::NtpPort, "1123", "123")}));
  EXPECT_EQ(r.Err, "Значения в приборе отличаются от файла: 2.\n");
  // Only the parameters named; the meter is asked for them alone (after its identity, as every run).
  const size_t before = Requests().size();
  r = Run({"diff", edited, "--meter", "--params", "27241"});
  EXPECT_EQ(r.OutLines(), (Lines{line(pi::NtpPort, "1123", "123")}));
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(
      std::vector<std::string>(requests.begin() + static_cast<long>(before), requests.end()),
      (std::vector<std::string>{"read Системные данные [10, 2]", "read Настройки протокола NTP [10, 60]"}));

  TSimFaults silent;
  silent.Silent = true;
  stand_.Sim().SetFaults(silent);
  r = Run({"--attempts", "1", "diff", edited, "--meter"}, 300);
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, "");
  EXPECT_NE(r.Err.find("Сравнение с прибором не выполнено: обмен с прибором не удался.\n"), std::string::npos)
      << r.Err;
}

// write --verify reads the written blocks back: a meter that acknowledges a write without taking
// it is reported by exactly the parameter it did not take, and the run ends with exit 1.
TEST_F(CliMeter, WriteVerifyReportsWhatTheMeterDidNotTake) {
  StartMeter();
  const std::string file = home_ / "site.tarvik880c", edited = home_ / "edited.tarvik880c";
  const std::string params = "9-11," + std::string(kNtpRange);
  ASSERT_EQ(Run({"read", "--params", params, "--out", file}).Code, 0);
  files_.Load(file);
  files_.Working().Byte(pi::DayStartHour).SetValue(6);
  files_.Working().Word(pi::NtpPort).SetValue(1123);
  ASSERT_TRUE(files_.Save(edited, kEdited));

  TCliResult r = Run({"write", "--in", edited, "--params", params, "--verify"});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  const Lines readBack = {H("Проверка записи чтением."), A("Чтение: Начало интервалов измерения [10, 49]"),
                          E("    Выполнено."), A("Чтение: Настройки протокола NTP [10, 60]"),
                          E("    Выполнено.")};
  Lines lines = LogLines(r);
  EXPECT_NE(std::search(lines.begin(), lines.end(), readBack.begin(), readBack.end()), lines.end());
  // Everything matched: one line says how many values were written and how many the meter confirmed.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), E("Записано параметров: 7, подтверждено: 7, не подтверждено: 0")),
      lines.end())
      << r.Out;

  files_.Working().Byte(pi::DayStartHour).SetValue(7);
  ASSERT_TRUE(files_.Save(edited, kEdited));
  TSimFaults faults;
  faults.IgnoredWrites = {{10, 49}};
  stand_.Sim().SetFaults(faults);
  r = Run({"write", "--in", edited, "--params", params, "--verify"});
  EXPECT_EQ(r.Code, 1);
  const std::string name = files_.Parameters().Drivers().Names()->Name(pi::DayStartHour);
  Lines errors;
  for (const std::string& line : LogLines(r))
    if (line.rfind(" ! ", 0) == 0) errors.push_back(line);
  EXPECT_EQ(errors, (Lines{Err("    Запись не подтверждена: \"" + name + "\": записано 7, в приборе 6.")}));
  EXPECT_EQ(r.Err,
            "Процесс обмена данными завершён. Запись не подтверждена чтением из прибора.\n"
            "Записано параметров: 7, подтверждено: 6, не подтверждено: 1\n");
}

// A serial port that is not there: the work log and the final message say so and name the ports
// present.
TEST_F(CliMeter, AMissingSerialPortIsExplained) {
  const TCliResult r = cli_.Run({"--serial", "/dev/ttyKonfigNoSuchPort", "check-link"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Out.find("Порта /dev/ttyKonfigNoSuchPort нет в системе."), std::string::npos) << r.Out;
  EXPECT_NE(r.Err.find("Порта /dev/ttyKonfigNoSuchPort нет в системе."), std::string::npos) << r.Err;
}

// An edited file goes to the meter; read back, it equals what was written.
TEST_F(CliMeter, WriteOfAnEditedFileReadsBackEqual) {
  StartMeter();
  const std::string before = home_ / "before.tarvik880c", edited = home_ / "edited.tarvik880c",
                    after = home_ / "after.tarvik880c";
  const std::string params = "9-11," + std::string(kNtpRange);
  ASSERT_EQ(Run({"read", "--params", params, "--out", before}).Code, 0);
  files_.Load(before);
  const auto& w = files_.Working();
  w.Byte(pi::DayStartHour).SetValue(6);
  w.Byte(pi::WeekStartDay).SetValue(3);
  w.Byte(pi::MonthStartDay).SetValue(15);
  w.Boolean(pi::NtpEnabled).SetValue(true);
  w.IPAddress(pi::NtpServerAddress).SetValue(10 | 0 << 8 | 0 << 16 | 7 << 24);
  w.Word(pi::NtpPort).SetValue(1123);
  ASSERT_TRUE(files_.Save(edited, kEdited));

  TCliResult r = Run({"write", "--in", edited, "--params", params});
  ASSERT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_EQ(LogLines(r), Join({{H("Открытие файла"), E("Файл: " + edited), E("Файл открыт"), H("")},
                               kOpening,
                               kVersionCheck,
                               Done("Запись: Начало интервалов измерения [10, 49]"),
                               Done("Запись: Настройки протокола NTP [10, 60]"),
                               Closing()}));

  ASSERT_EQ(Run({"read", "--params", params, "--out", after}).Code, 0);
  r = cli_.Run({"diff", edited, after});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "");
  r = cli_.Run({"diff", before, after});
  EXPECT_EQ(r.Code, 1);
  auto line = [this](int index, const std::string& was, const std::string& now) {
    return std::to_string(index) + "\t" +
           IndexMarkupToUnicode(files_.Parameters().Drivers().Names()->Name(index)) + "\t" + was + "\t" + now;
  };
  EXPECT_EQ(r.OutLines(),
            (Lines{line(pi::DayStartHour, "0", "6"), line(pi::WeekStartDay, "Понедельник", "Среда"),
                   line(pi::MonthStartDay, "1", "15"), line(pi::NtpEnabled, "нет", "да"),
                   line(pi::NtpServerAddress, "192.168.0.1", "10.0.0.7"), line(pi::NtpPort, "123", "1123")}));
}

// Without --params a file's clock, work mode, season, interval starts, corrections, NTP and
// addresses stay out of the write, as with every "Запись ..." box of the sections cleared.
TEST_F(CliMeter, WriteLeavesTheGuardedGroupsOutUnlessNamed) {
  StartMeter();
  const std::string file = home_ / "all.tarvik880c";
  ASSERT_EQ(Run({"read", "--set", "all", "--out", file}).Code, 0);
  // The writes of a run, by command code ("[10, 49]").
  auto writes = [this](size_t from) {
    std::vector<std::string> codes;
    const auto all = Requests();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].rfind("write ", 0) == 0) codes.push_back(all[i].substr(all[i].rfind('[')));
    return codes;
  };
  const std::vector<std::string> guarded = {"[10, 50]", "[10, 48]", "[10, 49]", "[10, 23]",
                                            "[10, 60]", "[10, 10]", "[10, 1]"};
  size_t from = Requests().size();
  TCliResult r = Run({"write", "--in", file});
  EXPECT_EQ(r.Code, 0) << r.Err;
  std::vector<std::string> written = writes(from);
  EXPECT_FALSE(written.empty());
  for (const std::string& code : guarded)
    EXPECT_EQ(std::find(written.begin(), written.end(), code), written.end()) << code;

  from = Requests().size();
  r = Run({"write", "--in", file, "--params", "9-11,27239-27242"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(writes(from), (std::vector<std::string>{"[10, 49]", "[10, 60]"}));
}

// Parameters named that no command can carry, or that the file lacks, are bad usage.
TEST_F(CliMeter, NamedParametersTheMeterCannotTakeAreRefused) {
  StartMeter();
  TCliResult r = Run({"read", "--params", "15,30", "--out", home_ / "x.tarvik880c"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Параметр #30 не считывается ни одной командой прибора\n");
  const std::string file = home_ / "id.tarvik880c";
  ASSERT_EQ(Run({"read", "--params", "9-11,15", "--out", file}).Code, 0);
  r = Run({"write", "--in", file, "--params", "9,15"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Параметр #15 не записывается ни одной командой прибора\n");
  r = Run({"write", "--in", file, "--params", "12"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Параметр #12 отсутствует в файле \"" + file + "\"\n");
  EXPECT_EQ(Requests().size(), 2u);  // the one read
}

TEST_F(CliMeter, AWriteThatFailsItsVerificationSendsNothing) {
  StartMeter();
  files_.Working().Byte(pi::DayStartHour).SetValue(24);
  files_.Working().Byte(pi::WeekStartDay).SetValue(1);
  files_.Working().Byte(pi::MonthStartDay).SetValue(1);
  const std::string file = home_ / "bad.tarvik880c";
  ASSERT_TRUE(files_.Save(file, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
  const TCliResult r = Run({"write", "--in", file, "--params", "9-11"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "Параметр \"" + files_.Parameters().Drivers().Names()->Name(pi::DayStartHour) +
                       "\". Значение = 24. Допустимый диапазон: от 0 до 23.\n");
  EXPECT_TRUE(Requests().empty());
  const Lines lines = LogLines(r);
  EXPECT_EQ(lines, (Lines{H("Открытие файла"), E("Файл: " + file), E("Файл открыт"), H("")}));
}

TEST_F(CliMeter, RestartsSendTheirCommand) {
  StartMeter();
  TCliResult r = Run({"restart", "interfaces"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(
      LogLines(r),
      Join({kOpening, kVersionCheck,
            Done("Запись: Перезагрузка коммуникационных интерфейсов и протоколов [10, 66]"), Closing()}));
  r = Run({"restart", "device"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(Requests(), (std::vector<std::string>{
                            "read Системные данные [10, 2]",
                            "write Перезагрузка коммуникационных интерфейсов и протоколов [10, 66]",
                            "read Системные данные [10, 2]", "write Перезагрузка прибора [10, 65]"}));
}

// The device restart runs with two attempts per command, the other commands with the connection's.
TEST_F(CliMeter, TheDeviceRestartTriesTwiceOnly) {
  StartMeter();
  TSimFaults faults;
  faults.Busy = 2;
  stand_.Sim().SetFaults(faults);
  TCliResult r = Run({"restart", "interfaces"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  stand_.Sim().SetFaults(faults);
  r = Run({"restart", "device"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err,
            "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: прибор занят.\nВыполнение команд "
            "прервано из-за ошибки. \"прибор занят\"\n");
  const std::string systemData = "read Системные данные [10, 2]";
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{systemData, systemData, systemData,
                                      "write Перезагрузка коммуникационных интерфейсов и протоколов [10, 66]",
                                      systemData, systemData}));
}

TEST_F(CliMeter, ABusyMeterEndsTheRunWithTheFinalMessage) {
  StartMeter();
  TSimFaults faults;
  faults.Busy = 1;
  stand_.Sim().SetFaults(faults);
  const TCliResult r = Run({"--attempts", "1", "check-link"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(LogLines(r),
            Join({kOpening,
                  {A("Чтение: Системные данные [10, 2]"), Err("    Не выполнено. Ошибка: прибор занят."),
                   H("Выполнение команд прервано из-за ошибки."), E("Канал доступа  освобожден."),
                   H("Процесс обмена данными завершён."), H("")}}));
  EXPECT_EQ(r.Err,
            "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: прибор занят.\nВыполнение команд "
            "прервано из-за ошибки. \"прибор занят\"\n");
}

TEST_F(CliMeter, AStoppedOrSilentMeterEndsWithTheFinalMessage) {
  StartMeter();
  const uint16_t port = stand_.Port();
  stand_.StopMeter();
  TCliResult r = Run({"check-link"});
  EXPECT_EQ(r.Code, 1);
  // The program's text, then where and why.
  EXPECT_EQ(r.Err, "Ошибка при инициализации канала доступа .\n127.0.0.1:" + std::to_string(port) +
                       ": соединение отклонено (порт закрыт)\n");
  EXPECT_EQ(LogLines(r).at(1), A("Удаленный сервер не найден. 127.0.0.1:" + std::to_string(port) +
                                     ": соединение отклонено (порт закрыт)",
                                 5));

  StartMeter();
  TSimFaults silent;
  silent.Silent = true;
  stand_.Sim().SetFaults(silent);
  r = Run({"--attempts", "1", "check-link"}, 50);
  EXPECT_EQ(r.Code, 1);
  // A read that fails says first that its file was not written.
  const std::string out = home_ / "silent.tarvik880c";
  const TCliResult read = Run({"--attempts", "1", "read", "--params", "9-11", "--out", out}, 50);
  EXPECT_EQ(read.Code, 1);
  EXPECT_TRUE(read.Err.starts_with("Файл \"" + out + "\" не записан.\n")) << read.Err;
  EXPECT_FALSE(FileExists(out));
  EXPECT_EQ(r.Err,
            "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: нет ответа от прибора.\nВыполнение "
            "команд прервано из-за ошибки. \"нет ответа от прибора\"\n");
}

// A full disk when the read is saved: the file and the cause, never a check's inner text.
TEST_F(CliMeter, AFullDiskWhenTheReadIsSavedNamesTheFileAndTheCause) {
  StartMeter();
  const std::string out = home_ / "full.tarvik880c";
  SimulateFileWriteFailure(ENOSPC);
  const TCliResult r = Run({"read", "--params", "9-11", "--out", out});
  SimulateFileWriteFailure(0);
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Ошибка при записи данных в файл \"" + out + "\"\nНет места на диске\n");
  EXPECT_FALSE(FileExists(out));
}

// Said once before a run that was given a password on its command line.
const std::string kSeenByOthers =
    "Внимание: пароли, заданные в командной строке (--password1, --password2), видны другим "
    "пользователям компьютера в списке процессов. Задавайте их в переменных окружения "
    "KONFIG_PASSWORD1, KONFIG_PASSWORD2 или в файле --password-file\n";

TEST_F(CliMeter, PasswordsFromTheCommandLineOrTheTerminal) {
  TMeterSimOptions options;
  options.Password1 = "User1";
  options.Password2 = "Admin2";
  options.Protect = TSimProtect::All;
  StartMeter(options);
  const Lines lifted = {A("Чтение: Системные данные [10, 2]"),
                        Err("    Не выполнено. Ошибка: пароль не снят, посылка отклонена."),
                        A("Снятие пароля. Требуемый уровень доступа - 1."),
                        E("Пароль снят. Получен доступ 1 уровня."),
                        A("Чтение: Системные данные [10, 2]"),
                        E("    Выполнено.")};

  TCliResult r = Run({"--password1", "User1", "check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  Lines lines = LogLines(r);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 9), lifted);

  // The second-level password opens the first level too.
  r = Run({"--password2", "Admin2", "check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(LogLines(r).at(6), E("Пароль снят. Получен доступ 2 уровня."));

  // A wrong one: the meter refuses it as often as the attempts allow.
  r = Run({"--password1", "Wrong1", "--attempts", "2", "check-link"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, kSeenByOthers +
                       "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: пароль не снят, посылка "
                       "отклонена.\nВыполнение команд прервано из-за ошибки. \"неверный пароль\"\n");

  // None given and no terminal to ask on: the entry counts as cancelled.
  r = Run({"check-link"});
  EXPECT_EQ(r.Code, 1);
  lines = LogLines(r);
  EXPECT_NE(std::find(lines.begin(), lines.end(), E("Пароль не снят. Причина: пароль не введён.")),
            lines.end());
  EXPECT_EQ(r.Err,
            "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: пароль не снят, посылка "
            "отклонена.\nВыполнение команд прервано из-за ошибки. \"Отмена ввода пароля\"\n");
  EXPECT_TRUE(cli_.Prompts.empty());

  // On a terminal the user is asked, without echo.
  cli_.Environment.StdinIsTerminal = true;
  cli_.TypedPasswords = {"User1"};
  r = Run({"check-link"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(cli_.Prompts, (std::vector<std::string>{"Введите пароль (Первый уровень): "}));
}

// Passwords kept off the command line: in the environment or in a file only its owner reads. For
// each level the command line comes first, then the file, then the environment.
TEST_F(CliMeter, PasswordsFromTheEnvironmentOrAFile) {
  TMeterSimOptions options;
  options.Password1 = "User1";
  options.Password2 = "Admin2";
  options.Protect = TSimProtect::All;
  StartMeter(options);
  std::map<std::string, std::string> variables;
  cli_.Environment.GetVariable = [&variables](const std::string& name) -> std::optional<std::string> {
    const auto it = variables.find(name);
    return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  const std::string file = home_ / "passwords";
  auto passwordFile = [&file](const std::string& text, mode_t mode) {
    ASSERT_TRUE(WriteFileReplacing(file, text));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
  };
  const struct {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string file;  // with its mode; mode 0: no --password-file
    mode_t mode;
    std::vector<std::string> options;
    int code;
    std::string err;  // what standard error holds
  } cases[] = {
      {"level 1 in the environment", {{"KONFIG_PASSWORD1", "User1"}}, "", 0, {}, 0, ""},
      {"level 2 in the environment", {{"KONFIG_PASSWORD2", "Admin2"}}, "", 0, {}, 0, ""},
      {"a wrong one in the environment",
       {{"KONFIG_PASSWORD1", "Wrong1"}},
       "",
       0,
       {"--attempts", "1"},
       1,
       "Не выполнено: Чтение: Системные данные [10, 2]. Ошибка: пароль не снят, посылка отклонена.\n"
       "Выполнение команд прервано из-за ошибки."},
      {"the file", {}, "User1\nAdmin2\n", 0600, {}, 0, ""},
      {"the file's second line, CR LF", {}, "\r\nAdmin2\r\n", 0400, {}, 0, ""},
      {"the file before the environment", {{"KONFIG_PASSWORD1", "Wrong1"}}, "User1\n", 0600, {}, 0, ""},
      {"the command line before the file", {}, "Wrong1\n", 0600, {"--password1", "User1"}, 0, kSeenByOthers},
      {"a file the group may read", {}, "User1\n", 0640, {}, 2, "Файл паролей \"" + file + "\" доступен"},
      {"a file others may read", {}, "User1\n", 0604, {}, 2, "Файл паролей \"" + file + "\" доступен"},
      {"a file's line a meter cannot take",
       {},
       "User1\nпароль\n",
       0600,
       {},
       2,
       "Файл паролей \"" + file + "\", строка 2: недопустимые символы в пароле"},
      // What an editor adds unseen, or leaves out, is named as such.
      {"a trailing space",
       {},
       "User1 \n",
       0600,
       {},
       2,
       "Файл паролей \"" + file + "\", строка 1: пробел или табуляция в начале или в конце строки"},
      {"a tab before level 2",
       {},
       "User1\n\tAdmin2\n",
       0600,
       {},
       2,
       "Файл паролей \"" + file + "\", строка 2: пробел или табуляция в начале или в конце строки"},
      {"a byte-order mark",
       {},
       "\xEF\xBB\xBFUser1\n",
       0600,
       {},
       2,
       "Файл паролей \"" + file + "\" начинается с метки порядка байтов (BOM): сохраните его без неё"},
      {"an empty file",
       {},
       "",
       0600,
       {},
       2,
       "Файл паролей \"" + file +
           "\" не содержит паролей: первая строка - пароль уровня 1, вторая - уровня 2"},
      {"only line ends", {}, "\n\r\n", 0600, {}, 2, "Файл паролей \"" + file + "\" не содержит паролей"},
      {"an environment value a meter cannot take",
       {{"KONFIG_PASSWORD1", "123456789"}},
       "",
       0,
       {},
       2,
       "Переменная окружения KONFIG_PASSWORD1: "},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    if ((c.mode & 077) != 0) continue;  // Windows files have no modes for the group or others
#endif
    SCOPED_TRACE(c.name);
    variables = c.variables;
    std::vector<std::string> args = c.options;
    if (c.mode != 0) {
      passwordFile(c.file, c.mode);
      args.insert(args.end(), {"--password-file", file});
    }
    args.push_back("check-link");
    const size_t requests = stand_.Sim().Log().Records().size();
    const TCliResult r = Run(args);
    EXPECT_EQ(r.Code, c.code) << r.Err;
    EXPECT_NE(r.Err.find(c.err), std::string::npos) << r.Err;
    // Only a password given on the command line is warned about.
    const bool onCommandLine =
        std::find(c.options.begin(), c.options.end(), "--password1") != c.options.end();
    EXPECT_EQ(r.Err.find("Внимание"), onCommandLine ? 0u : std::string::npos) << r.Err;
    if (c.code == 2) {
      EXPECT_EQ(stand_.Sim().Log().Records().size(), requests) << "the meter was asked";
    }
  }
  // A missing file is named.
  variables.clear();
  const TCliResult r = Run({"--password-file", home_ / "none", "check-link"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err.rfind("Файл паролей \"" + (home_ / "none") + "\" не может быть прочитан", 0), 0u) << r.Err;
}

// A password used in a run is written nowhere: not in the configuration file, the work log or
// the settings file.
TEST_F(CliMeter, NoPasswordReachesAFile) {
  TMeterSimOptions options;
  options.Password1 = "Ke7Pq2";
  options.Password2 = "Zu9Wm4";
  options.Protect = TSimProtect::All;
  StartMeter(options);
  cli_.Environment.GetVariable = [](const std::string& name) -> std::optional<std::string> {
    if (name == "KONFIG_PASSWORD1") return "Ke7Pq2";
    if (name == "KONFIG_PASSWORD2") return "Zu9Wm4";
    return std::nullopt;
  };
  ASSERT_EQ(cli_.Run({"connections", "add", "--tcp", stand_.Address()}).Code, 0);
  const std::string out = home_ / "read.tarvik880c", log = home_ / "read.log";
  const TCliResult r = cli_.Run({"--connection", "0", "--log", log, "read", "--set", "config", "--out", out});
  EXPECT_EQ(r.Code, 0) << r.Err;
  for (const std::string& path : {out, log, cli_.SettingsFile()}) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes)) << path;
    for (const char* secret : {"Ke7Pq2", "Zu9Wm4", "4B6537507132", "5A7539576D34"})
      EXPECT_EQ(bytes.find(secret), std::string::npos) << path << ": " << secret;
  }
  EXPECT_EQ(r.Out.find("Ke7Pq2"), std::string::npos);
}

TEST_F(CliMeter, SetPasswordWritesTheNewPasswordOfTheLevel) {
  TMeterSimOptions options;
  options.Password1 = "User1";
  options.Password2 = "Admin2";
  options.Protect = TSimProtect::Write;
  StartMeter(options);
  TCliResult r = Run({"--password2", "Admin2", "set-password", "--level", "1", "--new", "Fresh1"});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_EQ(stand_.Sim().Engine().Password(1), "Fresh1");
  EXPECT_EQ(stand_.Sim().Engine().Password(2), "Admin2");
  r = Run({"--password2", "Admin2", "set-password", "--level", "2", "--new", "Next2"});
  EXPECT_EQ(r.Code, 0) << r.Err << r.Out;
  EXPECT_EQ(stand_.Sim().Engine().Password(2), "Next2");
  // Without the second-level password nobody can be asked: cancelled.
  r = Run({"set-password", "--level", "1", "--new", "Other1"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(stand_.Sim().Engine().Password(1), "Fresh1");
}

// Ctrl+C stops the exchange the way the window's stop does.
TEST_F(CliMeter, AnInterruptionStopsTheExchange) {
  StartMeter();
  TSimFaults silent;
  silent.Silent = true;
  stand_.Sim().SetFaults(silent);
  std::atomic<bool> interrupted{false};
  cli_.Environment.Interrupted = &interrupted;
  std::thread user([&] {
    stand_.Sim().Log().WaitFor([](const std::vector<TSimFrameRecord>& records) {
      return std::any_of(records.begin(), records.end(),
                         [](const TSimFrameRecord& r) { return r.Kind == TSimLogKind::Received; });
    });
    interrupted = true;
  });
  // The read in progress runs to its own timeout.
  const TCliResult r = Run({"check-link"}, 300);
  user.join();
  EXPECT_EQ(r.Code, 1);
  const Lines lines = LogLines(r);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{H("Процесс обмена данными прекращён пользователем."), H("")}));
}

// On a terminal, standard error carries the progress line while the exchange runs, and nothing of it
// stays behind; standard output is the same.
TEST_F(CliMeter, ProgressLineOnATerminalOnly) {
  StartMeter();
  TSimFaults silent;
  silent.Silent = true;
  stand_.Sim().SetFaults(silent);
  cli_.Environment.StderrIsTerminal = true;
  const TCliResult r = Run({"--attempts", "1", "check-link"}, 300);
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("\rКоманды: 0 из 3, байт: 0 из 329, время: 00:00, осталось: --:--\x1b[K"),
            std::string::npos)
      << r.Err;
  EXPECT_NE(
      r.Err.find("\r\x1b[KНе выполнено: Чтение: Системные данные [10, 2]. Ошибка: нет ответа от прибора.\n"
                 "Выполнение команд прервано из-за ошибки. \"нет ответа от прибора\"\n"),
      std::string::npos)
      << r.Err;
  EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);

  cli_.Environment.StderrIsTerminal = false;
  stand_.Sim().SetFaults({});
  const TCliResult plain = Run({"check-link"});
  EXPECT_TRUE(plain.Err.starts_with("Ответил прибор по адресу 1: ")) << plain.Err;
}

}  // namespace
