/*
 * Implements the schedule list forms. The base form builds a sortable tree list, a column of
 * action buttons with a matching context menu, and a details panel. After Init attaches the list
 * and registers the form as its view, each RefreshView rebuilds the rows, reapplies the sort,
 * selects the first row and recomputes actions and details. Subclasses choose the list, caption,
 * extra columns, new element and dialog. The list-with-details form fills a slot grid, the seasons
 * form adds a start date and a link, and the special-days form adds date and day columns.
 */
#include "gui/schedule/ScheduleViewForms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/Named.h"
#include "gui/ix/StringGrid.h"
#include "gui/schedule/ScheduleChangeForms.h"
#include "gui/shell/Messages.h"

namespace {

// Message of the EKonfigurator thrown by Init when AttachList gives no list.
const char* const kNoLists = "Не заданы для отображения списки элементов расписания работы";
// Per-cell numeric key read by TElementItem when sorting.
constexpr int kSortRole = Qt::UserRole;
// Stored on column 0 of every row: the element pointer that SelectedElement, SelectElement and the
// double-click handler read back.
constexpr int kElementRole = Qt::UserRole + 1;

// A null element, such as an empty slot, gives an empty name.
QString Name(const TScheduleElement* element) {
  return element ? QString::fromStdString(element->DisplayName()) : QString();
}

// Rows compare by the sort key of the sorted column.
class TElementItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Keys compare as doubles, so element numbers and dates sort numerically. A cell with no key
  // converts to 0.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return data(column, kSortRole).toDouble() < other.data(column, kSortRole).toDouble();
  }
};

// Used elements get the apply icon; free ones get the file icon.
QIcon StatusIcon(bool used) {
  return QApplication::style()->standardIcon(used ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon);
}

}  // namespace

QString ScheduleDateText(double date, bool withYear) {
  // A zero date means no date and yields empty text.
  if (date == 0) return QString();
  return QLocale(QLocale::Russian)
      .toString(DateTimeToQt(date).date(),
                withYear ? QStringLiteral("dd MMMM yyyy") : QStringLiteral("dd MMMM"));
}

// --- TScheduleViewAncestorElementForm ---

TScheduleViewAncestorElementForm::TScheduleViewAncestorElementForm(bool withExit, QWidget* parent)
    : QWidget(parent) {
  lblHeader = new QLabel(this);
  lblHeader->setObjectName(QStringLiteral("lblHeader"));
  QFont bold = lblHeader->font();
  bold.setBold(true);
  lblHeader->setFont(bold);
  lvElements = new QTreeWidget(this);
  lvElements->setObjectName(QStringLiteral("lvElements"));
  lvElements->setRootIsDecorated(false);
  lvElements->setSelectionMode(QAbstractItemView::SingleSelection);
  lvElements->setContextMenuPolicy(Qt::CustomContextMenu);
  lvElements->header()->setSectionsClickable(true);
  lvElements->header()->setSortIndicatorShown(true);
  // A header click re-sorts through SortBy, which also keeps the selected row.
  connect(lvElements->header(), &QHeaderView::sectionClicked, this,
          &TScheduleViewAncestorElementForm::SortBy);
  // Each change of the current row re-enables actions and refreshes the details.
  connect(lvElements, &QTreeWidget::currentItemChanged, this, [this] {
    UpdateActions();
    ShowDetails();
  });
  connect(lvElements, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Emits the pointer stored under kElementRole on column 0 of the clicked row.
    emit ElementDoubleClicked(item->data(0, kElementRole).value<TScheduleElement*>());
  });

  pmActions = new QMenu(this);
  pmActions->setObjectName(QStringLiteral("pmActions"));
  auto* buttons = new QVBoxLayout;
  // Each entry creates a button and a menu action bound to the same method. Their order (Add,
  // Change, Delete, DeleteAll) must match the arrays in UpdateActions.
  struct {
    QPushButton** Button;
    QAction** Action;
    const char* Name;
    const char* Caption;
    void (TScheduleViewAncestorElementForm::*Run)();
  } actions[] = {
      {&btnAdd, &actAdd, "Add", "Добавить", &TScheduleViewAncestorElementForm::AddElement},
      {&btnChange, &actChange, "Change", "Изменить", &TScheduleViewAncestorElementForm::ChangeElement},
      {&btnDelete, &actDelete, "Delete", "Удалить", &TScheduleViewAncestorElementForm::DeleteElement},
      {&btnDeleteAll, &actDeleteAll, "DeleteAll", "Удалить все",
       &TScheduleViewAncestorElementForm::DeleteAllElements},
  };
  for (const auto& a : actions) {
    *a.Button = Named(new QPushButton(QString::fromUtf8(a.Caption), this),
                      QStringLiteral("btn") + QLatin1String(a.Name));
    connect(*a.Button, &QPushButton::clicked, this, a.Run);
    buttons->addWidget(*a.Button);
    *a.Action = pmActions->addAction(QString::fromUtf8(a.Caption));
    connect(*a.Action, &QAction::triggered, this, a.Run);
  }
  buttons->addStretch(1);
  // Without withExit, btnExit stays null.
  if (withExit) {
    btnExit = new QPushButton(QStringLiteral("Выход"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, [this] { window()->close(); });
    buttons->addWidget(btnExit);
  }
  connect(lvElements, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Enables are recomputed before the menu pops up, so its actions match the current row.
    UpdateActions();
    pmActions->popup(lvElements->viewport()->mapToGlobal(at));
  });

  detailsPanel_ = new QWidget(this);
  detailsPanel_->setObjectName(QStringLiteral("pnlDetails"));
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(lblHeader);
  left->addWidget(lvElements, 1);
  // The list and the details panel share the height equally; forms without details hide the panel.
  left->addWidget(detailsPanel_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
}

