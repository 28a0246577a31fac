/*
 * Checks that filling a driver storage with the factory configuration gives display groups whose
 * entries all name catalogue quantities, with a fixed entry count per group.
 */
#include <gtest/gtest.h>

#include "core/domain/FactoryConfiguration.h"
#include "core/names/MeasuredParams.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/Parameters.h"

namespace {

// The display groups start as the meter's default groups: every entry names a catalogue quantity.
TEST(FactoryConfiguration, DisplayGroupsNameCatalogueQuantities) {
  TParameters parameters;
  auto storage = NewDriver<TDriverStorage>(&parameters);
  FillFactoryConfiguration(*storage);
  const int counts[pi::DisplayGroupCount] = {20, 4, 9, 16, 18, 13, 18, 18};
  for (int g = 0; g < pi::DisplayGroupCount; ++g) {
    const uint8_t* b = storage->ElementAt(pi::DisplayGroupFirst + g)->Bytes().data();
    int n = 0;
    // Entries take 4 bytes each, with at most 40 per group; a zero first byte ends the list.
    while (n < 40 && b[n * 4] != 0) {
      // Bytes 2-3 hold the code low byte first, so 0x05, 0x01 gives 261.
      const int code = b[n * 4 + 2] | (b[n * 4 + 3] << 8);
      EXPECT_NE(TMeasuredParamCatalogue::Instance().Lookup(b[n * 4], code), nullptr)
          << "group " << g + 1 << " entry " << n + 1;
      ++n;
    }
    EXPECT_EQ(n, counts[g]) << "group " << g + 1;
  }
  // Byte 160 lies just past group 7's forty 4-byte entries.
  EXPECT_EQ(storage->Typed().DisplayOneGroup(pi::DisplayGroupFirst + 6).Bytes()[160], 0xC3);  // "Г"
}

}  // namespace
