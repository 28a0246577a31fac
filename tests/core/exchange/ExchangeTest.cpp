// The exchange thread against a meter on loopback TCP: what the meter receives, the work-log lines
// in order, the final message and what reaches the working storage.
#include <gtest/gtest.h>

#include <chrono>

#include "core/channels/PCACustom.h"
#include "core/exchange/Commons.h"
#include "core/exchange/MeterActions.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/exchange/FakeMeter.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/RecordingNotifications.h"

namespace {

using namespace std::chrono_literals;
using K = TLogLineKind;
using TLine = std::pair<TLogLineKind, std::string>;
using TBytes = TDevByteArray;

// Work-log names carry the module and command code in brackets, so "[10, 50]" is the block the
// fake meter serves as module 10, code 50; the tests build the expected lines from these
// constants.
const std::string kSystemData = "Системные данные [10, 2]";
const std::string kWorkRegime = "Режим работы [10, 10]";
const std::string kDateTime = "Дата/Время, часовой пояс [10, 50]";
const std::string kTimeCorrection = "Коррекция времени [10, 23]";

// Every run that gets its channel open starts with these three lines. The channel-failure and
// refused-device tests expect a different start, because there the channel never opens.
std::vector<TLine> Opening() {
  return {{K::Heading, "Старт процесса обмена данными с прибором."},
          {K::Event, "Канал доступа  открыт."},
          {K::Heading, "Выполнение команд обмена данными с прибором."}};
}
// The system data that opens a run on a connection whose firmware is not yet confirmed.
std::vector<TLine> VersionCheck(const std::string& version) {
  // Expected only when the run's connection has no confirmed firmware yet. The system data is read
  // and checked against the minimum version before any command from the list runs.
  return {{K::Attempt, "Чтение: " + kSystemData},
          {K::Event, "    Выполнено."},
          {K::Heading, "Проверка мин. допустимой версии ВПО прибора"},
          {K::Heading, "Работа с ВПО v" + version + " разрешена"}};
}
// One command that succeeds on its first attempt gives two lines: the attempt with its direction
// prefix ("Чтение: " or "Запись: ") and name, then the indented success event.
std::vector<TLine> Done(const std::string& prefix, const std::string& name) {
  return {{K::Attempt, prefix + name}, {K::Event, "    Выполнено."}};
}
// With `clean` false the end-of-list heading gains the errors suffix. The clean text keeps its
// trailing space, so a comparison must match it exactly.
std::vector<TLine> Closing(bool clean = true) {
  return {{K::Heading,
           clean ? "Конец списка команд обмена данными с прибором. "
                 : "Конец списка команд обмена данными с прибором. В процессе обмена обнаружены ошибки."},
          {K::Event, "Канал доступа  освобожден."},
          {K::Heading, "Процесс обмена данными завершён."},
          {K::Heading, ""}};
}
// Concatenates the expected parts in the given order, so a test's expected log reads top to bottom
// like the log itself.
std::vector<TLine> Join(std::initializer_list<std::vector<TLine>> parts) {
  std::vector<TLine> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The final message of a run that reached the end of its list with at least one failed item. A run
// that was cut short ends with the "прервано" message instead.
const char* kErrorsFinal =
    "Процесс обмена данными завершён. В процессе обмена обнаружены ошибки. Подробности на закладке "
    "\"Протокол "
    "работы\".";

// Each test drives one or more complete exchanges against a fake meter on loopback. It then checks
// the codes the meter received, the work-log lines, the final state message and the working
// storage, all recorded through `notes_`.
class ExchangeTest : public ::testing::Test {
 protected:
  // Passed twice to the exchange options. It also bounds the stop test, which expects a stop to
  // take less than this plus 500 ms.
  static constexpr int kTimeoutMs = 400;

  // `meter_` needs `clock_`, and both are declared before `commons_`, so they exist when the
  // constructor body wires `commons_` to them.
  ExchangeTest() : meter_(clock_) {
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    commons_.SetMainWindow(&notes_);
    commons_.SetExchangeOptions({&clock_, kTimeoutMs, kTimeoutMs});
    // The system data reports firmware "06.40" and modification "5A". The read tests show the "5"
    // becoming the current input and "5A" the modification, and 06.40 passes the minimum-version
    // check.
    meter_.SetSystemData("06.40", "5A");
    // Default blocks for the three commands most tests touch. 10/10 is the work regime, whose
    // value 1 is what `ConfirmFirmware` reads, 10/23 is the time correction and 10/50 is date/time
    // with time zone.
    meter_.SetBlock(10, 10, {1});
    meter_.SetBlock(10, 23, {0xFB, 3});
    meter_.SetBlock(10, 50, {5, 6, 24, 12, 30, 45, 3});
    // Stands in for the password dialog. It stores "User1" for level 1 or "Admin2" for any other
    // level, matching what the meter accepts, and returns the level; returning 0 is how
    // `CancelledPasswordEndsTheRun` cancels.
    notes_.passwordAnswer = [this](int level) {
      commons_.ConnectionSettings().Passwords().SetPassword(level, level == 1 ? "User1" : "Admin2");
      return level;
    };
    meter_.SetPasswords("User1", "Admin2");
  }

  // `conId` decides whether the firmware check is repeated: a run on a connection id not yet
  // confirmed reads the system data first. `maxAttempts` is the protocol's attempts per item. A
  // `port` of 0 means the fake meter's own port.
  TccnConnection Connection(int32_t conId = 1, int32_t maxAttempts = 3, uint16_t port = 0) {
    TccnConnection c = SampleConnection(dtTarvik880, 880001);
    c.ConID = conId;
    static_cast<TccnOrbisProtocol&>(*c.CustomDeviceProtocol).MaxAttemptCount = maxAttempts;
    auto& mode = static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode);
    // A single connect attempt, so a channel failure costs one attempt unless a test raises it.
    mode.MaxAttemptCountOnConnect = 1;
    mode.TCPIP().IpAddress = "127.0.0.1";
    mode.TCPIP().IpPort = port ? port : meter_.Port();
    return c;
  }

  // Parameters in the order given. Duplicates are not filtered here.
  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(commons_.Parameters()[i]);
    return list;
  }
  // Both ends of each pair are inclusive, so {first, first} adds exactly one parameter.
  TParametersList Range(std::initializer_list<std::pair<int, int>> ranges) {
    TParametersList list;
    for (auto [first, last] : ranges)
      for (int i = first; i <= last; ++i) list.Add(commons_.Parameters()[i]);
    return list;
  }

