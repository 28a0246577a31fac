// The whole configuration against the stand-in meter: a read of every readable parameter asks
// every readable command once and brings values that pass their checks; a write of every writable
// parameter, with some of them changed, leaves in the meter exactly the changed bytes and its own
// bytes everywhere else.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "core/exchange/Commons.h"
#include "core/exchange/ReadBack.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCodecs.h"
#include "core/lum/LumCommandsTariff.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/ParameterIndexes.h"
#include "core/schedule/Schedule.h"
#include "sim/MeterSim.h"
#include "sim/SimCommandTable.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/ProtocolWritten.h"
#include "tests/support/RecordingNotifications.h"

namespace {

using TBytes = TDevByteArray;
using TRequestKey = std::tuple<int, int, int>;  // module, code, interval code

TMeterSimOptions Options(TSimContent content = TSimContent::Factory) {
  TMeterSimOptions o;
  o.FrameGapMs = 100;
  o.Content = content;
  return o;
}

class ConfigurationSimTest : public ::testing::Test {
 protected:
  static constexpr int kTimeoutMs = 2000;

  explicit ConfigurationSimTest(TSimContent content = TSimContent::Factory) : sim_(Options(content)) {
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    commons_.SetMainWindow(&notes_);
    commons_.SetExchangeOptions({&clock_, kTimeoutMs, kTimeoutMs});
    port_ = sim_.ListenTcp(0);
  }

  TccnConnection Connection() {
    TccnConnection c = SampleConnection(dtTarvik880, 880001);
    c.ConID = 1;
    auto& mode = static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode);
    mode.MaxAttemptCountOnConnect = 1;
    mode.TCPIP().IpAddress = "127.0.0.1";
    mode.TCPIP().IpPort = port_;
    return c;
  }

  void Run(TCommandMode direction, const TParametersList& list, TExchangeMode mode = {}) {
    const TccnConnection connection = Connection();
    commons_.DevSoftVersionInfo().RememberConnection(connection);
    ASSERT_TRUE(commons_.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), direction,
                                       &list, mode));
    commons_.ThreadManager().WaitForThread();
  }

  TDriverCommandsLum& Driver() const {
    return static_cast<TDriverCommandsLum&>(*commons_.Parameters().Drivers().Commands());
  }
  const TTypedStorageElements& Working() const {
    return static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
        .Typed();
  }
  std::span<uint8_t> WorkingBytes(int parameter) const {
    return commons_.Parameters().Drivers().WorkingStorage()->ElementAt(parameter)->Bytes();
  }

  // Every registered parameter whose element allows `state`, in index order.
  TParametersList Registered(uint8_t state) const {
    TParametersList list;
    for (int i = 0; i < ParameterCount; ++i) {
      const TDriverElementCommands* element = Driver().ElementAt(i);
      if (element != nullptr && element->AllowedStates().Contains(state)) list.Add(commons_.Parameters()[i]);
    }
    return list;
  }

  // The requests the meter received from `from` on.
  std::vector<std::pair<TRequestKey, bool>> Requests(size_t from = 0) const {
    std::vector<std::pair<TRequestKey, bool>> out;
    for (const TSimFrameRecord& r : sim_.Log().Records()) {
      if (r.Kind != TSimLogKind::Received) continue;
      const TLumHeader h = DecodeLumHeader(r.Bytes.data());
      out.push_back({{h.Module, h.Code(), h.Interval}, h.IsWrite()});
    }
    return std::vector<std::pair<TRequestKey, bool>>(out.begin() + static_cast<long>(from), out.end());
  }

  // The catalogue's commands that are read, by the request each sends.
  std::multiset<TRequestKey> ReadableCatalogueCommands() const {
    std::multiset<TRequestKey> out;
    const TLumCommandsCatalogue& catalogue = Driver().Catalogue();
    for (int i = 0; i < catalogue.Count(); ++i) {
      const TLumProtocolCommand& command = *catalogue.Items(i);
      if (!command.Reads() || CompareFirmwareVersions({6, 40}, command.MinimalVersion()) < 0) continue;
      TLumCommandDescriptor d;
      command.FillRequestDescriptor(d);
      out.insert({d.Module, d.Command, d.Interval});
    }
    return out;
  }

  // Whether a command of the catalogue writes the block.
  bool WrittenByTheCatalogue(const TSimBlockKey& key) const {
    const TLumCommandsCatalogue& catalogue = Driver().Catalogue();
    for (int i = 0; i < catalogue.Count(); ++i) {
      TLumCommandDescriptor d;
      catalogue.Items(i)->FillRequestDescriptor(d);
      if (catalogue.Items(i)->Writes() && d.Module == key.Module && d.Command == key.Code) return true;
    }
    return false;
  }

  // The blocks the meter keeps as they are written, by command.
  std::map<TSimBlockKey, TBytes> KeptBlocks() const {
    std::map<TSimBlockKey, TBytes> out;
    for (const TSimCommandSpec& cmd : SimCommandTable()) {
      if (cmd.Kind != TSimBlockKind::Stored || cmd.ReadSize == 0 || cmd.WriteSize == 0) continue;
      if (auto block = sim_.Engine().Block({cmd.Module, cmd.Code, 0}))
        out[{cmd.Module, cmd.Code, 0}] = *block;
    }
    return out;
  }

  TFakeClock clock_;  // the exchange's waits between attempts
  TMeterSim sim_;
  uint16_t port_ = 0;
  TRecordingNotifications notes_;
  TCommons commons_;  // last: it stops and joins the thread before the rest goes
};

