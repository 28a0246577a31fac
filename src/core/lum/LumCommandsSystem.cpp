/*
 * Describes the system commands (date and time, season shifts, versions and device modification,
 * NTP, work regime, temperature and resets), mostly as field tables with fixed Info records that
 * the base class copies. Read-only commands carry a message for a gathering that must not happen,
 * and write-only ones a message for parsing. A few commands add code: the system-data read derives
 * the rated current from a modification digit, the temperature read scales a signed word, and the
 * reset service fills the reset word. The registration array ties parameter-index ranges to these
 * commands.
 */
#include "core/lum/LumCommandsSystem.h"

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/params/ParameterIndexes.h"

namespace {

using D = TLumDirections;

// Twelve bytes: two six-byte date-times, start then stop.
constexpr TLumField kStartStopFields[] = {
    {0, 6, pi::StartDateTimeWanted},
    {6, 6, pi::StopDateTimeWanted},
};

// In the order they are stored: start, versions, build time and dates, modification.
constexpr TLumField kSystemDataFields[] = {
    {6, 6, pi::DeviceStartDateTime}, {30, 5, pi::SoftwareVersion},    {35, 5, pi::DspSoftwareVersion},
    {40, 8, pi::SoftwareBuildTime},  {48, 11, pi::SoftwareBuildDate}, {59, 8, pi::DspSoftwareBuildDate},
    {79, 2, pi::DeviceModification},
};

// Only byte 9 of the 10-byte reply is stored.
constexpr TLumField kDevModificationExtFields[] = {{9, 1, pi::DeviceDesign}};
constexpr TLumField kDevModificationFullFields[] = {{0, 64, pi::DeviceModificationFull}};

// Seven bytes: the date-time, then one time-zone byte.
constexpr TLumField kDateTimeFields[] = {
    {0, 6, pi::CurrentDateTime},
    {6, 1, pi::TimeZone},
};

// The read reply is 27 bytes: the automatic transitions sit at 3 and 9, the set ones at 15 and 21.
constexpr TLumField kSeasonReadFields[] = {
    {0, 1, pi::SeasonTimeKind},           {1, 1, pi::SummerTimeAuto},
    {2, 1, pi::WinterTimeAuto},           {3, 6, pi::SummerTimeTransitionAuto},
    {9, 6, pi::WinterTimeTransitionAuto}, {15, 6, pi::SummerTimeTransition},
    {21, 6, pi::WinterTimeTransition},
};

// The written block is 15 bytes and sends the set transitions at 3 and 9, where the read reply
// holds the automatic ones; it has no place for the automatic ones.
constexpr TLumField kSeasonWriteFields[] = {
    {0, 1, pi::SeasonTimeKind},       {1, 1, pi::SummerTimeAuto},       {2, 1, pi::WinterTimeAuto},
    {3, 6, pi::SummerTimeTransition}, {9, 6, pi::WinterTimeTransition},
};

constexpr TLumField kStartMeasuringFields[] = {
    {0, 1, pi::DayStartHour},
    {1, 1, pi::WeekStartDay},
    {2, 1, pi::MonthStartDay},
};

constexpr TLumField kTimeCorrectionFields[] = {
    {0, 1, pi::AutoTimeCorrection},
    {1, 1, pi::SoftwareTimeCorrection},
};

// Nine bytes: one flag, a four-byte address and two two-byte values.
constexpr TLumField kNtpFields[] = {
    {0, 1, pi::NtpEnabled},
    {1, 4, pi::NtpServerAddress},  // first octet first, as the storage keeps it
    {5, 2, pi::NtpPort},
    {7, 2, pi::NtpAllowedOfflineTime},
};

constexpr TLumField kWorkRegimeFields[] = {{0, 1, pi::WorkRegime}};
constexpr TLumField kFlagDisableCalibrationFields[] = {{0, 1, pi::CalibrationForbidden}};

}  // namespace

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields.
const TLumCommandInfo TLumCommandStartStopDateTime::Info{
    10, 1, 1, 12, 0, {4, 0}, D::ReadWrite, nullptr, kStartStopFields};
// 105 bytes. Besides the fields, code below reads the modification digit and the version text from
// fixed offsets.
const TLumCommandInfo TLumCommandSystemDataRead::Info{
    10,
    2,
    1,
    105,
    0,
    {4, 0},
    D::Read,
    "TLumCommandSystemDataRead.GatherParameters не должна быть вызвана. Ошибка в логике программы.",
    kSystemDataFields};
