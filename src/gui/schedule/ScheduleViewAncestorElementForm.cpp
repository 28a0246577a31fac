/*
 * Shared list form for the schedule's kinds of element: a header line, a sortable tree of the
 * elements, a details panel below it and a column of action buttons mirrored by a context menu.
 * Subclasses supply the list, caption, extra columns, new elements and dialog through the virtual
 * hooks. Init, run once by Create, attaches the list, registers the form as its view and draws it.
 * Each redraw rebuilds all rows from the list and re-sorts by the remembered column and direction.
 * It then recomputes which actions are enabled from the list and the selected element.
 */
#include "gui/schedule/ScheduleViewAncestorElementForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/Named.h"
#include "gui/schedule/ScheduleTexts.h"
#include "gui/services/Messages.h"

namespace {

// Role holding the element pointer, on column 0 only. It is one above SortRole, so it never
// overwrites a column's sort key.
constexpr int kElementRole = Qt::UserRole + 1;

// Rows compare by the sort key of the sorted column.
class TElementItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Compares the sorted column's SortRole values as numbers, so the name column orders by element
  // number rather than by text. A column with no key counts as 0.
  bool operator<(const QTreeWidgetItem& other) const override {
    // An item not yet in a tree falls back to column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return data(column, TScheduleViewAncestorElementForm::SortRole).toDouble() <
           other.data(column, TScheduleViewAncestorElementForm::SortRole).toDouble();
  }
};

QIcon StatusIcon(bool used) {
  // The style's apply-button icon marks a used element, its file icon a free one.
  return QApplication::style()->standardIcon(used ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon);
}

}  // namespace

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
  connect(lvElements->header(), &QHeaderView::sectionClicked, this,
          &TScheduleViewAncestorElementForm::SortBy);
  connect(lvElements, &QTreeWidget::currentItemChanged, this, [this] {
    UpdateActions();
    ShowDetails();
  });
  connect(lvElements, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The pointer comes from column 0, where RefreshView stores it.
    emit ElementDoubleClicked(item->data(0, kElementRole).value<TScheduleElement*>());
  });

  pmActions = new QMenu(this);
  pmActions->setObjectName(QStringLiteral("pmActions"));
  auto* buttons = new QVBoxLayout;
  // One table drives the four buttons and their menu entries, so each button and its menu action
  // share a caption and call the same member. The object names become btnAdd, btnChange, btnDelete
  // and btnDeleteAll.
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
  // Only forms built with an exit button can close their whole window from it.
  if (withExit) {
    btnExit = new QPushButton(QStringLiteral("Выход"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, [this] { window()->close(); });
    buttons->addWidget(btnExit);
  }
  connect(lvElements, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // States are recomputed right before the menu opens, at the clicked point mapped from the
    // viewport to the screen.
    UpdateActions();
    pmActions->popup(lvElements->viewport()->mapToGlobal(at));
  });

  detailsPanel_ = new QWidget(this);
  detailsPanel_->setObjectName(QStringLiteral("pnlDetails"));
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(lblHeader);
  left->addWidget(lvElements, 1);
  left->addWidget(detailsPanel_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);
}

TScheduleViewAncestorElementForm::~TScheduleViewAncestorElementForm() {
  // A form whose Init never attached a list has nothing to unregister.
  if (list_ != nullptr) list_->UnregisterView(this);
}

void TScheduleViewAncestorElementForm::Init() {
  list_ = AttachList();
  // Throws before any header or registration, leaving list_ null, so the destructor, RefreshView
  // and UpdateActions skip their work.
  if (list_ == nullptr) throw EKonfigurator(kScheduleNoLists);
  // Column 0 has no caption, since it holds only the status icon.
  QStringList headers = {QString(), QStringLiteral("Наименование")};
  headers << ExtraColumns();
  lvElements->setHeaderLabels(headers);
  lvElements->setColumnWidth(colStatus, 28);
  lvElements->setColumnWidth(colName, 150);
  // Every extra column gets the name column's width.
  for (int c = colName + 1; c < lvElements->columnCount(); ++c) lvElements->setColumnWidth(c, 150);
  // Without a dialog there is nothing to change, so both the button and the menu entry are hidden.
  if (!HasDialog()) {
    btnChange->hide();
    actChange->setVisible(false);
  }
  // Registers as the list's view, then draws for the first time.
  list_->RegisterView(this);
  RefreshView();
}

void TScheduleViewAncestorElementForm::ShowHeader() {
  // For a list holding 3 elements out of at most 10, this reads "caption  (3 из 10  возможных)".
  lblHeader->setText(QStringLiteral("%1  (%2 из %3  возможных)")
                         .arg(ListCaption())
                         .arg(list_->Count())
                         .arg(list_->MaximumCount()));
}

