/*
 * Implements the schedule element dialogs and the two small widgets they use. The base dialog
 * snapshots the element when it is built and lays out the name, a content area and the buttons. On
 * "Принять" it runs the subclass check before applying the date and closing, and on cancel it
 * restores the snapshot. The transition layer adds a link that opens the referred list modally and
 * then calls ReloadChoices. The day/week layer turns the slots into a grid of drop-downs matched
 * by display name. Each concrete constructor calls ReloadChoices last, once its own widgets exist.
 */
#include "gui/schedule/ScheduleChangeForms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/binding/DisplayerBindings.h"
#include "gui/schedule/ScheduleViewForms.h"
#include "gui/shell/DialogButtons.h"
#include "gui/shell/Messages.h"
#include "gui/shell/ModalSeam.h"

namespace {

// Thrown by the base constructor when it is given no referred list.
const char* const kNoLists = "Не заданы для отображения списки элементов расписания работы";
// Shown for a missing element and as the drop-downs' placeholder. It is also the single item when
// there is nothing to choose.
const char* const kNotSet = "<не задано>";

// Returns the display name, or the not-set text for null. The slot drop-downs compare these
// strings, so two elements with the same name cannot be told apart there.
QString Name(const TScheduleElement* element) {
  return element ? QString::fromStdString(element->DisplayName()) : QString::fromUtf8(kNotSet);
}

// The elements of a list by number.
std::vector<TScheduleElement*> ByNumber(const TElementsList& list) {
  std::vector<TScheduleElement*> elements;
  for (TScheduleElement* e : list)
    if (e != nullptr) elements.push_back(e);
  // Null entries were dropped above, so the comparison never dereferences one. The sort is
  // ascending by Number; std::sort is not stable, so equal numbers may come in any order.
  std::sort(elements.begin(), elements.end(),
            [](const TScheduleElement* a, const TScheduleElement* b) { return a->Number() < b->Number(); });
  return elements;
}

// A stored date of 0 counts as unset, and the picker then starts at today.
QDate StartDate(double date) { return date != 0 ? DateTimeToQt(date).date() : QDate::currentDate(); }

// Uses the picked day's local midnight, so the stored value carries no time of day.
double DateValue(const QDate& date) { return QtToDateTime(date.startOfDay()); }

}  // namespace

// --- TScheduleLinkLabel ---

TScheduleLinkLabel::TScheduleLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  SetColour(Qt::blue);
}

void TScheduleLinkLabel::SetColour(const QColor& colour) {
  // A disabled link keeps the style's grey.
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::WindowText, colour);
  p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  setPalette(p);
}

void TScheduleLinkLabel::enterEvent(QEnterEvent* event) {
  SetColour(Qt::red);
  QLabel::enterEvent(event);
}

void TScheduleLinkLabel::leaveEvent(QEvent* event) {
  SetColour(Qt::blue);
  QLabel::leaveEvent(event);
}

void TScheduleLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release inside the label counts, so pressing and then dragging off the
  // label cancels the click. Click() emits the same signal without any mouse event.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
  QLabel::mouseReleaseEvent(event);
}

// --- TScheduleDayDiagram ---

TScheduleDayDiagram::TScheduleDayDiagram(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TScheduleDayDiagram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Light));
  if (day_ == nullptr) return;
  const double w = width();
  const TScheduleElement* previous = nullptr;
  bool blue = true;
  for (int i = 0; i < TScheduleDay::kSlots; ++i) {
    const TScheduleElement* zone = day_->Slot(i);
    // Empty slots are skipped without resetting previous, so the same zone on both sides of a gap
    // keeps its colour. Those slots show the light background.
    if (zone == nullptr) continue;
    // The colour flips only where the zone changes: zones A, A, B, A come out blue, blue, green,
    // blue.
    if (previous != nullptr && zone != previous) blue = !blue;
    previous = zone;
    // Each rectangle reaches the next one's left edge, so no gap shows between the half hours.
    const int left = static_cast<int>(std::lround(w * i / TScheduleDay::kSlots));
    // Example with width 100 and 48 slots: slot 0 spans 0 to 2 (2.08 rounded) and slot 1 spans 2
    // to 4 (4.17 rounded). Widths differ by a pixel but tile exactly.
    const int right = static_cast<int>(std::lround(w * (i + 1) / TScheduleDay::kSlots));
    painter.fillRect(QRect(left, 0, right - left, height()), blue ? Qt::blue : Qt::green);
  }
}

