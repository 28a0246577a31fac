#pragma once
// The names under which the sections offer the stored numbers of choice parameters (a combo box or
// a group of radio buttons): for plain-text output such as the command line's "show", which writes
// a choice as its name with the stored number ("Всегда летнее (0)"). Parameters missing here are
// written as their number.
#include <span>
#include <string_view>

struct TChoiceName {
  int Value;
  std::string_view Name;
};

// The choices of parameter `index`; empty when it is not a choice parameter listed here.
std::span<const TChoiceName> ChoiceNamesOf(int index);
// The name of the stored value, or empty when the value has none.
std::string_view ChoiceName(int index, int value);
