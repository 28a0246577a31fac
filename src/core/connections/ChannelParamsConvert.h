#pragma once
// The channel parameters of a connection mode: what the exchange opens its channel with.
#include "core/channels/ChannelParams.h"
#include "core/connections/ConModes.h"

// No mode gives the empty record. The port name goes over whole: on Linux it is a device name
// under /dev or a full path, longer than the six characters of a Windows COM name.
TChannelParams ConModeToChannelParams(const TccnCustomConMode* mode);
// The same with the number of attempts to open the channel (the mode's MaxAttemptCountOnConnect,
// held to 0 .. 65535; 0 still makes one attempt) and the byte of the thread's creator.
TChannelParamsEx ConModeToChannelParamsEx(const TccnCustomConMode* mode, uint8_t creatorByte = 0);
