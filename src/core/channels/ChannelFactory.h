#pragma once
// Builds the channel that a parameter record describes: a serial channel for type 1, a TCP
// channel for type 2, none for any other type. The channel comes back closed, with its
// construction outcome as its last error.
#include <memory>

#include "core/channels/PCACustom.h"

std::unique_ptr<TPCACustom> CreateChannel(const TChannelParams& params, IClock& clock = DefaultClock());
