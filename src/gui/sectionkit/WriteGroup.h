#pragma once
// The groups of controls that a section writes only on request: each is a group box whose check
// box ("Запись ...") chooses whether a write sends its parameters. While the box is cleared the
// group's controls are disabled and are not taken into the working storage either: the storage
// keeps what was read or loaded, so a save never stumbles over a control nobody could edit.
#include <QGroupBox>
#include <initializer_list>

#include "core/domain/SectionCatalogue.h"
#include "core/params/DriverGUI.h"

// The group of one write switch of a section: captioned with the switch's caption in the catalogue
// and standing for its bit, cleared at first.
class TWriteGroup : public QGroupBox {
  Q_OBJECT
 public:
  TWriteGroup(TSectionId section, int switchBit, QWidget* parent = nullptr);
  int SwitchBit() const { return bit_; }

 private:
  int bit_;
};

// The displayer takes its value only while the group's box is ticked.
void TakeOnlyWhileTicked(TGUIDisplayer* displayer, const QGroupBox* group);

// The bits of the groups whose boxes are ticked.
TSectionSwitches TickedSwitches(std::initializer_list<const TWriteGroup*> groups);
