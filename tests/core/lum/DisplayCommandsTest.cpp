// The display, indicator, impulse-output and password commands: their data blocks built by hand
// from the layouts (parse into the parameters, gather the same bytes back), the password blocks,
// and the command lists that reads and writes of these parameters make.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "core/common/Exceptions.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/lum/LumCommandsDisplay.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"

namespace {

using TItem = std::pair<std::string, int>;  // command class, mode

class DisplayCommandsTest : public ::testing::Test {
 protected:
  DisplayCommandsTest() { RegisterStandardDrivers(parameters.Drivers()); }
  TDriverCommandsLum& driver() { return static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()); }
  TCustomDriverStorage* exchange() { return parameters.Drivers().ExchangeStorage(); }
  const TTypedStorageElements& typed() {
    return static_cast<TDriverStorageWithTypedElements&>(*exchange()).Typed();
  }
  // The raw bytes of the parameter's element in the exchange storage, compared with the block
  // bytes at the field's offset.
  std::span<uint8_t> Value(int index) { return exchange()->ElementAt(index)->Bytes(); }
  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList l;
    for (int i : indexes) l.Add(parameters[i]);
    return l;
  }
  std::vector<TItem> Items() {
    std::vector<TItem> out;
    const auto& list = driver().ExecuteList();
    for (int i = 0; i < list.Count(); ++i)
      out.push_back({list.Items(i).Command->ClassName(), list.Items(i).Mode});
    return out;
  }
  // Parses `block` into the exchange storage, clears the command's block, gathers it again.
  TDevByteArray RoundTrip(TLumProtocolCommand& command, const TDevByteArray& block) {
    // EXPECT rather than ASSERT, so a size mismatch is reported but the round trip still runs.
    EXPECT_EQ(block.size(), command.DataSize());
    std::memcpy(command.Data(), block.data(), block.size());
    command.ParseParameters();
    // Clears the whole buffer, not just DataSize, so any byte gathered back can only have come
    // from the storage.
    std::memset(command.Data(), 0, command.BufferSize());
    command.GatherParameters();
    return TDevByteArray(command.Data(), command.Data() + command.DataSize());
  }
  TParameters parameters;
};

// A block whose every byte differs from its neighbours, so a field copied to the wrong place shows.
TDevByteArray Pattern(size_t size, uint8_t seed) {
  // Byte i is seed + 7i + (i >> 8), modulo 256. With seed 8 the bytes are 8, 15, 22 and so on.
  // Because 7·256 is 0 modulo 256, byte i and byte i + 256 would match without the (i >> 8) term;
  // with it they differ by 1.
  TDevByteArray block(size);
  for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return block;
}

