// The measurement, tariff and interface blocks through the exchange thread against a meter on
// loopback TCP: a read of every parameter they carry, then a write of every writable one with the
// values just read, gives the meter back its own blocks byte for byte, unknown bytes included; a
// partial write reads the block first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/domain/FactoryConfiguration.h"
#include "core/exchange/Commons.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCodecs.h"
#include "core/lum/LumCommandsInterfaces.h"
#include "core/lum/LumCommandsMeasuring.h"
#include "core/lum/LumCommandsTariff.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/exchange/FakeMeter.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/ProtocolWritten.h"
#include "tests/support/RecordingNotifications.h"

namespace {

using TBytes = TDevByteArray;

// The families of commands under test, as their classes.
const TClassRef* const kCommandClasses[] = {
    &TLumCommandMeasurParamsSettings::ClassInfo,
    &TLumCommandCalculatingIntervals::ClassInfo,
    &TLumCommandMeasuringCalcExtParams::ClassInfo,
    &TLumCommandMeterConstant::ClassInfo,
    &TLumCommandArchiving::ClassInfo,
    &TLumCommandArchivingSecSliceOne::ClassInfo,
    &TLumCommandArchivingSecSliceTwo::ClassInfo,
    &TLumCommandDeviations::ClassInfo,
    &TLumCommandCalibrationCoeffs::ClassInfo,
    &TLumCommandScheduleDays::ClassInfo,
    &TLumCommandScheduleWeeks::ClassInfo,
    &TLumCommandScheduleSeasons::ClassInfo,
    &TLumCommandScheduleEspecials::ClassInfo,
    &TLumCommandMaxLoadZones::ClassInfo,
    &TLumCommandReadMaxPower::ClassInfo,
    &TLumCommandResetMaxPower::ClassInfo,
    &TLumCommandInterfaceThreePorts::ClassInfo,
    &TLumCommandInterfaceThreePortsAdd::ClassInfo,
    &TLumCommandInterfaceEthernet::ClassInfo,
    &TLumCommandPPP::ClassInfo,
    &TLumCommandModbus::ClassInfo,
    &TLumCommandWebPages::ClassInfo,
    &TLumCommandOrbiz::ClassInfo,
    &TLumCommandIECSettings::ClassInfo,
};

class ConfigurationExchangeTest : public ::testing::Test {
 protected:
  static constexpr int kTimeoutMs = 400;

  ConfigurationExchangeTest() : meter_(clock_) {
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    commons_.SetMainWindow(&notes_);
    commons_.SetExchangeOptions({&clock_, kTimeoutMs, kTimeoutMs});
    meter_.SetSystemData("06.40", "5A");
    LoadFactoryBlocks();
  }

  TccnConnection Connection() {
    TccnConnection c = SampleConnection(dtTarvik880, 880001);
    c.ConID = 1;
    auto& mode = static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode);
    mode.MaxAttemptCountOnConnect = 1;
    mode.TCPIP().IpAddress = "127.0.0.1";
    mode.TCPIP().IpPort = meter_.Port();
    return c;
  }

  void Run(TCommandMode direction, const TParametersList& list) {
    const TccnConnection connection = Connection();
    commons_.DevSoftVersionInfo().RememberConnection(connection);
    ASSERT_TRUE(
        commons_.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), direction, &list));
    commons_.ThreadManager().WaitForThread();
  }

  TDriverCommandsLum& Driver() const {
    return static_cast<TDriverCommandsLum&>(*commons_.Parameters().Drivers().Commands());
  }
  const TTypedStorageElements& Working() const {
    return static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
        .Typed();
  }

  // Every parameter registered with the commands under test whose element allows `state`.
  TParametersList Parameters(uint8_t state) {
    TParametersList list;
    for (int i = 0; i < ParameterCount; ++i) {
      TDriverElementCommands* element = Driver().ElementAt(i);
      if (element == nullptr || !element->AllowedStates().Contains(state) ||
          !element->InheritsFrom(TDriverElementCommandsSame::ClassInfo))
        continue;
      const auto& same = static_cast<TDriverElementCommandsSame&>(*element);
      for (TProtocolCommand* command : same.Commands())
        for (const TClassRef* cls : kCommandClasses)
          if (&command->ClassType() == cls && !list.Contains(commons_.Parameters()[i]))
            list.Add(commons_.Parameters()[i]);
    }
    return list;
  }

  // The meter starts with the blocks of the factory configuration, plus bytes the program does not
  // know in the places that carry nothing for it.
  void LoadFactoryBlocks() {
    TParameters factory;
    RegisterStandardDrivers(factory.Drivers());
    FillFactoryConfiguration(*factory.Drivers().ExchangeStorage());
    auto& catalogue = static_cast<TDriverCommandsLum&>(*factory.Drivers().Commands()).Catalogue();
    for (int i = 0; i < catalogue.Count(); ++i) {
      TLumProtocolCommand* command = catalogue.Items(i);
      bool underTest = false;
      for (const TClassRef* cls : kCommandClasses) underTest |= &command->ClassType() == cls;
      if (!underTest || !command->Reads() || !command->Writes()) continue;
      command->GatherParameters();
      TLumCommandDescriptor d;
      command->FillRequestDescriptor(d);
      meter_.SetBlock(d.Module, d.Command, command->DataBlock());
    }
    TBytes archiving = meter_.Block(10, 3);
    for (int k = 0; k < 400; ++k) archiving[k] = static_cast<uint8_t>(k * 7 + 1);
    meter_.SetBlock(10, 3, archiving);
    TBytes ext = meter_.Block(10, 41);
    ext[11] = 0x5A;
    ext[13] |= 0xB0;  // bits 12-15 of the mask
    meter_.SetBlock(10, 41, ext);
    TBytes secondsTwo = meter_.Block(10, 62);
    for (int k = 2936; k < 4000; ++k) secondsTwo[k] = static_cast<uint8_t>(k);
    meter_.SetBlock(10, 62, secondsTwo);
    // The maxima: quantity q of profile A reached 10q + 1 kW on the q-th of March 2024.
    TBytes maxima(196, 0);
    for (int profile = 0; profile < 2; ++profile) {
      for (int q = 0; q < 8; ++q) {
        const size_t at = (profile ? 98 : 0) + 12 * q;
        const float value = 10.0f * q + 1 + profile * 1000;
        std::memcpy(&maxima[at], &value, 4);
        const uint8_t when[8] = {static_cast<uint8_t>(q + 1), 3, 24, 12, 30, 0, 0, 0};
        std::memcpy(&maxima[at + 4], when, 8);
      }
    }
    meter_.SetBlock(1, 7, maxima);
  }

  TFakeClock clock_;
  TFakeMeter meter_;
  TRecordingNotifications notes_;
  TCommons commons_;  // last: it stops and joins the thread before the rest goes
};

