/*
 * Describes each tariff command as a data row and lists which parameters each command carries. The
 * schedule blocks and the maximum-load zones are each one field copied whole in both directions by
 * the base class. The maximum-power commands have no fields and convert their blocks in their own
 * overrides. Registrations pairs parameter ranges with command classes: each maximum-power
 * triple's value and date-time go to the read command and its reset flag to the write command. The
 * interval code is carried in the reference, which separates the day object from the
 * billing-period object.
 */
#include "core/lum/LumCommandsTariff.h"

#include <cstring>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/lum/LumCodecs.h"
#include "core/params/ParameterIndexes.h"

namespace {

using D = TLumDirections;

// Each block is a single field from offset 0 as wide as the whole data block, so the parameter's
// storage value is the raw block. The 768 here must equal both the row's data size and the storage
// size of pi::ScheduleDays, or the base constructor throws.
constexpr TLumField kScheduleDaysFields[] = {{0, 768, pi::ScheduleDays}};
constexpr TLumField kScheduleWeeksFields[] = {{0, 112, pi::ScheduleWeeks}};
constexpr TLumField kScheduleSeasonsFields[] = {{0, 60, pi::ScheduleSeasons}};
constexpr TLumField kScheduleEspecialsFields[] = {{0, 256, pi::ScheduleEspecials}};
constexpr TLumField kMaxLoadZonesFields[] = {{0, 192, pi::MaxLoadZones}};

}  // namespace

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields.
const TLumCommandInfo TLumCommandScheduleDays::Info{
    10, 17, 1, 768, 0, {4, 0}, D::ReadWrite, nullptr, kScheduleDaysFields};
const TLumCommandInfo TLumCommandScheduleWeeks::Info{
    10, 18, 1, 112, 0, {4, 0}, D::ReadWrite, nullptr, kScheduleWeeksFields};
const TLumCommandInfo TLumCommandScheduleSeasons::Info{
    10, 19, 1, 60, 0, {4, 0}, D::ReadWrite, nullptr, kScheduleSeasonsFields};
const TLumCommandInfo TLumCommandScheduleEspecials::Info{
    10, 20, 1, 256, 0, {4, 0}, D::ReadWrite, nullptr, kScheduleEspecialsFields};
const TLumCommandInfo TLumCommandMaxLoadZones::Info{
    10, 21, 1, 192, 0, {4, 0}, D::ReadWrite, nullptr, kMaxLoadZonesFields};
// The interval of these rows is each object's own (FillRequestDescriptor).
const TLumCommandInfo TLumCommandReadMaxPower::Info{
    1,
    7,
    5,
    196,
    0,
    {4, 0},
    D::Read,
    "GatherParameters не должна быть вызвана. Ошибка в логике программы. Класс TLumCommandReadMaxPower.",
    {}};
// Sixteen bytes are two profiles of 8 one-byte reset flags. The row has no fields, so the override
// fills the block by hand. Its refusal text is what a ParseParameters call raises, since the row
// only writes.
const TLumCommandInfo TLumCommandResetMaxPower::Info{
    10,
    22,
    5,
    16,
    0,
    {4, 0},
    D::Write,
    "ParseParameters не должна быть вызвана. Ошибка в логике программы. Класс TLumCommandResetMaxPower.",
    {}};

// --- maximum power ---

TLumCommandMaxPowerCustom::TLumCommandMaxPowerCustom(TCustomDriverStorage* storage, TParameters* parameters,
                                                     const TClassRef& commandClass,
                                                     const TLumCommandInfo& info, uint8_t interval)
    : TLumProtocolCommand(storage, parameters, commandClass, info), interval_(interval) {}

// interval_ is the logical 0 or 1 that indexes the max_power parameters, not the header code. A
// header code such as 5 passed by mistake is refused here.
void TLumCommandMaxPowerCustom::CheckInterval() const {
  if (interval_ != max_power::kDay && interval_ != max_power::kBillingPeriod)
    throw Exception("Некорректный интервал для сброса мощностей");
}

void TLumCommandMaxPowerCustom::FillRequestDescriptor(TLumCommandDescriptor& descriptor) const {
  CheckInterval();
  // The check runs before the base fill, so no descriptor comes out for a bad interval. The base
  // sets the row's interval of 5, and the next line replaces it; for example, interval_ 1 gives
  // code 6.
  TLumProtocolCommand::FillRequestDescriptor(descriptor);
  descriptor.Interval = max_power::IntervalCode(interval_);
}

TLumCommandReadMaxPower::TLumCommandReadMaxPower(TCustomDriverStorage* storage, TParameters* parameters,
                                                 uint8_t interval)
    : TLumCommandMaxPowerCustom(storage, parameters, ClassInfo, Info, interval) {}

