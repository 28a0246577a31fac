/*
 * Builds the seasons list form on top of the slot-grid details. It adds a label for the selected
 * season's start date and a link that emits EspecialsLinkClicked, placed in one row with the
 * details header. ShowDetails fills the slot grid through the base, then sets the date label from
 * the same selection.
 */
#include "gui/schedule/ScheduleViewSeasonsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/schedule/ScheduleChangeSeasonsForm.h"
#include "gui/schedule/ScheduleLinkLabel.h"
#include "gui/schedule/ScheduleTexts.h"

TScheduleViewSeasonsForm::TScheduleViewSeasonsForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(withExit, QStringLiteral("Дата начала сезона"),
                                               QStringLiteral("№ недели"), QStringLiteral("Шаблон недели"),
                                               parent) {
  setObjectName(QStringLiteral("TScheduleViewSeasonsForm"));
  setWindowTitle(QStringLiteral("Сезоны"));
  lblSeasonDate = new QLabel(DetailsPanel());
  lblSeasonDate->setObjectName(QStringLiteral("lblSeasonDate"));
  lnkEspecials = new TScheduleLinkLabel(QStringLiteral("Особые дни"), DetailsPanel());
  lnkEspecials->setObjectName(QStringLiteral("lnkEspecials"));
  connect(lnkEspecials, &TScheduleLinkLabel::Clicked, this, &TScheduleViewSeasonsForm::EspecialsLinkClicked);
  auto* row = new QHBoxLayout;
  // lblDetails leaves the base vertical layout and joins this row, so the header, date and link
  // share one line.
  row->addWidget(lblDetails);
  row->addWidget(lblSeasonDate);
  row->addStretch(1);
  row->addWidget(lnkEspecials);
  // The cast relies on the base constructor having set a QVBoxLayout on the details panel; index 0
  // puts the row above the grid.
  static_cast<QVBoxLayout*>(DetailsPanel()->layout())->insertLayout(0, row);
}

TElementsList* TScheduleViewSeasonsForm::AttachList() { return &TSchedule::Instance().Seasons(); }

bool TScheduleViewSeasonsForm::RunDialog(TScheduleElement& element, bool adding) {
  TScheduleChangeSeasonsForm dialog(static_cast<TScheduleSeason&>(element), adding, this);
  // Elements of the seasons list and NewElement are TScheduleSeason, so the cast matches.
  return dialog.Run();
}

void TScheduleViewSeasonsForm::ShowDetails() {
  // The grid is refilled first; the date label below uses the same selected element.
  TScheduleViewAncestorElementWithListForm::ShowDetails();
  const auto* season = static_cast<const TScheduleSeason*>(SelectedElement());
  // The date is shown without a year, and the label is cleared when no season is selected.
  lblSeasonDate->setText(season ? ScheduleDateText(season->StartDate(), false) : QString());
}
