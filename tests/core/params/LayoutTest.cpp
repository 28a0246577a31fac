/*
 * Checks the parameter layout tables: that the groups cover every index from 0 to ParameterCount -
 * 1 exactly once, and where each group starts and ends and how many members it has. It also checks
 * which storage kind sits at sample indexes, the order groups are filled in, and the byte size of
 * each storage kind. GroupIndexes, GroupOf and StorageKindOf are read side by side, so a change to
 * one table that the others don't match fails here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"

namespace {

using G = TParameterGroup;
using K = TStorageKind;

TEST(Layout, EveryIndexBelongsToExactlyOneGroup) {
  // owner records, per index, the group that claimed it, with -1 for unclaimed; the first loop
  // catches an index listed in two groups, the second an index in no group and a GroupOf answer
  // that disagrees with GroupIndexes.
  std::vector<int> owner(ParameterCount, -1);
  for (int g = 0; g < ParameterGroupCount; ++g)
    for (int index : GroupIndexes(static_cast<G>(g))) {
      ASSERT_EQ(owner[index], -1) << "index " << index;
      owner[index] = g;
    }
  for (int i = 0; i < ParameterCount; ++i) {
    ASSERT_NE(owner[i], -1) << "index " << i;
    EXPECT_EQ(static_cast<int>(GroupOf(i)), owner[i]);
  }
}

TEST(Layout, GroupBoundariesAndCounts) {
  struct {
    G group;
    // first and last are the front and back of the list GroupIndexes returns; they bound a group
    // without implying it is contiguous, as Interfaces shows with 17 members spread from 44 to
    // 27212.
    int count, first, last;
  } rows[] = {
      {G::Anharmonicity, 198, 123, 320},
      {G::StartStop, 2, 0, 1},
      {G::DateTime, 13, 2, 14},
      {G::IECChannel1, 13366 + 13, 340, 27090},
      {G::IECChannel2, 13366 + 13, 13706, 27097},
      {G::MaxPower, 96, 27098, 27193},
      {G::Interfaces, 17, 44, 27212},
      {G::MeasuringCalcExtParams, 23, 27215, 27237},
      {G::VoltageDeviations, 54, 60, 113},
      {G::Temperature, 1, 27243, 27243},
      {G::TimeCorrection, 2, 338, 339},
      {G::NTP, 4, 27239, 27242},
  };
  for (const auto& r : rows) {
    auto idx = GroupIndexes(r.group);
    // The count is asserted first so front and back are never read from an empty list.
    ASSERT_EQ(static_cast<int>(idx.size()), r.count) << GroupName(r.group);
    EXPECT_EQ(idx.front(), r.first) << GroupName(r.group);
    EXPECT_EQ(idx.back(), r.last) << GroupName(r.group);
  }
  EXPECT_EQ(GroupOf(339), G::TimeCorrection);  // the base configuration ends at 339
  // 340 to 13705 is channel 1's block of 13366 indexes and 13706 to 27071 is channel 2's; the 13
  // extra members of each lie in the 26 indexes from 27072 to 27097, where the two channels
  // interleave, as 27072 falling back into channel 1 shows.
  EXPECT_EQ(GroupOf(340), G::IECChannel1);
  EXPECT_EQ(GroupOf(13705), G::IECChannel1);
  EXPECT_EQ(GroupOf(13706), G::IECChannel2);
  EXPECT_EQ(GroupOf(27071), G::IECChannel2);
  EXPECT_EQ(GroupOf(27072), G::IECChannel1);
  EXPECT_EQ(GroupOf(27243), G::Temperature);
}

TEST(Layout, ElementKindsAtKnownIndexes) {
  std::map<int, K> expected = {
      {0, K::DeviceDateTime},
      {4, K::Byte},
      {12, K::Shortint},
      {15, K::Chars5},
      {20, K::Chars2},
      {21, K::Char},
      {22, K::Chars64},
      {23, K::ArchivingSeconds},
      {27, K::ArchivingMinPkeHistograms},
      {28, K::CalibrationCoefficients},
      {48, K::VornDeviceStatus},
      {52, K::MeterConstant},
      {53, K::Deviations},
      {337, K::MaxLoadZones},
      {340, K::Boolean},
      {341, K::Byte},
      {342, K::Float},
      {343, K::Float},
      {340 + 7184, K::Boolean},
      {340 + 7186, K::Float},
      {340 + 7187, K::Boolean},
      {340 + 13365, K::Byte},
      {27074, K::Byte},
      {27077, K::Word},
      {27086, K::Longword},
      {27090, K::Word},
      {27098, K::Float},
      {27099, K::DateTime},
      {27100, K::Boolean},
      {27200, K::IPAddress},
      {27203, K::InterfaceOnePortAdd},
      {27207, K::Chars9},
      {27211, K::Chars16},
      {27212, K::Word},
      {27225, K::Byte},
      {27226, K::Boolean},
      {27240, K::IPAddress},
      {27243, K::Float},
  };
  // On a mismatch the layout's own name for the kind found is printed next to the index.
  for (auto [index, kind] : expected)
    EXPECT_EQ(StorageKindOf(index), kind)
        << "index " << index << " is " << StorageKindName(StorageKindOf(index));
}

TEST(Layout, FillOrderIsSlotOrderWithFrequencyBeforeFlicker) {
  std::set<G> seen(kGroupFillOrder.begin(), kGroupFillOrder.end());
  // A repeated group would shrink the set, so 34 distinct entries with index 33 in range show that
  // the fill order names no group twice among them.
  EXPECT_EQ(seen.size(), 34u);
  EXPECT_EQ(kGroupFillOrder[0], G::Anharmonicity);
  // Frequency sits straight before Flicker, at positions 9 and 10.
  EXPECT_EQ(kGroupFillOrder[9], G::Frequency);
  EXPECT_EQ(kGroupFillOrder[10], G::Flicker);
  EXPECT_EQ(kGroupFillOrder[33], G::Temperature);
}

TEST(Layout, StorageSizes) {
  struct {
    K kind;
    int size;
  } rows[] = {{K::Boolean, 1},
              {K::Word, 2},
              {K::Longword, 4},
              {K::Float, 4},
              {K::DateTime, 8},
              {K::Chars2, 2},
              {K::Chars5, 5},
              {K::Chars9, 9},
              {K::Chars11, 11},
              {K::Chars64, 64},
              {K::DeviceDateTime, 6},
              {K::Password, 8},
              {K::InterfaceOnePort, 5},
              {K::InterfaceOnePortAdd, 3},
              {K::ArchivingSeconds, 6936},
              {K::ArchivingMinPkeHistograms, 16},
              {K::CalibrationCoefficients, 112},
              {K::DisplayOneGroup, 190},
              {K::ImpulseIOTypes, 8},
              {K::ImpulseIOTelemetry, 32},
              {K::ImpulseIOTelealarm, 2080},
              {K::Deviations, 240},
              {K::ScheduleDays, 768},
              {K::ScheduleWeeks, 112},
              {K::ScheduleSeasons, 60},
              {K::ScheduleEspecials, 256},
              {K::MaxLoadZones, 192}};
  // Sizes are in bytes; each fixed-text kind is as long as the number in its name, and block kinds
  // such as ArchivingSeconds at 6936 bytes are a single element's whole value.
  for (auto r : rows) EXPECT_EQ(StorageKindSize(r.kind), r.size) << StorageKindName(r.kind);
}

}  // namespace
