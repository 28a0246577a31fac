#include "core/exchange/MeterActions.h"

#include "core/lum/CustomDriverCommands.h"
#include "core/lum/LumCommandsCatalogue.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/params/ParameterIndexes.h"

std::span<const int> LinkCheckParameters() {
  static constexpr int kIndexes[] = {
      pi::SoftwareVersion,   pi::DspSoftwareVersion,     pi::SoftwareBuildDate,
      pi::SoftwareBuildTime, pi::DspSoftwareBuildDate,   pi::DeviceModification,
      pi::DeviceDesign,      pi::DeviceModificationFull, pi::CurrentInput};
  return kIndexes;
}

void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target) {
  TCustomDriverStorage* storage = &commands.ExchangeStorage();
  commands.PrepareOneCommand(target == TRestartTarget::Device
                                 ? NewLumCommand<TLumCommandResetDevice>(storage, &parameters)
                                 : NewLumCommand<TLumCommandResetInterfacesProtocols>(storage, &parameters),
                             cmWrite);
}
