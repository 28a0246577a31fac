#pragma once
// Combo boxes over a list of stored codes. A code the list lacks (a meter set up by newer firmware)
// gets an entry of its own, so it is shown and written back unchanged until another is chosen.
#include <QComboBox>
#include <cstdint>
#include <vector>

#include "core/domain/Interfaces.h"

// Fills `box` with `list` and chooses `code`; an unknown code is added as `unknownCaption`.
void FillCodeBox(QComboBox* box, const TCodeList& list, int code, const QString& unknownCaption);
// The same, the unknown entry named "Неизвестное значение (N)".
void FillCodeBox(QComboBox* box, const TCodeList& list, int code);
// The code of the chosen entry; raises when nothing is chosen.
int ChosenCode(const QComboBox* box);

// Fills `box` with the names of choice parameter `index` in their order (from the core's choice
// names, which the command line prints too); the stored codes in the same order, for BindComboBox.
std::vector<int64_t> FillChoices(QComboBox* box, int index);
