// The meter without a line: what it answers to each request, and what writes do to it.
#include <gtest/gtest.h>

#include <chrono>

#include "core/lum/LumCodecs.h"
#include "sim/FactoryBlocks.h"
#include "sim/MeterEngine.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace std::chrono;

// Time of day defaults to noon, so the fixture's clock starts at 12:00 on 15 June 2024.
IClock::WallTime Wall(int y, unsigned m, unsigned d, int hour = 12) {
  return IClock::WallTime(sys_days(year{y} / month{m} / day{d}) + hours(hour));
}

// Drives a TMeterEngine directly with encoded request frames, without a line. session_ carries the
// lifted password level from call to call, and clock_ is the fake time the meter's clock runs
// from.
class MeterEngine : public ::testing::Test {
 protected:
  TSimReply Call(uint8_t module, uint8_t code, bool write, const TDevByteArray& data = {},
                 uint8_t interval = 1) {
    return Call(*engine_, module, code, write, data, interval);
  }
  TSimReply Call(TMeterEngine& engine, uint8_t module, uint8_t code, bool write,
                 const TDevByteArray& data = {}, uint8_t interval = 1) {
    // Arguments 1 and 10 are the address and type code, the pair the engine built from default
    // options answers, as the address test's first case shows.
    const TDevByteArray frame = SimRequest(module, code, write, data, 1, 10, interval);
    // The header is decoded on its own and the engine gets a pointer to the bytes after it.
    return engine.Handle(DecodeLumHeader(frame.data()), frame.data() + kLumHeaderSize, session_);
  }
  // The new engine shares clock_, and session_ is kept as it was, so tests that depend on the
  // level set it themselves.
  void Reset(const TMeterSimOptions& options) { engine_ = std::make_unique<TMeterEngine>(options, clock_); }
  // The fields go through the configurator's codecs: first into a date value, then into the
  // meter's 6-byte form.
  static TDevByteArray DateTime(int y, int mo, int d, int h, int mi, int s) {
    double v = 0;
    TryEncodeDateTime({y, mo, d, h, mi, s, 0}, v);
    TDevByteArray b(6);
    EncodeDeviceDateTime(v, b.data());
    return b;
  }

  TFakeClock clock_{Wall(2024, 6, 15)};
  // clock_ is declared before engine_ so it already exists when this initializer passes it to the
  // engine.
  std::unique_ptr<TMeterEngine> engine_ = std::make_unique<TMeterEngine>(TMeterSimOptions{}, clock_);
  TSimSession session_;
};