// Every readable command once (the system data first); everything read passes its checks and
// reaches the working storage as the meter holds it.
TEST_F(ConfigurationSimTest, ReadOfAllParameters) {
  const TParametersList readable = Registered(cesRead);
  Run(cmRead, readable);
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  for (const auto& line : notes_.lines())
    if (line.kind == TLogLineKind::Error) ADD_FAILURE() << line.text;
  for (const auto& v : notes_.verifications()) ADD_FAILURE() << v.text;

  const auto requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().first, (TRequestKey{10, 2, 1}));
  std::multiset<TRequestKey> asked;
  for (const auto& [key, write] : requests) {
    EXPECT_FALSE(write);
    asked.insert(key);
  }
  EXPECT_EQ(asked, ReadableCatalogueCommands());
  // Every readable command of the meter, the two maximum-power intervals each: 59 round trips on
  // firmware 06.40.
  std::multiset<TRequestKey> meterReadable;
  for (const TSimCommandSpec& cmd : SimCommandTable()) {
    if (cmd.ReadSize == 0 || CompareFirmwareVersions({6, 40}, cmd.MinVersion) < 0) continue;
    if (cmd.ByInterval) {
      meterReadable.insert({cmd.Module, cmd.Code, kSimIntervalDay});
      meterReadable.insert({cmd.Module, cmd.Code, kSimIntervalMonth});
    } else {
      meterReadable.insert({cmd.Module, cmd.Code, 1});
    }
  }
  EXPECT_EQ(asked, meterReadable);
  EXPECT_EQ(requests.size(), 59u);

  // The progress moves from the first reply and reaches its totals at the end.
  const std::vector<TExchangeProgress> progress = notes_.progress();
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front().CommandsDone, 0);
  EXPECT_EQ(progress.front().BytesMoved, 0);
  EXPECT_EQ(progress[1].CommandsDone, 1);
  EXPECT_GT(progress[1].BytesMoved, 0);
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GE(progress[i].CommandsDone, progress[i - 1].CommandsDone);
    EXPECT_GE(progress[i].BytesMoved, progress[i - 1].BytesMoved);
    EXPECT_GE(progress[i].BytesExpected, progress[i].BytesMoved);
  }
  const TExchangeProgress& last = progress.back();
  EXPECT_EQ(last.CommandsTotal, 59);
  EXPECT_EQ(last.CommandsDone, last.CommandsTotal);
  EXPECT_EQ(last.BytesMoved, last.BytesExpected);
  // The estimate made before anything moved was the whole run's traffic.
  EXPECT_EQ(progress.front().BytesExpected, last.BytesMoved);

  // What arrived is what the meter keeps: the schedule decodes into the model and encodes back
  // unchanged; a few values by hand.
  TSchedule schedule;
  schedule.DecodeDays(WorkingBytes(pi::ScheduleDays));
  schedule.DecodeWeeks(WorkingBytes(pi::ScheduleWeeks));
  schedule.DecodeSeasons(WorkingBytes(pi::ScheduleSeasons));
  schedule.DecodeEspecials(WorkingBytes(pi::ScheduleEspecials));
  for (auto [parameter, code] : {std::pair{pi::ScheduleDays, 17},
                                 {pi::ScheduleWeeks, 18},
                                 {pi::ScheduleSeasons, 19},
                                 {pi::ScheduleEspecials, 20}}) {
    TBytes encoded(WorkingBytes(parameter).size());
    if (code == 17) schedule.EncodeDays(encoded);
    if (code == 18) schedule.EncodeWeeks(encoded);
    if (code == 19) schedule.EncodeSeasons(encoded);
    if (code == 20) schedule.EncodeEspecials(encoded);
    EXPECT_EQ(encoded, *sim_.Engine().Block({10, static_cast<uint8_t>(code), 0})) << code;
  }
  const TBytes constant = *sim_.Engine().Block({10, 47, 0});
  uint32_t expectedConstant;
  std::memcpy(&expectedConstant, constant.data(), 4);
  EXPECT_EQ(Working().MeterConstant(pi::MeterConstant).Value(), expectedConstant);
  const TBytes maxima = sim_.Engine().ReadBlock(1, 7, kSimIntervalMonth);
  float peak;
  std::memcpy(&peak, &maxima[98 + 12 * 3], 4);
  EXPECT_FLOAT_EQ(Working().Float(max_power::Value(1, max_power::kBillingPeriod, 3)).Value(), peak);
  EXPECT_DOUBLE_EQ(Working().DateTime(max_power::DateTime(1, max_power::kBillingPeriod, 3)).Value(),
                   DecodeDeviceDateTime8(&maxima[98 + 12 * 3 + 4]));
}

