/*
 * Binds the day-pattern list form to the schedule's list of days and titles its details grid. Each
 * day is edited through its own change dialog.
 */
#include "gui/schedule/ScheduleViewDaysForm.h"

#include "gui/schedule/ScheduleChangeDaysForm.h"

TScheduleViewDaysForm::TScheduleViewDaysForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(
          withExit, QStringLiteral("Зоны"), QStringLiteral("Время начала"), QStringLiteral("Зона"), parent) {
  setObjectName(QStringLiteral("TScheduleViewDaysForm"));
  setWindowTitle(QStringLiteral("Шаблоны дня"));
}

TElementsList* TScheduleViewDaysForm::AttachList() { return &TSchedule::Instance().Days(); }

bool TScheduleViewDaysForm::RunDialog(TScheduleElement& element, bool adding) {
  // The element comes from the days list or from NewElement, which creates a TScheduleDay, so the
  // cast matches.
  TScheduleChangeDaysForm dialog(static_cast<TScheduleDay&>(element), adding, this);
  return dialog.Run();
}
