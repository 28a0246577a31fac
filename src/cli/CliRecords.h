#pragma once
// The records the sections edit field by field, as one line of text for show and diff, decoded by
// the same core classes the sections use: display groups and the monitoring list as their
// quantities, the deviations recorder with its limits, the archive flags as the ticked cells, the
// impulse outputs, the ports, the zones of maximum load, the calibration coefficients and the
// tariff schedule.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// The stored bytes of another parameter (the schedule's weeks name its day patterns).
using TStoredBytesOf = std::function<std::span<const uint8_t>(int index)>;

// The record as text; nothing when parameter `index` is no record decoded here or its bytes do
// not decode (the caller then writes them in hexadecimal).
std::optional<std::string> RecordText(int index, std::span<const uint8_t> bytes,
                                      const TStoredBytesOf& storedBytesOf);

// The value as show and diff print it: a record as RecordText, anything else as
// ParameterValueText.
std::string ReaderValueText(int index, std::span<const uint8_t> bytes,
                            const TStoredBytesOf& storedBytesOf = {});
