#pragma once
// The day pattern and week dialogs: a slot per row, each chosen from the referred elements.
#include <vector>

#include "gui/schedule/ScheduleChangeAncestorElementWithTransitionForm.h"

class QComboBox;
class QTableWidget;

// A grid of the element's slots, each chosen from the names of the referred elements.
class TScheduleChangeAncestorElementDayWeekForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeAncestorElementDayWeekForm(TScheduleElement& element, TElementsList* referred, bool adding,
                                            const QString& addTitle, const QString& changeTitle,
                                            const QString& link, const QString& slotColumn,
                                            const QString& valueColumn, QWidget* parent);
  QTableWidget* grdSlots;
  // The drop-down of a slot's row.
  QComboBox* SlotBox(int row) const;
  // Chooses the referred element named `name` for the slot, as the drop-down does.
  void ChooseForSlot(int row, const QString& name);

 protected:
  void ReloadChoices() override;
  // Rebuilds every row from the element.
  virtual void ShowSlots();

 private:
  std::vector<TScheduleElement*> choices_;
};