  // One exchange from start to end, as the window runs it.
  void Run(TCommandMode direction, const TParametersList& list, const TccnConnection& connection) {
    // The connection is registered with the version info before the start, as the window does it.
    // Confirmation is then tracked against that connection, which
    // `FirmwareCheckedOncePerConnection` relies on.
    commons_.DevSoftVersionInfo().RememberConnection(connection);
    // StartExchange returns false when the list fails its pre-write checks or another exchange is
    // running. ASSERT_TRUE stops the test there so no WaitForThread follows a start that did not
    // happen.
    ASSERT_TRUE(
        commons_.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), direction, &list));
    // Blocks until the thread has ended, so every later assertion sees the finished run: all meter
    // requests, log lines and states are recorded by then.
    commons_.ThreadManager().WaitForThread();
  }
  void Run(TCommandMode direction, const TParametersList& list) { Run(direction, list, Connection()); }
  // A first run that confirms the firmware; its notifications are forgotten.
  void ConfirmFirmware() {
    // A read of the work regime on connection 1 makes the thread read and confirm the firmware.
    // Later runs on the same connection go straight to their list.
    Run(cmRead, List({pi::WorkRegime}));
    ASSERT_TRUE(commons_.DevSoftVersionInfo().VersionConfirmed());
    // Forgets the notifications of the confirming run, so `Lines()` and `shown()` describe only
    // the run under test.
    notes_.clear();
    // Marks where the meter's request history stood, so `Commands()` leaves out the system data
    // and work-regime read of this confirming run.
    requestsBefore_ = meter_.Requests().size();
  }

  // Drops everything from the recorded lines but kind and text, so expectations can be written as
  // pairs.
  std::vector<TLine> Lines() const {
    std::vector<TLine> out;
    for (const auto& l : notes_.lines()) out.push_back({l.kind, l.text});
    return out;
  }
  // The message of the last recorded state change, or nullopt when no state was recorded. A clean
  // run ends with nullopt, meaning no message box.
  std::optional<std::string> FinalMessage() const {
    auto states = notes_.states();
    return states.empty() ? std::nullopt : states.back().finalMessage;
  }
  // Codes the meter received in this test's last run (after ConfirmFirmware).
  std::vector<int> Commands() const {
    // All codes since the fixture was built. Writes appear as 0x80 | code, so 0x8A is a write of
    // block 10.
    auto all = meter_.Commands();
    // If `ConfirmFirmware` was not called, `requestsBefore_` is 0 and the whole history is
    // returned.
    return std::vector<int>(all.begin() + static_cast<long>(requestsBefore_), all.end());
  }

  const TTypedStorageElements& Working() const {
    return static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
        .Typed();
  }
  TDriverCommandsLum& CommandsDriver() const {
    return static_cast<TDriverCommandsLum&>(*commons_.Parameters().Drivers().Commands());
  }

  TFakeClock clock_;
  TFakeMeter meter_;
  TRecordingNotifications notes_;
  // Set by `ConfirmFirmware` and by tests that run twice; it counts requests, not runs.
  size_t requestsBefore_ = 0;
  TCommons commons_;  // last: it stops and joins the thread before the rest goes
};

// Every parameter of the identity and time commands read from a meter met for the first time.
TEST_F(ExchangeTest, ReadOfEverySystemParameter) {
  // Twelve bytes, read as two six-byte date-times: start 1.2.25 10:00:00 and stop 31.12.25
  // 23:59:58, as the assertions below check.
  meter_.SetBlock(10, 1, {1, 2, 25, 10, 0, 0, 31, 12, 25, 23, 59, 58});
  // 27 bytes: kind, summer-auto flag, winter-auto flag, then four six-byte date-times. These are
  // the two automatic transitions followed by the two set by hand, in the order of the assertions
  // below.
  meter_.SetBlock(
      10, 48, {1, 1, 0, 31, 3, 24, 2, 0, 0, 27, 10, 24, 3, 0, 0, 30, 3, 25, 2, 0, 0, 26, 10, 25, 3, 0, 0});
  meter_.SetBlock(10, 49, {5, 1, 2});
  // Module 0, not 10: the design letter is the tenth byte, and the bytes before it carry nothing
  // these assertions read.
  meter_.SetBlock(0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 'B'});
  // The full modification travels as a fixed 64-byte field; the text is copied in and the rest
  // stays zero.
  TBytes full(64, 0);
  const std::string modification = "Tarvik-8.80L 5A 57,7V";
  std::copy(modification.begin(), modification.end(), full.begin());
  meter_.SetBlock(10, 67, full);
  meter_.SetBlock(10, 59, {1});
  // Enabled flag, four address bytes, port 123 as 123,0 in little-endian order, then 0x58,0x02 =
  // 0x0258 = 600 for the allowed offline time.
  meter_.SetBlock(10, 60, {1, 192, 168, 1, 20, 123, 0, 0x58, 0x02});
  // Read as a little-endian signed 16-bit value, 0xFE00 = -512, which the temperature check below
  // expects as -5.12.
  meter_.SetBlock(10, 64, {0x00, 0xFE});

  // Index 0 to 22 covers the system commands; the single-element ranges add parameters that lie
  // elsewhere in the index space.
  auto all = Range({{0, 22},
                    {pi::CalibrationForbidden, pi::CalibrationForbidden},
                    {pi::WorkRegime, pi::WorkRegime},
                    {pi::CurrentInput, pi::CurrentInput},
                    {pi::AutoTimeCorrection, pi::SoftwareTimeCorrection},
                    {pi::NtpEnabled, pi::Temperature}});
  // The expected order is the thread's own, not the list's: the system data goes first because the
  // firmware is unconfirmed, then the commands in their fixed order.
  Run(cmRead, all);

  // The system data goes first although the list names other commands before it.
  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 1, 50, 48, 49, 1, 67, 59, 10, 23, 60, 64}));
  // The sixth request is code 1 of module 0, the design letter. Its code alone would match the
  // start/stop read of module 10, so the module is checked.
  EXPECT_EQ(meter_.Requests()[5].Header.Module, 0);
  EXPECT_EQ(Lines(),
            Join({Opening(), VersionCheck("06.40"),
                  Done("Чтение: ", "Настройка даты/времени автоматического пуска/останова [10, 1]"),
                  Done("Чтение: ", kDateTime), Done("Чтение: ", "Переход на сезонное время [10, 48]"),
                  Done("Чтение: ", "Начало интервалов измерения [10, 49]"),
                  Done("Чтение: ", "Доп. инф-ия о модификации прибора [0, 1]"),
                  Done("Чтение: ", "Полная модификация прибора [10, 67]"),
                  Done("Чтение: ", "Флаг запрета калибровки [10, 59]"), Done("Чтение: ", kWorkRegime),
                  Done("Чтение: ", kTimeCorrection), Done("Чтение: ", "Настройки протокола NTP [10, 60]"),
                  Done("Чтение: ", "Температура внутри корпуса прибора [10, 64]"), Closing()}));
  EXPECT_EQ(FinalMessage(), std::nullopt);

  const auto& w = Working();
  // Start and stop come from the one 10/1 block: its first and last six bytes respectively.
  EXPECT_EQ(w.DeviceDateTime(pi::StartDateTimeWanted).Value(), (TDeviceDateTimeValue{1, 2, 25, 10, 0, 0}));
  EXPECT_EQ(w.DeviceDateTime(pi::StopDateTimeWanted).Value(), (TDeviceDateTimeValue{31, 12, 25, 23, 59, 58}));
  // The seventh byte of the 10/50 block set in the constructor becomes the time zone, 3.
  EXPECT_EQ(w.DeviceDateTime(pi::CurrentDateTime).Value(), (TDeviceDateTimeValue{5, 6, 24, 12, 30, 45}));
  EXPECT_EQ(w.Shortint(pi::TimeZone).Value(), 3);
  EXPECT_EQ(w.DeviceDateTime(pi::DeviceStartDateTime).Value(), (TDeviceDateTimeValue{15, 3, 24, 8, 30, 0}));
  EXPECT_EQ(w.Byte(pi::SeasonTimeKind).Value(), 1);
  EXPECT_EQ(w.Byte(pi::SummerTimeAuto).Value(), 1);
  EXPECT_EQ(w.Byte(pi::WinterTimeAuto).Value(), 0);
  EXPECT_EQ(w.DeviceDateTime(pi::SummerTimeTransitionAuto).Value(),
            (TDeviceDateTimeValue{31, 3, 24, 2, 0, 0}));
  // The second six-byte date-time of the 10/48 block. Both automatic transitions are read but, as
  // `WriteOfEveryWritableSystemParameter` shows, not written back.
  EXPECT_EQ(w.DeviceDateTime(pi::WinterTimeTransitionAuto).Value(),
            (TDeviceDateTimeValue{27, 10, 24, 3, 0, 0}));
  EXPECT_EQ(w.DeviceDateTime(pi::SummerTimeTransition).Value(), (TDeviceDateTimeValue{30, 3, 25, 2, 0, 0}));
  EXPECT_EQ(w.DeviceDateTime(pi::WinterTimeTransition).Value(), (TDeviceDateTimeValue{26, 10, 25, 3, 0, 0}));
  EXPECT_EQ(w.Byte(pi::DayStartHour).Value(), 5);
  EXPECT_EQ(w.Byte(pi::WeekStartDay).Value(), 1);
  EXPECT_EQ(w.Byte(pi::MonthStartDay).Value(), 2);
  EXPECT_EQ(w.Chars5(pi::SoftwareVersion).Text(), "06.40");
  EXPECT_EQ(w.Chars5(pi::DspSoftwareVersion).Text(), "01.07");
  EXPECT_EQ(w.Chars8(pi::SoftwareBuildTime).Text(), "12:34:56");
  EXPECT_EQ(w.Chars11(pi::SoftwareBuildDate).Text(), "Mar 15 2024");
  EXPECT_EQ(w.Chars8(pi::DspSoftwareBuildDate).Text(), "Mar 2024");
  // "5A" from the system data gives both the modification text and, through its digit, the current
  // input of 5.
  EXPECT_EQ(w.Chars2(pi::DeviceModification).Text(), "5A");
  EXPECT_EQ(w.Byte(pi::CurrentInput).Value(), 5);
  EXPECT_EQ(w.Char(pi::DeviceDesign).Value(), 'B');
  EXPECT_EQ(w.Chars64(pi::DeviceModificationFull).Text(), modification);
  EXPECT_EQ(w.Byte(pi::CalibrationForbidden).Value(), 1);
  EXPECT_EQ(w.VornDeviceStatus(pi::WorkRegime).Value(), 1);
  // 0xFB as a signed byte is -5; the second byte 3 is the software correction.
  EXPECT_EQ(w.Shortint(pi::AutoTimeCorrection).Value(), -5);
  EXPECT_EQ(w.Shortint(pi::SoftwareTimeCorrection).Value(), 3);
  EXPECT_TRUE(w.Boolean(pi::NtpEnabled).Value());
  // The bytes 192,168,1,20 taken little-endian give 0x1401A8C0, so the address keeps wire order in
  // memory.
  EXPECT_EQ(w.IPAddress(pi::NtpServerAddress).Value(), 0x1401A8C0u);
  EXPECT_EQ(w.Word(pi::NtpPort).Value(), 123);
  EXPECT_EQ(w.Word(pi::NtpAllowedOfflineTime).Value(), 600);
  EXPECT_FLOAT_EQ(w.Float(pi::Temperature).Value(), -5.12f);

  // Everything read passes its checks and is shown once, before the exchange returns to idle.
  EXPECT_TRUE(notes_.verifications().empty());
  // All values read in one run are handed to the sections in a single show call, not one per
  // command.
  ASSERT_EQ(notes_.shown().size(), 1u);
  auto shown = notes_.shown()[0];
  // Sorted because the show call lists indexes in command order, while `listed` is in list order,
  // which is ascending here.
  std::sort(shown.begin(), shown.end());
  std::vector<int> listed;
  for (auto* p : all) listed.push_back(p->Index);
  EXPECT_EQ(shown, listed);
  auto sequence = notes_.sequence();
  // The first state is 0 and the last is 2. The show comes three entries before the end, so the
  // sections are filled before the thread reports idle.
  EXPECT_EQ(sequence.front(), "state 0");
  EXPECT_EQ(sequence.back(), "state 2");
  EXPECT_EQ(std::find(sequence.begin(), sequence.end(), "show") - sequence.begin(),
            static_cast<long>(sequence.size()) - 3);  // then the empty line, then idle
}

