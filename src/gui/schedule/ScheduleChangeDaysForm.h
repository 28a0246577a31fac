#pragma once
// Adds or changes a day pattern: a zone per half hour, with a diagram of the day.
#include "gui/schedule/ScheduleChangeAncestorElementDayWeekForm.h"

class TScheduleDayDiagram;

class TScheduleChangeDaysForm : public TScheduleChangeAncestorElementDayWeekForm {
  Q_OBJECT
 public:
  TScheduleChangeDaysForm(TScheduleDay& day, bool adding, QWidget* parent = nullptr);
  TScheduleDayDiagram* pnlDiagram = nullptr;

 protected:
  std::string Check() const override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ShowSlots() override;
};
