#include "channels/ChannelFactory.h"

#include "channels/PCAComPort.h"
#include "channels/PCAEthernetTCP.h"

std::unique_ptr<TPCACustom> CreateChannel(const TChannelParams& params, IClock& clock) {
  switch (params.ChannelType) {
    case TChannelType::Serial: return std::make_unique<TPCAComPort>(params, clock);
    case TChannelType::Tcp: return std::make_unique<TPCAEthernetTCP>(params, clock);
    default: return nullptr;
  }
}
