#pragma once
// What a write of a configuration sends and what it leaves out of what its source (a file, the
// window's sections) holds, and why: one rule for the window, the command line and a fleet, so that
// each says the same of the same write.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/lum/CommandMode.h"

class TCustomDriverCommands;

// Whether some command of the meter carries the parameter in the direction (cmRead, cmWrite).
bool CarriedByMeter(const TCustomDriverCommands& commands, int index, TCommandMode mode);

// The held parameters a write leaves out, for one reason.
struct TLeftOutGroup {
  // "записывается только с отметкой «Запись параметров NTP»", "не выбран для записи", "в прибор
  // не записывается"
  std::string Reason;
  // The caption of the "Запись ..." box that would have it written; empty for the other reasons.
  std::string Box;
  std::vector<int> Indexes;  // in the order held
};

// Of `held`, those `written` leaves out, grouped by why: each "Запись ..." box whose section writes
// the parameter only while it is ticked (in the window's order of sections and boxes), then what
// could be written but was not chosen (another scope, a --params list), then what no write carries
// (what the meter measures or is made with). Empty when everything held is written.
std::vector<TLeftOutGroup> LeftOutOfWrite(std::span<const int> held, std::span<const int> written,
                                          const TCustomDriverCommands& commands);
