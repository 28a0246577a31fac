/*
 * Builds the special-day dialog: a date picker and a drop-down of day patterns sorted by number.
 * Picking a pattern writes it into the element's slot 0 at once. The date is only checked, and
 * then written, when "Принять" passes. The link opens the day-pattern list, and on return the
 * drop-down is rebuilt from that list.
 */
#include "gui/schedule/ScheduleChangeEspecialsForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QSignalBlocker>
#include <algorithm>

#include "gui/schedule/ScheduleTexts.h"
#include "gui/schedule/ScheduleViewDaysForm.h"

TScheduleChangeEspecialsForm::TScheduleChangeEspecialsForm(TScheduleEspecial& especial, bool adding,
                                                           QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(
          especial, &TSchedule::Instance().Days(), adding, QStringLiteral("Добавление особого дня"),
          QStringLiteral("Редактировнаие особого дня"), QStringLiteral("Шаблоны дней"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeEspecialsForm"));
  dtpDate = new QDateEdit(ScheduleDialogDate(especial.Date()), Content());
  dtpDate->setObjectName(QStringLiteral("dtpDate"));
  dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  // Later dates do not fit the meter's record; "Принять" says so should one get here.
  dtpDate->setDateRange(QDate(schedule_checks::kFirstEspecialYear, 1, 1),
                        QDate(schedule_checks::kLastRecordYear, 12, 31));
  // The tooltip states the range that the picker enforces.
  dtpDate->setToolTip(QString::fromUtf8(schedule_checks::kEspecialDateRange));
  dtpDate->setCalendarPopup(true);
  cbDay = new QComboBox(Content());
  cbDay->setObjectName(QStringLiteral("cbDay"));
  connect(cbDay, &QComboBox::activated, this, &TScheduleChangeEspecialsForm::DayChosen);
  auto* form = new QFormLayout(Content());
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("Дата особого дня"), dtpDate);
  form->addRow(QStringLiteral("Шаблон дня"), cbDay);
  resize(340, 180);
  // Called last, once cbDay exists, so the drop-down and the element's slot 0 agree from the
  // start.
  ReloadChoices();
}

void TScheduleChangeEspecialsForm::ReloadChoices() {
  days_ = ScheduleElementsByNumber(Referred());
  const QSignalBlocker blocker(cbDay);
  cbDay->clear();
  for (const TScheduleElement* day : days_) cbDay->addItem(ScheduleChoiceName(day));
  if (days_.empty()) {
    cbDay->addItem(QString::fromUtf8(kScheduleNotSet));
    cbDay->setCurrentIndex(0);
    return;
  }
  // Finds the element's current pattern in the sorted list. Example: patterns numbered 1, 2 and 3,
  // with slot 0 holding number 2, give index 1.
  const auto shown = std::find(days_.begin(), days_.end(), Element().Slot(0));
  // When slot 0 is empty or its pattern has left the list, index 0 is shown, and DayChosen also
  // writes that first pattern into the element.
  DayChosen(shown == days_.end() ? 0 : static_cast<int>(shown - days_.begin()));
}

void TScheduleChangeEspecialsForm::DayChosen(int index) {
  // Ignores any index outside days_, including -1. Nothing is written while only the not-set item
  // is shown.
  if (index < 0 || index >= static_cast<int>(days_.size())) return;
  cbDay->setCurrentIndex(index);
  // The shown pattern is the special day's at once.
  Element().SetSlot(0, days_[index]);
}

std::string TScheduleChangeEspecialsForm::Check() const {
  // Checks the picker's date, not the element's, because ApplyDate copies the date in only after
  // this check passes.
  return CheckEspecial(TSchedule::Instance().Especials(), static_cast<const TScheduleEspecial&>(Element()),
                       ScheduleDateValue(dtpDate->date()));
}

void TScheduleChangeEspecialsForm::ApplyDate() {
  static_cast<TScheduleEspecial&>(Element()).SetDate(ScheduleDateValue(dtpDate->date()));
}

TScheduleViewAncestorElementForm* TScheduleChangeEspecialsForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewDaysForm>(true);
}