TScheduleViewAncestorElementForm::~TScheduleViewAncestorElementForm() {
  // list_ is null when Init never ran or threw before attaching, so there is nothing to
  // unregister.
  if (list_ != nullptr) list_->UnregisterView(this);
}

void TScheduleViewAncestorElementForm::Init() {
  list_ = AttachList();
  // The throw comes before RegisterView, so a failed Init leaves no registration behind.
  if (list_ == nullptr) throw EKonfigurator(kNoLists);
  QStringList headers = {QString(), QStringLiteral("Наименование")};
  headers << ExtraColumns();
  lvElements->setHeaderLabels(headers);
  lvElements->setColumnWidth(colStatus, 28);
  lvElements->setColumnWidth(colName, 150);
  // Each column from ExtraColumns gets the same width as the name.
  for (int c = colName + 1; c < lvElements->columnCount(); ++c) lvElements->setColumnWidth(c, 150);
  // Forms without a dialog hide Change in both the button column and the menu.
  if (!HasDialog()) {
    btnChange->hide();
    actChange->setVisible(false);
  }
  // Registration comes before the first RefreshView, so the list's later changes reach this form.
  list_->RegisterView(this);
  RefreshView();
}

void TScheduleViewAncestorElementForm::ShowHeader() {
  // Caption, count and maximum, e.g. a caption with 3 of 16 possible elements.
  lblHeader->setText(QStringLiteral("%1  (%2 из %3  возможных)")
                         .arg(ListCaption())
                         .arg(list_->Count())
                         .arg(list_->MaximumCount()));
}

void TScheduleViewAncestorElementForm::RefreshView() {
  if (list_ == nullptr) return;
  // Blocks currentItemChanged while clearing and refilling. Otherwise UpdateActions and
  // ShowDetails would run for each row; they are called once at the end instead.
  const QSignalBlocker blocker(lvElements);
  lvElements->clear();
  for (TScheduleElement* element : *list_) {
    // Null entries of the list get no row.
    if (element == nullptr) continue;
    auto* item = new TElementItem(lvElements);
    item->setIcon(colStatus, StatusIcon(element->Used()));
    item->setData(colStatus, kSortRole, element->Used() ? 1 : 0);
    item->setText(colName, Name(element));
    // The name column sorts by element number, not by text.
    item->setData(colName, kSortRole, element->Number());
    item->setData(0, kElementRole, QVariant::fromValue(element));
    // Subclasses add their extra column texts and keys after the base columns.
    FillExtraColumns(*item, *element);
  }
  // The saved column and direction survive every rebuild.
  Sort();
  // Clearing lost the selection, so the first row after sorting becomes current.
  if (lvElements->topLevelItemCount() > 0) lvElements->setCurrentItem(lvElements->topLevelItem(0));
  ShowHeader();
  UpdateActions();
  ShowDetails();
}