void TLumCommandReadMaxPower::ParseParameters() {
  // The base call runs first: on a row that does not read it refuses, and with no fields it copies
  // nothing.
  TLumProtocolCommand::ParseParameters();
  CheckInterval();
  const TTypedStorageElements typed(&Storage());
  for (int profile = 0; profile < 2; ++profile) {
    for (int q = 0; q < max_power::kQuantities; ++q) {
      // Each profile holds 8 records of 12 bytes: a 4-byte float, then an 8-byte date-time.
      // Profile B starts at 98, so profile 1, quantity 2 starts at 98 + 24 = 122. The last record
      // ends at byte 194, inside the 196-byte block.
      const uint8_t* record = Data() + kProfileOffsets[profile] + q * kRecordSize;
      float value;
      // memcpy reads the float in host byte order without assuming the record is aligned.
      std::memcpy(&value, record, sizeof value);
      // Interval() is the same 0 or 1 used by the registrations, so the value lands in the
      // parameter read from this command and the date-time in the next one.
      typed.Float(max_power::Value(profile, Interval(), q)).SetValue(value);
      typed.DateTime(max_power::DateTime(profile, Interval(), q)).SetValue(DecodeDeviceDateTime8(record + 4));
    }
  }
}

TLumCommandResetMaxPower::TLumCommandResetMaxPower(TCustomDriverStorage* storage, TParameters* parameters,
                                                   uint8_t interval)
    : TLumCommandMaxPowerCustom(storage, parameters, ClassInfo, Info, interval) {}

void TLumCommandResetMaxPower::GatherParameters() {
  // The base call refuses on a row that does not write and copies no fields. Then each flag
  // becomes one byte, 1 when set. The index profile * 8 + q puts profile B's flags at bytes 8 to
  // 15.
  TLumProtocolCommand::GatherParameters();
  CheckInterval();
  const TTypedStorageElements typed(&Storage());
  for (int profile = 0; profile < 2; ++profile)
    for (int q = 0; q < max_power::kQuantities; ++q)
      Data()[profile * max_power::kQuantities + q] =
          typed.Boolean(max_power::ResetFlag(profile, Interval(), q)).Value() ? 1 : 0;
}

// --- registrations ---

namespace {
// An interval of 0 matches any object of the class. The maximum-power rows pass the header code (5
// or 6), not the logical 0 or 1.
constexpr TLumCommandRef Ref(const TClassRef& cls, uint8_t interval = 0) { return {&cls, interval}; }

const std::vector<TLumRegistration>& Registrations() {
  // The table is built once, on the first call, by a function-local static, and is reused after
  // that.
  static const std::vector<TLumRegistration> rows = [] {
    std::vector<TLumRegistration> r = {
        {pi::ScheduleDays, pi::ScheduleDays, Ref(TLumCommandScheduleDays::ClassInfo)},
        {pi::ScheduleWeeks, pi::ScheduleWeeks, Ref(TLumCommandScheduleWeeks::ClassInfo)},
        {pi::ScheduleSeasons, pi::ScheduleSeasons, Ref(TLumCommandScheduleSeasons::ClassInfo)},
        {pi::ScheduleEspecials, pi::ScheduleEspecials, Ref(TLumCommandScheduleEspecials::ClassInfo)},
        {pi::MaxLoadZones, pi::MaxLoadZones, Ref(TLumCommandMaxLoadZones::ClassInfo)},
    };
    // The maxima and their times are only read, the reset flags only written.
    for (int profile = 0; profile < 2; ++profile) {
      for (int interval : {max_power::kDay, max_power::kBillingPeriod}) {
        // The reference holds the header code, so the day and billing-period objects of one class
        // are distinct entries in the catalogue.
        const uint8_t code = max_power::IntervalCode(interval);
        for (int q = 0; q < max_power::kQuantities; ++q) {
          const int value = max_power::Value(profile, interval, q);
          // First .. Last is value .. value + 1, covering the maximum and its date-time, which are
          // read only. The reset flag at value + 2 is written only. Two profiles, two intervals
          // and 8 quantities give 32 triples, so 64 rows follow the 5 schedule rows.
          r.push_back({value, value + 1, Ref(TLumCommandReadMaxPower::ClassInfo, code), {}, kReadOnlyStates});
          r.push_back(
              {value + 2, value + 2, Ref(TLumCommandResetMaxPower::ClassInfo, code), {}, kWriteOnlyStates});
        }
      }
    }
    return r;
  }();
  return rows;
}
}  // namespace

// The span views the static vector, so it stays valid for the rest of the program.
std::span<const TLumRegistration> TariffCommandsRegistrations() { return Registrations(); }
