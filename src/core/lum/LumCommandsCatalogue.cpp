#include "lum/LumCommandsCatalogue.h"

#include "lum/LumCommandsDisplay.h"
#include "lum/LumCommandsIEC.h"
#include "lum/LumCommandsSystem.h"

namespace {
// The catalogue order. The measurement, tariff and interface commands take their places among
// these as they are added.
constexpr TLumCommandsCatalogue::TFactory kFactories[] = {
    NewLumCommand<TLumCommandFlagDisableCalibration>,
    NewLumCommand<TLumCommandDateTimeData>,
    // TLumCommandDeviceIndicator
    NewLumCommand<TLumCommandIndicator>,
    NewLumCommand<TLumCommandIndicatorContrastTemp>,
    NewLumCommand<TLumCommandDisplayGroups>,
    // TLumCommandImpulseOuts
    NewLumCommand<TLumCommandImpulseIOAllOutsTypes>,
    NewLumCommand<TLumCommandImpulseIOEnergyAllOuts>,
    NewLumCommand<TLumCommandImpulseIOLogicalAllOuts>,
    // TLumCommandPasswords
    NewLumCommand<TLumCommandPasswordFirstSet>,
    NewLumCommand<TLumCommandPasswordSecondSet>,
    // TLumCommandSeasonTimeShift
    NewLumCommand<TLumCommandSeasonTimeShiftRead>,
    NewLumCommand<TLumCommandSeasonTimeShiftWrite>,
    NewLumCommand<TLumCommandStartMeasuringInterval>,
    NewLumCommand<TLumCommandStartStopDateTime>,
    NewLumCommand<TLumCommandSystemDataRead>,
    NewLumCommand<TLumCommandTimeCorrection>,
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
    NewLumCommand<TLumCommandNTP>,
    NewLumCommand<TLumCommandTemperatureInsideDevice>,
    NewLumCommand<TLumCommandDevModificationExt>,
    NewLumCommand<TLumCommandDevModificationFull>,
};
}  // namespace

std::span<const TLumCommandsCatalogue::TFactory> TLumCommandsCatalogue::Factories() { return kFactories; }

TLumCommandsCatalogue::TLumCommandsCatalogue(TCustomDriverStorage* storage, TParameters* parameters) {
  for (TFactory create : Factories()) commands_.push_back(create(storage, parameters));
  for (auto& command : commands_)
    if (const TClassRef* companion = command->Info().ReadCompanion)
      command->SetReadCompanion(Find({companion, 0}));
}

TLumCommandsCatalogue::~TLumCommandsCatalogue() {
  // Freed in reverse order of creation.
  while (!commands_.empty()) commands_.pop_back();
}

TLumProtocolCommand* TLumCommandsCatalogue::Find(const TLumCommandRef& ref) const {
  for (const auto& command : commands_) {
    if (&command->ClassType() != ref.Class) continue;
    if (ref.Interval == 0) return command.get();
    TLumCommandDescriptor descriptor;
    command->FillRequestDescriptor(descriptor);
    if (descriptor.Interval == ref.Interval) return command.get();
  }
  return nullptr;
}
