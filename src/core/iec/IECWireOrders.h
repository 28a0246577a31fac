#pragma once
// The meter's fixed order of the records of each IEC parameter list: record numbers within a
// sub-block of the channel block, in the order their elements follow one another in a data block.
// Within a sub-block the 16-bit and the float lists together hold every record exactly once.
#include <span>

#include "core/domain/WireFields.h"
#include "core/params/ParameterLayout.h"

// Sub-blocks of a channel block, as indexes into kIECBlockRuns.
enum TIECSubBlock : int {
  iecsbMSec = 0,    // 10–500 ms values, 55 records
  iecsbSec = 1,     // 1 s – 2 h values, 1741
  iecsbEnergy = 2,  // 61
  iecsbEnergyCorrection = 3,
  iecsbPowerA = 4,  // 27
  iecsbPowerB = 5,
  iecsbDay = 6,      // daily values, 2793
  iecsbSurge = 7,    // dips, swells, interruptions, 49
  iecsbFlicker = 8,  // 12: short-term 0-5, long-term 6-11
};

// 10–500 ms: 15 records as 16-bit limits (IECMSecWordRecords), 40 as floats.
std::span<const int> IECMSecFloatRecords();
// 1 s – 2 h: 1088 as 16-bit limits (IECSecWordRecords), 653 as floats.
std::span<const int> IECSecFloatRecords();
// Daily: 2753 in the 16-bit list, 40 in the float list.
std::span<const int> IECDayWordRecords();
std::span<const int> IECDayFloatRecords();
// Dips, swells, interruptions: 28 and 21.
std::span<const int> IECSurgeWordRecords();
std::span<const int> IECSurgeFloatRecords();
// Records in ascending order: energy and energy correction (61), power profiles (27).
std::span<const int> IECEnergyRecords();
std::span<const int> IECPowerRecords();
// Flicker: short-term 0-5, long-term 6-11.
std::span<const int> IECShortTermFlickerRecords();
std::span<const int> IECLongTermFlickerRecords();
