#pragma once
// The tariff commands: the four blocks of the tariff schedule, the maximum-load zones, and the
// power maxima the meter records per day and per billing period with the command that resets them.
#include <span>

#include "core/lum/LumProtocolCommand.h"

// Codes 17 .. 20: day patterns, weeks, seasons and special days, each block whole.
class TLumCommandScheduleDays : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandScheduleDays, TLumProtocolCommand)
};
class TLumCommandScheduleWeeks : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandScheduleWeeks, TLumProtocolCommand)
};
class TLumCommandScheduleSeasons : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandScheduleSeasons, TLumProtocolCommand)
};
class TLumCommandScheduleEspecials : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandScheduleEspecials, TLumProtocolCommand)
};

// Code 21: the 48 maximum-load zones, whole.
class TLumCommandMaxLoadZones : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandMaxLoadZones, TLumProtocolCommand)
};

// The maximum-power parameters: 32 triples (value, date-time, reset flag), profile A then B; in a
// profile the 8 day triples, then the 8 billing-period triples.
namespace max_power {
constexpr int kQuantities = 8;
constexpr int kDay = 0;
constexpr int kBillingPeriod = 1;
// The first parameter of triple `quantity` of `profile` (0 = A, 1 = B) and `interval`.
constexpr int Triple(int profile, int interval, int quantity) {
  return 27098 + profile * 48 + interval * 24 + quantity * 3;
}
constexpr int Value(int profile, int interval, int quantity) { return Triple(profile, interval, quantity); }
constexpr int DateTime(int profile, int interval, int quantity) {
  return Triple(profile, interval, quantity) + 1;
}
constexpr int ResetFlag(int profile, int interval, int quantity) {
  return Triple(profile, interval, quantity) + 2;
}
// The header interval code of the day (5) and billing-period (6) commands.
constexpr uint8_t IntervalCode(int interval) { return static_cast<uint8_t>(5 + interval); }
}  // namespace max_power

// The commands of one interval: 0 the day, 1 the billing period.
class TLumCommandMaxPowerCustom : public TLumProtocolCommand {
  K_CLASS(TLumCommandMaxPowerCustom, TLumProtocolCommand)
 public:
  TLumCommandMaxPowerCustom(TCustomDriverStorage* storage, TParameters* parameters,
                            const TClassRef& commandClass, const TLumCommandInfo& info, uint8_t interval);
  uint8_t Interval() const { return interval_; }
  // The header's interval code is the command's interval: 5 or 6.
  void FillRequestDescriptor(TLumCommandDescriptor& descriptor) const override;

 protected:
  // Refuses an interval other than the day or the billing period.
  void CheckInterval() const;

 private:
  uint8_t interval_;
};

// Module 1, code 7, read only: the maxima of profiles A and B with the times they occurred.
class TLumCommandReadMaxPower : public TLumCommandMaxPowerCustom {
  K_CLASS(TLumCommandReadMaxPower, TLumCommandMaxPowerCustom)
 public:
  static const TLumCommandInfo Info;
  static constexpr int kProfileOffsets[2] = {0, 98};
  static constexpr int kRecordSize = 12;
  TLumCommandReadMaxPower(TCustomDriverStorage* storage, TParameters* parameters, uint8_t interval);
  void ParseParameters() override;
};

// Code 22, write only: the reset flags of profile A's maxima, then profile B's.
class TLumCommandResetMaxPower : public TLumCommandMaxPowerCustom {
  K_CLASS(TLumCommandResetMaxPower, TLumCommandMaxPowerCustom)
 public:
  static const TLumCommandInfo Info;
  TLumCommandResetMaxPower(TCustomDriverStorage* storage, TParameters* parameters, uint8_t interval);
  void GatherParameters() override;
};

// The parameters these commands carry.
std::span<const TLumRegistration> TariffCommandsRegistrations();
