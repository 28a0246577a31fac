/*
 * Builds, once and on first use, the table that gives every parameter index its group and storage
 * kind, and answers lookups on it. The explicit runs in kRuns and the IEC channel runs in
 * kIECBlockRuns are expanded slot by slot, with the IEC runs laid at both channel bases. Any index
 * laid twice, out of range or never laid stops the build with an exception. Group and kind names
 * come from the same X-macro lists as the enums, so the name arrays stay in enum order.
 * StorageKindSize gives the byte width of each kind.
 */
#include "core/params/ParameterLayout.h"

#include <initializer_list>
#include <mutex>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/params/ParameterIndexes.h"

using G = TParameterGroup;
using K = TStorageKind;

// This is enum order with Flicker moved to just after Frequency: ... DisplayGroups, Frequency,
// Flicker, IECChannel1 .... Flicker is skipped once and inserted once, so all 34 entries are
// filled.
const std::array<TParameterGroup, ParameterGroupCount> kGroupFillOrder = [] {
  std::array<TParameterGroup, ParameterGroupCount> order{};
  int n = 0;
  for (int g = 0; g < ParameterGroupCount; ++g) {
    auto group = static_cast<TParameterGroup>(g);
    if (group == G::Flicker) continue;
    order[n++] = group;
    if (group == G::Frequency) order[n++] = G::Flicker;
  }
  return order;
}();

// Each run starts where the previous one ends: 0 + 55*4 = 220, 220 + 1741*4 = 7184, and so on up
// to 13342 + 12*2 = 13366. That total is IECChannelBlockSize and also the distance from
// IECChannel1First to IECChannel2First.
const std::array<TIECBlockRun, 9> kIECBlockRuns = {{
    {0, 55, 4},
    {220, 1741, 4},
    {7184, 61, 3},
    {7367, 61, 3},
    {7550, 27, 2},
    {7604, 27, 2},
    {7658, 2793, 2},
    {13244, 49, 2},
    {13342, 12, 2},
}};

namespace {

// Indexed by enum value, which holds only while the array is built from the same macro list as
// TParameterGroup.
constexpr std::string_view kGroupNames[] = {
#define KONFIG_X(name) #name,
    KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
};

constexpr std::string_view kKindNames[] = {
#define KONFIG_X(name) #name,
    KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X
};

// A run of the layout: `repeat` times the pattern, starting at `first`.
struct TRun {
  G group;
  int first;
  int repeat;
  // The pattern is laid out in full and then again, so a run covers repeat times the pattern
  // length in consecutive slots; for example, MaxPower's 32 times 3 is 96 slots from 27098.
  std::initializer_list<K> pattern;
};

const K kDDT = K::DeviceDateTime;

// The layout table, group by group in slot order. IEC channel blocks are added from kIECBlockRuns.
const std::initializer_list<TRun> kRuns = {
    {G::Anharmonicity, 123, 198, {K::Float}},
    {G::Archiving, 23, 1, {K::ArchivingSeconds}},
    {G::Archiving, 24, 4, {K::ArchivingMinPkeHistograms}},
    {G::Asymmetry, 119, 4, {K::Float}},
    {G::CalcIntervals, 329, 4, {K::Byte}},
    {G::Calibration, 28, 1, {K::CalibrationCoefficients, K::Byte}},
    {G::CurrentInput, 321, 1, {K::Byte, K::Float, K::Byte}},
    {G::DateTime,
     2,
     1,
     {kDDT, kDDT, K::Byte, kDDT, kDDT, K::Byte, K::Byte, K::Byte, K::Byte, K::Byte, K::Shortint, kDDT, kDDT}},
    {G::Deviations, 53, 1, {K::Deviations}},
    {G::DisplayGroups, 32, 8, {K::DisplayOneGroup}},
    {G::Flicker, 325, 4, {K::Float}},
    {G::Frequency, 114, 5, {K::Float}},
    {G::IECChannel1, 27072, 1, {K::Byte, K::Word, K::Byte, K::Byte, K::Byte, K::Word}},
    {G::IECChannel1, 27084, 1, {K::Byte, K::Word, K::Longword, K::Longword, K::Longword, K::Word, K::Word}},
    {G::IECChannel2, 27078, 1, {K::Byte, K::Word, K::Byte, K::Byte, K::Byte, K::Word}},
    {G::IECChannel2, 27091, 1, {K::Byte, K::Word, K::Longword, K::Longword, K::Longword, K::Word, K::Word}},
    {G::ImpulseIO, 49, 1, {K::ImpulseIOTypes, K::ImpulseIOTelemetry, K::ImpulseIOTelealarm}},
    {G::Indicator, 40, 4, {K::Byte}},
    {G::MaxLoadZones, 337, 1, {K::MaxLoadZones}},
    {G::MeasuringCalcExtParams, 27215, 11, {K::Byte}},
    {G::MeasuringCalcExtParams, 27226, 12, {K::Boolean}},
    {G::MeterConstant, 52, 1, {K::MeterConstant}},
    {G::Modbus, 27213, 2, {K::Byte}},
    {G::DeviceInfo,
     15,
     1,
     {K::Chars5, K::Chars5, K::Chars8, K::Chars11, K::Chars8, K::Chars2, K::Char, K::Chars64}},
    {G::Passwords, 30, 2, {K::Password}},
    {G::Interfaces, 44, 4, {K::InterfaceOnePort}},
    {G::Interfaces, 27200, 3, {K::IPAddress}},
    {G::Interfaces, 27203, 4, {K::InterfaceOnePortAdd}},
    {G::Interfaces, 27207, 1, {K::Chars9, K::Chars9, K::Chars64, K::Chars64, K::Chars16, K::Word}},
    {G::MaxPower, 27098, 32, {K::Float, K::DateTime, K::Boolean}},
    {G::Schedule, 333, 1, {K::ScheduleDays, K::ScheduleWeeks, K::ScheduleSeasons, K::ScheduleEspecials}},
    {G::StartStop, 0, 2, {kDDT}},
    {G::TimeCorrection, 338, 2, {K::Shortint}},
    {G::TransformationUse, 324, 1, {K::Byte}},
    {G::VoltageInput, 54, 1, {K::Byte, K::Float, K::Float, K::Float, K::Byte, K::Byte}},
    {G::VoltageDeviations, 60, 54, {K::Float}},
    {G::WebPages, 27194, 6, {K::Chars64}},
    {G::WorkRegime, 48, 1, {K::VornDeviceStatus}},
    {G::OrbizAddress, 27238, 1, {K::Word}},
    {G::NTP, 27239, 1, {K::Boolean, K::IPAddress, K::Word, K::Word}},
    {G::Temperature, 27243, 1, {K::Float}},
};

struct TLayoutTables {
  std::array<TParameterLayout, ParameterCount> layout;
  std::array<std::vector<int>, ParameterGroupCount> groupIndexes;
};

const TLayoutTables& Tables() {
  // A function-local static, so the tables are built once on first use; if the build throws, the
  // next call tries again.
  static const TLayoutTables tables = [] {
    TLayoutTables t;
    std::array<bool, ParameterCount> set{};
    // Each index may be laid once; an index that is out of range or already set throws, so
    // overlapping runs are caught on the first lookup.
    auto put = [&](G group, int index, K kind) {
      if (index < 0 || index >= ParameterCount || set[index])
        throw Exception(Format("Parameter layout: index %d laid out twice", {index}));
      set[index] = true;
      t.layout[index] = {group, kind};
    };
    for (const TRun& run : kRuns) {
      int index = run.first;
      for (int r = 0; r < run.repeat; ++r)
        for (K kind : run.pattern) put(run.group, index++, kind);
    }
    // An IEC record takes the first RecordSize kinds: 4 gives Boolean, Byte, Float, Float; 3 drops
    // the last Float; 2 is Boolean, Byte.
    static constexpr K kRecord[4] = {K::Boolean, K::Byte, K::Float, K::Float};
    for (auto [group, base] :
         {std::pair{G::IECChannel1, pi::IECChannel1First}, std::pair{G::IECChannel2, pi::IECChannel2First}}) {
      // Both channels get the same block; for example, record 2 of the run at offset 220 with size
      // 4 starts at base + 228.
      for (const TIECBlockRun& run : kIECBlockRuns)
        for (int r = 0; r < run.Records; ++r)
          for (int k = 0; k < run.RecordSize; ++k)
            put(group, base + run.Offset + r * run.RecordSize + k, kRecord[k]);
    }
    // Ascending i makes each group's index list ascending; an index that no run reached throws
    // instead of keeping a default layout.
    for (int i = 0; i < ParameterCount; ++i) {
      if (!set[i]) throw Exception(Format("Parameter layout: index %d has no group", {i}));
      t.groupIndexes[static_cast<int>(t.layout[i].Group)].push_back(i);
    }
    return t;
  }();
  return tables;
}

}  // namespace