TEST_F(MeterEngine, RefusesWhatAMeterWouldRefuse) {
  struct TCase {
    const char* what;
    uint8_t module, code;
    bool write;
    TDevByteArray data;
    uint8_t interval;
    uint8_t status;
  };
  const TCase cases[] = {
      {"unnamed code", 10, 53, false, {}, 1, 2},
      {"unknown module", 5, 1, false, {}, 1, 20},
      {"unknown code of module 1", 1, 9, false, {}, 1, 2},
      {"maximum power for no interval", 1, 7, false, {}, 1, 22},
      {"reset for no interval", 10, 22, true, TDevByteArray(16, 0), 2, 22},
      {"read of a password", 10, 6, false, {}, 1, 2},
      {"write of the system data", 10, 2, true, TDevByteArray(105, 0), 1, 2},
      {"write of the temperature", 10, 64, true, {0, 0}, 1, 2},
      {"write of the wrong size", 10, 8, true, {1, 2}, 1, 16},
      {"read that carries data", 10, 8, false, {1}, 1, 16},
      {"password with a hyphen", 10, 6, true, {'A', '-', '1', 0}, 1, 16},
      {"password without its zero", 10, 45, true, {'A', 'B'}, 1, 16},
      {"password of nine characters", 10, 6, true, {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0}, 1, 16},
      {"restart without its word", 10, 65, true, {0x4C, 0x70}, 1, 16},
      {"date with month 13", 10, 50, true, {1, 13, 24, 10, 0, 0, 3}, 1, 16},
      {"time zone beyond 14", 10, 50, true, {1, 1, 24, 10, 0, 0, 15}, 1, 16},
      {"seasonal date with day 32", 10, 48, true, {0, 1, 1, 32, 3, 24, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 16},
      {"work mode 3", 10, 10, true, {3}, 1, 27},
      {"run while running", 10, 10, true, {1}, 1, 19},
      {"calibration outside calibration mode", 10, 4, true, TDevByteArray(112, 0), 1, 11},
      {"reset flag 2", 10, 22, true, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5, 16},
      {"password lifted by a read", 10, 5, false, {}, 1, 2},
  };
  for (const TCase& c : cases) {
    // Every refusal must still be addressed to this meter, carry the case's status and bring no
    // data.
    const TSimReply reply = Call(c.module, c.code, c.write, c.data, c.interval);
    EXPECT_TRUE(reply.ForUs) << c.what;
    EXPECT_EQ(reply.Status, c.status) << c.what << ": " << reply.Note;
    EXPECT_TRUE(reply.Payload.empty()) << c.what;
  }
  // Nothing of it reached the meter's memory.
  EXPECT_EQ(engine_->WorkMode(), 1);
  // The refused writes of work mode and password left both unchanged.
  EXPECT_EQ(engine_->Password(1), "");
}

// An engine answers only when both the frame's address and its type code match; a mismatch in
// either one gives ForUs false.
TEST_F(MeterEngine, AnswersOnlyItsOwnAddressAndModel) {
  struct TCase {
    TSimModel model;
    uint16_t address, typeCode;
    bool answered;
  };
  const TCase cases[] = {
      {TSimModel::Tarvik880, 1, 10, true},  {TSimModel::Tarvik880, 2, 10, false},
      {TSimModel::Tarvik880, 1, 11, false}, {TSimModel::VornAS, 1, 11, true},
      {TSimModel::VornAS, 1, 10, false},
  };
  for (const TCase& c : cases) {
    TMeterSimOptions o;
    o.Model = c.model;
    TMeterEngine engine(o, clock_);
    const TDevByteArray frame = SimRequest(10, 8, false, {}, c.address, c.typeCode);
    // A read carries no data, so no data pointer is passed.
    const TSimReply reply = engine.Handle(DecodeLumHeader(frame.data()), nullptr, session_);
    EXPECT_EQ(reply.ForUs, c.answered) << c.address << "/" << c.typeCode;
  }
}

TEST_F(MeterEngine, NewerCommandsNeedNewerFirmware) {
  struct TCase {
    TFirmwareVersion firmware;
    uint8_t full, ext;  // statuses of code 67 and of module 0 code 1
  };
  // Firmware steps down: 6.39 already refuses code 67, and 5.12 also refuses module 0 code 1, so
  // 6.40 and 5.13 are the lowest versions these commands need.
  const TCase cases[] = {{{6, 40}, 0, 0}, {{6, 39}, 21, 0}, {{5, 13}, 21, 0}, {{5, 12}, 21, 21}};
  for (const TCase& c : cases) {
    TMeterSimOptions o;
    o.Firmware = c.firmware;
    Reset(o);
    EXPECT_EQ(Call(10, 67, false).Status, c.full) << FormatFirmwareVersion(c.firmware);
    EXPECT_EQ(Call(0, 1, false).Status, c.ext) << FormatFirmwareVersion(c.firmware);
    // The system data reports the version the meter has.
    const TDevByteArray system = Call(10, 2, false).Payload;
    // System-data bytes 30 to 34 hold the firmware version as text, e.g. "06.40" for {6, 40}.
    EXPECT_EQ(std::string(system.begin() + 30, system.begin() + 35), FormatFirmwareVersion(c.firmware));
  }
}

TEST_F(MeterEngine, IdentityIsThatOfARealMeter) {
  // The default options give a Tarvik880 at firmware 6.40, as the version text checked below
  // shows.
  const TDevByteArray system = Call(10, 2, false).Payload;
  ASSERT_EQ(system.size(), 105u);
  auto text = [&](size_t at, size_t n) { return std::string(system.begin() + at, system.begin() + at + n); };
  EXPECT_EQ(text(30, 5), "06.40");
  EXPECT_EQ(text(35, 5), kSimDspVersion);
  EXPECT_EQ(text(40, 8), kSimBuildTime);
  EXPECT_EQ(text(48, 11), kSimBuildDate);
  EXPECT_EQ(text(59, 8), kSimDspBuildDate);
  EXPECT_EQ(system[79], '5');  // a 5 A meter
  EXPECT_TRUE(IsValidDeviceDateTime(system.data() + 6));
  // In a fresh engine the time at offset 0 and the start time at offset 6 decode to the same
  // moment.
  EXPECT_EQ(DecodeDeviceDateTime(system.data() + 6), DecodeDeviceDateTime(system.data()));

  const TDevByteArray full = Call(10, 67, false).Payload;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.data()), 12), "Tarvik-8.80L");
  const TDevByteArray temperature = Call(10, 64, false).Payload;
  // Two bytes, low byte first, read as signed; 2000 to 3000 hundredths is 20.00 to 30.00.
  const auto hundredths = static_cast<int16_t>(temperature[0] | temperature[1] << 8);
  EXPECT_GE(hundredths, 2000);
  EXPECT_LE(hundredths, 3000);
}

