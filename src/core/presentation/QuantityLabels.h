#pragma once
// The quantities of the meter's lists (display groups, the monitoring archive, the deviations
// recorder) as one line of plain text each, and back. A quantity the catalogue knows is its name
// with its phase or zone ("Uₐ"); any other entry, or one whose phase byte the name cannot carry,
// names its code, measurer and phase byte, so that it reads back to the same bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TQuantityEntry {
  uint8_t Measurer = 0;
  uint8_t Phase = 0;  // the phase (or zone) byte as stored
  uint16_t Code = 0;
  bool operator==(const TQuantityEntry&) const = default;
};

// The entry as a list line shows it.
std::string QuantityLabel(const TQuantityEntry& entry);
// The entry of a line, among the measurers `measurers` accepts; nothing for a line that names no
// such entry.
std::optional<TQuantityEntry> QuantityOfLabel(std::string_view label, bool (*measurers)(int));

// The measurer of a group's name ("Напряжение") or of "измеритель № N"; -1 for neither.
int MeasurerOfName(std::string_view name);
