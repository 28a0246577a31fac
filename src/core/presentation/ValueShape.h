#pragma once
// What a section's control needs to show one parameter as the presentation does: the kind of
// control, its range in the units it shows, its decimals, its list of choices, its unit. A frame
// fills a spin box's range or a combo box's items from here instead of from its own constants.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/ChoiceNames.h"

enum class TValueKind : uint8_t {
  Number,    // a whole number (spin box, number field, interval selector)
  Decimal,   // a real number with a fixed number of decimals
  Choice,    // one of a list of names (combo box, radio buttons)
  Box,       // a check box: "да" ticked, "нет" not
  Text,      // characters of a text field
  Address,   // an IPv4 address "a.b.c.d"
  DateTime,  // "dd.mm.yyyy hh:mm:ss" (the maximum-power times: "dd.mm.yyyy hh:mm")
  Date,      // "dd.mm.yyyy"
  Record,    // a record the section edits field by field: a list of entries, one per line
};

struct TValueShape {
  TValueKind Kind = TValueKind::Text;
  // Shown, never taken back (versions, the measured temperature, the calibration).
  bool ReadOnly = false;
  // The range the control holds, in its own units (Min == Max: no range).
  double Min = 0;
  double Max = 0;
  int Step = 1;
  int Decimals = 0;
  bool PlusSign = false;  // "+" before a positive number
  // A box whose stored byte is the opposite of its tick (ticked is the stored 0).
  bool Inverted = false;
  // Characters a text field takes.
  int MaxLength = 0;
  // The names of a choice in the control's order, with the stored values behind them.
  std::vector<TChoiceName> Choices;
  // The unit the section writes beside the control ("с", "%", "В"); empty for none.
  std::string_view Unit;

  bool HasRange() const { return Min != Max; }
};

// The stored bytes of another parameter: a few values read as their section shows them only
// together with another one (an IEC upper limit with its send mode, a maximum with its time, the
// nominal voltages' range with the input and its ratio). Empty where none is at hand.
using TStoredBytesOf = std::function<std::span<const uint8_t>(int index)>;
