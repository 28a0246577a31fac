/*
 * Edits one season in a dialog: a start date and an ordered run of week patterns placed in the
 * season's slots. The left list offers every week of the schedule by number, and the right list
 * mirrors the season's filled slots. The >, <, Вверх and Вниз controls change the season at once.
 * ShowSeason then redraws the right list and, through SelectionMoved, the buttons and links. The
 * start date is written to the season only by ApplyDate, and Check validates it against the other
 * seasons.
 */
#include "gui/schedule/ScheduleChangeSeasonsForm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/schedule/ScheduleLinkLabel.h"
#include "gui/schedule/ScheduleTexts.h"
#include "gui/schedule/ScheduleViewWeeksForm.h"

TScheduleChangeSeasonsForm::TScheduleChangeSeasonsForm(TScheduleSeason& season, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(
          season, &TSchedule::Instance().Weeks(), adding, QStringLiteral("Добавление сезона"),
          QStringLiteral("Редактирование сезона"), QStringLiteral("Шаблоны недель"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeSeasonsForm"));
  QWidget* content = Content();
  // Opens on the season's stored start date, or today for a season without one. The year is not
  // displayed, but the range still limits it to kFirstSeasonYear through kLastRecordYear.
  dtpStart = new QDateEdit(ScheduleDialogDate(season.StartDate()), content);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpStart->setLocale(QLocale(QLocale::Russian));
  dtpStart->setDisplayFormat(QStringLiteral("dd MMMM"));
  dtpStart->setDateRange(QDate(schedule_checks::kFirstSeasonYear, 1, 1),
                         QDate(schedule_checks::kLastRecordYear, 12, 31));
  dtpStart->setCalendarPopup(true);
  lbAvailable = new QListWidget(content);
  lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
  lbSeason = new QListWidget(content);
  lbSeason->setObjectName(QStringLiteral("lbSeason"));
  lblSeasonWeeks = new QLabel(content);
  lblSeasonWeeks->setObjectName(QStringLiteral("lblSeasonWeeks"));
  btnPut = new QPushButton(QStringLiteral(">"), content);
  btnPut->setObjectName(QStringLiteral("btnPut"));
  btnTake = new QPushButton(QStringLiteral("<"), content);
  btnTake->setObjectName(QStringLiteral("btnTake"));
  // Narrow arrow buttons. With auto-default off, neither becomes the dialog's default button when
  // focused, so Enter doesn't add or remove a week.
  for (QPushButton* b : {btnPut, btnTake}) {
    b->setFixedWidth(32);
    b->setAutoDefault(false);
  }
  lnkUp = new TScheduleLinkLabel(QStringLiteral("Вверх"), content);
  lnkUp->setObjectName(QStringLiteral("lnkUp"));
  lnkDown = new TScheduleLinkLabel(QStringLiteral("Вниз"), content);
  lnkDown->setObjectName(QStringLiteral("lnkDown"));
  connect(btnPut, &QPushButton::clicked, this, &TScheduleChangeSeasonsForm::PutWeek);
  connect(btnTake, &QPushButton::clicked, this, &TScheduleChangeSeasonsForm::TakeWeek);
  connect(lnkUp, &TScheduleLinkLabel::Clicked, this, &TScheduleChangeSeasonsForm::MoveUp);
  connect(lnkDown, &TScheduleLinkLabel::Clicked, this, &TScheduleChangeSeasonsForm::MoveDown);
  // Only the Put and Take buttons depend on the choice list's row; the season list's row also
  // drives the move links.
  connect(lbAvailable, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(lbSeason, &QListWidget::currentRowChanged, this, &TScheduleChangeSeasonsForm::SelectionMoved);

  auto* date = new QFormLayout;
  date->addRow(QStringLiteral("Дата начала сезона"), dtpStart);
  auto* available = new QGroupBox(QStringLiteral("Доступные шаблоны недель"), content);
  (new QVBoxLayout(available))->addWidget(lbAvailable);
  auto* composition = new QGroupBox(QStringLiteral("Состав сезона"), content);
  auto* compositionLayout = new QVBoxLayout(composition);
  compositionLayout->addWidget(lblSeasonWeeks);
  compositionLayout->addWidget(lbSeason, 1);
  auto* moves = new QHBoxLayout;
  moves->addWidget(lnkUp);
  moves->addWidget(lnkDown);
  moves->addStretch(1);
  compositionLayout->addLayout(moves);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(btnPut);
  middle->addWidget(btnTake);
  middle->addStretch(1);
  auto* lists = new QHBoxLayout;
  lists->addWidget(available, 1);
  lists->addLayout(middle);
  lists->addWidget(composition, 1);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(date);
  layout->addLayout(lists, 1);
  resize(560, 420);
  // Filled only now, once both lists and the label exist, because ReloadChoices and ShowSeason use
  // them all.
  ReloadChoices();
}

void TScheduleChangeSeasonsForm::ReloadChoices() {
  // Keeps the choice row across the reload, clamped to the new count: row 5 of a list now holding
  // 3 weeks becomes row 2, and no row (-1) becomes row 0.
  const int selected = lbAvailable->currentRow();
  lbAvailable->clear();
  for (TScheduleElement* week : ScheduleElementsByNumber(Referred())) {
    auto* item = new QListWidgetItem(ScheduleChoiceName(week), lbAvailable);
    item->setData(Qt::UserRole, QVariant::fromValue(week));
  }
  if (lbAvailable->count() > 0) lbAvailable->setCurrentRow(std::clamp(selected, 0, lbAvailable->count() - 1));
  // Redraws the season list as well, on the row it currently has.
  ShowSeason(lbSeason->currentRow());
}

void TScheduleChangeSeasonsForm::ShowSeason(int selectRow) {
  // Lists slots 0 to filled - 1 in order as "1. name", "2. name" and so on, so the filled slots
  // are read as one unbroken run from the start.
  const int filled = Season().FilledSlotCount();
  {
    // Blocks currentRowChanged while the list is rebuilt, so clearing and refilling don't run
    // SelectionMoved for each intermediate row.
    const QSignalBlocker blocker(lbSeason);
    lbSeason->clear();
    for (int i = 0; i < filled; ++i)
      lbSeason->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(ScheduleChoiceName(Season().Slot(i))));
  }
  // Shows the filled count against TScheduleSeason::kSlots, the most a season can hold.
  lblSeasonWeeks->setText(
      QStringLiteral("Недели сезона (%1 из %2 доступных)").arg(filled).arg(TScheduleSeason::kSlots));
  // The requested row is clamped: after taking the last of 4 weeks, row 3 becomes row 2. An empty
  // season gets no row.
  if (filled > 0) lbSeason->setCurrentRow(std::clamp(selectRow, 0, filled - 1));
  // Called directly as well, so the buttons and links are reset even when no row could be set.
  SelectionMoved();
}

void TScheduleChangeSeasonsForm::UpdateButtons() {
  const int filled = Season().FilledSlotCount();
  // Put needs a chosen week and a free slot; Take needs at least one week and a selected row.
  btnPut->setEnabled(lbAvailable->currentRow() >= 0 && filled < TScheduleSeason::kSlots);
  btnTake->setEnabled(filled > 0 && lbSeason->currentRow() >= 0);
}

void TScheduleChangeSeasonsForm::SelectionMoved() {
  // Both off until the selection has settled; then set by a queued call.
  lnkUp->setEnabled(false);
  lnkDown->setEnabled(false);
  UpdateButtons();
  // Queued with a zero delay, so SetMoveLinks runs after the pending events and reads the row the
  // list finally holds.
  QTimer::singleShot(0, this, &TScheduleChangeSeasonsForm::SetMoveLinks);
}

void TScheduleChangeSeasonsForm::SetMoveLinks() {
  const int filled = Season().FilledSlotCount();
  const int row = lbSeason->currentRow();
  // Up needs a week above the selected one, down a week below it; a single week can't move either
  // way.
  lnkUp->setEnabled(filled >= 2 && row > 0);
  lnkDown->setEnabled(filled >= 2 && row >= 0 && row < filled - 1);
}

void TScheduleChangeSeasonsForm::PutWeek() {
  const QListWidgetItem* item = lbAvailable->currentItem();
  const int filled = Season().FilledSlotCount();
  // Appends the chosen week in the first free slot, index filled, and selects it. The pointer
  // comes from the UserRole data set by ReloadChoices. Nothing happens with no choice or a full
  // season.
  if (item == nullptr || filled >= TScheduleSeason::kSlots) return;
  Season().SetSlot(filled, item->data(Qt::UserRole).value<TScheduleElement*>());
  ShowSeason(filled);
}

void TScheduleChangeSeasonsForm::TakeWeek() {
  const int row = lbSeason->currentRow();
  if (row < 0 || row >= Season().FilledSlotCount()) return;
  // Emptying a slot moves the later weeks up.
  Season().SetSlot(row, nullptr);
  // Keeps the same row, which now shows the week that followed, or is clamped back to the new last
  // one.
  ShowSeason(row);
}

void TScheduleChangeSeasonsForm::MoveUp() {
  const int row = lbSeason->currentRow();
  // Row 0 can't move up. Row 3, for example, swaps with row 2, and the selection follows it to row
  // 2.
  if (row < 1 || row >= Season().FilledSlotCount()) return;
  Season().MoveSlotUp(row);
  ShowSeason(row - 1);
}

void TScheduleChangeSeasonsForm::MoveDown() {
  const int row = lbSeason->currentRow();
  // The last filled row can't move down; row + 1 must still be a filled slot.
  if (row < 0 || row + 1 >= Season().FilledSlotCount()) return;
  Season().MoveSlotDown(row);
  ShowSeason(row + 1);
}

std::string TScheduleChangeSeasonsForm::Check() const {
  // Validates with the date in the editor, not the season's stored one, since the date is stored
  // only by ApplyDate.
  return CheckSeason(TSchedule::Instance().Seasons(), Season(), ScheduleDateValue(dtpStart->date()));
}

void TScheduleChangeSeasonsForm::ApplyDate() { Season().SetStartDate(ScheduleDateValue(dtpStart->date())); }

TScheduleViewAncestorElementForm* TScheduleChangeSeasonsForm::NewReferredListForm() const {
  // Opens the week patterns' list with an exit button; Create also runs Init on it.
  return TScheduleViewAncestorElementForm::Create<TScheduleViewWeeksForm>(true);
}
