/*
 * This dialog edits a day pattern or a week as a grid with one row per slot. Each row holds a
 * fixed label and a drop-down of the referred elements' names. A user choice goes to
 * ChooseForSlot, which looks the name up among choices_, sets the slot, and then rebuilds every
 * row through ShowSlots. ReloadChoices refills choices_ from ScheduleElementsByNumber(Referred())
 * before the same rebuild.
 */
#include "gui/schedule/ScheduleChangeAncestorElementDayWeekForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/schedule/ScheduleTexts.h"

TScheduleChangeAncestorElementDayWeekForm::TScheduleChangeAncestorElementDayWeekForm(
    TScheduleElement& element, TElementsList* referred, bool adding, const QString& addTitle,
    const QString& changeTitle, const QString& link, const QString& slotColumn, const QString& valueColumn,
    QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(element, referred, adding, addTitle, changeTitle, link,
                                                       parent) {
  // The row count is fixed here from SlotCount. ShowSlots and SlotBox assume the element keeps
  // that many slots.
  grdSlots = new QTableWidget(element.SlotCount(), 2, Content());
  grdSlots->setObjectName(QStringLiteral("grdSlots"));
  grdSlots->setHorizontalHeaderLabels({slotColumn, valueColumn});
  grdSlots->verticalHeader()->hide();
  grdSlots->verticalHeader()->setDefaultSectionSize(22);
  grdSlots->setColumnWidth(0, 110);
  grdSlots->horizontalHeader()->setStretchLastSection(true);
  grdSlots->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < element.SlotCount(); ++row) {
    grdSlots->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(element.SlotLabel(row))));
    auto* box = new QComboBox(grdSlots);
    box->setObjectName(QStringLiteral("cbSlot%1").arg(row));
    box->setPlaceholderText(QString::fromUtf8(kScheduleNotSet));
    // activated fires only on a user choice. ShowSlots also blocks signals while it refills, so
    // rebuilding never re-enters ChooseForSlot.
    connect(box, &QComboBox::activated, this,
            [this, row, box](int) { ChooseForSlot(row, box->currentText()); });
    grdSlots->setCellWidget(row, 1, box);
  }
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grdSlots, 1);
}

QComboBox* TScheduleChangeAncestorElementDayWeekForm::SlotBox(int row) const {
  return static_cast<QComboBox*>(grdSlots->cellWidget(row, 1));
}

void TScheduleChangeAncestorElementDayWeekForm::ChooseForSlot(int row, const QString& name) {
  // The first choice with an equal display name wins. If none matches, the slot is left as it was,
  // but the rows are still rebuilt.
  for (TScheduleElement* choice : choices_)
    if (ScheduleChoiceName(choice) == name) {
      // The run that followed the slot's old element takes the new one too.
      Element().SetSlot(row, choice);
      break;
    }
  ShowSlots();
}

void TScheduleChangeAncestorElementDayWeekForm::ReloadChoices() {
  choices_ = ScheduleElementsByNumber(Referred());
  ShowSlots();
}

void TScheduleChangeAncestorElementDayWeekForm::ShowSlots() {
  QStringList names;
  for (const TScheduleElement* choice : choices_) names << ScheduleChoiceName(choice);
  // With no choices, the lone placeholder item stands in as the list.
  if (names.isEmpty()) names << QString::fromUtf8(kScheduleNotSet);
  for (int row = 0; row < Element().SlotCount(); ++row) {
    QComboBox* box = SlotBox(row);
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    const TScheduleElement* slot = Element().Slot(row);
    // A set slot selects its name's index, which is -1 if the name is absent. An unset slot shows
    // the placeholder (-1) when choices exist, or selects the lone "not set" item (0) when there
    // are none.
    box->setCurrentIndex(slot ? names.indexOf(ScheduleChoiceName(slot)) : choices_.empty() ? 0 : -1);
  }
}
