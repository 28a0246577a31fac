// The IEC parameter-list commands: the wire orders (counts, and every record of a sub-block in
// exactly one list), the registrations of both channel blocks, the element layouts with their
// scaled words, and the data blocks round-tripping byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "core/common/Exceptions.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCommandsIEC.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"

namespace {

// These are the first parameter indexes of the two IEC channel blocks; every record position in
// these tests is an offset from one of them.
constexpr int c1 = pi::IECChannel1First, c2 = pi::IECChannel2First;

class IECCommandsTest : public ::testing::Test {
 protected:
  IECCommandsTest() { RegisterStandardDrivers(parameters.Drivers()); }
  // The standard drivers registered in the constructor put the lum command driver in place, which
  // is why this cast holds.
  TDriverCommandsLum& driver() { return static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()); }
  TCustomDriverStorage* exchange() { return parameters.Drivers().ExchangeStorage(); }
  const TTypedStorageElements& typed() {
    return static_cast<TDriverStorageWithTypedElements&>(*exchange()).Typed();
  }
  template <class T>
  T& Command() {
    return *driver().Catalogue().Get<T>();
  }
  // The first parameter of record r of a sub-block of a channel.
  static int Record(int base, TIECSubBlock subBlock, int r) {
    // Example: record r of a sub-block sits at the channel base plus the sub-block's offset plus r
    // times its record size.
    return base + kIECBlockRuns[subBlock].Offset + r * kIECBlockRuns[subBlock].RecordSize;
  }
  // A record is an active flag, then a mode byte, then optional lower and upper floats. The floats
  // are set only when the parameter after the mode is a float of the same group, so records
  // without limits, such as the daily state records, keep only flag and mode.
  void SetRecord(int first, bool active, uint8_t mode, float lower = 0, float upper = 0) {
    typed().Boolean(first).SetValue(active);
    typed().Byte(first + 1).SetValue(mode);
    if (StorageKindOf(first + 2) == TStorageKind::Float && GroupOf(first + 2) == GroupOf(first)) {
      typed().Float(first + 2).SetValue(lower);
      if (StorageKindOf(first + 3) == TStorageKind::Float) typed().Float(first + 3).SetValue(upper);
    }
  }
  TParameters parameters;
};

