// The meter's own command table against the configurator's commands: the same codes, sizes and
// lowest firmware, so that the two sides, written apart, cannot drift apart unnoticed.
#include <gtest/gtest.h>

#include "core/lum/DriverCommandsLum.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "sim/SimCommandTable.h"

namespace {

TEST(SimCommandTable, AgreesWithTheConfiguratorsCommands) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  const auto& catalogue = static_cast<TDriverCommandsLum&>(*parameters.Drivers().Commands()).Catalogue();
  ASSERT_GT(catalogue.Count(), 0);
  for (int i = 0; i < catalogue.Count(); ++i) {
    const TLumProtocolCommand& command = *catalogue.Items(i);
    TLumCommandDescriptor d;
    command.FillRequestDescriptor(d);
    const std::string name = command.ClassName();
    const TSimCommandSpec* cmd = FindSimCommand(d.Module, d.Command);
    ASSERT_NE(cmd, nullptr) << name;
    if (cmd->ByInterval) {
      EXPECT_TRUE(d.Interval == kSimIntervalDay || d.Interval == kSimIntervalMonth) << name;
    }
    if (command.Reads()) {
      EXPECT_EQ(cmd->ReadSize, command.DataSize()) << name;
    }
    if (command.Writes() && cmd->WriteSize) {
      EXPECT_EQ(cmd->WriteSize,
                cmd->Kind == TSimBlockKind::PasswordSet ? command.BufferSize() : command.DataSize())
          << name;
    }
    EXPECT_EQ(cmd->MinVersion, command.MinimalVersion()) << name;
  }
}

}  // namespace
