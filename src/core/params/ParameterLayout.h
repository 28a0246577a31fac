#pragma once
// The layout of the parameter table: 27244 parameters in 34 groups, each parameter of one storage
// element kind. This table is the one description of the layout; every driver's fill walks it.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

constexpr int ParameterCount = 27244;

// The groups in the slot order of the drivers' fill operations (FillAnharmonicity ...
// FillTemperature).
// clang-format off
#define KONFIG_PARAMETER_GROUPS(X)                                                        \
  X(Anharmonicity) X(Archiving) X(Asymmetry) X(CalcIntervals) X(Calibration)             \
  X(CurrentInput) X(DateTime) X(Deviations) X(DisplayGroups) X(Flicker) X(Frequency)     \
  X(IECChannel1) X(IECChannel2) X(ImpulseIO) X(Indicator) X(MaxLoadZones)                \
  X(MeasuringCalcExtParams) X(MeterConstant) X(Modbus) X(DeviceInfo) X(Passwords)        \
  X(Interfaces) X(MaxPower) X(Schedule) X(StartStop) X(TimeCorrection)                   \
  X(TransformationUse) X(VoltageInput) X(VoltageDeviations) X(WebPages) X(WorkRegime)    \
  X(OrbizAddress) X(NTP) X(Temperature)
// clang-format on

enum class TParameterGroup : uint8_t {
#define KONFIG_X(name) name,
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
};
constexpr int ParameterGroupCount = 34;

// The order in which a driver runs its group fills: slot order, but Frequency before Flicker.
extern const std::array<TParameterGroup, ParameterGroupCount> kGroupFillOrder;

std::string_view GroupName(TParameterGroup group);

// Storage element kinds (the storage classes without their TElementStorage prefix).
// clang-format off
#define KONFIG_STORAGE_KINDS(X)                                                                 \
  X(Boolean) X(Byte) X(Shortint) X(Word) X(Longword) X(Float) X(DateTime) X(Char) X(Chars2)    \
  X(Chars5) X(Chars8) X(Chars9) X(Chars11) X(Chars16) X(Chars64) X(VornDeviceStatus)           \
  X(DeviceDateTime) X(IPAddress) X(MeterConstant) X(Password) X(InterfaceOnePort)              \
  X(InterfaceOnePortAdd) X(ArchivingSeconds) X(ArchivingMinPkeHistograms)                      \
  X(CalibrationCoefficients) X(DisplayOneGroup) X(ImpulseIOTypes) X(ImpulseIOTelemetry)        \
  X(ImpulseIOTelealarm) X(Deviations) X(ScheduleDays) X(ScheduleWeeks) X(ScheduleSeasons)      \
  X(ScheduleEspecials) X(MaxLoadZones)
// clang-format on

enum class TStorageKind : uint8_t {
#define KONFIG_X(name) name,
  KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X
};

std::string_view StorageKindName(TStorageKind kind);
// Size in bytes of a value of this kind.
int StorageKindSize(TStorageKind kind);

struct TParameterLayout {
  TParameterGroup Group;
  TStorageKind Kind;
};

// The layout of parameter `index` (0..ParameterCount-1).
const TParameterLayout& ParameterLayout(int index);
inline TParameterGroup GroupOf(int index) { return ParameterLayout(index).Group; }
inline TStorageKind StorageKindOf(int index) { return ParameterLayout(index).Kind; }

// The indexes of a group, ascending.
std::span<const int> GroupIndexes(TParameterGroup group);

// Layout of one IEC channel block, relative to its base: runs of records, each record a pattern of
// kinds (Boolean, Byte[, Float[, Float]]).
struct TIECBlockRun {
  int Offset;
  int Records;
  int RecordSize;  // 4, 3 or 2
};
extern const std::array<TIECBlockRun, 9> kIECBlockRuns;
constexpr int IECChannelBlockSize = 13366;
