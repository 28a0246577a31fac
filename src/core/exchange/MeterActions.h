#pragma once
// What the window and the command line both ask of a meter besides its values: a link check reads
// who the meter is; a restart runs one command.
#include <cstdint>
#include <span>

class TCustomDriverCommands;
class TParameters;

// The parameters a link check reads, in this order: software versions, build dates and times,
// modification and design variant, current input.
std::span<const int> LinkCheckParameters();

enum class TRestartTarget { Device, Interfaces };
// Prepares the restart's one command, to be run as a write.
void PrepareRestart(TCustomDriverCommands& commands, TParameters& parameters, TRestartTarget target);
// The meter restarts instead of answering a device restart: one retry at most.
constexpr int32_t kDeviceRestartAttempts = 2;