void TScheduleViewAncestorElementForm::RefreshView() {
  if (list_ == nullptr) return;
  // Blocks currentItemChanged while rows are rebuilt; the actions and details are refreshed once
  // at the end instead.
  const QSignalBlocker blocker(lvElements);
  lvElements->clear();
  for (TScheduleElement* element : *list_) {
    // Empty entries of the list get no row.
    if (element == nullptr) continue;
    auto* item = new TElementItem(lvElements);
    item->setIcon(colStatus, StatusIcon(element->Used()));
    // Used sorts as 1 and free as 0, so an ascending status column puts free elements first.
    item->setData(colStatus, SortRole, element->Used() ? 1 : 0);
    item->setText(colName, ScheduleListName(element));
    item->setData(colName, SortRole, element->Number());
    item->setData(0, kElementRole, QVariant::fromValue(element));
    FillExtraColumns(*item, *element);
  }
  Sort();
  // The selection returns to the first row after sorting. Callers that must keep a row, such as
  // ChangeElement, reselect it afterwards.
  if (lvElements->topLevelItemCount() > 0) lvElements->setCurrentItem(lvElements->topLevelItem(0));
  ShowHeader();
  UpdateActions();
  ShowDetails();
}

void TScheduleViewAncestorElementForm::Sort() {
  // Sorts from the remembered column and direction, and moves the header's indicator to match.
  lvElements->sortItems(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  lvElements->header()->setSortIndicator(sortColumn_, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TScheduleViewAncestorElementForm::SortBy(int column) {
  // Clicking the name column while it is ascending sorts it descending; clicking the status column
  // next sorts that one ascending.
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  // Rows move during the sort, so the selected element is remembered and reselected.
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
    // Matches by pointer, so only that very element is selected.
    if (item->data(0, kElementRole).value<TScheduleElement*>() != element) continue;
    lvElements->setCurrentItem(item);
    lvElements->scrollToItem(item);
    return;
  }
}

void TScheduleViewAncestorElementForm::UpdateActions() {
  if (list_ == nullptr) return;
  const TScheduleElement* selected = SelectedElement();
  // In button order: add needs room in the list, change needs a selection, delete needs a
  // selection that is not used, and delete all needs a list with nothing used.
  const bool states[] = {list_->HasRoom(), selected != nullptr, selected != nullptr && !selected->Used(),
                         list_->NoneUsed()};
  QPushButton* buttons[] = {btnAdd, btnChange, btnDelete, btnDeleteAll};
  QAction* actions[] = {actAdd, actChange, actDelete, actDeleteAll};
  for (int i = 0; i < 4; ++i) {
    buttons[i]->setEnabled(states[i]);
    actions[i]->setEnabled(states[i]);
  }
}

// The base declines every dialog, so AddElement with a dialog discards the new element unless a
// subclass overrides this.
bool TScheduleViewAncestorElementForm::RunDialog(TScheduleElement&, bool) { return false; }

void TScheduleViewAncestorElementForm::AddElement() {
  if (!list_->HasRoom()) return;
  if (!HasDialog()) {
    // Without a dialog the list makes the element itself. A negative position means nothing was
    // added, so nothing is selected.
    const int position = list_->AddNew();
    if (position >= 0) SelectElement(list_->Items(position));
    return;
  }
  // The number is given first, so the dialog shows the final name.
  TScheduleElement* element = NewElement();
  list_->RenumberFreeElement(element);
  // Until Add the new element belongs to this method, so a cancelled dialog deletes it.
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
  // The result is not checked, so the view is redrawn even after a cancelled dialog.
  RunDialog(*element, false);
  // Slots and dates changed without the list knowing: redraw, keeping the row.
  RefreshView();
  SelectElement(element);
}

void TScheduleViewAncestorElementForm::DeleteElement() {
  TScheduleElement* element = SelectedElement();
  // Repeats the enable rule, so a direct call with no selection or on a used element does nothing;
  // the deletion also waits for a yes.
  if (element == nullptr || element->Used()) return;
  if (AskYesNo("Выполнить удаление?") != mrYes) return;
  list_->Delete(list_->IndexOf(element));
}

void TScheduleViewAncestorElementForm::DeleteAllElements() {
  // Only a list in which nothing is used may be cleared, and only after a yes.
  if (!list_->NoneUsed()) return;
  if (AskYesNo("Выполнить удаление?") != mrYes) return;
  list_->Clear();
}
