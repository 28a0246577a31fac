#pragma once
// The groups of controls that a section writes only on request: each is a group box whose check
// box ("Запись ...") chooses whether a write sends its parameters. While the box is cleared the
// group's controls are disabled and are not taken into the working storage either: the storage
// keeps what was read or loaded, so a save never stumbles over a control nobody could edit.
#include <QGroupBox>

#include "core/domain/SectionCatalogue.h"
#include "core/params/DriverGUI.h"

// A group box with a "Запись ..." check box, cleared.
inline QGroupBox* NewWriteGroup(const QString& caption, QWidget* parent = nullptr) {
  auto* group = new QGroupBox(caption, parent);
  group->setCheckable(true);
  group->setChecked(false);
  return group;
}

// The displayer takes its value only while the group's box is ticked.
inline void TakeOnlyWhileTicked(TGUIDisplayer* displayer, const QGroupBox* group) {
  TGUIDisplayerHandler take = displayer->OnTakeValue;
  if (!take) return;
  displayer->OnTakeValue = [take, group](TGUIDisplayer& d) {
    if (group->isChecked()) take(d);
  };
}

// Bit i for the i-th group ticked.
inline TSectionSwitches TickedSwitches(std::initializer_list<const QGroupBox*> groups) {
  TSectionSwitches switches = 0;
  int bit = 0;
  for (const QGroupBox* group : groups) {
    if (group->isChecked()) switches |= TSectionSwitches{1} << bit;
    ++bit;
  }
  return switches;
}
