/*
 * Owns one instance of each Lum protocol command and gives access to them by class and, where
 * needed, by interval. The constructor creates commands in kFactories order. A second pass then
 * links each command that declares a read companion to that companion's instance. Driver code
 * reaches instances through Find with a TLumCommandRef. Find returns the first instance in
 * catalogue order that matches the class and, when asked, the request interval. Instances stay
 * owned by the catalogue until it is destroyed.
 */
#include "core/lum/LumCommandsCatalogue.h"

#include "core/lum/LumCommandsDisplay.h"
#include "core/lum/LumCommandsIEC.h"
#include "core/lum/LumCommandsInterfaces.h"
#include "core/lum/LumCommandsMeasuring.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/lum/LumCommandsTariff.h"

namespace {

// The interval is a template argument, so each instance of this template is a plain function with
// the TFactory signature. This lets one class appear twice in the table, once for each max-power
// interval.
template <class T, int Interval>
std::unique_ptr<TLumProtocolCommand> NewMaxPowerCommand(TCustomDriverStorage* storage,
                                                        TParameters* parameters) {
  return std::make_unique<T>(storage, parameters, static_cast<uint8_t>(Interval));
}

// The catalogue order; the comments name the aggregates of related commands.
constexpr TLumCommandsCatalogue::TFactory kFactories[] = {
    NewLumCommand<TLumCommandArchiving>,
    // TLumCommandArchivingSecSliceAll
    NewLumCommand<TLumCommandArchivingSecSliceOne>,
    NewLumCommand<TLumCommandArchivingSecSliceTwo>,
    NewLumCommand<TLumCommandCalculatingIntervals>,
    NewLumCommand<TLumCommandCalibrationCoeffs>,
    NewLumCommand<TLumCommandFlagDisableCalibration>,
    NewLumCommand<TLumCommandDateTimeData>,
    NewLumCommand<TLumCommandDeviations>,
    // TLumCommandDeviceIndicator
    NewLumCommand<TLumCommandIndicator>,
    NewLumCommand<TLumCommandIndicatorContrastTemp>,
    NewLumCommand<TLumCommandDisplayGroups>,
    // TLumCommandImpulseOuts
    NewLumCommand<TLumCommandImpulseIOAllOutsTypes>,
    NewLumCommand<TLumCommandImpulseIOEnergyAllOuts>,
    NewLumCommand<TLumCommandImpulseIOLogicalAllOuts>,
    NewLumCommand<TLumCommandInterfaceThreePorts>,
    NewLumCommand<TLumCommandInterfaceThreePortsAdd>,
    NewLumCommand<TLumCommandInterfaceEthernet>,
    NewLumCommand<TLumCommandMaxLoadZones>,
    NewLumCommand<TLumCommandMeasurParamsSettings>,
    NewLumCommand<TLumCommandMeasuringCalcExtParams>,
    NewLumCommand<TLumCommandMeterConstant>,
    NewLumCommand<TLumCommandModbus>,
    // TLumCommandPasswords
    NewLumCommand<TLumCommandPasswordFirstSet>,
    NewLumCommand<TLumCommandPasswordSecondSet>,
    NewLumCommand<TLumCommandPPP>,
    // TLumCommandReadResetMaxPowerAll
    NewMaxPowerCommand<TLumCommandReadMaxPower, max_power::kDay>,
    NewMaxPowerCommand<TLumCommandReadMaxPower, max_power::kBillingPeriod>,
    NewMaxPowerCommand<TLumCommandResetMaxPower, max_power::kDay>,
    NewMaxPowerCommand<TLumCommandResetMaxPower, max_power::kBillingPeriod>,
    // TLumCommandSeasonTimeShift
    NewLumCommand<TLumCommandSeasonTimeShiftRead>,
    NewLumCommand<TLumCommandSeasonTimeShiftWrite>,
    // TLumCommandSchedule
    NewLumCommand<TLumCommandScheduleDays>,
    NewLumCommand<TLumCommandScheduleWeeks>,
    NewLumCommand<TLumCommandScheduleSeasons>,
    NewLumCommand<TLumCommandScheduleEspecials>,
    NewLumCommand<TLumCommandStartMeasuringInterval>,
    NewLumCommand<TLumCommandStartStopDateTime>,
    NewLumCommand<TLumCommandSystemDataRead>,
    NewLumCommand<TLumCommandTimeCorrection>,
    NewLumCommand<TLumCommandWebPages>,
    NewLumCommand<TLumCommandWorkRegime>,
    // TLumCommandIECCatalogue
    NewLumCommand<TLumCommandIECParamsMSecSWord>,
    NewLumCommand<TLumCommandIECParamsMSecFloat>,
    NewLumCommand<TLumCommandIECSocket1ParamsSecSWord>,
    NewLumCommand<TLumCommandIECSocket2ParamsSecSWord>,
    NewLumCommand<TLumCommandIECSocket1ParamsSecFloat>,
    NewLumCommand<TLumCommandIECSocket2ParamsSecFloat>,
    NewLumCommand<TLumCommandIECSocket1ParamsDaySWord>,
    NewLumCommand<TLumCommandIECSocket2ParamsDaySWord>,
    NewLumCommand<TLumCommandIECParamsDayFloat>,
    NewLumCommand<TLumCommandIECParamsEnergyFloat>,
    NewLumCommand<TLumCommandIECParamsEnergyCorrectionFloat>,
    NewLumCommand<TLumCommandIECParamsPowerAFloat>,
    NewLumCommand<TLumCommandIECParamsPowerBFloat>,
    NewLumCommand<TLumCommandIECParamsSurgeSWord>,
    NewLumCommand<TLumCommandIECParamsSurgeFloat>,
    NewLumCommand<TLumCommandIECParamsShortTermFlicker>,
    NewLumCommand<TLumCommandIECParamsLongTermFlicker>,
    NewLumCommand<TLumCommandIECSettings>,
    NewLumCommand<TLumCommandOrbiz>,
    NewLumCommand<TLumCommandNTP>,
    NewLumCommand<TLumCommandTemperatureInsideDevice>,
    NewLumCommand<TLumCommandDevModificationExt>,
    NewLumCommand<TLumCommandDevModificationFull>,
};
}  // namespace