// The writable parameters written: each block as the meter receives it, nothing copied back.
TEST_F(ExchangeTest, WriteOfEveryWritableSystemParameter) {
  // Values set in the working storage are what a write sends. Nothing is read back into it, as the
  // test title says.
  auto& w = static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
                .Typed();
  w.DeviceDateTime(pi::StartDateTimeWanted).SetValue({1, 2, 25, 10, 0, 0});
  w.DeviceDateTime(pi::StopDateTimeWanted).SetValue({31, 12, 25, 23, 59, 58});
  w.DeviceDateTime(pi::CurrentDateTime).SetValue({5, 6, 24, 12, 30, 45});
  w.Shortint(pi::TimeZone).SetValue(3);
  w.Byte(pi::SeasonTimeKind).SetValue(2);
  w.Byte(pi::SummerTimeAuto).SetValue(0);
  w.Byte(pi::WinterTimeAuto).SetValue(1);
  w.DeviceDateTime(pi::SummerTimeTransition).SetValue({30, 3, 25, 2, 0, 0});
  w.DeviceDateTime(pi::WinterTimeTransition).SetValue({26, 10, 25, 3, 0, 0});
  w.Byte(pi::DayStartHour).SetValue(6);
  w.Byte(pi::WeekStartDay).SetValue(1);
  w.Byte(pi::MonthStartDay).SetValue(15);
  w.Shortint(pi::AutoTimeCorrection).SetValue(-8);
  w.Shortint(pi::SoftwareTimeCorrection).SetValue(7);
  w.Boolean(pi::NtpEnabled).SetValue(true);
  w.IPAddress(pi::NtpServerAddress).SetValue(0x0A00000Au);  // 10.0.0.10
  w.Word(pi::NtpPort).SetValue(1123);
  w.Word(pi::NtpAllowedOfflineTime).SetValue(3600);
  w.VornDeviceStatus(pi::WorkRegime).SetValue(0);

  // The ranges are given out of order, yet the meter receives the blocks in the thread's fixed
  // order: 1, 50, 48, 49, 23, 60, then 10.
  Run(cmWrite, Range({{0, 2}, {12, 12}, {4, 11}, {338, 339}, {27239, 27242}, {48, 48}}));

  // 0x81 writes block 1, 0xB2 block 50, 0xB0 block 48, 0xB1 block 49, 0x97 block 23, 0xBC block 60
  // and 0x8A block 10. Each goes whole, with no read before, because every parameter of each block
  // is in the list.
  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 0x81, 0xB2, 0xB0, 0xB1, 0x97, 0xBC, 0x8A}));
  EXPECT_EQ(meter_.Written(1), (std::vector<TBytes>{{1, 2, 25, 10, 0, 0, 31, 12, 25, 23, 59, 58}}));
  EXPECT_EQ(meter_.Written(50), (std::vector<TBytes>{{5, 6, 24, 12, 30, 45, 3}}));
  // Kind 2, summer-auto 0, winter-auto 1, then only the two transitions set by hand: 15 bytes
  // against the 27 read, since the automatic transition dates are not sent.
  EXPECT_EQ(meter_.Written(48), (std::vector<TBytes>{{2, 0, 1, 30, 3, 25, 2, 0, 0, 26, 10, 25, 3, 0, 0}}));
  EXPECT_EQ(meter_.Written(49), (std::vector<TBytes>{{6, 1, 15}}));
  // -8 is sent as the byte 0xF8, followed by 7.
  EXPECT_EQ(meter_.Written(23), (std::vector<TBytes>{{0xF8, 7}}));
  // Address 0x0A00000A goes out as 10,0,0,10; port 1123 = 0x0463 as 0x63,0x04; 3600 = 0x0E10 as
  // 0x10,0x0E.
  EXPECT_EQ(meter_.Written(60), (std::vector<TBytes>{{1, 10, 0, 0, 10, 0x63, 0x04, 0x10, 0x0E}}));
  EXPECT_EQ(meter_.Written(10), (std::vector<TBytes>{{0}}));
  EXPECT_EQ(
      Lines(),
      Join({Opening(), VersionCheck("06.40"),
            Done("Запись: ", "Настройка даты/времени автоматического пуска/останова [10, 1]"),
            Done("Запись: ", kDateTime), Done("Запись: ", "Переход на сезонное время [10, 48]"),
            Done("Запись: ", "Начало интервалов измерения [10, 49]"), Done("Запись: ", kTimeCorrection),
            Done("Запись: ", "Настройки протокола NTP [10, 60]"), Done("Запись: ", kWorkRegime), Closing()}));
  // A write shows nothing in the sections.
  EXPECT_TRUE(notes_.shown().empty());
  EXPECT_EQ(FinalMessage(), std::nullopt);
}

