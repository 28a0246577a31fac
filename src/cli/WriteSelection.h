#pragma once
// Which parameters of a configuration file a write sends to the meter: one rule for `write` and for
// a fleet that checks every meter's configuration before any meter is contacted.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/job/WriteScope.h"

class TCustomDriverCommands;
class TParametersList;

// The parameters a write of the file sends: those named in `params` (each must be in the file and
// written by a command of the meter), or, without it, the file's parameters that the sections write
// with every "Запись ..." box cleared (the clock, the work mode and the addresses go only when
// named) and that a command writes. `named` are added to the default set as if named in `params`,
// and with `params` must be among them. False with the message.
bool WriteSelection(const TParametersList& fileList, const std::string& filePath,
                    const std::optional<std::vector<int>>& params, const std::vector<int>& named,
                    const TCustomDriverCommands& commands, std::vector<int>& indexes, std::string& error);
