#pragma once
// Parameter values as a reader of the command line takes them, and back from such text.
#include <span>
#include <string>
#include <string_view>

#include "core/params/StorageValueText.h"

// The value of parameter `index` for a reader: a choice as its name with the stored number
// ("Всегда летнее (0)"), anything else as StorageValueText (records in hexadecimal; the command
// line decodes them with the sections' own classes first, see cli/CliRecords.h).
std::string ParameterValueText(int index, std::span<const uint8_t> bytes);

// The reverse of StorageValueText for `set`: the text into the value's bytes (numbers with a comma
// or a point, texts, "a.b.c.d", "dd.mm.yyyy hh:mm:ss", records in hexadecimal of their exact
// size; a choice also by its name). False with the reason when the text is no value of the kind.
bool StorageValueFromText(int index, std::string_view text, std::span<uint8_t> bytes, std::string& error);

// Values that the meter measures or keeps by itself rather than holds as its configuration: its
// clock, its temperature, the maximum-power values and their times. "diff" leaves them out.
bool MeasuredByMeter(int index);