// Writing part of a block reads the meter's block first and sends its other values back.
TEST_F(ExchangeTest, PartialWriteSendsTheMetersOtherValuesBack) {
  // The firmware is confirmed first, so the expected codes start with the reads done for the
  // partial writes, not the system data.
  ConfirmFirmware();
  // The meter's season block before the write. Its auto flags 1,1 and manual transitions are the
  // "other values" that must come back unchanged.
  meter_.SetBlock(
      10, 48, {1, 1, 1, 31, 3, 24, 2, 0, 0, 27, 10, 24, 3, 0, 0, 30, 3, 25, 2, 0, 0, 26, 10, 25, 3, 0, 0});
  auto& w = static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
                .Typed();
  w.Byte(pi::SeasonTimeKind).SetValue(0);
  w.Shortint(pi::TimeZone).SetValue(4);
  // Each parameter covers only part of its block, so each block is read, then written with the one
  // changed value: 48 then 0xB0, 50 then 0xB2.
  Run(cmWrite, List({pi::SeasonTimeKind, pi::TimeZone}));

  EXPECT_EQ(Commands(), (std::vector<int>{48, 0xB0, 50, 0xB2}));
  // The kind changes to 0. The meter's flags 1,1 and the two manual transitions come back as read,
  // and the automatic dates are again dropped.
  EXPECT_EQ(meter_.Written(48), (std::vector<TBytes>{{0, 1, 1, 30, 3, 25, 2, 0, 0, 26, 10, 25, 3, 0, 0}}));
  // Date and time are the meter's constructor block; only the last byte, the time zone, is the new
  // 4.
  EXPECT_EQ(meter_.Written(50), (std::vector<TBytes>{{5, 6, 24, 12, 30, 45, 4}}));
  // What the read-before-write brought does not reach the sections.
  EXPECT_TRUE(notes_.shown().empty());
  // The date/time brought by the read-before-write stays out of the working storage, which still
  // holds its default.
  EXPECT_EQ(Working().DeviceDateTime(pi::CurrentDateTime).Value(), TDeviceDateTimeValue{});
}

TEST_F(ExchangeTest, BusyMeterIsAskedAgainAfterTwoAndFourSeconds) {
  ConfirmFirmware();
  // The next two answers to reads of block 10 carry status 7, which
  // `BusyMeterWithOneAttemptEndsTheRun` logs as "прибор занят"; the third is answered normally.
  meter_.QueueStatuses(10, false, {7, 7});
  Run(cmRead, List({pi::WorkRegime}));

  auto requests = meter_.Requests();
  ASSERT_EQ(requests.size(), requestsBefore_ + 3);
  const auto first = requests[requestsBefore_].At;
  // Measured on the fake clock: the second request follows 2 s after the first and the third 4 s
  // after that, 6 s in all. The test does not wait in real time.
  EXPECT_EQ(requests[requestsBefore_ + 1].At - first, 2s);
  EXPECT_EQ(requests[requestsBefore_ + 2].At - first, 6s);
  // Repeated attempts are one line each time (the work log counts them up).
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Event, "    Выполнено."}},
                           Closing()}));
  EXPECT_EQ(FinalMessage(), std::nullopt);
}

// The meter (or its gateway) closes the connection: that attempt fails, the channel is opened
// again and the next attempt goes over the new connection.
TEST_F(ExchangeTest, DroppedConnectionIsOneFailedAttempt) {
  ConfirmFirmware();
  // The meter drops the connection on the next request for block 10 only once. The default three
  // attempts leave room for the retry over a reopened channel.
  meter_.CloseOn(10, 1);
  Run(cmRead, List({pi::WorkRegime}));
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Error, "Соединение потеряно."},
                            {K::Event, "Канал доступа  открыт."},
                            {K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Event, "    Выполнено."}},
                           Closing()}));
  EXPECT_EQ(FinalMessage(), std::nullopt);
  // Both requests are reads of block 10: the dropped one and the retry.
  EXPECT_EQ(Commands(), (std::vector<int>{10, 10}));

  // Lost on every attempt: the run ends saying so, not blaming a write.
  notes_.clear();
  requestsBefore_ = meter_.Requests().size();
  // The connection is dropped on every request for block 10 from here on, more often than this run
  // can try.
  meter_.CloseOn(10, 100);
  // The third lost attempt ends the run. The time correction, second in the list, is never
  // requested.
  Run(cmRead, List({pi::WorkRegime, pi::AutoTimeCorrection}));
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Error, "Соединение потеряно."},
                            {K::Event, "Канал доступа  открыт."},
                            {K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Error, "Соединение потеряно."},
                            {K::Event, "Канал доступа  открыт."},
                            {K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Error, "    Не выполнено. Ошибка: соединение с прибором потеряно."},
                            {K::Heading, "Выполнение команд прервано из-за ошибки."},
                            {K::Event, "Канал доступа  освобожден."},
                            {K::Heading, "Процесс обмена данными завершён."},
                            {K::Heading, ""}}}));
  EXPECT_EQ(FinalMessage(), "Выполнение команд прервано из-за ошибки. \"соединение с прибором потеряно\"");
  // Three attempts, then the run ends.
  EXPECT_EQ(Commands(), (std::vector<int>{10, 10, 10}));
}

