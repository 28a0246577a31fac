/*
 * Builds the write-switch group boxes and ties displayers and switch masks to whether each box is
 * ticked.
 */
#include "gui/sectionkit/WriteGroup.h"

#include "gui/ix/TextCanvas.h"

TWriteGroup::TWriteGroup(TSectionId section, int switchBit, QWidget* parent)
    : QGroupBox(QStr(SectionDesc(section).WriteSwitches.at(static_cast<size_t>(switchBit))), parent),
      bit_(switchBit) {
  setCheckable(true);
  setChecked(false);
}

void TakeOnlyWhileTicked(TGUIDisplayer* displayer, const QGroupBox* group) {
  // The former handler is captured by value, so the wrapper calls it only while the box is ticked;
  // a displayer without a handler is left untouched.
  TGUIDisplayerHandler take = displayer->OnTakeValue;
  if (!take) return;
  displayer->OnTakeValue = [take, group](TGUIDisplayer& d) {
    if (group->isChecked()) take(d);
  };
}

TSectionSwitches TickedSwitches(std::initializer_list<const TWriteGroup*> groups) {
  TSectionSwitches switches = 0;
  for (const TWriteGroup* group : groups)
    if (group->isChecked()) switches |= TSectionSwitches{1} << group->SwitchBit();
  return switches;
}