// Everything read, a few values changed, everything writable written: the meter's kept blocks
// differ from before exactly in the changed bytes; each block was sent once, without a read.
TEST_F(ConfigurationSimTest, WriteOfAllWritableParameters) {
  Run(cmRead, Registered(cesRead));
  ASSERT_TRUE(notes_.verifications().empty());
  std::map<TSimBlockKey, TBytes> expected = KeptBlocks();
  auto patch = [&expected](uint8_t code, size_t offset, const TBytes& bytes) {
    TBytes& block = expected.at({10, code, 0});
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<long>(offset));
  };

  auto& w = Working();
  w.MeterConstant(pi::MeterConstant).SetValue(6400);
  patch(47, 0, {0x00, 0x19, 0x00, 0x00});
  w.Float(pi::HarmonicPairsFirst).SetValue(8.0f);      // second harmonic, maximally permissible
  w.Float(pi::HarmonicPairsFirst + 1).SetValue(6.0f);  // normally permissible
  patch(15, 252, {0x20, 0x03});
  patch(15, 152, {0x58, 0x02});
  w.Byte(pi::ModbusAddress).SetValue(17);
  patch(38, 1, {17});
  w.Word(pi::OrbizAddress).SetValue(4321);
  patch(42, 0, {0xE1, 0x10});
  w.Longword(pi::IEC104Channel2First + 2).SetValue(30000);  // t1 of the second channel
  patch(24, 35 + 3, {0x30, 0x75, 0x00, 0x00});
  w.Chars16(pi::PppPhoneNumber).SetText("1234567");
  patch(37, 146, {'1', '2', '3', '4', '5', '6', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const bool marked = w.Boolean(pi::MarkedValuesFirst).Value();
  w.Boolean(pi::MarkedValuesFirst).SetValue(!marked);
  expected.at({10, 41, 0})[12] ^= 0x01;

  // A schedule of two zones, two day patterns, one week, one season and one special day, built in
  // the model and encoded into the four parameters.
  TSchedule schedule;
  auto* zone1 = schedule.Zones().Items(schedule.Zones().FindByNumber(1, true));
  auto* zone2 = schedule.Zones().Items(schedule.Zones().FindByNumber(2, true));
  auto* day1 = schedule.Days().Items(schedule.Days().FindByNumber(1, true));
  auto* day2 = schedule.Days().Items(schedule.Days().FindByNumber(2, true));
  day1->SetSlot(0, zone1);
  day1->SetSlot(14, zone2);  // 07:00
  day2->SetSlot(0, zone2);
  auto* week = schedule.Weeks().Items(schedule.Weeks().FindByNumber(1, true));
  week->SetSlot(0, day1);
  week->SetSlot(5, day2);  // the weekend
  auto* season =
      static_cast<TScheduleSeason*>(schedule.Seasons().Items(schedule.Seasons().FindByNumber(1, true)));
  double date = 0;
  ASSERT_TRUE(TryEncodeDateTime({2024, 4, 1, 0, 0, 0, 0}, date));
  season->SetStartDate(date);
  season->SetSlot(0, week);
  auto* especial =
      static_cast<TScheduleEspecial*>(schedule.Especials().Items(schedule.Especials().FindByNumber(1, true)));
  ASSERT_TRUE(TryEncodeDateTime({2024, 5, 9, 0, 0, 0, 0}, date));
  especial->SetDate(date);
  especial->SetSlot(0, day2);
  schedule.EncodeDays(WorkingBytes(pi::ScheduleDays));
  schedule.EncodeWeeks(WorkingBytes(pi::ScheduleWeeks));
  schedule.EncodeSeasons(WorkingBytes(pi::ScheduleSeasons));
  schedule.EncodeEspecials(WorkingBytes(pi::ScheduleEspecials));
  TBytes days(768, 0);
  for (int k = 0; k < 48; ++k) days[k] = k < 14 ? 1 : 2;
  for (int k = 0; k < 48; ++k) days[48 + k] = 2;
  expected.at({10, 17, 0}) = days;
  TBytes weeks(112, 0);
  for (int j = 0; j < 7; ++j) weeks[j] = j < 5 ? 1 : 2;
  expected.at({10, 18, 0}) = weeks;
  TBytes seasons(60, 0);
  seasons[0] = 1, seasons[1] = 4, seasons[2] = 24, seasons[3] = 1;
  expected.at({10, 19, 0}) = seasons;
  TBytes especials(256, 0);
  especials[0] = 9, especials[1] = 5, especials[2] = 24, especials[3] = 2;
  expected.at({10, 20, 0}) = especials;

  // The day maximum of profile A's first quantity is reset.
  w.Boolean(max_power::ResetFlag(0, max_power::kDay, 0)).SetValue(true);
  const TBytes dayMaxima = sim_.Engine().ReadBlock(1, 7, kSimIntervalDay);

  const size_t before = Requests().size();
  notes_.clear();
  // The work mode is a command to the meter rather than a setting: writing "run" to a running meter
  // is refused, as a real one does.
  TParametersList writable = Registered(cesWrite);
  writable.Remove(commons_.Parameters()[pi::WorkRegime]);
  Run(cmWrite, writable);
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  for (const auto& line : notes_.lines())
    if (line.kind == TLogLineKind::Error) ADD_FAILURE() << line.text;
  for (const auto& v : notes_.verifications()) ADD_FAILURE() << v.text;

  std::multiset<TRequestKey> written;
  for (const auto& [key, write] : Requests(before)) {
    // The extra calculation settings are read before their write.
    EXPECT_TRUE(write || std::get<1>(key) == 41) << std::get<1>(key);
    if (write) written.insert(key);
  }
  for (const auto& [key, block] : expected) {
    SCOPED_TRACE(static_cast<int>(key.Code));
    EXPECT_EQ(written.count({key.Module, key.Code, 1}), WrittenByTheCatalogue(key) ? 1u : 0u);
    EXPECT_EQ(*sim_.Engine().Block(key), block);
  }
  EXPECT_EQ(written.count({10, 22, kSimIntervalDay}), 1u);
  EXPECT_EQ(written.count({10, 22, kSimIntervalMonth}), 1u);
  const TBytes maxima = sim_.Engine().ReadBlock(1, 7, kSimIntervalDay);
  EXPECT_EQ(TBytes(maxima.begin(), maxima.begin() + 4), TBytes(4, 0));  // reset
  EXPECT_EQ(TBytes(maxima.begin() + 12, maxima.end()), TBytes(dayMaxima.begin() + 12, dayMaxima.end()));
}

// A write checked by reading it back: nothing to report when the meter took everything; a
// command the meter acknowledges without applying is reported by exactly the parameter edited.
TEST_F(ConfigurationSimTest, ReadBackOfAFullWrite) {
  Run(cmRead, Registered(cesRead));
  ASSERT_TRUE(notes_.verifications().empty());
  TParametersList writable = Registered(cesWrite);
  writable.Remove(commons_.Parameters()[pi::WorkRegime]);
  TExchangeMode readBack;
  readBack.ReadBack = true;

  notes_.clear();
  Run(cmWrite, writable, readBack);
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  std::vector<std::string> texts = notes_.lineTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Проверка записи чтением."), texts.end());
  for (const auto& line : notes_.lines())
    if (line.kind == TLogLineKind::Error) ADD_FAILURE() << line.text;
  const std::string clock = commons_.Parameters().Drivers().Names()->Name(pi::CurrentDateTime);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "    Не сравнивается \"" + clock + "\": часы прибора идут дальше после записи."),
            texts.end());

  Working().Byte(pi::DayStartHour).SetValue(6);
  TSimFaults faults;
  faults.IgnoredWrites = {{10, 49}};
  sim_.SetFaults(faults);
  notes_.clear();
  Run(cmWrite, writable, readBack);
  EXPECT_EQ(notes_.states().back().finalMessage, std::optional<std::string>(kReadBackFailedText));
  std::vector<std::string> errors;
  for (const auto& line : notes_.lines())
    if (line.kind == TLogLineKind::Error) errors.push_back(line.text);
  const std::string name = commons_.Parameters().Drivers().Names()->Name(pi::DayStartHour);
  EXPECT_EQ(errors, std::vector<std::string>{"    Запись не подтверждена: \"" + name +
                                             "\": записано 6, в приборе 0."});
}

