/*
 * Constructs the device around a channel, either built from parameters or handed in; Vorn devices
 * match reply headers with the Lum header rule.
 */
#include "core/lum/CustomDevice.h"

#include "core/channels/ChannelFactory.h"

TCustomDevice::TCustomDevice(const TChannelParams& params, IClock& clock)
    : channel_(CreateChannel(params, clock)) {}

TCustomDevice::TCustomDevice(std::unique_ptr<TPCACustom> channel) : channel_(std::move(channel)) {}

TCustomDevice::~TCustomDevice() = default;

bool TCustomVornDevice::MatchHeader(const uint8_t* received, const uint8_t* request) const {
  return MatchLumHeader(received, request);
}