TEST_F(MeterEngine, ClockRunsFromWhatWasWritten) {
  TDevByteArray set = DateTime(2023, 12, 31, 23, 59, 30);
  // The seventh byte is the signed zone stored as uint8_t, so -5 is sent as 251.
  set.push_back(static_cast<uint8_t>(-5));
  ASSERT_EQ(Call(10, 50, true, set).Status, 0);
  EXPECT_EQ(Call(10, 50, false).Payload, set);

  clock_.Advance(seconds(45));
  TDevByteArray later = DateTime(2024, 1, 1, 0, 0, 15);
  later.push_back(static_cast<uint8_t>(-5));
  // 23:59:30 plus the 45 s advanced crosses into the new year: 2024-01-01 00:00:15.
  EXPECT_EQ(Call(10, 50, false).Payload, later);
  // The system data's current time runs with it; the start time stays.
  const TDevByteArray system = Call(10, 2, false).Payload;
  // The first 6 bytes of the system data are the meter's current time.
  EXPECT_EQ(TDevByteArray(system.begin(), system.begin() + 6), DateTime(2024, 1, 1, 0, 0, 15));
}

TEST_F(MeterEngine, SeasonalTimeReadCarriesTheCalculatedTransitions) {
  TDevByteArray set = DateTime(2024, 6, 1, 12, 0, 0);
  set.push_back(3);
  ASSERT_EQ(Call(10, 50, true, set).Status, 0);

  TDevByteArray written = {2, 0, 1};
  // The written block is 15 bytes: three leading bytes, then the spring and autumn transition
  // dates of 6 bytes each.
  for (const TDevByteArray& dt : {DateTime(2024, 3, 24, 2, 0, 0), DateTime(2024, 10, 20, 3, 0, 0)})
    written.insert(written.end(), dt.begin(), dt.end());
  ASSERT_EQ(Call(10, 48, true, written).Status, 0);

  const TDevByteArray read = Call(10, 48, false).Payload;
  ASSERT_EQ(read.size(), 27u);
  EXPECT_EQ(TDevByteArray(read.begin(), read.begin() + 3), (TDevByteArray{2, 0, 1}));
  // The written 24 March and 20 October come back as 31 March and 27 October 2024, which are the
  // last Sundays of those months in the current year.
  EXPECT_EQ(TDevByteArray(read.begin() + 3, read.begin() + 9), DateTime(2024, 3, 31, 2, 0, 0));
  EXPECT_EQ(TDevByteArray(read.begin() + 9, read.begin() + 15), DateTime(2024, 10, 27, 3, 0, 0));
  // The 27-byte read is the 15 bytes with calculated dates, followed by the two written dates (12
  // bytes) unchanged.
  EXPECT_EQ(TDevByteArray(read.begin() + 15, read.end()), TDevByteArray(written.begin() + 3, written.end()));
}

