/*
 * Builds a serial or TCP channel on the given clock by type; any other type yields null, which
 * callers must check.
 */
#include "core/channels/ChannelFactory.h"

#include "core/channels/PCAComPort.h"
#include "core/channels/PCAEthernetTCP.h"

std::unique_ptr<TPCACustom> CreateChannel(const TChannelParams& params, IClock& clock) {
  switch (params.ChannelType) {
    case TChannelType::Serial:
      return std::make_unique<TPCAComPort>(params, clock);
    case TChannelType::Tcp:
      return std::make_unique<TPCAEthernetTCP>(params, clock);
    default:
      return nullptr;
  }
}