// Looks the name up by the enum's numeric value.
std::string_view GroupName(TParameterGroup group) { return kGroupNames[static_cast<int>(group)]; }

std::string_view StorageKindName(TStorageKind kind) { return kKindNames[static_cast<int>(kind)]; }

// Byte width of one value; the switch names every kind, and only a value outside the enum reaches
// the throw below.
int StorageKindSize(TStorageKind kind) {
  switch (kind) {
    case K::Boolean:
    case K::Byte:
    case K::Shortint:
    case K::Char:
    case K::VornDeviceStatus:
      return 1;
    case K::Word:
    case K::Chars2:
      return 2;
    case K::Longword:
    case K::Float:
    case K::IPAddress:
    case K::MeterConstant:
      return 4;
    case K::DateTime:
    case K::Password:
    case K::Chars8:
    case K::ImpulseIOTypes:
      return 8;
    case K::Chars5:
    case K::InterfaceOnePort:
      return 5;
    case K::Chars9:
      return 9;
    case K::Chars11:
      return 11;
    case K::Chars16:
    case K::ArchivingMinPkeHistograms:
      return 16;
    case K::Chars64:
      return 64;
    case K::DeviceDateTime:
      return 6;
    case K::InterfaceOnePortAdd:
      return 3;
    case K::ArchivingSeconds:
      return 6936;
    case K::CalibrationCoefficients:
      return 112;
    case K::DisplayOneGroup:
      return 190;
    case K::ImpulseIOTelemetry:
      return 32;
    case K::ImpulseIOTelealarm:
      return 2080;
    case K::Deviations:
      return 240;
    case K::ScheduleDays:
      return 768;
    case K::ScheduleWeeks:
      return 112;
    case K::ScheduleSeasons:
      return 60;
    case K::ScheduleEspecials:
      return 256;
    case K::MaxLoadZones:
      return 192;
  }
  throw ECaseOutOfBounds("ParameterLayout.StorageKindSize");
}

// Throws EListError for an index outside 0..ParameterCount-1; otherwise the first call builds the
// tables.
const TParameterLayout& ParameterLayout(int index) {
  if (index < 0 || index >= ParameterCount) throw EListError(index);
  return Tables().layout[index];
}

// The span views the static tables, so it stays valid for the rest of the program.
std::span<const int> GroupIndexes(TParameterGroup group) {
  return Tables().groupIndexes[static_cast<int>(group)];
}
