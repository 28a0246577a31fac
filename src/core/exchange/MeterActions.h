#pragma once
// What the window and the command line both ask of a meter besides its values: a link check reads
// who the meter is; a restart runs one command.
#include <cstdint>
#include <span>
#include <string>

class TccnConnection;
class TCustomDriverCommands;
class TCustomDriverStorage;
class TParameters;

// The parameters a link check reads, in this order: software versions, build dates and times,
// modification and design variant, current input.
std::span<const int> LinkCheckParameters();

// The meter's modification as the device information shows it: the full text when the meter gives
// one, else the model's name and the modification's letters; empty when the meter gave neither.
std::string DeviceModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                   std::span<const uint8_t> full, const std::string& modelName);
// What answered a link check, from the values it read into `storage` over `connection`: model,
// factory number (the connection's, when it has one) and firmware version.
std::string LinkCheckSummary(const TCustomDriverStorage& storage, const TccnConnection& connection);

enum class TRestartTarget { Device, Interfaces };
// Prepares the restart's one command, to be run as a write.
void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target);
// The meter restarts instead of answering a device restart: one retry at most.
constexpr int32_t kDeviceRestartAttempts = 2;