TEST(IECWireOrders, ListsHoldEveryRecordOfTheirSubBlockOnce) {
  struct TCase {
    const char* name;
    TIECSubBlock subBlock;
    std::vector<std::pair<std::span<const int>, size_t>> lists;  // list, expected length
  };
  const TCase cases[] = {
      {"10-500 ms", iecsbMSec, {{IECMSecWordRecords(), 15}, {IECMSecFloatRecords(), 40}}},
      {"1 s - 2 h", iecsbSec, {{IECSecWordRecords(), 1088}, {IECSecFloatRecords(), 653}}},
      {"daily", iecsbDay, {{IECDayWordRecords(), 2753}, {IECDayFloatRecords(), 40}}},
      {"dips, swells", iecsbSurge, {{IECSurgeWordRecords(), 28}, {IECSurgeFloatRecords(), 21}}},
      {"energy", iecsbEnergy, {{IECEnergyRecords(), 61}}},
      {"power", iecsbPowerA, {{IECPowerRecords(), 27}}},
      {"flicker", iecsbFlicker, {{IECShortTermFlickerRecords(), 6}, {IECLongTermFlickerRecords(), 6}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::multiset<int> seen;
    // Each list's length is checked, then all its records are pooled, so the next loop can prove
    // the lists of a sub-block together cover every record exactly once.
    for (auto [list, length] : c.lists) {
      EXPECT_EQ(list.size(), length);
      seen.insert(list.begin(), list.end());
    }
    const int records = kIECBlockRuns[c.subBlock].Records;
    // For the 1 s - 2 h sub-block, 1088 word records plus 653 float records make 1741 records,
    // numbered 0 to 1740.
    ASSERT_EQ(seen.size(), static_cast<size_t>(records));
    for (int r = 0; r < records; ++r) EXPECT_EQ(seen.count(r), 1u) << r;
  }
  // The fixed starts the meter relies on.
  EXPECT_EQ(std::vector<int>(IECDayWordRecords().begin(), IECDayWordRecords().begin() + 8),
            (std::vector<int>{0, 3, 1, 2, 4, 5, 457, 460}));
  EXPECT_EQ(IECDayWordRecords().back(), 2792);
  const std::vector<int> firstRun(IECSecFloatRecords().begin() + 53, IECSecFloatRecords().begin() + 57);
  // The float list of the 1 s - 2 h sub-block starts its first run at index 53; the runs for the
  // other phases follow 50 and 150 places later.
  EXPECT_EQ(firstRun, (std::vector<int>{14, 167, 168, 169}));
  EXPECT_EQ(IECSecFloatRecords()[53 + 50], 426);  // the run of phase B
  EXPECT_EQ(IECSecFloatRecords()[53 + 150], 1583);
  EXPECT_EQ(IECSecFloatRecords().back(), 1740);
  // The second float record of the daily list is 901, that is 444 plus 457.
  EXPECT_EQ(IECDayFloatRecords()[1], 444 + 457);
}

TEST_F(IECCommandsTest, EveryParameterOfBothBlocksHasOneCommand) {
  std::map<const TProtocolCommand*, int> carried;
  for (int base : {c1, c2}) {
    // Every parameter of both channel blocks is visited, and the map counts how many parameters
    // each command ends up carrying.
    for (int i = base; i < base + IECChannelBlockSize; ++i) {
      auto* element = driver().ElementAt(i);
      ASSERT_NE(element, nullptr) << i;
      ASSERT_TRUE(element->InheritsFrom(TDriverElementCommandsSame::ClassInfo)) << i;
      const auto& commands = static_cast<TDriverElementCommandsSame*>(element)->Commands();
      ASSERT_EQ(commands.Count(), 1) << i;
      EXPECT_EQ(element->AllowedStates(), kAllCommandStates);
      ++carried[commands.Items(0)];
    }
  }
  // Each command carries the records its data block holds, whole.
  int total = 0;
  for (const TIECCommandRow& row : IECCommandRows()) {
    auto* command = static_cast<TLumCommandIECCustomParams*>(driver().Catalogue().Find({row.Class, 0}));
    ASSERT_NE(command, nullptr);
    SCOPED_TRACE(command->ClassName());
    const int perRecord = kIECBlockRuns[row.List->SubBlock].RecordSize;
    const int elements = static_cast<int>(command->ElementRecords().size());
    // The data block is exactly the elements laid end to end. For example, the 1 s - 2 h word
    // command has 1088 elements of 5 bytes, which is 5440 bytes.
    EXPECT_EQ(elements * IECElementSize(row.List->Element), command->DataSize());
    // A command carries every parameter of every record it holds: elements times parameters per
    // record, the same count as its registrar.
    EXPECT_EQ(carried[command], elements * perRecord);
    EXPECT_EQ(command->Registrar().Count(), elements * perRecord);
    total += carried[command];
  }
  // The commands together carry every parameter of both blocks exactly once; none is shared or
  // left out.
  EXPECT_EQ(total, 2 * IECChannelBlockSize);
  // A per-channel command carries only its channel.
  EXPECT_EQ(static_cast<TDriverElementCommandsSame*>(driver().ElementAt(Record(c2, iecsbSec, 0)))
                ->Commands()
                .Items(0),
            &Command<TLumCommandIECSocket2ParamsSecSWord>());
  EXPECT_EQ(static_cast<TDriverElementCommandsSame*>(driver().ElementAt(Record(c1, iecsbDay, 444)))
                ->Commands()
                .Items(0),
            &Command<TLumCommandIECParamsDayFloat>());
}

TEST_F(IECCommandsTest, CodesSizesAndChannels) {
  struct TCase {
    TLumCommandIECCustomParams* command;
    int code;
    int size;
    std::vector<int> bases;
  };
  const std::vector<int> both{c1, c2};
  const TCase cases[] = {
      {&Command<TLumCommandIECParamsMSecSWord>(), 25, 150, both},
      {&Command<TLumCommandIECParamsMSecFloat>(), 26, 720, both},
      {&Command<TLumCommandIECSocket1ParamsSecSWord>(), 27, 5440, {c1}},
      {&Command<TLumCommandIECSocket2ParamsSecSWord>(), 52, 5440, {c2}},
      {&Command<TLumCommandIECSocket1ParamsSecFloat>(), 28, 5877, {c1}},
      {&Command<TLumCommandIECSocket2ParamsSecFloat>(), 56, 5877, {c2}},
      {&Command<TLumCommandIECParamsEnergyFloat>(), 29, 610, both},
      {&Command<TLumCommandIECParamsEnergyCorrectionFloat>(), 57, 610, both},
      {&Command<TLumCommandIECParamsPowerAFloat>(), 30, 54, both},
      {&Command<TLumCommandIECParamsPowerBFloat>(), 31, 54, both},
      {&Command<TLumCommandIECSocket1ParamsDaySWord>(), 32, 2753, {c1}},
      {&Command<TLumCommandIECSocket2ParamsDaySWord>(), 54, 2753, {c2}},
      {&Command<TLumCommandIECParamsDayFloat>(), 58, 80, both},
      {&Command<TLumCommandIECParamsSurgeSWord>(), 33, 56, both},
      {&Command<TLumCommandIECParamsSurgeFloat>(), 34, 42, both},
      {&Command<TLumCommandIECParamsShortTermFlicker>(), 39, 12, both},
      {&Command<TLumCommandIECParamsLongTermFlicker>(), 40, 12, both},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Module, 10);
    EXPECT_EQ(d.Command, c.code);
    EXPECT_EQ(d.Length, c.size);
    EXPECT_EQ(c.command->ChannelBases(), c.bases);
    // Every IEC list command demands at least firmware 04.00.
    EXPECT_EQ(c.command->MinimalVersion(), (TFirmwareVersion{4, 0}));
  }
}

// Elements built by hand from the layout: state byte, scaled words little-endian, floats.
TEST_F(IECCommandsTest, ElementsByHand) {
  // 10-500 ms, 16-bit: record 0 of channel 1, record 0 of channel 2 (at byte 75).
  SetRecord(Record(c1, iecsbMSec, 0), true, 2, 12.34f, -1.25f);
  // The state byte is the mode shifted left by one with the active flag in bit 0, so mode 2 active
  // gives 0x05 and inactive gives 0x04. The words are the value in hundredths, so 327.67 becomes
  // 0x7FFF and -327.68 becomes 0x8000.
  SetRecord(Record(c2, iecsbMSec, 0), false, 2, 327.67f, -327.68f);
  auto& msec = Command<TLumCommandIECParamsMSecSWord>();
  msec.GatherParameters();
  const uint8_t* d = msec.Data();
  // The channel 2 element starts at byte 75, because channel 1 fills 15 elements of 5 bytes first.
  EXPECT_EQ(TDevByteArray(d, d + 5), (TDevByteArray{0x05, 0xD2, 0x04, 0x83, 0xFF}));  // 1234, -125
  EXPECT_EQ(TDevByteArray(d + 75, d + 80), (TDevByteArray{0x04, 0xFF, 0x7F, 0x00, 0x80}));

  // 10-500 ms, float: channel 2's first element (record 1) at byte 360.
  SetRecord(Record(c2, iecsbMSec, 1), true, 1, 1.5f, -2.0f);
  auto& msecFloat = Command<TLumCommandIECParamsMSecFloat>();
  msecFloat.GatherParameters();
  // A float element is 9 bytes: the state byte, then both limits as little-endian IEEE floats.
  // Here 0x03 is mode 1 active, 1.5 is 0x3FC00000 and -2.0 is 0xC0000000. Channel 2 begins after
  // 40 elements of channel 1, at byte 360.
  EXPECT_EQ(TDevByteArray(msecFloat.Data() + 360, msecFloat.Data() + 369),
            (TDevByteArray{0x03, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}));

  // 1 s - 2 h, 16-bit: "F" (1576) in thousandths unsigned, "ΔF" (1577) signed, any other in hundredths.
  const std::span<const int> order = IECSecWordRecords();
  auto position = [&](int record) {
    // The byte offset of a record is 5 bytes times its place in the wire order, not its record
    // number.
    return 5 * static_cast<int>(std::find(order.begin(), order.end(), record) - order.begin());
  };
  SetRecord(Record(c1, iecsbSec, 1576), true, 0, 49.5f, 65.535f);
  SetRecord(Record(c1, iecsbSec, 1577), false, 1, -0.2f, 32.767f);
  SetRecord(Record(c1, iecsbSec, 3), true, 2, 12.34f, -1.25f);
  auto& sec = Command<TLumCommandIECSocket1ParamsSecSWord>();
  sec.GatherParameters();
  const uint8_t* s = sec.Data();
  EXPECT_EQ(TDevByteArray(s + position(1576), s + position(1576) + 5),
            (TDevByteArray{0x01, 0x5C, 0xC1, 0xFF, 0xFF}));
  EXPECT_EQ(TDevByteArray(s + position(1577), s + position(1577) + 5),
            (TDevByteArray{0x02, 0x38, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(TDevByteArray(s + position(3), s + position(3) + 5),
            (TDevByteArray{0x05, 0xD2, 0x04, 0x83, 0xFF}));

  // ... and they read back with their signedness.
  const std::vector<uint8_t> reply(s, s + sec.DataSize());
  // Both records are cleared first, so the values checked next can only come from parsing the
  // saved reply.
  SetRecord(Record(c1, iecsbSec, 1576), false, 0);
  SetRecord(Record(c1, iecsbSec, 1577), false, 0);
  std::memcpy(sec.Data(), reply.data(), reply.size());
  sec.ParseParameters();
  EXPECT_FLOAT_EQ(typed().Float(Record(c1, iecsbSec, 1576) + 2).Value(), 49.5f);
  EXPECT_FLOAT_EQ(typed().Float(Record(c1, iecsbSec, 1576) + 3).Value(), 65.535f);
  EXPECT_FLOAT_EQ(typed().Float(Record(c1, iecsbSec, 1577) + 2).Value(), -0.2f);
  EXPECT_EQ(typed().Byte(Record(c1, iecsbSec, 1577) + 1).Value(), 1);

  // Increment elements: state and the float.
  typed().Boolean(Record(c2, iecsbEnergyCorrection, 60)).SetValue(true);
  typed().Byte(Record(c2, iecsbEnergyCorrection, 60) + 1).SetValue(1);
  typed().Float(Record(c2, iecsbEnergyCorrection, 60) + 2).SetValue(2.0f);
  auto& energy = Command<TLumCommandIECParamsEnergyCorrectionFloat>();
  energy.GatherParameters();
  // Channel 2 begins at byte 305 (61 elements of 5 bytes), so record 60 of channel 2 lands at 305
  // plus 300, that is 605. Its float 2.0 is 0x40000000.
  EXPECT_EQ(TDevByteArray(energy.Data() + 605, energy.Data() + 610),
            (TDevByteArray{0x03, 0x00, 0x00, 0x00, 0x40}));

  // Simple elements: the state byte 04 reads inactive with mode 2; the daily list of channel 1
  // begins with records 0, 3, 1, 2, 4, 5 (#7998, #8004, #8000, #8002, #8006, #8008).
  auto& day = Command<TLumCommandIECSocket1ParamsDaySWord>();
  std::memset(day.Data(), 0, day.DataSize());
  // Byte k is 0x04 plus 2k, plus 1 when k is odd. That gives mode 2 + k in bits 1 to 7 and the
  // active flag set on odd k; for example, k = 1 gives 0x07, which is mode 3, active.
  for (int k = 0; k < 6; ++k) day.Data()[k] = static_cast<uint8_t>(0x04 + 2 * k + (k & 1));
  day.ParseParameters();
  // The parameter indexes step by two per record (flag and mode), so records 0, 3, 1, 2, 4, 5 map
  // to these numbers in wire order.
  const int expected[] = {7998, 8004, 8000, 8002, 8006, 8008};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(typed().Boolean(expected[k]).Value(), (k & 1) != 0) << k;
    EXPECT_EQ(typed().Byte(expected[k] + 1).Value(), 2 + k) << k;
  }
  EXPECT_EQ(day.ElementRecords().front(), 7998);
}

// Any block the meter sends comes back byte for byte: every state byte splits and joins again,
// every word reads back to itself, floats are kept as they are (whatever their bit pattern).
TEST_F(IECCommandsTest, EveryBlockRoundTrips) {
  std::mt19937 random(20240611);
  for (const TIECCommandRow& row : IECCommandRows()) {
    auto* command = static_cast<TLumCommandIECCustomParams*>(driver().Catalogue().Find({row.Class, 0}));
    SCOPED_TRACE(command->ClassName());
    TDevByteArray block(command->DataSize());
    // The block is filled with random bytes from a fixed seed, so the test sees the same bytes on
    // every run.
    for (auto& b : block) b = static_cast<uint8_t>(random());
    std::memcpy(command->Data(), block.data(), block.size());
    command->ParseParameters();
    // The block is zeroed between parse and gather, so a match proves the bytes were rebuilt from
    // the parameters alone and not left in the buffer.
    std::memset(command->Data(), 0, block.size());
    command->GatherParameters();
    EXPECT_EQ(TDevByteArray(command->Data(), command->Data() + block.size()), block);
  }
}

// A value its word cannot carry is never wrapped: the verifiers keep it from a write, and the
// command itself refuses it.
TEST_F(IECCommandsTest, ValuesThatDoNotFitAreRefused) {
  struct TCase {
    int record;  // 1 s - 2 h
    float lower;
    uint8_t mode;
  };
  const TCase cases[] = {
      {1576, -0.001f, 0},  // unsigned
      {1576, 65.536f, 0}, {1577, 32.768f, 0}, {3, 327.68f, 0},
      {3, -327.69f, 0},   {3, 0.0f, 128},  // mode beyond its 7 bits
  };
  auto& sec = Command<TLumCommandIECSocket1ParamsSecSWord>();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.record);
    SetRecord(Record(c1, iecsbSec, c.record), true, c.mode, c.lower, 0);
    EXPECT_THROW(sec.GatherParameters(), Exception);
    // The record is reset after each case, so the next throw comes from that case's own value
    // alone.
    SetRecord(Record(c1, iecsbSec, c.record), true, 0, 0, 0);
  }
  sec.GatherParameters();  // all fit again

  // Before any write the working storage's value is checked against the word.
  auto& working =
      static_cast<TDriverStorageWithTypedElements&>(*parameters.Drivers().WorkingStorage()).Typed();
  const int first = Record(c1, iecsbSec, 1576);
  working.Float(first + 2).SetValue(0.0f);
  // 65.536 is one thousandth above what the unsigned word of F can carry, so the verification
  // before writing has to fail; 65.535 then passes.
  working.Float(first + 3).SetValue(65.536f);
  TParametersList list;
  for (int k = 0; k < 4; ++k) list.Add(parameters[first + k]);
  EXPECT_FALSE(parameters.DriversManager().TakeAndVerifyBeforeWriting(&list));
  working.Float(first + 3).SetValue(65.535f);
  EXPECT_TRUE(parameters.DriversManager().TakeAndVerifyBeforeWriting(&list));
}

TEST_F(IECCommandsTest, WritingOneRecordReadsItsListFirst) {
  TParametersList list;
  // Record 7 lies past the six short-term flicker records, so it belongs to the long-term list.
  // That list is read first, so that the rest of its block goes back as the meter holds it.
  const int first = Record(c2, iecsbFlicker, 7);
  list.Add(parameters[first]);
  list.Add(parameters[first + 1]);
  driver().PrepareWrite(&list);
  const auto& items = driver().ExecuteList();
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items(0).Command, &Command<TLumCommandIECParamsLongTermFlicker>());
  EXPECT_EQ(items.Items(0).Mode, cmRead);
  EXPECT_EQ(items.Items(1).Mode, cmWrite);
}

}  // namespace