TEST_F(ExchangeTest, BusyMeterWithOneAttemptEndsTheRun) {
  // The connection is recorded and a version set as confirmed, so the run goes straight to block
  // 10 without reading the system data.
  commons_.DevSoftVersionInfo().RememberConnection(Connection(1, 1));
  commons_.DevSoftVersionInfo().SetConfirmedVersion({6, 40});
  // One busy answer; with a single attempt per item that answer fails the item and ends the run,
  // instead of a retry.
  meter_.QueueStatuses(10, false, {7});
  Run(cmRead, List({pi::WorkRegime, pi::AutoTimeCorrection}), Connection(1, 1));

  EXPECT_EQ(meter_.Commands(), std::vector<int>{10});
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Чтение: " + kWorkRegime},
                            {K::Error, "    Не выполнено. Ошибка: прибор занят."},
                            {K::Heading, "Выполнение команд прервано из-за ошибки."},
                            {K::Event, "Канал доступа  освобожден."},
                            {K::Heading, "Процесс обмена данными завершён."},
                            {K::Heading, ""}}}));
  EXPECT_EQ(FinalMessage(), "Выполнение команд прервано из-за ошибки. \"прибор занят\"");
}

// 15 to a write: a level-1 password, then level 2, then after the third lift the item ends with
// status 100 and the list goes on.
TEST_F(ExchangeTest, WriteRejectedForPasswordLiftsLevelOneThenTwo) {
  ConfirmFirmware();
  // The next three answers to writes of block 10 carry status 15, so each write is refused.
  meter_.QueueStatuses(10, true, {15, 15, 15});
  Run(cmWrite, List({pi::WorkRegime, pi::AutoTimeCorrection, pi::SoftwareTimeCorrection}));

  EXPECT_EQ(notes_.passwordRequests(), (std::vector<int>{1, 2}));
  // Write 10 refused, level-1 lift (0x85), write refused, level-2 lift (0xAB), write refused,
  // level-2 lift again. The item then ends without a fourth write, and the list goes on with the
  // time-correction block 0x97.
  EXPECT_EQ(Commands(), (std::vector<int>{0x8A, 0x85, 0x8A, 0xAB, 0x8A, 0xAB, 0x97}));
  const std::vector<TLine> notDone = {
      {K::Error, "    Не выполнено. Ошибка: пароль не снят, посылка отклонена."}};
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Запись: " + kWorkRegime}},
                           notDone,
                           {{K::Attempt, "Снятие пароля. Требуемый уровень доступа - 1."},
                            {K::Event, "Пароль снят. Получен доступ 1 уровня."},
                            {K::Attempt, "Запись: " + kWorkRegime}},
                           notDone,
                           {{K::Attempt, "Снятие пароля. Требуемый уровень доступа - 2."},
                            {K::Event, "Пароль снят. Получен доступ 2 уровня."},
                            {K::Attempt, "Запись: " + kWorkRegime}},
                           notDone,
                           {{K::Attempt, "Снятие пароля. Требуемый уровень доступа - 2."},
                            {K::Event, "Пароль снят. Получен доступ 2 уровня."}},
                           Done("Запись: ", kTimeCorrection),
                           Closing(false)}));
  // The failed item does not end the run; the run ends with errors.
  EXPECT_EQ(FinalMessage(), kErrorsFinal);
  // Accepted passwords are used without asking for the rest of the program run.
  EXPECT_TRUE(commons_.ConnectionSettings().Passwords().Accepted(1));
  EXPECT_TRUE(commons_.ConnectionSettings().Passwords().Accepted(2));
}

TEST_F(ExchangeTest, CancelledPasswordEndsTheRun) {
  ConfirmFirmware();
  // Returning 0 cancels the dialog without setting a password. No lift is sent, and the cancel
  // ends the whole run, not just the item.
  notes_.passwordAnswer = [](int) { return 0; };
  meter_.QueueStatuses(10, true, {15});
  Run(cmWrite, List({pi::WorkRegime, pi::AutoTimeCorrection}));

  EXPECT_EQ(Commands(), std::vector<int>{0x8A});
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Запись: " + kWorkRegime},
                            {K::Error, "    Не выполнено. Ошибка: пароль не снят, посылка отклонена."},
                            {K::Attempt, "Снятие пароля. Требуемый уровень доступа - 1."},
                            {K::Event, "Пароль не снят. Причина: пароль не введён."},
                            {K::Error, "Пароль не снят. Ошибка: Отмена ввода пароля."},
                            {K::Heading, "Выполнение команд прервано из-за ошибки."},
                            {K::Event, "Канал доступа  освобожден."},
                            {K::Heading, "Процесс обмена данными завершён."},
                            {K::Heading, ""}}}));
  EXPECT_EQ(FinalMessage(), "Выполнение команд прервано из-за ошибки. \"Отмена ввода пароля\"");
}

TEST_F(ExchangeTest, WrongPasswordIsAskedForAgain) {
  ConfirmFirmware();
  int asked = 0;
  // The first answer stores a wrong level-1 password and later answers the right one. This shows a
  // refused lift asks again at the same level.
  notes_.passwordAnswer = [&](int level) {
    commons_.ConnectionSettings().Passwords().SetPassword(level, ++asked == 1 ? "Wrong1" : "User1");
    return level;
  };
  meter_.QueueStatuses(10, true, {15});
  Run(cmWrite, List({pi::WorkRegime}));

  EXPECT_EQ(notes_.passwordRequests(), (std::vector<int>{1, 1}));
  // Write refused, the lift with "Wrong1" refused, the lift with "User1" accepted, then the write
  // repeated.
  EXPECT_EQ(Commands(), (std::vector<int>{0x8A, 0x85, 0x85, 0x8A}));
  // The repeated write sends 1, the work regime that `ConfirmFirmware` read into the working
  // storage.
  EXPECT_EQ(meter_.Requests().back().Payload, TBytes{1});  // the mode read before
  EXPECT_EQ(FinalMessage(), std::nullopt);
}

// The firmware is checked once per connection, and again after another connection was used.
TEST_F(ExchangeTest, FirmwareCheckedOncePerConnection) {
  // Two runs on connection 1: only the first reads the system data.
  Run(cmRead, List({pi::WorkRegime}), Connection(1));
  Run(cmRead, List({pi::WorkRegime}), Connection(1));
  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 10, 10}));

  // A new connection with other firmware. Its system data is read and its version replaces the
  // confirmed one.
  meter_.SetSystemData("05.20", "1A");
  notes_.clear();
  Run(cmRead, List({pi::WorkRegime}), Connection(2));
  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 10, 10, 2, 10}));
  EXPECT_EQ(Lines(), Join({Opening(), VersionCheck("05.20"), Done("Чтение: ", kWorkRegime), Closing()}));
  EXPECT_EQ(commons_.DevSoftVersionInfo().Version(), (TFirmwareVersion{5, 20}));
}