TEST_F(MeterEngine, ResetClearsOnlyTheFlaggedMaximaOfItsInterval) {
  const TDevByteArray dayBefore = Call(1, 7, false, {}, kSimIntervalDay).Payload;
  const TDevByteArray monthBefore = Call(1, 7, false, {}, kSimIntervalMonth).Payload;
  // 196 bytes are two profiles of 98; each quantity's record is 12 bytes, a 4-byte value then an
  // 8-byte time.
  ASSERT_EQ(dayBefore.size(), 196u);
  ASSERT_NE(dayBefore, monthBefore);

  TDevByteArray flags(16, 0);
  flags[2] = 1;   // profile A, third quantity
  flags[15] = 1;  // profile B, last quantity
  const TSimReply reset = Call(10, 22, true, flags, kSimIntervalDay);
  ASSERT_EQ(reset.Status, 0) << reset.Note;

  const TDevByteArray day = Call(1, 7, false, {}, kSimIntervalDay).Payload;
  const double now = engine_->MeterNow();
  // Flag 2 is A's third record at 12 × 2 = 24; flag 15 is B's eighth at 98 + 12 × 7 = 182. Each
  // gets a zero value and the current time.
  for (size_t record : {size_t{24}, size_t{98 + 84}}) {
    EXPECT_EQ(TDevByteArray(day.begin() + record, day.begin() + record + 4), TDevByteArray(4, 0));
    // The tolerance is one second, since date values count days.
    EXPECT_NEAR(DecodeDeviceDateTime8(day.data() + record + 4), now, 1.0 / 86400);
  }
  TDevByteArray untouched = day;
  // Copying the original 12 bytes back over both reset records must give the old block, so nothing
  // else in the day interval changed.
  std::copy(dayBefore.begin() + 24, dayBefore.begin() + 36, untouched.begin() + 24);
  std::copy(dayBefore.begin() + 182, dayBefore.begin() + 194, untouched.begin() + 182);
  EXPECT_EQ(untouched, dayBefore);
  EXPECT_EQ(Call(1, 7, false, {}, kSimIntervalMonth).Payload, monthBefore);
}

TEST_F(MeterEngine, WorkModesActLikeAMeter) {
  // Writing mode 0 and reading it back shows the write is kept; mode 1 then runs the meter again.
  ASSERT_EQ(Call(10, 10, true, {0}).Status, 0);
  EXPECT_EQ(Call(10, 10, false).Payload, TDevByteArray{0});
  ASSERT_EQ(Call(10, 10, true, {1}).Status, 0);

  // Calibration coefficients go in only in calibration mode.
  ASSERT_EQ(Call(10, 10, true, {4}).Status, 0);
  const TDevByteArray coefficients(112, 0x3F);
  EXPECT_EQ(Call(10, 4, true, coefficients).Status, 0);
  EXPECT_EQ(Call(10, 4, false).Payload, coefficients);

  // Resetting the archives clears every maximum and leaves the meter stopped.
  ASSERT_EQ(Call(10, 10, true, {2}).Status, 0);
  EXPECT_EQ(engine_->WorkMode(), 0);
  const TDevByteArray month = Call(1, 7, false, {}, kSimIntervalMonth).Payload;
  for (int q = 0; q < 16; ++q) {
    // Same layout as the reset test: q 0 to 7 at 12 × q, q 8 to 15 at 98 + 12 × (q − 8); e.g. q =
    // 9 gives 110.
    const size_t record = (q < 8 ? 0 : 98) + 12 * (q % 8);
    EXPECT_EQ(TDevByteArray(month.begin() + record, month.begin() + record + 4), TDevByteArray(4, 0));
  }

  // Back to the factory: the configuration returns, the passwords and the clock stay.
  const TDevByteArray factoryGroups = Call(10, 7, false).Payload;
  ASSERT_EQ(Call(10, 7, true, TDevByteArray(1520, 9)).Status, 0);
  ASSERT_EQ(Call(10, 6, true, {'Q', '1', 0}).Status, 0);
  TDevByteArray clock = DateTime(2030, 1, 2, 3, 4, 5);
  clock.push_back(2);
  ASSERT_EQ(Call(10, 50, true, clock).Status, 0);
  ASSERT_EQ(Call(10, 10, true, {7}).Status, 0);
  EXPECT_EQ(Call(10, 7, false).Payload, factoryGroups);
  // The coefficients written earlier are gone; the block equals the one built for a default
  // identity.
  EXPECT_EQ(Call(10, 4, false).Payload, SimFactoryBlocks({}, 0, 0).at({10, 4, 0}));
  EXPECT_EQ(engine_->Password(1), "Q1");
  EXPECT_EQ(Call(10, 50, false).Payload, clock);
  // The reset leaves the meter in the stopped mode that the archive reset had set.
  EXPECT_EQ(engine_->WorkMode(), 0);
}