TEST_F(ConfigurationExchangeTest, ReadAndUnchangedWriteGiveTheMeterItsOwnBlocks) {
  std::map<std::pair<int, int>, TBytes> before;
  for (int code : {3, 4, 9, 14, 15, 16, 17, 18, 19, 20, 21, 24, 35, 36, 37, 38, 41, 42, 47, 51, 61, 62})
    before[{10, code}] = meter_.Block(10, code);

  const TParametersList readable = Parameters(cesRead);
  Run(cmRead, readable);
  EXPECT_TRUE(notes_.verifications().empty());
  ASSERT_EQ(notes_.shown().size(), 1u);
  EXPECT_EQ(notes_.shown()[0].size(), static_cast<size_t>(readable.Count()));
  // The system data, then each readable block once (the two maxima reads included).
  EXPECT_EQ(meter_.Commands().size(), 1u + 24u);
  EXPECT_FLOAT_EQ(Working().Float(max_power::Value(1, max_power::kBillingPeriod, 2)).Value(), 1021.0f);
  double date = 0;
  ASSERT_TRUE(TryEncodeDateTime({2024, 3, 3, 12, 30, 0, 0}, date));
  EXPECT_DOUBLE_EQ(Working().DateTime(max_power::DateTime(0, max_power::kDay, 2)).Value(), date);

  notes_.clear();
  const size_t requestsBefore = meter_.Requests().size();
  const TParametersList writable = Parameters(cesWrite);
  Run(cmWrite, writable);
  EXPECT_TRUE(notes_.verifications().empty());
  // Every block is written whole, without a read first but for the extra calculation settings,
  // whose unused byte goes back as the meter holds it; the resets send no flag.
  std::vector<int> codes;
  for (size_t i = requestsBefore; i < meter_.Requests().size(); ++i) {
    const bool write = meter_.Requests()[i].IsWrite();
    const int code = meter_.Requests()[i].Code();
    EXPECT_TRUE(write || code == 41) << code;
    codes.push_back(write ? code : -code);
  }
  const auto read41 = std::find(codes.begin(), codes.end(), -41);
  ASSERT_NE(read41, codes.end());
  ASSERT_NE(read41 + 1, codes.end());
  EXPECT_EQ(read41[1], 41);
  EXPECT_EQ(codes.size(), 21u + 2u + 1u);  // the calibration block is only read
  for (const auto& [key, block] : before) {
    SCOPED_TRACE(key.second);
    if (key.second == 4) {
      EXPECT_TRUE(meter_.Written(4).empty());
      continue;
    }
    ASSERT_EQ(meter_.Written(static_cast<uint8_t>(key.second)).size(), 1u);
    EXPECT_EQ(meter_.Written(static_cast<uint8_t>(key.second))[0], ProtocolWrittenBlock(key.second, block));
  }
  EXPECT_EQ(meter_.Written(22), (std::vector<TBytes>{TBytes(16, 0), TBytes(16, 0)}));
}

TEST_F(ConfigurationExchangeTest, WritingThePhoneNumberSendsTheOtherPppFieldsAsRead) {
  TBytes ppp(164, 0);
  std::memcpy(&ppp[0], "user", 4);
  std::memcpy(&ppp[9], "secret", 6);
  std::memcpy(&ppp[18], "AT&F", 4);
  std::memcpy(&ppp[82], "ATE0", 4);
  std::memcpy(&ppp[146], "5551234", 7);
  ppp[162] = 0x2C, ppp[163] = 0x01;  // 300 s
  meter_.SetBlock(10, 37, ppp);
  static_cast<TDriverStorageWithTypedElements&>(*commons_.Parameters().Drivers().WorkingStorage())
      .Typed()
      .Chars16(pi::PppPhoneNumber)
      .SetText("89001112233");
  TParametersList list;
  list.Add(commons_.Parameters()[pi::PppPhoneNumber]);
  Run(cmWrite, list);

  EXPECT_EQ(meter_.Commands(), (std::vector<int>{2, 37, 0x80 | 37}));
  TBytes expected = ppp;
  std::memset(&expected[146], 0, 16);
  std::memcpy(&expected[146], "89001112233", 11);
  EXPECT_EQ(meter_.Written(37), std::vector<TBytes>{expected});
  EXPECT_TRUE(notes_.shown().empty());
}

}  // namespace
