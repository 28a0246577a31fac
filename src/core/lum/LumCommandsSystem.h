#pragma once
// The system, identity and time commands: the meter's identity (system data, modification), its
// clock and calendar, its work mode, temperature and calibration flag, and the two restarts.
#include <span>

#include "core/lum/LumProtocolCommand.h"

// Code 1: the wanted start and stop of the meter.
class TLumCommandStartStopDateTime : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandStartStopDateTime, TLumProtocolCommand)
};

// Code 2, read only: start time, software versions and dates, modification; the modification's
// first character also gives the current input (1 or 5 A).
class TLumCommandSystemDataRead : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandSystemDataRead, TLumProtocolCommand)
 public:
  static constexpr int kVersionOffset = 30;
  static constexpr int kVersionLength = 5;
  static constexpr int kModificationOffset = 79;
  void ParseParameters() override;
  // The five characters of the software version in the data block, as the meter sent them.
  std::string VersionText() const;
};

// Module 0, code 1, read only, from 5.13: the design variant.
class TLumCommandDevModificationExt : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandDevModificationExt, TLumProtocolCommand)
};

// Code 67, read only, from 6.40: the full modification string.
class TLumCommandDevModificationFull : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandDevModificationFull, TLumProtocolCommand)
};

// Code 50: current date and time and the time zone.
class TLumCommandDateTimeData : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandDateTimeData, TLumProtocolCommand)
};

// Code 48, read only: the seasonal time with the transitions the meter calculated itself.
class TLumCommandSeasonTimeShiftRead : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandSeasonTimeShiftRead, TLumProtocolCommand)
};

// Code 48, write only (shorter than the read); its read companion is the read above.
class TLumCommandSeasonTimeShiftWrite : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandSeasonTimeShiftWrite, TLumProtocolCommand)
};

// Code 49: the starts of the day, week and month.
class TLumCommandStartMeasuringInterval : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandStartMeasuringInterval, TLumProtocolCommand)
};

// Code 23: automatic and programmed clock corrections.
class TLumCommandTimeCorrection : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandTimeCorrection, TLumProtocolCommand)
};

// Code 60: NTP synchronisation.
class TLumCommandNTP : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandNTP, TLumProtocolCommand)
};

// Code 10: the work mode.
class TLumCommandWorkRegime : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandWorkRegime, TLumProtocolCommand)
};

// Code 64, read only: hundredths of a degree, signed.
class TLumCommandTemperatureInsideDevice : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandTemperatureInsideDevice, TLumProtocolCommand)
 public:
  void ParseParameters() override;
};

// Code 59: the calibration-prohibit flag.
class TLumCommandFlagDisableCalibration : public TLumProtocolCommand {
  LUM_COMMAND(TLumCommandFlagDisableCalibration, TLumProtocolCommand)
};

// The restarts: write only, the data block is the word 4C70h. Made for one run each, never
// registered with parameters.
class TLumCommandResetService : public TLumProtocolCommand {
  LUM_COMMAND_BASE(TLumCommandResetService, TLumProtocolCommand)
 public:
  static constexpr uint16_t kResetWord = 0x4C70;
  void GatherParameters() override;
};

// Code 65.
class TLumCommandResetDevice : public TLumCommandResetService {
  LUM_COMMAND(TLumCommandResetDevice, TLumCommandResetService)
};

// Code 66.
class TLumCommandResetInterfacesProtocols : public TLumCommandResetService {
  LUM_COMMAND(TLumCommandResetInterfacesProtocols, TLumCommandResetService)
};

// The parameters these commands carry.
std::span<const TLumRegistration> SystemCommandsRegistrations();
