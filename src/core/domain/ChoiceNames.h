#pragma once
// The names under which the sections offer the stored numbers of choice parameters (a combo box or
// a group of radio buttons), in the order the sections list them. The sections fill their lists
// from here, and the presentation (core/presentation) shows and reads a choice by its name.
#include <span>
#include <string_view>

struct TChoiceName {
  int Value;
  std::string_view Name;
};

// The choices of parameter `index` in the sections' order; empty when it is not a choice parameter.
std::span<const TChoiceName> ChoiceNamesOf(int index);
// The name of the stored value, or empty when the value has none.
std::string_view ChoiceName(int index, int value);