TEST_F(MeterEngine, ProtectionDecidesWhichFramesNeedWhichLevel) {
  struct TCase {
    TSimProtect protect;
    bool write;
    int lifted;
    uint8_t status;
  };
  // The table shows what each protection needs: None needs nothing, Write needs level 2 for writes
  // only, and All needs level 1 for reads and level 2 for writes.
  const TCase cases[] = {
      {TSimProtect::None, false, 0, 0},  {TSimProtect::None, true, 0, 0},   {TSimProtect::Write, false, 0, 0},
      {TSimProtect::Write, true, 0, 15}, {TSimProtect::Write, true, 1, 15}, {TSimProtect::Write, true, 2, 0},
      {TSimProtect::All, false, 0, 15},  {TSimProtect::All, false, 1, 0},   {TSimProtect::All, true, 1, 15},
      {TSimProtect::All, true, 2, 0},
  };
  for (const TCase& c : cases) {
    TMeterSimOptions o;
    o.Protect = c.protect;
    Reset(o);
    // The level is set on the session directly instead of being lifted with a password.
    session_.Level = c.lifted;
    const TSimReply reply = c.write ? Call(10, 8, true, {5, 5, 0}) : Call(10, 8, false);
    EXPECT_EQ(reply.Status, c.status)
        << int(c.protect) << (c.write ? " write" : " read") << " with level " << c.lifted;
  }
  // Setting a password is a write like any other.
  TMeterSimOptions o;
  o.Protect = TSimProtect::Write;
  Reset(o);
  session_.Level = 1;
  // Under write protection, level 1 is not enough to set password 2, and the refused write leaves
  // it unchanged.
  EXPECT_EQ(Call(10, 45, true, {'N', 0}).Status, 15);
  EXPECT_EQ(engine_->Password(2), "");
}

TEST_F(MeterEngine, LiftingChecksThePasswordOfItsLevel) {
  TMeterSimOptions o;
  o.Password1 = "one1";
  o.Password2 = "Two2";
  o.Protect = TSimProtect::All;
  Reset(o);
  auto lift = [&](uint8_t code, const std::string& password) {
    TDevByteArray data(password.begin(), password.end());
    data.push_back(0);
    return Call(10, code, true, data).Status;
  };
  // Password 2 does not lift level 1, and a failed lift leaves the level unchanged.
  EXPECT_EQ(lift(kSimLiftLevel1, "two2"), 17);
  EXPECT_EQ(session_.Level, 0);
  EXPECT_EQ(lift(kSimLiftLevel1, "one1"), 0);
  EXPECT_EQ(session_.Level, 1);
  // Each level checks only its own password, so password 1 cannot lift level 2.
  EXPECT_EQ(lift(kSimLiftLevel2, "one1"), 17);
  EXPECT_EQ(session_.Level, 1);
  EXPECT_EQ(lift(kSimLiftLevel2, "Two2"), 0);
  EXPECT_EQ(session_.Level, 2);
  // No third level: only the empty password passes, and it opens nothing.
  session_.Level = 0;
  EXPECT_EQ(lift(kSimLiftLevel3, "x"), 17);
  EXPECT_EQ(lift(kSimLiftLevel3, ""), 0);
  EXPECT_EQ(session_.Level, 0);
  // A restart locks the meter again.
  session_.Level = 2;
  // A restart with its word drops the session from level 2 to 0.
  EXPECT_EQ(Call(10, 65, true, {0x70, 0x4C}).Status, 0);
  EXPECT_EQ(session_.Level, 0);
}

