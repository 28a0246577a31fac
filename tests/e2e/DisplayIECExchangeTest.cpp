// The display, indicator, impulse-output, password and IEC list commands through the exchange
// thread against the stand-in meter on loopback TCP: a read of every parameter they carry, an
// unchanged write that gives the meter back its own blocks byte for byte (entries this program does
// not know included), and edits that change only what was edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "core/domain/ImpulseIO.h"
#include "core/exchange/Commons.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCommandsDisplay.h"
#include "core/lum/LumCommandsIEC.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "sim/MeterSim.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/RecordingNotifications.h"

namespace {

using TBytes = TDevByteArray;

// The command codes of the blocks under test (all module 10).
constexpr uint8_t kDisplayCodes[] = {7, 8, 46, 11, 12, 13};
constexpr uint8_t kIECCodes[] = {25, 26, 27, 52, 28, 56, 32, 54, 58, 29, 57, 30, 31, 33, 34, 39, 40};

bool UnderTest(const TProtocolCommand* command) {
  if (command->InheritsFrom(TLumCommandIECCustomParams::ClassInfo)) return true;
  for (const TClassRef* cls :
       {&TLumCommandDisplayGroups::ClassInfo, &TLumCommandIndicator::ClassInfo,
        &TLumCommandIndicatorContrastTemp::ClassInfo, &TLumCommandImpulseIOAllOutsTypes::ClassInfo,
        &TLumCommandImpulseIOEnergyAllOuts::ClassInfo, &TLumCommandImpulseIOLogicalAllOuts::ClassInfo})
    if (&command->ClassType() == cls) return true;
  return false;
}

class DisplayIECExchangeTest : public ::testing::Test {
 protected:
  DisplayIECExchangeTest() : sim_(Options()) {
    port_ = sim_.ListenTcp(0);
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    commons_.SetMainWindow(&notes_);
    commons_.SetExchangeOptions({&clock_, 2000, 2000});  // the channel's pauses pass at once
    PutUnknownEntries();
  }

  static TMeterSimOptions Options() {
    TMeterSimOptions o;
    o.FrameGapMs = 200;
    return o;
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
  TCustomDriverStorage& Working() const { return *commons_.Parameters().Drivers().WorkingStorage(); }
  const TTypedStorageElements& Typed() const {
    return static_cast<TDriverStorageWithTypedElements&>(Working()).Typed();
  }

  // Every parameter carried by the commands under test whose element allows `state`.
  TParametersList Parameters(uint8_t state) {
    TParametersList list;
    for (int i = 0; i < ParameterCount; ++i) {
      TDriverElementCommands* element = Driver().ElementAt(i);
      if (element == nullptr || !element->AllowedStates().Contains(state) ||
          !element->InheritsFrom(TDriverElementCommandsSame::ClassInfo))
        continue;
      for (TProtocolCommand* command : static_cast<TDriverElementCommandsSame&>(*element).Commands())
        if (UnderTest(command)) list.Add(commons_.Parameters()[i]);
    }
    return list;
  }

  TBytes Block(uint8_t code) const { return *sim_.Engine().Block({10, code, 0}); }
  void SetBlock(uint8_t code, const TBytes& bytes) {
    ASSERT_TRUE(sim_.Engine().SetBlock({10, code, 0}, bytes));
  }

  // Requests the meter received since `from` records: (code with the write bit).
  std::vector<int> Requests(size_t from = 0) const {
    std::vector<int> codes;
    const auto records = sim_.Log().Records();
    size_t seen = 0;
    for (const TSimFrameRecord& r : records) {
      if (r.Kind != TSimLogKind::Received) continue;
      if (seen++ < from) continue;
      codes.push_back(DecodeLumHeader(r.Bytes.data()).Command);
    }
    return codes;
  }

  // Entries the program does not know, in places the verification accepts: a display item with a
  // voltage code the catalogue lacks, impulse-output conditions on unknown codes with odd state
  // bits and bytes behind the end marker, the unused energy byte, IEC state bytes with every mode.
  void PutUnknownEntries() {
    TBytes groups = Block(7);
    groups[190 * 2 + 4 * 5 + 0] = 1;
    groups[190 * 2 + 4 * 5 + 1] = 2;
    groups[190 * 2 + 4 * 5 + 2] = 0;  // voltage code 0: none in the catalogue
    groups[190 * 2 + 4 * 5 + 3] = 0;
    SetBlock(7, groups);

    TBytes logical(2080, 0);
    const uint8_t unknown[13] = {1, 0, 0, 0, 0xFF, 0, 0, 0x80, 0x3F, 0, 0, 0, 0};      // voltage code 0
    const uint8_t known[13] = {2, 1, 0, 0, 0x15, 0, 0, 0x20, 0x41, 0, 0, 0x80, 0x3F};  // I phase B, 10 .. 1
    std::memcpy(&logical[260 * 3], unknown, 13);
    std::memcpy(&logical[260 * 3 + 13], known, 13);
    // The end marker and everything behind it as erased memory holds it.
    for (int k = 260 * 3 + 26; k < 260 * 4; ++k) logical[k] = 0xFF;
    for (int out = 0; out < 8; ++out)
      if (out != 3) logical[260 * out + 2] = logical[260 * out + 3] = 0xFF;
    SetBlock(13, logical);

    TBytes energy = Block(12);
    energy[4 * 5 + 3] = 0x99;
    SetBlock(12, energy);

    TBytes surge = Block(33);
    for (size_t k = 0; k < surge.size(); ++k) surge[k] = static_cast<uint8_t>(k % 8);  // modes 0-3
    SetBlock(33, surge);
  }

  TFakeClock clock_;
  TMeterSim sim_;
  uint16_t port_ = 0;
  TRecordingNotifications notes_;
  TCommons commons_;  // last: it stops and joins the thread before the rest goes
};

TEST_F(DisplayIECExchangeTest, ReadAndUnchangedWriteGiveTheMeterItsOwnBlocks) {
  std::map<int, TBytes> before;
  for (uint8_t code : kDisplayCodes) before[code] = Block(code);
  for (uint8_t code : kIECCodes) before[code] = Block(code);

  const TParametersList readable = Parameters(cesRead);
  EXPECT_EQ(readable.Count(), 8 + 4 + 3 + 2 * IECChannelBlockSize);
  Run(cmRead, readable);
  EXPECT_TRUE(notes_.verifications().empty());
  ASSERT_EQ(notes_.shown().size(), 1u);
  EXPECT_EQ(notes_.shown()[0].size(), static_cast<size_t>(readable.Count()));
  // The system data, then each block once.
  std::vector<int> expected{2};
  for (uint8_t code : kDisplayCodes) expected.push_back(code);
  for (uint8_t code : kIECCodes) expected.push_back(code);
  std::vector<int> requests = Requests();
  std::sort(requests.begin() + 1, requests.end());
  std::sort(expected.begin() + 1, expected.end());
  EXPECT_EQ(requests, expected);

  // What was read, through the models.
  TAllOutsLogical logical;
  logical.ReadRecord(Typed().ImpulseIOTelealarm(pi::ImpulseIOTelealarm).Bytes().data());
  ASSERT_EQ(logical.Items(3).Count(), 2);
  EXPECT_EQ(logical.Items(3).Items(0).Quantity, nullptr);
  EXPECT_EQ(logical.Items(3).Items(1).ParameterText(), "I");
  EXPECT_FLOAT_EQ(logical.Items(3).Items(1).UpperBound, 10.0f);
  const int surge = pi::IECChannel2First + kIECBlockRuns[iecsbSurge].Offset;  // channel 2, record 0
  EXPECT_EQ(Typed().Byte(surge + 1).Value(), (28 % 8) >> 1);                  // after channel 1's 28 elements

  const size_t afterRead = Requests().size();
  Run(cmWrite, Parameters(cesWrite));
  EXPECT_TRUE(notes_.verifications().empty());
  // Every block written whole, without a read first (the firmware is known by now).
  const std::vector<int> writes = Requests(afterRead);
  EXPECT_EQ(writes.size(), std::size(kDisplayCodes) + std::size(kIECCodes));
  for (int code : writes) EXPECT_TRUE(code & 0x80) << code;
  for (const auto& [code, block] : before) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Block(static_cast<uint8_t>(code)), block);
  }
}

