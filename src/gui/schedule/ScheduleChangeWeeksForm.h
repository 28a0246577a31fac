#pragma once
// Adds or changes a week: a day pattern per weekday.
#include "gui/schedule/ScheduleChangeAncestorElementDayWeekForm.h"

class TScheduleChangeWeeksForm : public TScheduleChangeAncestorElementDayWeekForm {
  Q_OBJECT
 public:
  TScheduleChangeWeeksForm(TScheduleWeek& week, bool adding, QWidget* parent = nullptr);

 protected:
  std::string Check() const override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
};