TEST_F(ExchangeTest, CommandAboveTheFirmwareIsSkippedAndTheRunStaysClean) {
  // 05.00 is at or above the minimum version, so the run continues, but below what two of the
  // listed commands need.
  meter_.SetSystemData("05.00", "1A");
  // The skipped commands get an event line and an error line each, yet do not count as failures:
  // the final message stays empty and only the work regime reaches the sections.
  Run(cmRead, List({pi::DeviceDesign, pi::DeviceModificationFull, pi::WorkRegime}));

  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 10}));
  EXPECT_EQ(Lines(), Join({Opening(),
                           VersionCheck("05.00"),
                           {{K::Event, "Чтение: Доп. инф-ия о модификации прибора [0, 1]"},
                            {K::Error, "    Команда пропущена (требуется ВПО v05.13 или выше)"},
                            {K::Event, "Чтение: Полная модификация прибора [10, 67]"},
                            {K::Error, "    Команда пропущена (требуется ВПО v06.40 или выше)"}},
                           Done("Чтение: ", kWorkRegime),
                           Closing()}));
  EXPECT_EQ(FinalMessage(), std::nullopt);
  ASSERT_EQ(notes_.shown().size(), 1u);
  EXPECT_EQ(notes_.shown()[0], std::vector<int>{pi::WorkRegime});
}

TEST_F(ExchangeTest, StatusTwentySixKeepsTheRunClean) {
  ConfirmFirmware();
  // The block value 5 arrives with status 26. The value is still taken and the item counts as
  // done.
  meter_.SetBlock(10, 10, {5});
  meter_.QueueStatuses(10, false, {26});
  Run(cmRead, List({pi::WorkRegime}));
  EXPECT_EQ(Lines(), Join({Opening(), Done("Чтение: ", kWorkRegime), Closing()}));
  EXPECT_EQ(FinalMessage(), std::nullopt);
  EXPECT_EQ(Working().VornDeviceStatus(pi::WorkRegime).Value(), 5);
}

TEST_F(ExchangeTest, StopDuringASlowReadEndsWithinOneReadTimeout) {
  // The meter never answers reads of block 10, so the read stays outstanding until its timeout.
  meter_.SetSilent(10, true);
  const TParametersList list = List({pi::WorkRegime});
  // Ten attempts per item would keep the run going for many timeouts if the stop were not
  // honoured.
  commons_.DevSoftVersionInfo().RememberConnection(Connection(1, 10));
  ASSERT_TRUE(
      commons_.StartExchange(Connection(1, 10), RequestThreadClassOf<TRequestThreadLum>(), cmRead, &list));
  // The read is out; the meter keeps silent.
  ASSERT_TRUE(meter_.WaitForRequests(2));
  auto events = std::make_shared<TStopWaitEvents>();
  const auto stopAt = std::chrono::steady_clock::now();
  // Stop requests are asynchronous; the events object reports when the thread has finished.
  commons_.ThreadManager().RequestStop(events);
  // Waits in 5 s slices until the finished flag is set, so a slow stop shows up as a failed time
  // check rather than a hang.
  while (!(events->Wait(5s) & TStopWaitEvents::evFinished)) {
  }
  const auto took = std::chrono::steady_clock::now() - stopAt;
  // The stop may wait out at most the read in flight: 400 ms plus 500 ms of slack.
  EXPECT_LT(took, std::chrono::milliseconds(kTimeoutMs + 500));
  commons_.ThreadManager().WaitForThread();

  EXPECT_EQ(Commands(), (std::vector<int>{2, 10}));
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], TLine(K::Heading, "Процесс обмена данными прекращён пользователем."));
  EXPECT_EQ(lines.back(), TLine(K::Heading, ""));
  EXPECT_EQ(notes_.passwordRequests(), std::vector<int>{});
  auto states = notes_.states();
  // Three states: the run, the stop request and idle. A stop leaves no final message.
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1].state, TExchangeState::StopRequested);
  EXPECT_EQ(states[2].state, TExchangeState::Idle);
  EXPECT_EQ(states[2].finalMessage, std::nullopt);
}

// The user stops while the thread is about to ask for a password: nobody is asked.
TEST_F(ExchangeTest, NoPasswordIsAskedOnceAStopIsRequested) {
  // A window that requests a stop as soon as the password-lift attempt line is written, before the
  // thread can ask for a password.
  struct TStoppingWindow : TRecordingNotifications {
    std::function<void()> stop;
    void WorkLogLine(TLogLineKind kind, std::string text) override {
      const bool lifting = text.rfind("Снятие пароля.", 0) == 0;
      TRecordingNotifications::WorkLogLine(kind, std::move(text));
      if (lifting) stop();
    }
  } window;
  window.stop = [this] { commons_.ThreadManager().RequestStop(); };
  // The same answer as the fixture's, so any password request would succeed and would show up in
  // `passwordRequests`.
  window.passwordAnswer = notes_.passwordAnswer;
  ConfirmFirmware();
  // Swapped in after `ConfirmFirmware`, so the confirming run is recorded by `notes_` and the
  // window sees only the run under test.
  commons_.SetMainWindow(&window);
  meter_.QueueStatuses(10, true, {15});
  Run(cmWrite, List({pi::WorkRegime}));
  // Restored so that `commons_` does not hold a pointer to `window`, a local that goes away before
  // the fixture.
  commons_.SetMainWindow(&notes_);

  EXPECT_TRUE(window.passwordRequests().empty());
  // Only the refused write reached the meter; no lift was sent.
  EXPECT_EQ(Commands(), std::vector<int>{0x8A});
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "Процесс обмена данными прекращён пользователем.");
  EXPECT_EQ(window.states().back().finalMessage, std::nullopt);
}

// With no thread running, the events report finished at once, with no wait, and the state stays
// idle.
TEST_F(ExchangeTest, StopWithoutAnExchangeSignalsFinishedAtOnce) {
  auto events = std::make_shared<TStopWaitEvents>();
  commons_.ThreadManager().RequestStop(events);
  EXPECT_EQ(events->Wait(0ms), TStopWaitEvents::evFinished);
  EXPECT_EQ(commons_.ThreadManager().State(), TExchangeState::Idle);
}

// A reply that cannot be taken apart fails its item; its values stay away from the sections.
TEST_F(ExchangeTest, UnparsableReplyFailsItsItem) {
  ConfirmFirmware();
  // "3A" is refused when the system data is parsed: the current value 3 is rejected, as the
  // expected error line shows.
  meter_.SetSystemData("06.40", "3A");
  // The firmware was already confirmed, so this system-data read is a list item: its failure fails
  // the item and the run goes on to block 10.
  Run(cmRead, List({pi::DeviceModification, pi::WorkRegime}));

  EXPECT_EQ(
      Lines(),
      Join({Opening(),
            {{K::Attempt, "Чтение: " + kSystemData},
             {K::Error,
              "    Не выполнено. Ошибка: TLumCommandSystemDataRead.ParseParameters. Недопустимое значение "
              "первичного тока.."}},
            Done("Чтение: ", kWorkRegime),
            Closing(false)}));
  EXPECT_EQ(FinalMessage(), kErrorsFinal);
  // None of the system data reached the working storage.
  EXPECT_EQ(Working().Chars2(pi::DeviceModification).Text(), "");
  ASSERT_EQ(notes_.shown().size(), 1u);
  EXPECT_EQ(notes_.shown()[0], std::vector<int>{pi::WorkRegime});
}