TEST_F(DisplayIECExchangeTest, EditsChangeOnlyWhatWasEdited) {
  Run(cmRead, Parameters(cesRead));
  const TBytes logicalBefore = Block(13);
  const TBytes secBefore = Block(52);

  // A bound of the known condition of output 4 through the model.
  TAllOutsLogical logical;
  uint8_t* telealarm = Typed().ImpulseIOTelealarm(pi::ImpulseIOTelealarm).Bytes().data();
  logical.ReadRecord(telealarm);
  logical.Items(3).Items(1).UpperBound = 12.5f;
  logical.WriteRecord(telealarm);

  // The lower limit of "F" of channel 2, 1 s - 2 h.
  const int f = pi::IECChannel2First + kIECBlockRuns[iecsbSec].Offset + 1576 * 4;
  Typed().Float(f + 2).SetValue(49.5f);
  Typed().Float(f + 3).SetValue(50.5f);

  TParametersList list;
  list.Add(commons_.Parameters()[pi::ImpulseIOTelealarm]);
  list.Add(commons_.Parameters()[f + 2]);
  list.Add(commons_.Parameters()[f + 3]);
  const size_t from = Requests().size();
  Run(cmWrite, list);
  EXPECT_TRUE(notes_.verifications().empty());
  // The logical block alone; the IEC list is read first, since only two of its parameters change.
  EXPECT_EQ(Requests(from), (std::vector<int>{0x80 | 13, 52, 0x80 | 52}));

  TBytes expected = logicalBefore;
  const float upper = 12.5f;
  std::memcpy(&expected[260 * 3 + 13 + 5], &upper, 4);
  for (int e = 2; e < 20; ++e) {  // a changed list ends in plain markers
    std::memset(&expected[260 * 3 + 13 * e], 0, 13);
    expected[260 * 3 + 13 * e + 2] = expected[260 * 3 + 13 * e + 3] = 0xFF;
  }
  EXPECT_EQ(Block(13), expected);

  const std::span<const int> order = IECSecWordRecords();
  const size_t at = 5 * (std::find(order.begin(), order.end(), 1576) - order.begin());
  TBytes sec = secBefore;
  sec[at + 1] = 0x5C, sec[at + 2] = 0xC1;  // 49500
  sec[at + 3] = 0x44, sec[at + 4] = 0xC5;  // 50500
  EXPECT_EQ(Block(52), sec);
}

TEST_F(DisplayIECExchangeTest, PasswordIsSetInTheMeter) {
  Typed().Password(pi::Password1).SetText("abcd");
  TParametersList list;
  list.Add(commons_.Parameters()[pi::Password1]);
  Run(cmWrite, list);
  EXPECT_TRUE(notes_.verifications().empty());
  EXPECT_EQ(sim_.Engine().Password(1), "abcd");
}

}  // namespace