// --- TScheduleChangeAncestorElementForm ---

TScheduleChangeAncestorElementForm::TScheduleChangeAncestorElementForm(TScheduleElement& element,
                                                                       TElementsList* referred, bool adding,
                                                                       const QString& addTitle,
                                                                       const QString& changeTitle,
                                                                       QWidget* parent)
    : QDialog(parent), element_(element), referred_(referred), state_(element) {
  // Checked before any widget is built. By this point state_ already holds the snapshot taken in
  // the initializer list.
  if (referred_ == nullptr) throw EKonfigurator(kNoLists);
  setWindowTitle(adding ? addTitle : changeTitle);
  edName = new QLineEdit(QString::fromStdString(element.DisplayName()), this);
  edName->setObjectName(QStringLiteral("edName"));
  edName->setReadOnly(true);
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("Принять"), "btnAccept");
  btnAccept = buttons.Accept;
  // Only the accept button is auto-default, so Enter leads to acceptance, never to cancel.
  btnAccept->setAutoDefault(true);
  btnCancel = buttons.Cancel;
  btnCancel->setAutoDefault(false);
  // Wired to the box's accepted signal and not straight to accept(), so the dialog closes only
  // after Check passes.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &TScheduleChangeAncestorElementForm::AcceptClicked);
  content_ = new QWidget(this);
  auto* name = new QFormLayout;
  name->addRow(QStringLiteral("Имя"), edName);
  // Subclasses rely on this order: name row at index 0, content at 1, buttons at 2. The transition
  // layer inserts its link at index 1.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(name);
  layout->addWidget(content_, 1);
  layout->addWidget(buttons.Box);
}

bool TScheduleChangeAncestorElementForm::Run() { return TModalSeam::Exec(*this) == QDialog::Accepted; }

void TScheduleChangeAncestorElementForm::AcceptClicked() {
  const std::string failure = Check();
  if (!failure.empty()) {
    ShowWarning(failure);
    return;
  }
  // The date enters the element only here, after the check has passed on the picker's value.
  ApplyDate();
  accept();
}

void TScheduleChangeAncestorElementForm::reject() {
  // A user who cancels expects nothing to have changed.
  state_.Restore(element_);
  // Restoring comes before the base reject closes the dialog, and QDialog routes the close box
  // through reject() too.
  QDialog::reject();
}

// --- TScheduleChangeAncestorElementWithTransitionForm ---

TScheduleChangeAncestorElementWithTransitionForm::TScheduleChangeAncestorElementWithTransitionForm(
    TScheduleElement& element, TElementsList* referred, bool adding, const QString& addTitle,
    const QString& changeTitle, const QString& link, QWidget* parent)
    : TScheduleChangeAncestorElementForm(element, referred, adding, addTitle, changeTitle, parent) {
  lnkTransition = new TScheduleLinkLabel(link, this);
  lnkTransition->setObjectName(QStringLiteral("lnkTransition"));
  connect(lnkTransition, &TScheduleLinkLabel::Clicked, this,
          &TScheduleChangeAncestorElementWithTransitionForm::OpenReferredList);
  // Puts the link between the name row and the content area; the cast relies on the base layout
  // being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, lnkTransition, 0, Qt::AlignRight);
}

