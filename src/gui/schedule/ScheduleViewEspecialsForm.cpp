/*
 * Binds the special-days list form to the schedule's list of special days. It hides the details
 * panel and shows each element's date and day pattern as two extra list columns with numeric sort
 * keys. Each special day is edited through its change dialog.
 */
#include "gui/schedule/ScheduleViewEspecialsForm.h"

#include <QTreeWidget>

#include "gui/schedule/ScheduleChangeEspecialsForm.h"
#include "gui/schedule/ScheduleTexts.h"

TScheduleViewEspecialsForm::TScheduleViewEspecialsForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithAddchangeForm(withExit, parent) {
  setObjectName(QStringLiteral("TScheduleViewEspecialsForm"));
  setWindowTitle(QStringLiteral("Особые дни"));
  // No slot grid here; the date and day pattern live in the list columns instead.
  DetailsPanel()->hide();
}

TElementsList* TScheduleViewEspecialsForm::AttachList() { return &TSchedule::Instance().Especials(); }

QStringList TScheduleViewEspecialsForm::ExtraColumns() const {
  return {QStringLiteral("Дата"), QStringLiteral("Шаблон дня")};
}

void TScheduleViewEspecialsForm::FillExtraColumns(QTreeWidgetItem& item,
                                                  const TScheduleElement& element) const {
  const auto& especial = static_cast<const TScheduleEspecial&>(element);
  item.setText(colDate, ScheduleDateText(especial.Date(), true));
  // The raw date number is the sort key, so rows sort by date order rather than by the month-name
  // text.
  item.setData(colDate, SortRole, especial.Date());
  const TScheduleElement* day = especial.Slot(0);
  item.setText(colDay, ScheduleListName(day));
  // A missing day pattern shows an empty name and sorts with key 0.
  item.setData(colDay, SortRole, day ? day->Number() : 0);
}

bool TScheduleViewEspecialsForm::RunDialog(TScheduleElement& element, bool adding) {
  TScheduleChangeEspecialsForm dialog(static_cast<TScheduleEspecial&>(element), adding, this);
  return dialog.Run();
}