// A meter from the field whose contents are odd but valid: everything read passes its checks, and
// everything written back untouched leaves every kept block as it was, byte for byte, but for the
// bytes the protocol zeroes.
class OddContentSimTest : public ConfigurationSimTest {
 protected:
  OddContentSimTest() : ConfigurationSimTest(TSimContent::Odd) {}
};

TEST_F(OddContentSimTest, ReadPassesItsChecksAndAnUntouchedWriteChangesNoByte) {
  Run(cmRead, Registered(cesRead));
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  for (const auto& v : notes_.verifications()) ADD_FAILURE() << v.text;
  // The odd bits reached the working storage as the meter holds them.
  EXPECT_EQ(WorkingBytes(pi::DisplayGroupFirst)[4 * 3 + 2], 111);
  EXPECT_EQ(WorkingBytes(pi::DisplayGroupFirst)[4 * 3 + 1], 0);  // phase A
  const std::map<TSimBlockKey, TBytes> before = KeptBlocks();
  ASSERT_EQ(before.at({10, 21, 0})[1], 15);  // 08:15

  notes_.clear();
  TParametersList writable = Registered(cesWrite);
  writable.Remove(commons_.Parameters()[pi::WorkRegime]);
  Run(cmWrite, writable);
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  for (const auto& line : notes_.lines())
    if (line.kind == TLogLineKind::Error) ADD_FAILURE() << line.text;
  for (const auto& v : notes_.verifications()) ADD_FAILURE() << v.text;
  for (const auto& [key, block] : before) {
    SCOPED_TRACE(static_cast<int>(key.Code));
    EXPECT_EQ(*sim_.Engine().Block(key),
              key.Module == 10 && key.Interval == 0 ? ProtocolWrittenBlock(key.Code, block) : block);
  }
}

}  // namespace