// No write goes to a meter whose firmware was not confirmed.
TEST_F(ExchangeTest, RunEndsWhenTheFirmwareIsNotConfirmed) {
  // Each case sets up the meter, then expects the system-data read, its outcome lines and the
  // final message, after which the run ends without sending the write.
  struct TCase {
    const char* name;
    std::function<void(TFakeMeter&)> meter;
    std::vector<TLine> lines;
    std::string finalMessage;
  };
  const std::vector<TCase> cases = {
      {"version below the minimum",
       [](TFakeMeter& m) { m.SetSystemData("04.24"); },
       {{K::Attempt, "Чтение: " + kSystemData},
        {K::Event, "    Выполнено."},
        {K::Heading, "Проверка мин. допустимой версии ВПО прибора"},
        {K::Heading,
         "Выполнение команд прервано из-за ошибки. \"Версия ВПО прибора: 04.24. Минимально допустимая "
         "версия: 04.25\""}},
       "Выполнение команд прервано из-за ошибки. \"Версия ВПО прибора: 04.24. Минимально допустимая версия: "
       "04.25\""},
      {"system data refused",
       [](TFakeMeter& m) { m.QueueStatuses(2, false, {16}); },
       {{K::Attempt, "Чтение: " + kSystemData},
        {K::Error, "    Не выполнено. Ошибка: неверный формат данных."},
        {K::Heading, "Выполнение команд прервано из-за ошибки."}},
       "Выполнение команд прервано из-за ошибки. \"неверный формат данных\""},
      {"system data unparsable",
       [](TFakeMeter& m) { m.SetSystemData("06.40", "X"); },
       {{K::Attempt, "Чтение: " + kSystemData},
        {K::Error,
         "    Не выполнено. Ошибка: TLumCommandSystemDataRead.ParseParameters. Недопустимый формат "
         "модификации "
         "прибора.."},
        {K::Heading, "Выполнение команд прервано из-за ошибки."}},
       "Выполнение команд прервано из-за ошибки. \"TLumCommandSystemDataRead.ParseParameters. Недопустимый "
       "формат "
       "модификации прибора.\""},
  };
  // Each case takes a new connection id, 11, 12 and 13, so each one reads and checks the system
  // data again.
  int conId = 10;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    notes_.clear();
    c.meter(meter_);
    const size_t before = meter_.Requests().size();
    Run(cmWrite, List({pi::WorkRegime}), Connection(++conId));
    // Only the system-data request reaches the meter; the write of block 10 is never sent.
    EXPECT_EQ(meter_.Requests().size(), before + 1);  // the system data only
    EXPECT_EQ(Lines(), Join({Opening(),
                             c.lines,
                             {{K::Event, "Канал доступа  освобожден."},
                              {K::Heading, "Процесс обмена данными завершён."},
                              {K::Heading, ""}}}));
    EXPECT_EQ(FinalMessage(), c.finalMessage);
    // A failed check leaves the firmware unconfirmed, so the next run reads the system data again.
    EXPECT_FALSE(commons_.DevSoftVersionInfo().VersionConfirmed());
  }
}

TEST_F(ExchangeTest, WriteIsNotSentWhenItsReadBeforeFailed) {
  ConfirmFirmware();
  // The read of block 50 done before the partial write is refused with status 16.
  meter_.QueueStatuses(50, false, {16});
  Run(cmWrite, List({pi::CurrentDateTime, pi::WorkRegime}));

  // The write of block 50 is not sent, since its current values are unknown. The list continues
  // with the write of block 10.
  EXPECT_EQ(Commands(), (std::vector<int>{50, 0x8A}));
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Attempt, "Чтение: " + kDateTime},
                            {K::Error, "    Не выполнено. Ошибка: неверный формат данных."},
                            {K::Event, "Запись: " + kDateTime},
                            {K::Error, "    Не выполнено. Ошибка: не прочитаны текущие значения команды."}},
                           Done("Запись: ", kWorkRegime),
                           Closing(false)}));
  EXPECT_EQ(FinalMessage(), kErrorsFinal);
}

// A fault of the program inside the thread is reported, and the channel is still released.
TEST_F(ExchangeTest, ExceptionInTheThreadIsCaughtAtItsBoundary) {
  ConfirmFirmware();
  // A system-data read prepared as a write makes the thread call a method the command refuses,
  // which throws inside the thread.
  auto& commands = CommandsDriver();
  commands.PrepareOneCommand(
      NewLumCommand<TLumCommandSystemDataRead>(&commands.ExchangeStorage(), &commons_.Parameters()), cmWrite);
  commons_.DevSoftVersionInfo().RememberConnection(Connection());
  // A null list: the prepared command is the run.
  ASSERT_TRUE(
      commons_.StartExchange(Connection(), RequestThreadClassOf<TRequestThreadLum>(), cmWrite, nullptr));
  commons_.ThreadManager().WaitForThread();

  const std::string failure =
      "TLumCommandSystemDataRead.GatherParameters не должна быть вызвана. Ошибка в логике программы.";
  // The exception is thrown before any request, yet the channel is still released and the state
  // returns to idle.
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Lines(), Join({Opening(),
                           {{K::Failure, failure},
                            {K::Event, "Канал доступа  освобожден."},
                            {K::Heading, "Процесс обмена данными завершён."},
                            {K::Heading, ""}}}));
  EXPECT_EQ(FinalMessage(), failure);
  EXPECT_EQ(commons_.ThreadManager().State(), TExchangeState::Idle);
}

TEST_F(ExchangeTest, RestartsSendTheirWord) {
  ConfirmFirmware();
  for (TRestartTarget target : {TRestartTarget::Device, TRestartTarget::Interfaces}) {
    // Each target prepares its own write command; no list is passed.
    PrepareRestart(CommandsDriver(), commons_.Parameters(), target);
    ASSERT_TRUE(
        commons_.StartExchange(Connection(), RequestThreadClassOf<TRequestThreadLum>(), cmWrite, nullptr));
    commons_.ThreadManager().WaitForThread();
  }
  EXPECT_EQ(Commands(), (std::vector<int>{0xC1, 0xC2}));
  // Both restarts send the same two-byte word, one to block 65 and one to block 66.
  EXPECT_EQ(meter_.Written(65), std::vector<TBytes>{(TBytes{0x70, 0x4C})});
  EXPECT_EQ(meter_.Written(66), std::vector<TBytes>{(TBytes{0x70, 0x4C})});
  EXPECT_EQ(Lines()[3], TLine(K::Attempt, "Запись: Перезагрузка прибора [10, 65]"));
}

// The link check of the window and the command line: who the meter is, read in one run.
TEST_F(ExchangeTest, LinkCheckReadsTheMetersIdentity) {
  meter_.SetBlock(0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 'B'});
  TBytes full(64, 0);
  const std::string modification = "Tarvik-8.80L 5A 57,7V";
  std::copy(modification.begin(), modification.end(), full.begin());
  meter_.SetBlock(10, 67, full);
  TParametersList list;
  // The link check is an ordinary read of the parameters `LinkCheckParameters` returns.
  for (int index : LinkCheckParameters()) list.Add(commons_.Parameters()[index]);
  Run(cmRead, list);
  // The system data, its module-0 addition and the full modification; nothing else.
  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 1, 67}));
  EXPECT_EQ(FinalMessage(), std::nullopt);
  const auto& w = Working();
  EXPECT_EQ(w.Chars5(pi::SoftwareVersion).Text(), "06.40");
  EXPECT_EQ(w.Chars2(pi::DeviceModification).Text(), "5A");
  EXPECT_EQ(w.Byte(pi::CurrentInput).Value(), 5);
  EXPECT_EQ(w.Char(pi::DeviceDesign).Value(), 'B');
  EXPECT_EQ(w.Chars64(pi::DeviceModificationFull).Text(), modification);
}