void TScheduleChangeAncestorElementWithTransitionForm::OpenReferredList() {
  QDialog window(this);
  // The subclass supplies the list form, which lives in this stack window only for the length of
  // the modal run.
  TScheduleViewAncestorElementForm* form = NewReferredListForm();
  window.setObjectName(QStringLiteral("dlgReferredList"));
  window.setWindowTitle(form->windowTitle());
  form->setParent(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(form);
  window.resize(460, 380);
  TModalSeam::Exec(window);
  // Freed before the window's destructor runs; Qt removes a deleted child from its parent, so the
  // window does not free it again.
  delete form;
  // The list may have been edited in that window, so the choices are rebuilt from it before focus
  // returns to the accept button.
  ReloadChoices();
  btnAccept->setFocus();
}

// --- TScheduleChangeAncestorElementDayWeekForm ---

TScheduleChangeAncestorElementDayWeekForm::TScheduleChangeAncestorElementDayWeekForm(
    TScheduleElement& element, TElementsList* referred, bool adding, const QString& addTitle,
    const QString& changeTitle, const QString& link, const QString& slotColumn, const QString& valueColumn,
    QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(element, referred, adding, addTitle, changeTitle, link,
                                                       parent) {
  // One row per slot: column 0 holds the slot's label and column 1 a drop-down set as a cell
  // widget.
  grdSlots = new QTableWidget(element.SlotCount(), 2, Content());
  grdSlots->setObjectName(QStringLiteral("grdSlots"));
  grdSlots->setHorizontalHeaderLabels({slotColumn, valueColumn});
  grdSlots->verticalHeader()->hide();
  grdSlots->verticalHeader()->setDefaultSectionSize(22);
  grdSlots->setColumnWidth(0, 110);
  grdSlots->horizontalHeader()->setStretchLastSection(true);
  // Cells cannot be edited, so the drop-downs are the only way to change a slot.
  grdSlots->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int row = 0; row < element.SlotCount(); ++row) {
    grdSlots->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(element.SlotLabel(row))));
    auto* box = new QComboBox(grdSlots);
    box->setObjectName(QStringLiteral("cbSlot%1").arg(row));
    box->setPlaceholderText(QString::fromUtf8(kNotSet));
    // Matches by the chosen text, not the index, so a pick in the grid and a call to ChooseForSlot
    // from outside take the same path.
    connect(box, &QComboBox::activated, this,
            [this, row, box](int) { ChooseForSlot(row, box->currentText()); });
    grdSlots->setCellWidget(row, 1, box);
  }
  // TScheduleChangeDaysForm later casts this layout and appends its diagram to it.
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grdSlots, 1);
}

QComboBox* TScheduleChangeAncestorElementDayWeekForm::SlotBox(int row) const {
  return static_cast<QComboBox*>(grdSlots->cellWidget(row, 1));
}

void TScheduleChangeAncestorElementDayWeekForm::ChooseForSlot(int row, const QString& name) {
  // The first choice whose display name equals name wins. If none matches, for example the not-set
  // text, the slot stays as it was, yet the rows are still redrawn.
  for (TScheduleElement* choice : choices_)
    if (Name(choice) == name) {
      // The run that followed the slot's old element takes the new one too.
      Element().SetSlot(row, choice);
      break;
    }
  ShowSlots();
}

void TScheduleChangeAncestorElementDayWeekForm::ReloadChoices() {
  // Kept in number order; ShowSlots maps each slot back to its item by name.
  choices_ = ByNumber(Referred());
  ShowSlots();
}

void TScheduleChangeAncestorElementDayWeekForm::ShowSlots() {
  QStringList names;
  for (const TScheduleElement* choice : choices_) names << Name(choice);
  if (names.isEmpty()) names << QString::fromUtf8(kNotSet);
  for (int row = 0; row < Element().SlotCount(); ++row) {
    QComboBox* box = SlotBox(row);
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    const TScheduleElement* slot = Element().Slot(row);
    // A set slot selects the item with its name. An unset slot shows item 0 when that item is the
    // not-set text, and otherwise -1 so the placeholder shows. A set slot whose name is missing
    // from the list also gets -1.
    box->setCurrentIndex(slot ? names.indexOf(Name(slot)) : choices_.empty() ? 0 : -1);
  }
}