// The table's order is also Find's search order. When a class appears twice, a reference with
// interval 0 gets the earlier entry.
std::span<const TLumCommandsCatalogue::TFactory> TLumCommandsCatalogue::Factories() { return kFactories; }

TLumCommandsCatalogue::TLumCommandsCatalogue(TCustomDriverStorage* storage, TParameters* parameters) {
  // All commands are created before any companion is linked, so a companion later in the table can
  // still be found.
  for (TFactory create : Factories()) commands_.push_back(create(storage, parameters));
  for (auto& command : commands_)
    if (const TClassRef* companion = command->Info().ReadCompanion)
      command->SetReadCompanion(Find({companion, 0}));
}

TLumCommandsCatalogue::~TLumCommandsCatalogue() {
  // Freed in reverse order of creation.
  while (!commands_.empty()) commands_.pop_back();
}

// A linear scan that compares class identity by the address of the class record.
TLumProtocolCommand* TLumCommandsCatalogue::Find(const TLumCommandRef& ref) const {
  for (const auto& command : commands_) {
    if (&command->ClassType() != ref.Class) continue;
    // Interval 0 means any interval, so the first command of the class is returned without
    // building a descriptor.
    if (ref.Interval == 0) return command.get();
    TLumCommandDescriptor descriptor;
    // The interval is not stored here. Each candidate of the class fills its own request
    // descriptor, and that descriptor's Interval is compared with the one asked for.
    command->FillRequestDescriptor(descriptor);
    if (descriptor.Interval == ref.Interval) return command.get();
  }
  // No match returns null. The driver's CatalogueCommand turns this into an exception.
  return nullptr;
}