TEST_F(ExchangeTest, ChannelThatCannotBeOpened) {
  uint16_t closedPort;
  {
    // A peer is opened only to obtain a free port and is destroyed at the end of the block, so
    // connecting to `closedPort` is refused.
    TLumPeer gone([](const TDevByteArray&) { return TPeerAnswer{}; });
    closedPort = gone.Port();
  }
  TccnConnection c = Connection(1, 3, closedPort);
  // Two connect attempts, so two attempt lines with the cause.
  static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode).MaxAttemptCountOnConnect = 2;
  Run(cmRead, List({pi::WorkRegime}), c);
  // The program's own text, then where and why.
  const std::string cause = "Удаленный сервер не найден. 127.0.0.1:" + std::to_string(closedPort) +
                            ": соединение отклонено (порт закрыт)";
  // The channel never opens, so the opening event and the command heading are absent.
  EXPECT_EQ(Lines(), (std::vector<TLine>{{K::Heading, "Старт процесса обмена данными с прибором."},
                                         {K::Attempt, cause},
                                         {K::Attempt, cause},
                                         {K::Event, "Канал доступа  освобожден."},
                                         {K::Heading, "Процесс обмена данными завершён."},
                                         {K::Heading, ""}}));
  // The final message joins the channel error and the cause with "\r\n".
  EXPECT_EQ(FinalMessage(), "Ошибка при инициализации канала доступа .\r\n127.0.0.1:" +
                                std::to_string(closedPort) + ": соединение отклонено (порт закрыт)");
}

// A name instead of four numbers: nothing is looked up (tests talk only to loopback), and the
// message says which address could not be used and why.
TEST_F(ExchangeTest, AnAddressThatIsNoIPv4AddressNamesItselfAndTheCause) {
  // 5001 only appears in the message; nothing listens on it and no connection is tried, since the
  // address is no IPv4 address.
  TccnConnection c = Connection(1, 3, 5001);
  static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode).TCPIP().IpAddress = "meter.invalid";
  Run(cmRead, List({pi::WorkRegime}), c);
  EXPECT_EQ(FinalMessage(),
            "Ошибка при инициализации канала доступа .\r\nmeter.invalid:5001: узел не найден (адрес не "
            "является IPv4-адресом вида 192.168.0.7)");
}

// The user stops while the channel is still being opened: a stop, not a channel that failed.
TEST_F(ExchangeTest, StopWhileTheChannelOpensIsNoChannelFailure) {
  uint16_t closedPort;
  {
    TLumPeer gone([](const TDevByteArray&) { return TPeerAnswer{}; });
    closedPort = gone.Port();
  }
  struct TStoppingWindow : TRecordingNotifications {
    std::function<void()> stop;
    void WorkLogLine(TLogLineKind kind, std::string text) override {
      TRecordingNotifications::WorkLogLine(kind, std::move(text));
      // A stop is requested on the first attempt line, which here is the first connect attempt.
      if (kind == TLogLineKind::Attempt) stop();
    }
  } window;
  window.stop = [this] { commons_.ThreadManager().RequestStop(); };
  commons_.SetMainWindow(&window);
  TccnConnection c = Connection(1, 3, closedPort);
  // Five connect attempts are allowed, so a single attempt line proves the stop ended the opening.
  static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode).MaxAttemptCountOnConnect = 5;
  Run(cmRead, List({pi::WorkRegime}), c);
  // Restored before `window`, a local, goes away.
  commons_.SetMainWindow(&notes_);
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "Процесс обмена данными прекращён пользователем.");
  // One attempt: the stop ends the opening.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.kind == K::Attempt; }), 1);
  EXPECT_EQ(window.states().back().finalMessage, std::nullopt);
}

TEST_F(ExchangeTest, DeviceModelsOtherThanTheTwoAreRefused) {
  TccnConnection c = Connection();
  // Any device type other than the two accepted is refused when the port is opened, before any
  // request.
  c.CustomDevice = NewDevice(dtVorn);
  Run(cmRead, List({pi::WorkRegime}), c);
  EXPECT_EQ(Lines(),
            (std::vector<TLine>{
                {K::Heading, "Старт процесса обмена данными с прибором."},
                {K::Failure,
                 "Системное исключение при открытии порта . Тип измерителя \"Орбис–Vorn\" не поддерживается"},
                {K::Event, "Канал доступа  освобожден."},
                {K::Heading, "Процесс обмена данными завершён."},
                {K::Heading, ""}}));
  EXPECT_EQ(FinalMessage(), "Ошибка при инициализации канала доступа .");
  EXPECT_TRUE(meter_.Requests().empty());
}

TEST_F(ExchangeTest, ThreadServesOnlyItsProtocol) {
  TccnConnection c = Connection();
  // A protocol the thread does not serve makes the start throw in the test's own thread, not fail
  // inside the run. `FAIL()` is reached only if nothing is thrown.
  c.CustomDeviceProtocol = std::make_unique<TccnIEC101Protocol>();
  try {
    Run(cmRead, List({pi::WorkRegime}), c);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Поток TRequestThreadLum не предназначен для работы по протоколу TccnIEC101Protocol");
  }
  EXPECT_EQ(commons_.ThreadManager().State(), TExchangeState::Idle);
}

TEST_F(ExchangeTest, WriteThatFailsItsChecksDoesNotStart) {
  // A time zone of 13 fails the pre-write checks for this list.
  static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
      .Typed()
      .Shortint(pi::TimeZone)
      .SetValue(13);
  const TParametersList list = List({pi::CurrentDateTime, pi::TimeZone});
  // The start is refused: one verification of the write-stopped kind, no log lines and nothing
  // sent to the meter.
  EXPECT_FALSE(
      commons_.StartExchange(Connection(), RequestThreadClassOf<TRequestThreadLum>(), cmWrite, &list));
  // Returns at once here, since no thread was started.
  commons_.ThreadManager().WaitForThread();
  ASSERT_EQ(notes_.verifications().size(), 1u);
  EXPECT_EQ(notes_.verifications()[0].kind, TVerificationTextKind::WriteStopped);
  EXPECT_TRUE(notes_.lines().empty());
  EXPECT_TRUE(meter_.Requests().empty());
}

TEST_F(ExchangeTest, SecondStartWhileRunningIsRefused) {
  // The meter never answers the system data, so the first run is still busy when the second start
  // comes.
  meter_.SetSilent(2, true);
  const TParametersList list = List({pi::WorkRegime});
  commons_.DevSoftVersionInfo().RememberConnection(Connection());
  ASSERT_TRUE(commons_.StartExchange(Connection(), RequestThreadClassOf<TRequestThreadLum>(), cmRead, &list));
  // A second start while a run is active returns false, and the first run is not disturbed.
  EXPECT_FALSE(
      commons_.StartExchange(Connection(), RequestThreadClassOf<TRequestThreadLum>(), cmRead, nullptr));
  // The stop ends the silent read within one timeout, and the state returns to idle.
  commons_.ThreadManager().RequestStop();
  commons_.ThreadManager().WaitForThread();
  EXPECT_EQ(commons_.ThreadManager().State(), TExchangeState::Idle);
}

}  // namespace