const TLumCommandInfo TLumCommandDevModificationExt::Info{
    0,
    1,
    1,
    10,
    0,
    {5, 13},
    D::Read,
    "TLumCommanDevModificationExt.GatherParameters не должна быть вызвана. Ошибка в логике программы.",
    kDevModificationExtFields};
const TLumCommandInfo TLumCommandDevModificationFull::Info{
    10,
    67,
    1,
    64,
    0,
    {6, 40},
    D::Read,
    "TLumCommandDevModificationFull.GatherParameters не должна быть вызвана. Ошибка в логике программы.",
    kDevModificationFullFields};
const TLumCommandInfo TLumCommandDateTimeData::Info{
    10, 50, 1, 7, 0, {4, 0}, D::ReadWrite, nullptr, kDateTimeFields};
const TLumCommandInfo TLumCommandSeasonTimeShiftRead::Info{
    10,
    48,
    1,
    27,
    0,
    {4, 0},
    D::Read,
    "TLumCommandSeasonTimeShiftRead.GatherParameters не должна быть вызвана. Ошибка в логике программы.",
    kSeasonReadFields};
// The same code 48 as the read command but a 15-byte block, with the read command's class as its
// last entry.
const TLumCommandInfo TLumCommandSeasonTimeShiftWrite::Info{
    10,
    48,
    1,
    15,
    0,
    {4, 0},
    D::Write,
    "TLumCommandSeasonTimeShiftWrite.ParseParameters не должна быть вызвана. Ошибка в логике программы.",
    kSeasonWriteFields,
    &TLumCommandSeasonTimeShiftRead::ClassInfo};
const TLumCommandInfo TLumCommandStartMeasuringInterval::Info{
    10, 49, 1, 3, 0, {4, 0}, D::ReadWrite, nullptr, kStartMeasuringFields};
const TLumCommandInfo TLumCommandTimeCorrection::Info{
    10, 23, 1, 2, 0, {4, 0}, D::ReadWrite, nullptr, kTimeCorrectionFields};
const TLumCommandInfo TLumCommandNTP::Info{10, 60, 1, 9, 0, {4, 0}, D::ReadWrite, nullptr, kNtpFields};
const TLumCommandInfo TLumCommandWorkRegime::Info{
    10, 10, 1, 1, 0, {4, 0}, D::ReadWrite, nullptr, kWorkRegimeFields};
// No field table: ParseParameters decodes the two data bytes.
const TLumCommandInfo TLumCommandTemperatureInsideDevice::Info{
    10,
    64,
    1,
    2,
    0,
    {4, 0},
    D::Read,
    "TLumCommandTemperatureInsideDevice.GatherParameters не должна быть вызвана. Ошибка в логике программы.",
    {}};
const TLumCommandInfo TLumCommandFlagDisableCalibration::Info{
    10, 59, 1, 1, 0, {4, 0}, D::ReadWrite, nullptr, kFlagDisableCalibrationFields};
// Both reset commands send two bytes and have no field table.
const TLumCommandInfo TLumCommandResetDevice::Info{
    10,       65,
    1,        2,
    0,        {4, 0},
    D::Write, "TLumCommandResetService.ParseParameters не должна быть вызвана. Ошибка в логике программы.",
    {}};
const TLumCommandInfo TLumCommandResetInterfacesProtocols::Info{
    10,       66,
    1,        2,
    0,        {4, 0},
    D::Write, "TLumCommandResetService.ParseParameters не должна быть вызвана. Ошибка в логике программы.",
    {}};

void TLumCommandSystemDataRead::ParseParameters() {
  // The base call stores the fields first, so they stay stored even when the checks below throw.
  TLumProtocolCommand::ParseParameters();
  const uint8_t c = Data()[kModificationOffset];
  // The byte must be an ASCII digit, and only 1 or 5 is accepted: '5' stores 5 in CurrentInput,
  // while '3' throws.
  if (c < '0' || c > '9')
    throw Exception("TLumCommandSystemDataRead.ParseParameters. Недопустимый формат модификации прибора.");
  const uint8_t amperes = c - '0';
  if (amperes != 1 && amperes != 5)
    throw Exception("TLumCommandSystemDataRead.ParseParameters. Недопустимое значение первичного тока.");
  TTypedStorageElements(&Storage()).Byte(pi::CurrentInput).SetValue(amperes);
}

