// The data blocks of the system, identity and time commands beyond plain field copies: the
// current input taken from the modification, the temperature, the restart word, and the
// directions each command refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/lum/LumCommandsCatalogue.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"

namespace {

class SystemCommandsTest : public ::testing::Test {
 protected:
  // Registering the standard drivers creates the exchange storage that each command reads from and
  // writes to.
  SystemCommandsTest() { RegisterStandardDrivers(parameters.Drivers()); }
  TCustomDriverStorage* exchange() { return parameters.Drivers().ExchangeStorage(); }
  // The cast relies on the exchange storage holding typed elements; Typed() then reaches each one
  // by parameter index.
  const TTypedStorageElements& typed() {
    return static_cast<TDriverStorageWithTypedElements&>(*exchange()).Typed();
  }
  template <class T>
  std::unique_ptr<TLumProtocolCommand> Make() {
    return NewLumCommand<T>(exchange(), &parameters);
  }
  TParameters parameters;
};

TEST_F(SystemCommandsTest, CurrentInputComesFromTheModification) {
  struct TCase {
    char first;
    int amperes;  // 0: refused
    const char* message;
  };
  const TCase cases[] = {
      {'1', 1, nullptr},
      {'5', 5, nullptr},
      {'3', 0, "TLumCommandSystemDataRead.ParseParameters. Недопустимое значение первичного тока."},
      {'A', 0, "TLumCommandSystemDataRead.ParseParameters. Недопустимый формат модификации прибора."},
      {' ', 0, "TLumCommandSystemDataRead.ParseParameters. Недопустимый формат модификации прибора."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.first);
    // Zeroing first makes 0 mean that the parse never set the current input.
    typed().Byte(pi::CurrentInput).SetValue(0);
    auto command = Make<TLumCommandSystemDataRead>();
    // The five-character version sits at 30; the modification starts at 79, and its first
    // character decides the current input.
    std::memcpy(command->Data() + 30, "05.20", 5);
    // '1' and '5' give 1 and 5 amperes; another digit such as '3' is refused as a bad current, and
    // a letter or space as a bad modification format.
    command->Data()[79] = static_cast<uint8_t>(c.first);
    command->Data()[80] = 'B';
    if (c.message) {
      try {
        command->ParseParameters();
        ADD_FAILURE();
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
      // The fields before the check are stored all the same.
      EXPECT_EQ(typed().Chars5(pi::SoftwareVersion).Text(), "05.20");
    } else {
      command->ParseParameters();
    }
    // On refusal the current input stays 0, and the version, read before the check, is kept.
    EXPECT_EQ(typed().Byte(pi::CurrentInput).Value(), c.amperes);
    EXPECT_EQ(static_cast<TLumCommandSystemDataRead&>(*command).VersionText(), "05.20");
  }
}

TEST_F(SystemCommandsTest, TemperatureIsSignedHundredths) {
  // Signed hundredths, low byte first: 0xFE00 is -512, -5.12; 0x01F4 is 500, 5.0; 0x7FFF is 32767,
  // 327.67.
  const std::pair<std::array<uint8_t, 2>, float> cases[] = {
      {{0x00, 0xFE}, -5.12f}, {{0xF4, 0x01}, 5.0f}, {{0x00, 0x00}, 0.0f}, {{0xFF, 0x7F}, 327.67f}};
  auto command = Make<TLumCommandTemperatureInsideDevice>();
  for (const auto& [bytes, degrees] : cases) {
    std::memcpy(command->Data(), bytes.data(), 2);
    command->ParseParameters();
    EXPECT_FLOAT_EQ(typed().Float(pi::Temperature).Value(), degrees);
  }
}

TEST_F(SystemCommandsTest, RestartsCarryTheirWord) {
  std::unique_ptr<TLumProtocolCommand> commands[] = {Make<TLumCommandResetDevice>(),
                                                     Make<TLumCommandResetInterfacesProtocols>()};
  for (auto& command : commands) {
    command->GatherParameters();
    // Both restart commands send the word 0x4C70, low byte first.
    EXPECT_EQ(command->DataBlock(), (TDevByteArray{0x70, 0x4C}));
  }
}

TEST_F(SystemCommandsTest, DirectionsNeverRunAreRefused) {
  struct TCase {
    std::unique_ptr<TLumProtocolCommand> command;
    bool gather;
    const char* message;
  };
  // Read-only commands refuse GatherParameters and write-only ones refuse ParseParameters; the
  // text, class name included, is compared exactly, and both restart commands report the same
  // class name.
  TCase cases[] = {
      {Make<TLumCommandSystemDataRead>(), true,
       "TLumCommandSystemDataRead.GatherParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandDevModificationExt>(), true,
       "TLumCommanDevModificationExt.GatherParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandDevModificationFull>(), true,
       "TLumCommandDevModificationFull.GatherParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandSeasonTimeShiftRead>(), true,
       "TLumCommandSeasonTimeShiftRead.GatherParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandSeasonTimeShiftWrite>(), false,
       "TLumCommandSeasonTimeShiftWrite.ParseParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandTemperatureInsideDevice>(), true,
       "TLumCommandTemperatureInsideDevice.GatherParameters не должна быть вызвана. Ошибка в логике "
       "программы."},
      {Make<TLumCommandResetDevice>(), false,
       "TLumCommandResetService.ParseParameters не должна быть вызвана. Ошибка в логике программы."},
      {Make<TLumCommandResetInterfacesProtocols>(), false,
       "TLumCommandResetService.ParseParameters не должна быть вызвана. Ошибка в логике программы."},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    try {
      if (c.gather)
        c.command->GatherParameters();
      else
        c.command->ParseParameters();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The descriptors of the commands outside module 10 or with a firmware minimum.
TEST_F(SystemCommandsTest, DescriptorsOfTheIdentityCommands) {
  auto ext = Make<TLumCommandDevModificationExt>();
  TLumCommandDescriptor d;
  ext->FillRequestDescriptor(d);
  EXPECT_EQ(d.RequestFields(), (TLumRequestFields{10, 0, 1, 1, 1, kLumDefaultTimeField, 1}));
  EXPECT_EQ(ext->MinimalVersion(), (TFirmwareVersion{5, 13}));
  EXPECT_EQ(Make<TLumCommandDevModificationFull>()->MinimalVersion(), (TFirmwareVersion{6, 40}));
  EXPECT_EQ(Make<TLumCommandNTP>()->MinimalVersion(), (TFirmwareVersion{4, 0}));
  // The seasonal time is read longer than it is written.
  EXPECT_EQ(Make<TLumCommandSeasonTimeShiftRead>()->DataSize(), 27);
  EXPECT_EQ(Make<TLumCommandSeasonTimeShiftWrite>()->DataSize(), 15);
}

}  // namespace