TEST_F(DisplayCommandsTest, BlocksCarryTheirParametersAtTheirOffsets) {
  auto& catalogue = driver().Catalogue();
  struct TCase {
    TLumProtocolCommand* command;
    int code;
    uint16_t size;
    std::vector<std::pair<int, int>> fields;  // parameter, offset
  };
  std::vector<std::pair<int, int>> groups;
  // Eight groups of 190 bytes each fill the 1520-byte block.
  for (int n = 0; n < 8; ++n) groups.push_back({pi::DisplayGroupFirst + n, 190 * n});
  const TCase cases[] = {
      {catalogue.Get<TLumCommandDisplayGroups>(), 7, 1520, groups},
      {catalogue.Get<TLumCommandIndicator>(),
       8,
       3,
       {{pi::IndicatorShowTime, 0}, {pi::IndicatorContrast, 1}, {pi::IndicatorBacklight, 2}}},
      {catalogue.Get<TLumCommandIndicatorContrastTemp>(), 46, 1, {{pi::IndicatorContrastUntilOff, 0}}},
      {catalogue.Get<TLumCommandImpulseIOAllOutsTypes>(), 11, 8, {{pi::ImpulseIOTypes, 0}}},
      {catalogue.Get<TLumCommandImpulseIOEnergyAllOuts>(), 12, 32, {{pi::ImpulseIOTelemetry, 0}}},
      {catalogue.Get<TLumCommandImpulseIOLogicalAllOuts>(), 13, 2080, {{pi::ImpulseIOTelealarm, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Module, 10);
    EXPECT_EQ(d.Command, c.code);
    EXPECT_EQ(d.Length, c.size);
    const TDevByteArray block = Pattern(c.size, static_cast<uint8_t>(c.code));
    // The gathered block must equal the block parsed, byte for byte.
    EXPECT_EQ(RoundTrip(*c.command, block), block);
    int covered = 0;
    for (auto [parameter, offset] : c.fields) {
      const auto value = Value(parameter);
      EXPECT_TRUE(std::equal(value.begin(), value.end(), block.begin() + offset)) << parameter;
      covered += static_cast<int>(value.size());
    }
    // Every field matches its slice of the pattern, and the field sizes add up to the block
    // length, so no byte of the block is left unaccounted for.
    EXPECT_EQ(covered, c.size);  // the fields fill the block
  }
  // The indicator block has code 8 and contrast at offset 1, so the pattern byte there is 8 + 7 =
  // 15.
  EXPECT_EQ(typed().Byte(pi::IndicatorContrast).Value(), static_cast<uint8_t>(8 + 7));
}

// Entries the program does not know travel unchanged: a display group with codes outside the
// catalogue, an impulse-output condition of an unknown group, the unused energy byte.
TEST_F(DisplayCommandsTest, UnknownEntriesAreWrittenBackAsRead) {
  auto& catalogue = driver().Catalogue();
  TDevByteArray groups(1520, 0);
  // Group 1 fills its first 160 bytes with 40 entries of 4 bytes each. The rest of the block stays
  // zero.
  for (int e = 0; e < 40; ++e) {  // group 1: measurer 200, phase 9, code 0xBEEF
    groups[e * 4] = 200;
    groups[e * 4 + 1] = 9;
    groups[e * 4 + 2] = 0xEF;
    groups[e * 4 + 3] = 0xBE;
  }
  EXPECT_EQ(RoundTrip(*catalogue.Get<TLumCommandDisplayGroups>(), groups), groups);

  TDevByteArray logical(2080, 0);
  // Thirteen bytes at the start of the logical-output block, carried back unchanged by the round
  // trip.
  const uint8_t unknown[13] = {77, 3, 0x34, 0x12, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(logical.data(), unknown, 13);
  EXPECT_EQ(RoundTrip(*catalogue.Get<TLumCommandImpulseIOLogicalAllOuts>(), logical), logical);

  TDevByteArray energy(32, 0);
  // The comma operator sets four bytes in one statement.
  energy[0] = 7, energy[1] = 5, energy[2] = 3, energy[3] = 0x99;
  EXPECT_EQ(RoundTrip(*catalogue.Get<TLumCommandImpulseIOEnergyAllOuts>(), energy), energy);
}

TEST_F(DisplayCommandsTest, PasswordGoesOutWithOneZeroByte) {
  auto& catalogue = driver().Catalogue();
  struct TCase {
    TLumProtocolCommand* command;
    int parameter;
    int code;
    std::string password;
  };
  const TCase cases[] = {
      {catalogue.Get<TLumCommandPasswordFirstSet>(), pi::Password1, 6, "abcd"},
      {catalogue.Get<TLumCommandPasswordFirstSet>(), pi::Password1, 6, ""},
      {catalogue.Get<TLumCommandPasswordSecondSet>(), pi::Password2, 45, "12345678"},
      {catalogue.Get<TLumCommandPasswordSecondSet>(), pi::Password2, 45, "x"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.password);
    // Setting the text in storage is all the gathering needs; no parse comes first.
    typed().Password(c.parameter).SetText(c.password);
    c.command->GatherParameters();
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Command, c.code);
    // The length is the text plus one zero byte. An empty password is sent as a single zero byte,
    // and "12345678" fills the 9-byte buffer exactly.
    EXPECT_EQ(d.Length, c.password.size() + 1);
    EXPECT_EQ(c.command->DataSize(), c.password.size() + 1);
    EXPECT_EQ(c.command->BufferSize(), 9);
    TDevByteArray expected(c.password.begin(), c.password.end());
    expected.push_back(0);
    EXPECT_EQ(TDevByteArray(c.command->Data(), c.command->Data() + c.command->DataSize()), expected);
  }
  // Both password commands are write only and raise if asked to parse. If one does not raise,
  // ADD_FAILURE records the failure.
  for (TLumProtocolCommand* command :
       {static_cast<TLumProtocolCommand*>(catalogue.Get<TLumCommandPasswordFirstSet>()),
        static_cast<TLumProtocolCommand*>(catalogue.Get<TLumCommandPasswordSecondSet>())}) {
    try {
      command->ParseParameters();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()),
                "ParseParameters не должна быть вызвана. Ошибка в логике программы. Класс " +
                    std::string(command->ClassName()) + ".");
    }
  }
}

TEST_F(DisplayCommandsTest, ReadsAndWritesBuildTheirCommandLists) {
  std::vector<int> all;
  // Collects the parameters by index ranges, which relies on each group's indexes being
  // consecutive.
  for (int i = pi::DisplayGroupFirst; i <= pi::IndicatorContrastUntilOff; ++i) all.push_back(i);
  for (int i = pi::ImpulseIOTypes; i <= pi::ImpulseIOTelealarm; ++i) all.push_back(i);
  TParametersList list;
  for (int i : all) list.Add(parameters[i]);
  driver().PrepareRead(&list);
  EXPECT_EQ(Items(), (std::vector<TItem>{{"TLumCommandDisplayGroups", cmRead},
                                         {"TLumCommandIndicator", cmRead},
                                         {"TLumCommandIndicatorContrastTemp", cmRead},
                                         {"TLumCommandImpulseIOAllOutsTypes", cmRead},
                                         {"TLumCommandImpulseIOEnergyAllOuts", cmRead},
                                         {"TLumCommandImpulseIOLogicalAllOuts", cmRead}}));

  // One display group of eight: the other seven are fetched from the meter first.
  auto third = List({pi::DisplayGroupFirst + 2});
  // Writing one group of eight reads the whole block first, so the other seven groups are written
  // back as they are on the meter.
  driver().PrepareWrite(&third);
  EXPECT_EQ(Items(), (std::vector<TItem>{{"TLumCommandDisplayGroups", cmRead},
                                         {"TLumCommandDisplayGroups", cmWrite}}));
  driver().PrepareWrite(&list);
  // With every parameter written, each block is covered, so six writes come without any reads.
  EXPECT_EQ(driver().ExecuteList().Count(), 6);  // every parameter written: writes alone

  auto passwords = List({pi::Password1, pi::Password2});
  // Passwords are written with no read first.
  driver().PrepareWrite(&passwords);
  EXPECT_EQ(Items(), (std::vector<TItem>{{"TLumCommandPasswordFirstSet", cmWrite},
                                         {"TLumCommandPasswordSecondSet", cmWrite}}));
  auto password = List({pi::Password2});
  // Password2 is write only, so preparing a read of it raises.
  EXPECT_THROW(driver().PrepareRead(&password), Exception);  // write only
}

}  // namespace