std::string TLumCommandSystemDataRead::VersionText() const {
  // The bytes are taken as they are, kVersionLength of them, with no trimming; any zero bytes stay
  // in the string.
  return std::string(reinterpret_cast<const char*>(Data()) + kVersionOffset, kVersionLength);
}

void TLumCommandTemperatureInsideDevice::ParseParameters() {
  TLumProtocolCommand::ParseParameters();
  int16_t hundredths;
  // The two bytes form a signed value in host byte order, in hundredths: 2500 gives 25.0 and -150
  // gives -1.5.
  std::memcpy(&hundredths, Data(), sizeof hundredths);
  TTypedStorageElements(&Storage()).Float(pi::Temperature).SetValue(static_cast<float>(hundredths / 100.0));
}

void TLumCommandResetService::GatherParameters() {
  TLumProtocolCommand::GatherParameters();
  // Written low byte first, after the base call.
  Data()[0] = static_cast<uint8_t>(kResetWord & 0xFF);
  Data()[1] = static_cast<uint8_t>(kResetWord >> 8);
}

namespace {
constexpr TLumCommandRef Ref(const TClassRef& cls) { return {&cls, 0}; }

// Inclusive index ranges per command. The season row names the write command after the read
// command, and its automatic transitions get a separate read-only row.
const TLumRegistration kRegistrations[] = {
    {pi::StartDateTimeWanted, pi::StopDateTimeWanted, Ref(TLumCommandStartStopDateTime::ClassInfo)},
    {pi::CurrentDateTime, pi::CurrentDateTime, Ref(TLumCommandDateTimeData::ClassInfo)},
    {pi::TimeZone, pi::TimeZone, Ref(TLumCommandDateTimeData::ClassInfo)},
    {pi::DeviceStartDateTime,
     pi::DeviceStartDateTime,
     Ref(TLumCommandSystemDataRead::ClassInfo),
     {},
     kReadOnlyStates},
    {pi::SoftwareVersion,
     pi::DeviceModification,
     Ref(TLumCommandSystemDataRead::ClassInfo),
     {},
     kReadOnlyStates},
    {pi::CurrentInput, pi::CurrentInput, Ref(TLumCommandSystemDataRead::ClassInfo), {}, kReadOnlyStates},
    {pi::DeviceDesign, pi::DeviceDesign, Ref(TLumCommandDevModificationExt::ClassInfo), {}, kReadOnlyStates},
    {pi::DeviceModificationFull,
     pi::DeviceModificationFull,
     Ref(TLumCommandDevModificationFull::ClassInfo),
     {},
     kReadOnlyStates},
    {pi::SeasonTimeKind, pi::WinterTimeAuto, Ref(TLumCommandSeasonTimeShiftRead::ClassInfo),
     Ref(TLumCommandSeasonTimeShiftWrite::ClassInfo)},
    {pi::SummerTimeTransitionAuto,
     pi::WinterTimeTransitionAuto,
     Ref(TLumCommandSeasonTimeShiftRead::ClassInfo),
     {},
     kReadOnlyStates},
    {pi::DayStartHour, pi::MonthStartDay, Ref(TLumCommandStartMeasuringInterval::ClassInfo)},
    {pi::AutoTimeCorrection, pi::SoftwareTimeCorrection, Ref(TLumCommandTimeCorrection::ClassInfo)},
    {pi::NtpEnabled, pi::NtpAllowedOfflineTime, Ref(TLumCommandNTP::ClassInfo)},
    {pi::WorkRegime, pi::WorkRegime, Ref(TLumCommandWorkRegime::ClassInfo)},
    {pi::Temperature,
     pi::Temperature,
     Ref(TLumCommandTemperatureInsideDevice::ClassInfo),
     {},
     kReadOnlyStates},
    {pi::CalibrationForbidden,
     pi::CalibrationForbidden,
     Ref(TLumCommandFlagDisableCalibration::ClassInfo),
     {},
     kReadOnlyStates},
};
}  // namespace

// The span refers to the static array and stays valid for the program's lifetime.
std::span<const TLumRegistration> SystemCommandsRegistrations() { return kRegistrations; }
