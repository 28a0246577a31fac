#pragma once
// The controls of the IEC link settings sections ("МЭК-101", "МЭК-104"), alike on both channels.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QSpinBox;
class QWidget;

// A list of the choices of parameter `index` (the same for both channels).
QComboBox* NewIECSettingChoice(QWidget* parent, const char* name, int index, int initial);
// The stored codes of parameter `index` in the list's order.
std::vector<int64_t> IECSettingCodes(int index);
QSpinBox* NewIECSettingNumber(QWidget* parent, const char* name, int minimum, int maximum, int initial,
                              int step = 1);
// Caption and control, one row each, in a column at the top left.
void LayOutIECSettings(QWidget* panel, std::initializer_list<std::pair<const char*, QWidget*>> rows);
