/*
 * Dialog for one week pattern. The day-week base builds the weekday rows and their choices from
 * the schedule's day patterns, using the captions given here. Check validates the week itself, and
 * the linked list form shows the day patterns with an exit button.
 */
#include "gui/schedule/ScheduleChangeWeeksForm.h"

#include "gui/schedule/ScheduleViewDaysForm.h"

TScheduleChangeWeeksForm::TScheduleChangeWeeksForm(TScheduleWeek& week, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementDayWeekForm(
          week, &TSchedule::Instance().Days(), adding, QStringLiteral("Добавление шаблона недели"),
          QStringLiteral("Редактирование шаблона недели"), QStringLiteral("Шаблоны дней"),
          QStringLiteral("День недели"), QStringLiteral("Шаблон дня"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeWeeksForm"));
  resize(380, 300);
  // Fills the choices only after the base has built its widgets.
  ReloadChoices();
}

std::string TScheduleChangeWeeksForm::Check() const {
  return CheckWeek(static_cast<const TScheduleWeek&>(Element()));
}

TScheduleViewAncestorElementForm* TScheduleChangeWeeksForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewDaysForm>(true);
}
