#pragma once
// The meter's factory contents: every block it keeps, as a new meter of the chosen model would hold
// it, and the identity blocks that it builds for every read. This is the one place where the
// stand-in meter's data is made up, so that it can be checked in one go against the configurator's
// verification.
#include <map>

#include "core/lum/LumFrame.h"
#include "sim/SimCommandTable.h"
#include "sim/SimOptions.h"

struct TSimIdentity {
  TSimModel Model = TSimModel::Tarvik880;
  uint16_t Address = 1;
  TFirmwareVersion Firmware{6, 40};
  TSimContent Content = TSimContent::Factory;
};

// The blocks that the meter keeps and that writes change, for the meter's clock at `now` (a
// date-time value) and its time zone. Keys as SimBlockKey; the maximum-power records under module
// 1, code 7, per interval; the seasonal time in its 15-byte written form.
std::map<TSimBlockKey, TDevByteArray> SimFactoryBlocks(const TSimIdentity& identity, double now,
                                                       int timeZoneHours);

// Blocks built for every read from the identity and the clock.
TDevByteArray SimSystemDataBlock(const TSimIdentity& identity, double startTime, double now);
TDevByteArray SimModificationExtBlock(const TSimIdentity& identity);
TDevByteArray SimModificationFullBlock(const TSimIdentity& identity);
// Hundredths of a degree, drifting gently over the day.
TDevByteArray SimTemperatureBlock(double now);

// The transitions to summer and to winter time the meter calculates for a year: the last Sundays
// of March (02:00) and October (03:00).
double SimSummerTransition(int year);
double SimWinterTransition(int year);

// The fixed texts of the identity, for tests.
inline constexpr const char* kSimDspVersion = "01.12";
inline constexpr const char* kSimBuildTime = "10:24:31";
inline constexpr const char* kSimBuildDate = "Mar 14 2024";
inline constexpr const char* kSimDspBuildDate = "12.02.24";
// The modification's first character is the rated current in amperes.
const char* SimModification(TSimModel model);
