// What the presentation tests share: the names driver built once per suite, and a parameter's stored
// bytes with parts put in place.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/Presentation.h"

using TBytes = std::vector<uint8_t>;

// The parameter's stored size, zeroed, with each part copied in at its offset.
inline TBytes Sized(int index, std::initializer_list<std::pair<size_t, TBytes>> parts = {}) {
  TBytes bytes(static_cast<size_t>(StorageKindSize(StorageKindOf(index))), 0);
  for (const auto& [at, part] : parts) std::memcpy(&bytes[at], part.data(), part.size());
  return bytes;
}

class PresentationFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    parameters_ = new TParameters;
    RegisterStandardDrivers(parameters_->Drivers());
  }
  static void TearDownTestSuite() {
    delete parameters_;
    parameters_ = nullptr;
  }
  TPresentation Presentation() const { return TPresentation(parameters_->Drivers().Names()); }
  inline static TParameters* parameters_ = nullptr;
};