TEST_F(MeterEngine, RestartRenewsTheStartTime) {
  const TDevByteArray before = Call(10, 2, false).Payload;
  clock_.Advance(hours(2));
  // The interfaces-only restart (code 66) keeps the start time at offset 6.
  ASSERT_EQ(Call(10, 66, true, {0x70, 0x4C}).Status, 0);  // interfaces only
  const TDevByteArray unchanged = Call(10, 2, false).Payload;
  EXPECT_EQ(DecodeDeviceDateTime(unchanged.data() + 6), DecodeDeviceDateTime(before.data() + 6));
  ASSERT_EQ(Call(10, 65, true, {0x70, 0x4C}).Status, 0);
  const TDevByteArray after = Call(10, 2, false).Payload;
  // The full restart moves the start time forward by the 2 hours the clock advanced, which is 2/24
  // of a day, to within a second.
  EXPECT_NEAR(DecodeDeviceDateTime(after.data() + 6) - DecodeDeviceDateTime(before.data() + 6), 2.0 / 24,
              1.0 / 86400);
}

// Factory contents that hold together: layouts the configurator reads without complaint.
TEST_F(MeterEngine, FactoryContentsAreConsistent) {
  // Blocks are built once with default content and once with Odd content, both at the engine's
  // current time.
  const auto blocks = SimFactoryBlocks({}, engine_->MeterNow(), 3);
  TSimIdentity odd;
  odd.Content = TSimContent::Odd;
  const auto oddBlocks = SimFactoryBlocks(odd, engine_->MeterNow(), 3);
  // Only stored, calibration and work-mode blocks must exist; for each one both content sets hold
  // a block exactly as long as the command's read size.
  for (const TSimCommandSpec& cmd : SimCommandTable()) {
    if (cmd.Kind != TSimBlockKind::Stored && cmd.Kind != TSimBlockKind::Calibration &&
        cmd.Kind != TSimBlockKind::WorkMode)
      continue;
    const auto it = blocks.find(SimBlockKey(cmd, 1));
    ASSERT_NE(it, blocks.end()) << int(cmd.Code);
    EXPECT_EQ(it->second.size(), cmd.ReadSize) << int(cmd.Code);
    EXPECT_EQ(oddBlocks.at(SimBlockKey(cmd, 1)).size(), cmd.ReadSize) << int(cmd.Code);
  }
  // The Odd content differs from the default at least in block 7.
  EXPECT_NE(oddBlocks.at({10, 7, 0}), blocks.at({10, 7, 0}));
  EXPECT_EQ(SimSystemDataBlock(odd, 0, 0).size(), SimSystemDataBlock({}, 0, 0).size());
  // The measurement settings: 50 Hz as 50000, limits ordered maximally beyond normally.
  const TDevByteArray& m = blocks.at({10, 15, 0});
  // A signed 16-bit word at a byte offset, low byte first; 50000 is compared unsigned because it
  // is beyond the signed range.
  auto word = [&](size_t at) { return static_cast<int16_t>(m[at] | m[at + 1] << 8); };
  EXPECT_EQ(static_cast<uint16_t>(word(132)), 50000);
  EXPECT_GT(word(134), word(136));  // frequency upper: max above normal
  EXPECT_LT(word(140), word(138));  // frequency lower: max below normal
  // For each n from 2 to 50, the word at 252 + 2(n − 2) is not below the word at 152 + 2(n − 2); n
  // = 2 compares offsets 252 and 152, n = 50 compares 348 and 248.
  for (int n = 2; n <= 50; ++n) EXPECT_GE(word(252 + 2 * (n - 2)), word(152 + 2 * (n - 2))) << n;
  // The schedule refers only to what it has: day pattern 1, week 1.
  const TDevByteArray& days = blocks.at({10, 17, 0});
  // Bytes 14 to 45 of block 17 all name day pattern 1.
  EXPECT_EQ(TDevByteArray(days.begin() + 14, days.begin() + 46), TDevByteArray(32, 1));
  EXPECT_EQ(blocks.at({10, 18, 0})[0], 1);
  EXPECT_EQ(blocks.at({10, 19, 0})[3], 1);
  EXPECT_EQ(blocks.at({10, 19, 0})[4], 0);
  // The season and the clock blocks hold real dates.
  EXPECT_TRUE(IsValidDeviceDateTime(blocks.at({10, 48, 0}).data() + 3));
  EXPECT_TRUE(IsValidDeviceDateTime(blocks.at({10, 50, 0}).data()));
}

}  // namespace
