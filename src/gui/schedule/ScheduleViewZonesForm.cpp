/*
 * Binds the shared schedule's zone list to the ancestor list form and hides the details panel, as
 * a zone shows no details here.
 */
#include "gui/schedule/ScheduleViewZonesForm.h"

TScheduleViewZonesForm::TScheduleViewZonesForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementForm(withExit, parent) {
  setObjectName(QStringLiteral("TScheduleViewZonesForm"));
  setWindowTitle(QStringLiteral("Зоны"));
  DetailsPanel()->hide();
}

TElementsList* TScheduleViewZonesForm::AttachList() { return &TSchedule::Instance().Zones(); }