namespace {

// The meter drops the connection once, in the middle of a full read: the command that met the
// dead connection is tried again over a connection opened anew, and the read completes with
// everything the meter holds.
TEST_F(ConfigurationSimTest, ReadCompletesAfterTheConnectionDropsOnce) {
  TSimFaults faults;
  faults.DropAfter = 5;
  faults.DropOnce = true;
  sim_.SetFaults(faults);
  const TParametersList readable = Registered(cesRead);
  Run(cmRead, readable);
  EXPECT_EQ(notes_.states().back().finalMessage, std::nullopt);
  int lost = 0, opened = 0;
  for (const auto& line : notes_.lines()) {
    if (line.text == "Соединение потеряно.") ++lost;
    if (line.text == "Канал доступа  открыт.") ++opened;
    if (line.kind == TLogLineKind::Error && line.text != "Соединение потеряно.") ADD_FAILURE() << line.text;
  }
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(opened, 2);
  int connections = 0, drops = 0;
  for (const TSimFrameRecord& r : sim_.Log().Records()) {
    if (r.Kind != TSimLogKind::Event) continue;
    if (r.Text.find("connection from") != std::string::npos) ++connections;
    if (r.Text.find("dropped") != std::string::npos) ++drops;
  }
  EXPECT_EQ(connections, 2);
  EXPECT_EQ(drops, 1);
  // Every readable command was answered at least once; the one the drop hit was asked twice.
  std::set<TRequestKey> asked;
  for (const auto& [key, write] : Requests()) asked.insert(key);
  const std::multiset<TRequestKey> readableCommands = ReadableCatalogueCommands();
  EXPECT_EQ(asked, std::set<TRequestKey>(readableCommands.begin(), readableCommands.end()));
  EXPECT_EQ(Working().MeterConstant(pi::MeterConstant).Value(), [&] {
    uint32_t v;
    std::memcpy(&v, sim_.Engine().Block({10, 47, 0})->data(), 4);
    return v;
  }());
}

}  // namespace