// --- Day patterns and weeks ---

TScheduleChangeDaysForm::TScheduleChangeDaysForm(TScheduleDay& day, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementDayWeekForm(
          day, &TSchedule::Instance().Zones(), adding, QStringLiteral("Добавление шаблона дня"),
          QStringLiteral("Редактирование шаблона дня"), QStringLiteral("Зоны"),
          QStringLiteral("Время начала"), QStringLiteral("Зона"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeDaysForm"));
  pnlDiagram = new TScheduleDayDiagram(Content());
  pnlDiagram->setObjectName(QStringLiteral("pnlDiagram"));
  auto* caption = new QLabel(QStringLiteral("Схематично за сутки"), Content());
  auto* layout = static_cast<QVBoxLayout*>(Content()->layout());
  layout->addWidget(caption);
  layout->addWidget(pnlDiagram);
  pnlDiagram->SetDay(&day);
  resize(380, 560);
  // Called here and not from a base constructor, where the virtual call would miss this class's
  // ShowSlots and so the diagram.
  ReloadChoices();
}

std::string TScheduleChangeDaysForm::Check() const {
  return CheckDayPattern(static_cast<const TScheduleDay&>(Element()));
}

TScheduleViewAncestorElementForm* TScheduleChangeDaysForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewZonesForm>(true);
}

void TScheduleChangeDaysForm::ShowSlots() {
  TScheduleChangeAncestorElementDayWeekForm::ShowSlots();
  if (pnlDiagram) pnlDiagram->update();
}

TScheduleChangeWeeksForm::TScheduleChangeWeeksForm(TScheduleWeek& week, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementDayWeekForm(
          week, &TSchedule::Instance().Days(), adding, QStringLiteral("Добавление шаблона недели"),
          QStringLiteral("Редактирование шаблона недели"), QStringLiteral("Шаблоны дней"),
          QStringLiteral("День недели"), QStringLiteral("Шаблон дня"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeWeeksForm"));
  resize(380, 300);
  // Fills the grid now that the whole object is built; each weekday row offers the day patterns.
  ReloadChoices();
}

std::string TScheduleChangeWeeksForm::Check() const {
  return CheckWeek(static_cast<const TScheduleWeek&>(Element()));
}

TScheduleViewAncestorElementForm* TScheduleChangeWeeksForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewDaysForm>(true);
}

// --- Seasons ---

TScheduleChangeSeasonsForm::TScheduleChangeSeasonsForm(TScheduleSeason& season, bool adding, QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(
          season, &TSchedule::Instance().Weeks(), adding, QStringLiteral("Добавление сезона"),
          QStringLiteral("Редактирование сезона"), QStringLiteral("Шаблоны недель"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeSeasonsForm"));
  QWidget* content = Content();
  dtpStart = new QDateEdit(StartDate(season.StartDate()), content);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpStart->setLocale(QLocale(QLocale::Russian));
  // Shows the day and the Russian month name only; the year stays in the value but is not
  // displayed.
  dtpStart->setDisplayFormat(QStringLiteral("dd MMMM"));
  dtpStart->setMinimumDate(QDate(2008, 1, 1));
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
  // Neither move button is auto-default, so Enter still reaches the accept button.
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
  ReloadChoices();
}

void TScheduleChangeSeasonsForm::ReloadChoices() {
  // The available selection survives the rebuild, clamped to the list: row 5 with 3 weeks left
  // becomes row 2, and no selection becomes row 0.
  const int selected = lbAvailable->currentRow();
  lbAvailable->clear();
  for (TScheduleElement* week : ByNumber(Referred())) {
    auto* item = new QListWidgetItem(Name(week), lbAvailable);
    // Each item carries its element pointer, which PutWeek reads back instead of matching by name.
    item->setData(Qt::UserRole, QVariant::fromValue(week));
  }
  if (lbAvailable->count() > 0) lbAvailable->setCurrentRow(std::clamp(selected, 0, lbAvailable->count() - 1));
  // Rebuilt too, because week names may have changed in the referred list.
  ShowSeason(lbSeason->currentRow());
}

void TScheduleChangeSeasonsForm::ShowSeason(int selectRow) {
  const int filled = Season().FilledSlotCount();
  {
    // Blocks currentRowChanged while the list is cleared and refilled, so SelectionMoved does not
    // run on half-built rows.
    const QSignalBlocker blocker(lbSeason);
    lbSeason->clear();
    for (int i = 0; i < filled; ++i)
      lbSeason->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(Name(Season().Slot(i))));
  }
  lblSeasonWeeks->setText(
      QStringLiteral("Недели сезона (%1 из %2 доступных)").arg(filled).arg(TScheduleSeason::kSlots));
  // Clamped to the last week. Example: taking the last of 4 weeks leaves 3, so row 3 becomes row
  // 2.
  if (filled > 0) lbSeason->setCurrentRow(std::clamp(selectRow, 0, filled - 1));
  // Also called directly, because an empty season sets no row and so emits no change.
  SelectionMoved();
}

void TScheduleChangeSeasonsForm::UpdateButtons() {
  const int filled = Season().FilledSlotCount();
  // > needs an available week and a free slot; < needs a selected week in the season.
  btnPut->setEnabled(lbAvailable->currentRow() >= 0 && filled < TScheduleSeason::kSlots);
  btnTake->setEnabled(filled > 0 && lbSeason->currentRow() >= 0);
}

void TScheduleChangeSeasonsForm::SelectionMoved() {
  // Both off until the selection has settled; then set by a queued call.
  lnkUp->setEnabled(false);
  lnkDown->setEnabled(false);
  UpdateButtons();
  // A zero delay runs SetMoveLinks after the events already queued, once currentRow has its final
  // value.
  QTimer::singleShot(0, this, &TScheduleChangeSeasonsForm::SetMoveLinks);
}

void TScheduleChangeSeasonsForm::SetMoveLinks() {
  const int filled = Season().FilledSlotCount();
  const int row = lbSeason->currentRow();
  // Example with 3 weeks: row 0 enables only down, row 1 enables both and row 2 enables only up.
  // With fewer than 2 weeks both stay off.
  lnkUp->setEnabled(filled >= 2 && row > 0);
  lnkDown->setEnabled(filled >= 2 && row >= 0 && row < filled - 1);
}

void TScheduleChangeSeasonsForm::PutWeek() {
  const QListWidgetItem* item = lbAvailable->currentItem();
  const int filled = Season().FilledSlotCount();
  if (item == nullptr || filled >= TScheduleSeason::kSlots) return;
  // Appends at the first free slot, using the pointer stored on the item, and the next line
  // selects the new week.
  Season().SetSlot(filled, item->data(Qt::UserRole).value<TScheduleElement*>());
  ShowSeason(filled);
}

void TScheduleChangeSeasonsForm::TakeWeek() {
  const int row = lbSeason->currentRow();
  if (row < 0 || row >= Season().FilledSlotCount()) return;
  // Emptying a slot moves the later weeks up.
  Season().SetSlot(row, nullptr);
  // Keeps the same row, which now holds the next week, or the new last week when the last one was
  // taken.
  ShowSeason(row);
}

void TScheduleChangeSeasonsForm::MoveUp() {
  const int row = lbSeason->currentRow();
  if (row < 1 || row >= Season().FilledSlotCount()) return;
  Season().MoveSlotUp(row);
  // The selection follows the week to its new row.
  ShowSeason(row - 1);
}

void TScheduleChangeSeasonsForm::MoveDown() {
  const int row = lbSeason->currentRow();
  // The last week cannot move down: row + 1 must still be a filled slot.
  if (row < 0 || row + 1 >= Season().FilledSlotCount()) return;
  Season().MoveSlotDown(row);
  ShowSeason(row + 1);
}

std::string TScheduleChangeSeasonsForm::Check() const {
  // Checks the picker's date together with the whole seasons list; ApplyDate copies the date into
  // the season only after this passes.
  return CheckSeason(TSchedule::Instance().Seasons(), Season(), DateValue(dtpStart->date()));
}

void TScheduleChangeSeasonsForm::ApplyDate() { Season().SetStartDate(DateValue(dtpStart->date())); }

TScheduleViewAncestorElementForm* TScheduleChangeSeasonsForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewWeeksForm>(true);
}

// --- Special days ---

TScheduleChangeEspecialsForm::TScheduleChangeEspecialsForm(TScheduleEspecial& especial, bool adding,
                                                           QWidget* parent)
    : TScheduleChangeAncestorElementWithTransitionForm(
          especial, &TSchedule::Instance().Days(), adding, QStringLiteral("Добавление особого дня"),
          QStringLiteral("Редактировнаие особого дня"), QStringLiteral("Шаблоны дней"), parent) {
  setObjectName(QStringLiteral("TScheduleChangeEspecialsForm"));
  dtpDate = new QDateEdit(StartDate(especial.Date()), Content());
  dtpDate->setObjectName(QStringLiteral("dtpDate"));
  dtpDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtpDate->setMinimumDate(QDate(2009, 1, 1));
  dtpDate->setCalendarPopup(true);
  cbDay = new QComboBox(Content());
  cbDay->setObjectName(QStringLiteral("cbDay"));
  // activated fires only when the user chooses an item, and DayChosen then writes that pattern
  // into the element at once.
  connect(cbDay, &QComboBox::activated, this, &TScheduleChangeEspecialsForm::DayChosen);
  auto* form = new QFormLayout(Content());
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("Дата особого дня"), dtpDate);
  form->addRow(QStringLiteral("Шаблон дня"), cbDay);
  resize(340, 180);
  ReloadChoices();
}

void TScheduleChangeEspecialsForm::ReloadChoices() {
  days_ = ByNumber(Referred());
  const QSignalBlocker blocker(cbDay);
  cbDay->clear();
  for (const TScheduleElement* day : days_) cbDay->addItem(Name(day));
  // With no patterns, only the not-set text is shown and the element is left alone.
  if (days_.empty()) {
    cbDay->addItem(QString::fromUtf8(kNotSet));
    cbDay->setCurrentIndex(0);
    return;
  }
  const auto shown = std::find(days_.begin(), days_.end(), Element().Slot(0));
  // Index 0 is chosen, and also written to the element, when slot 0 is empty or no longer in the
  // list. Example: numbers 4, 7 and 9, with slot 0 holding 9, give index 2.
  DayChosen(shown == days_.end() ? 0 : static_cast<int>(shown - days_.begin()));
}

void TScheduleChangeEspecialsForm::DayChosen(int index) {
  // Out-of-range indexes, including -1, change nothing.
  if (index < 0 || index >= static_cast<int>(days_.size())) return;
  cbDay->setCurrentIndex(index);
  // The shown pattern is the special day's at once.
  Element().SetSlot(0, days_[index]);
}

std::string TScheduleChangeEspecialsForm::Check() const {
  // The picker's date is checked here, and ApplyDate writes it only once this passes.
  return CheckEspecial(TSchedule::Instance().Especials(), static_cast<const TScheduleEspecial&>(Element()),
                       DateValue(dtpDate->date()));
}

void TScheduleChangeEspecialsForm::ApplyDate() {
  static_cast<TScheduleEspecial&>(Element()).SetDate(DateValue(dtpDate->date()));
}

TScheduleViewAncestorElementForm* TScheduleChangeEspecialsForm::NewReferredListForm() const {
  return TScheduleViewAncestorElementForm::Create<TScheduleViewDaysForm>(true);
}
