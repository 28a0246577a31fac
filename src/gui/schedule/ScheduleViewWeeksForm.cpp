/*
 * Binds the week-pattern list of the shared schedule to the ancestor list form and opens the week
 * change dialog for a chosen or new week.
 */
#include "gui/schedule/ScheduleViewWeeksForm.h"

#include "gui/schedule/ScheduleChangeWeeksForm.h"

TScheduleViewWeeksForm::TScheduleViewWeeksForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(withExit, QStringLiteral("Дни"), QStringLiteral("День недели"),
                                               QStringLiteral("Шаблон дня"), parent) {
  setObjectName(QStringLiteral("TScheduleViewWeeksForm"));
  setWindowTitle(QStringLiteral("Недели"));
}

TElementsList* TScheduleViewWeeksForm::AttachList() { return &TSchedule::Instance().Weeks(); }

bool TScheduleViewWeeksForm::RunDialog(TScheduleElement& element, bool adding) {
  // The cast holds only for week elements, such as the header's NewElement creates; `adding` tells
  // the dialog whether the week is new.
  TScheduleChangeWeeksForm dialog(static_cast<TScheduleWeek&>(element), adding, this);
  return dialog.Run();
}
