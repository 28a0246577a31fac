/*
 * Declares the special-day dialog. It keeps its patterns in number order, so a drop-down index
 * maps straight to an element.
 */
#pragma once
// Adds or changes a special day: a date and its day pattern.
#include <vector>

#include "gui/schedule/ScheduleChangeAncestorElementWithTransitionForm.h"

class QComboBox;
class QDateEdit;

class TScheduleChangeEspecialsForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeEspecialsForm(TScheduleEspecial& especial, bool adding, QWidget* parent = nullptr);

  QDateEdit* dtpDate;
  QComboBox* cbDay;

 protected:
  std::string Check() const override;
  void ApplyDate() override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ReloadChoices() override;

 private:
  void DayChosen(int index);
  // In the same order as cbDay's items whenever at least one pattern exists.
  std::vector<TScheduleElement*> days_;
};
