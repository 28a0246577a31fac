#pragma once
// The program's drivers over a factory configuration, with helpers to verify single parameters.
#include <gtest/gtest.h>

#include <string>

#include "core/domain/FactoryConfiguration.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/verify/DriverVerifier.h"
#include "tests/support/RecordingNotifications.h"

class VerifierFixture : public ::testing::Test {
 protected:
  VerifierFixture() {
    RegisterStandardDrivers(parameters.Drivers());
    FillFactoryConfiguration(storage());
    parameters.DriversManager().SetNotificationWindow(&notes);
  }

  TCustomDriverStorage& storage() { return *parameters.Drivers().WorkingStorage(); }
  TTypedStorageElements typed() { return TTypedStorageElements(&storage()); }
  TCustomDriverVerifier& verifier() { return *parameters.Drivers().Verifier(); }
  std::string Name(int index) { return parameters.Drivers().Names()->Name(index); }

  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(parameters[i]);
    return list;
  }
  // The message of verifying parameter `index` (through its group) before a write; empty when it
  // passes.
  std::string Message(int index) {
    TParametersList list = List({index});
    std::string message;
    bool ok = verifier().VerifyBeforeWriting(&list, message);
    EXPECT_EQ(ok, message.empty()) << message;
    return message;
  }
  uint8_t* Bytes(int index) { return storage().ElementAt(index)->Bytes().data(); }

  TParameters parameters;
  TRecordingNotifications notes;
};