void TScheduleViewAncestorElementForm::Sort() {
  // The header's indicator is set to match the sort actually applied.
  lvElements->sortItems(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  lvElements->header()->setSortIndicator(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TScheduleViewAncestorElementForm::SortBy(int column) {
  // With the default name-ascending sort, a click on the name gives descending, and a click on
  // another column gives that column ascending.
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  // The current element is remembered by pointer before re-sorting and reselected after, so the
  // same row stays current.
  TScheduleElement* selected = SelectedElement();
  Sort();
  SelectElement(selected);
}

TScheduleElement* TScheduleViewAncestorElementForm::SelectedElement() const {
  const QTreeWidgetItem* item = lvElements->currentItem();
  return item ? item->data(0, kElementRole).value<TScheduleElement*>() : nullptr;
}

void TScheduleViewAncestorElementForm::SelectElement(TScheduleElement* element) {
  for (int i = 0; i < lvElements->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvElements->topLevelItem(i);
    // Rows are matched by element pointer, so an element not in the list selects nothing.
    if (item->data(0, kElementRole).value<TScheduleElement*>() != element) continue;
    lvElements->setCurrentItem(item);
    lvElements->scrollToItem(item);
    return;
  }
}

void TScheduleViewAncestorElementForm::UpdateActions() {
  if (list_ == nullptr) return;
  const TScheduleElement* selected = SelectedElement();
  // Add needs room in the list, Change needs a selection, Delete needs a selected element that is
  // not used, and Delete all needs no used element. The order follows the action table.
  const bool states[] = {list_->HasRoom(), selected != nullptr, selected != nullptr && !selected->Used(),
                         list_->NoneUsed()};
  QPushButton* buttons[] = {btnAdd, btnChange, btnDelete, btnDeleteAll};
  QAction* actions[] = {actAdd, actChange, actDelete, actDeleteAll};
  for (int i = 0; i < 4; ++i) {
    buttons[i]->setEnabled(states[i]);
    actions[i]->setEnabled(states[i]);
  }
}

// The base form has no dialog to open, so nothing is ever accepted.
bool TScheduleViewAncestorElementForm::RunDialog(TScheduleElement&, bool) { return false; }

void TScheduleViewAncestorElementForm::AddElement() {
  // Nothing is added when the list is full.
  if (!list_->HasRoom()) return;
  if (!HasDialog()) {
    // A negative position selects nothing.
    const int position = list_->AddNew();
    if (position >= 0) SelectElement(list_->Items(position));
    return;
  }
  // The number is given first, so the dialog shows the final name.
  TScheduleElement* element = NewElement();
  list_->RenumberFreeElement(element);
  // On cancel the element was never added to the list and is deleted here. On accept it is passed
  // to the list with Add.
  if (!RunDialog(*element, true)) {
    delete element;
    return;
  }
  list_->Add(element);
  SelectElement(element);
}

void TScheduleViewAncestorElementForm::ChangeElement() {
  TScheduleElement* element = SelectedElement();
  if (element == nullptr || !HasDialog()) return;
  // The dialog's result is not checked; the view is rebuilt whether the dialog was accepted or
  // cancelled.
  RunDialog(*element, false);
  // Slots and dates changed without the list knowing: redraw, keeping the row.
  RefreshView();
  // RefreshView selects the first row, so the edited element is selected again afterwards.
  SelectElement(element);
}

void TScheduleViewAncestorElementForm::DeleteElement() {
  TScheduleElement* element = SelectedElement();
  // A used element is never deleted, in line with the disabled Delete.
  if (element == nullptr || element->Used()) return;
  if (AskYesNo("Выполнить удаление?") != mrYes) return;
  // The list deletes by index, looked up from the selected pointer.
  list_->Delete(list_->IndexOf(element));
}

void TScheduleViewAncestorElementForm::DeleteAllElements() {
  // Refuses while any element is used, matching the Delete all enable state.
  if (!list_->NoneUsed()) return;
  if (AskYesNo("Выполнить удаление?") != mrYes) return;
  list_->Clear();
}

// --- TScheduleViewAncestorElementWithListForm ---

TScheduleViewAncestorElementWithListForm::TScheduleViewAncestorElementWithListForm(
    bool withExit, const QString& detailsHeader, const QString& slotColumn, const QString& valueColumn,
    QWidget* parent)
    : TScheduleViewAncestorElementWithAddchangeForm(withExit, parent) {
  lblDetails = new QLabel(detailsHeader, DetailsPanel());
  lblDetails->setObjectName(QStringLiteral("lblDetails"));
  QFont bold = lblDetails->font();
  bold.setBold(true);
  lblDetails->setFont(bold);
  grdDetails = new TStringGrid(DetailsPanel());
  grdDetails->setObjectName(QStringLiteral("grdDetails"));
  grdDetails->SetColCount(2);
  grdDetails->SetRowCount(2);
  grdDetails->SetFixedCols(0);
  grdDetails->SetFixedRows(1);
  grdDetails->SetOptions(goRowSelect);
  grdDetails->SetDefaultRowHeight(18);
  grdDetails->SetColWidths(0, 110);
  grdDetails->SetColWidths(1, 140);
  grdDetails->SetCells(0, 0, slotColumn);
  grdDetails->SetCells(1, 0, valueColumn);
  // Rows without text are blank and grey.
  grdDetails->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, uint32_t) {
    // After the title row, empty cells take the window colour.
    if (row > 0 && grdDetails->Cells(col, row).isEmpty())
      painter.fillRect(rect, palette().color(QPalette::Window));
  };
  connect(grdDetails, &TStringGrid::CellDoubleClicked, this, [this](int, int row) {
    const TScheduleElement* element = SelectedElement();
    // Data row n shows slot n-1; padding rows past the filled count emit nothing.
    if (element == nullptr || row < 1 || row > element->FilledSlotCount()) return;
    emit DetailsDoubleClicked(element->Slot(row - 1));
  });
  auto* layout = new QVBoxLayout(DetailsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblDetails);
  layout->addWidget(grdDetails, 1);
}

void TScheduleViewAncestorElementWithListForm::ShowDetails() {
  const TScheduleElement* element = SelectedElement();
  const int filled = element ? element->FilledSlotCount() : 0;
  // At least one data row is kept, so an empty selection still shows titles plus one blank row.
  grdDetails->SetRowCount(1 + std::max(1, filled));
  grdDetails->ClearCells();
  for (int i = 0; i < filled; ++i) {
    grdDetails->SetCells(0, 1 + i, QString::fromStdString(element->SlotLabel(i)));
    // Empty slots give an empty name and are drawn grey.
    grdDetails->SetCells(1, 1 + i, Name(element->Slot(i)));
  }
  grdDetails->viewport()->update();
}

// --- The five lists ---

TScheduleViewZonesForm::TScheduleViewZonesForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementForm(withExit, parent) {
  setObjectName(QStringLiteral("TScheduleViewZonesForm"));
  setWindowTitle(QStringLiteral("Зоны"));
  // Zones have no slots, so no details show.
  DetailsPanel()->hide();
}

TElementsList* TScheduleViewZonesForm::AttachList() { return &TSchedule::Instance().Zones(); }

TScheduleViewDaysForm::TScheduleViewDaysForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(
          withExit, QStringLiteral("Зоны"), QStringLiteral("Время начала"), QStringLiteral("Зона"), parent) {
  setObjectName(QStringLiteral("TScheduleViewDaysForm"));
  setWindowTitle(QStringLiteral("Шаблоны дня"));
}

TElementsList* TScheduleViewDaysForm::AttachList() { return &TSchedule::Instance().Days(); }

bool TScheduleViewDaysForm::RunDialog(TScheduleElement& element, bool adding) {
  // Elements of the days list and NewElement are TScheduleDay, so the cast matches.
  TScheduleChangeDaysForm dialog(static_cast<TScheduleDay&>(element), adding, this);
  return dialog.Run();
}

TScheduleViewWeeksForm::TScheduleViewWeeksForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(withExit, QStringLiteral("Дни"), QStringLiteral("День недели"),
                                               QStringLiteral("Шаблон дня"), parent) {
  setObjectName(QStringLiteral("TScheduleViewWeeksForm"));
  setWindowTitle(QStringLiteral("Недели"));
}

TElementsList* TScheduleViewWeeksForm::AttachList() { return &TSchedule::Instance().Weeks(); }

bool TScheduleViewWeeksForm::RunDialog(TScheduleElement& element, bool adding) {
  // Elements of the weeks list and NewElement are TScheduleWeek.
  TScheduleChangeWeeksForm dialog(static_cast<TScheduleWeek&>(element), adding, this);
  return dialog.Run();
}

TScheduleViewSeasonsForm::TScheduleViewSeasonsForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithListForm(withExit, QStringLiteral("Дата начала сезона"),
                                               QStringLiteral("№ недели"), QStringLiteral("Шаблон недели"),
                                               parent) {
  setObjectName(QStringLiteral("TScheduleViewSeasonsForm"));
  setWindowTitle(QStringLiteral("Сезоны"));
  lblSeasonDate = new QLabel(DetailsPanel());
  lblSeasonDate->setObjectName(QStringLiteral("lblSeasonDate"));
  // The link's click is forwarded as EspecialsLinkClicked.
  lnkEspecials = new TScheduleLinkLabel(QStringLiteral("Особые дни"), DetailsPanel());
  lnkEspecials->setObjectName(QStringLiteral("lnkEspecials"));
  connect(lnkEspecials, &TScheduleLinkLabel::Clicked, this, &TScheduleViewSeasonsForm::EspecialsLinkClicked);
  auto* row = new QHBoxLayout;
  row->addWidget(lblDetails);
  row->addWidget(lblSeasonDate);
  row->addStretch(1);
  row->addWidget(lnkEspecials);
  // Moves lblDetails into a top row with the date and the link. The cast relies on the base
  // constructor having given the details panel a QVBoxLayout.
  static_cast<QVBoxLayout*>(DetailsPanel()->layout())->insertLayout(0, row);
}

TElementsList* TScheduleViewSeasonsForm::AttachList() { return &TSchedule::Instance().Seasons(); }

bool TScheduleViewSeasonsForm::RunDialog(TScheduleElement& element, bool adding) {
  // Elements of the seasons list and NewElement are TScheduleSeason.
  TScheduleChangeSeasonsForm dialog(static_cast<TScheduleSeason&>(element), adding, this);
  return dialog.Run();
}

void TScheduleViewSeasonsForm::ShowDetails() {
  // The base fills the slot grid first, then the start date follows.
  TScheduleViewAncestorElementWithListForm::ShowDetails();
  const auto* season = static_cast<const TScheduleSeason*>(SelectedElement());
  // The start date is shown without a year; with no selection the label is cleared.
  lblSeasonDate->setText(season ? ScheduleDateText(season->StartDate(), false) : QString());
}

TScheduleViewEspecialsForm::TScheduleViewEspecialsForm(bool withExit, QWidget* parent)
    : TScheduleViewAncestorElementWithAddchangeForm(withExit, parent) {
  setObjectName(QStringLiteral("TScheduleViewEspecialsForm"));
  setWindowTitle(QStringLiteral("Особые дни"));
  // Date and day pattern show as list columns, so the details panel is not needed.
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
  // The raw date is the sort key, so sorting follows date order.
  item.setData(colDate, kSortRole, especial.Date());
  const TScheduleElement* day = especial.Slot(0);
  item.setText(colDay, Name(day));
  // A missing day pattern sorts with key 0.
  item.setData(colDay, kSortRole, day ? day->Number() : 0);
}

bool TScheduleViewEspecialsForm::RunDialog(TScheduleElement& element, bool adding) {
  TScheduleChangeEspecialsForm dialog(static_cast<TScheduleEspecial&>(element), adding, this);
  // Elements of the special-days list and NewElement are TScheduleEspecial.
  return dialog.Run();
}
