/*
 * Builds the two-tree widget: the available-parameter tree on the left, the chosen groups on the
 * right, with buttons between and below. Every change to the groups goes to TChosenGroups first:
 * adding with ">>" or by dropping, deleting, clearing, or moving within the right tree. It then
 * goes through Edited, which runs Reload to reset the right model, restore opened groups and the
 * selection, and emit Changed. Drops reach Drop through the chosen model's OnDrop, and Drop tells
 * a drag of left-tree nodes from a drag of right-tree items by their mime format. Subclasses hook
 * MakeItem, MoveDropped, AddToGroup and UpdateActions.
 */
#include "gui/selection/TwoTreeEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/binding/BindingEdits.h"
#include "gui/ix/Named.h"
#include "gui/selection/ChosenGroupsModel.h"
#include "gui/selection/IxItemDelegate.h"
#include "gui/selection/ParamTreeModel.h"
#include "gui/services/Messages.h"

namespace {
const char* const kNothingToAdd = "Выберете параметр(ы) для добавления из списка доступных параметров.";
}

TTwoTreeEditor::TTwoTreeEditor(const TParamTreeShape& shape, TChosenGroups& groups, QWidget* parent)
    : QWidget(parent), shape_(shape), groups_(&groups) {
  ReportEdits(this, &TTwoTreeEditor::Changed);
  available_ = new TParamTreeModel(shape, this);
  chosen_ = new TChosenGroupsModel(groups, this);
  // Both models are children of this widget, so the captured `this` lives as long as the callback
  // does.
  chosen_->OnDrop = [this](const QMimeData* data, int group, int item) { Drop(data, group, item); };

  // Shared setup for both trees: the markup delegate, single selection and dragging.
  auto tree = [this](const char* name) {
    auto* view = Named(new QTreeView(this), name);
    view->setHeaderHidden(true);
    view->setItemDelegate(new TIxItemDelegate(view));
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setDragEnabled(true);
    // Long names scroll sideways instead of being cut.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
  };
  tvAvailable = tree("tvAvailable");
  tvAvailable->setModel(available_);
  tvAvailable->setDragDropMode(QAbstractItemView::DragOnly);
  // The root is opened so its children show at first.
  tvAvailable->expand(available_->IndexOf(TParamTreeShape::Root));

  tvChosen = tree("tvChosen");
  tvChosen->setModel(chosen_);
  tvChosen->setDragDropMode(QAbstractItemView::DragDrop);
  tvChosen->setDragDropOverwriteMode(true);  // drops land on a node, never between
  tvChosen->setDefaultDropAction(Qt::CopyAction);
  // Names are edited only when code calls edit().
  tvChosen->setEditTriggers(QAbstractItemView::NoEditTriggers);

  // From the available quantities on the left to the group on the right.
  btnAdd = new QPushButton(QStringLiteral(">>"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnAdd->setToolTip(QStringLiteral("Добавить отмеченные параметры в выбранную группу"));
  btnAdd->setAccessibleName(btnAdd->toolTip());
  btnDelete = new QPushButton(QStringLiteral("Удалить"), this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnClearGroup = new QPushButton(QStringLiteral("Очистить группу"), this);
  btnClearGroup->setObjectName(QStringLiteral("btnClearGroup"));

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(btnAdd);
  middle->addStretch(1);
  buttons_ = new QHBoxLayout;
  buttons_->addWidget(btnDelete);
  buttons_->addWidget(btnClearGroup);
  buttons_->addStretch(1);
  auto* right = new QVBoxLayout;
  right_ = right;
  right->addWidget(tvChosen, 1);
  right->addLayout(buttons_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tvAvailable, 1);
  layout->addLayout(middle);
  layout->addLayout(right, 1);

  connect(btnAdd, &QPushButton::clicked, this, &TTwoTreeEditor::AddTicked);
  connect(btnDelete, &QPushButton::clicked, this, &TTwoTreeEditor::DeleteSelected);
  connect(btnClearGroup, &QPushButton::clicked, this, &TTwoTreeEditor::ClearSelectedGroup);
  // Refreshes enabled states whenever the cursor moves. After construction this dispatches to a
  // subclass's UpdateActions.
  connect(tvChosen->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateActions(); });
  // Called from the constructor, this selects the first group when any exists; its virtual calls
  // still resolve to this class.
  Reload();
}

// Both decode the view's current index, giving −1 when nothing is current.
int TTwoTreeEditor::SelectedGroup() const { return chosen_->Position(tvChosen->currentIndex()).first; }
int TTwoTreeEditor::SelectedItem() const { return chosen_->Position(tvChosen->currentIndex()).second; }

void TTwoTreeEditor::Select(int group, int item) {
  const QModelIndex index = chosen_->IndexOf(group, item);
  // If the item does not exist the group row is selected; an invalid group leaves an invalid
  // current index, clearing the selection.
  tvChosen->setCurrentIndex(index.isValid() ? index : chosen_->IndexOf(group));
  if (index.isValid()) tvChosen->scrollTo(index);
  UpdateActions();
}

void TTwoTreeEditor::Reload(int selectGroup, int selectItem) {
  int group = selectGroup >= 0 ? selectGroup : SelectedGroup();
  const int item = selectGroup >= 0 ? selectItem : SelectedItem();
  // Groups keep their opened state; the selected one is opened.
  std::vector<bool> open(static_cast<size_t>(groups_->GroupCount()), false);
  // The opened states are read before the reset, which collapses everything. The loop stops at the
  // smaller of the new group count and the rows the model still shows, so groups added underneath
  // start closed.
  for (int g = 0; g < groups_->GroupCount() && g < chosen_->rowCount(); ++g)
    open[static_cast<size_t>(g)] = tvChosen->isExpanded(chosen_->index(g, 0));
  chosen_->Reload();
  // Falls back to the first group when nothing is selected.
  if (group < 0 && groups_->GroupCount() > 0) group = 0;
  if (group >= 0 && item >= 0) open[static_cast<size_t>(group)] = true;
  for (int g = 0; g < groups_->GroupCount(); ++g)
    if (open[static_cast<size_t>(g)]) tvChosen->expand(chosen_->IndexOf(g));
  // Clamps the item to the group's last item. For example, item 5 in a group of 3 selects item 2,
  // and an empty group gives −1, which selects the group row.
  Select(group, std::min(item, group >= 0 ? groups_->ItemCount(group) - 1 : -1));
}

void TTwoTreeEditor::UpdateActions() {
  btnDelete->setEnabled(SelectedItem() >= 0);
  btnClearGroup->setEnabled(SelectedGroup() >= 0);
}

void TTwoTreeEditor::Edited(int group, int item) {
  Reload(group, item);
  emit Changed();
}

int TTwoTreeEditor::AddToGroup(int group, int at, const std::vector<TChosenParam>& items) {
  // With no group selected, nothing is added and no message is shown.
  if (group < 0) return 0;
  if (items.empty()) {
    ShowInformation(kNothingToAdd);
    return 0;
  }
  // PlanAdd decides how many of the items fit, and whether to refuse or ask first.
  const TAddPlan plan = groups_->PlanAdd(group, static_cast<int>(items.size()));
  if (plan.Kind == TAddPlan::NoPlaces) {
    ShowWarning(plan.Text);
    return 0;
  }
  if (plan.Kind == TAddPlan::Ask && AskYesNo(plan.Text) != mrYes) return 0;
  // Only the first plan.Count items are inserted. For example, with 5 dropped and a Count of 3,
  // the last 2 are left out. An `at` of −1 appends.
  groups_->Insert(group, at, std::vector<TChosenParam>(items.begin(), items.begin() + plan.Count));
  // Selects the last item after an append; otherwise it selects the first inserted item at `at`.
  Edited(group, at < 0 ? groups_->ItemCount(group) - 1 : at);
  return plan.Count;
}

void TTwoTreeEditor::AddTicked() {
  std::vector<TChosenParam> items;
  // Collects the enabled leaves in the order the state lists them; an empty list produces the
  // information message in AddToGroup.
  for (int leaf : available_->State().Leaves(TLeafSelect::Enabled)) items.push_back(MakeItem(leaf));
  AddToGroup(SelectedGroup(), -1, items);
}

void TTwoTreeEditor::DeleteSelected() {
  const int group = SelectedGroup(), item = SelectedItem();
  if (item < 0) return;
  groups_->Remove(group, item);
  // Selects the same position after removal, or the new last item, or the group row once the group
  // is empty.
  Edited(group, std::min(item, groups_->ItemCount(group) - 1));
}

void TTwoTreeEditor::ClearSelectedGroup() {
  const int group = SelectedGroup();
  if (group < 0) return;
  groups_->Clear(group);
  // Keeps the cleared group selected.
  Edited(group);
}

void TTwoTreeEditor::Drop(const QMimeData* data, int group, int item) {
  if (group < 0) return;
  const std::vector<int> nodes = DraggedParamNodes(data);
  // A node drag takes precedence; otherwise the payload is tried as a chosen-item drag. An item of
  // −1 means the drop landed on a group row and the items are appended.
  if (!nodes.empty()) {
    std::vector<TChosenParam> items;
    for (int node : nodes) {
      // A single leaf comes even unticked; a container brings its ticked leaves.
      const std::vector<int> leaves = shape_.IsLeaf(node)
                                          ? std::vector<int>{node}
                                          : available_->State().Leaves(node, TLeafSelect::Enabled);
      for (int leaf : leaves) items.push_back(MakeItem(leaf));
    }
    AddToGroup(group, item, items);
    return;
  }
  const auto [fromGroup, fromItem] = DraggedChosenItem(data);
  if (fromGroup >= 0) MoveDropped(fromGroup, fromItem, group, item);
}

void TTwoTreeEditor::MoveDropped(int fromGroup, int fromItem, int toGroup, int toItem) {
  if (fromItem < 0) {
    // A whole group dropped onto an item or onto itself is ignored.
    if (toItem >= 0 || fromGroup == toGroup) return;  // a group goes only onto a group
    groups_->MoveGroup(fromGroup, toGroup);
    // Moving down selects toGroup − 1 and moving up selects toGroup. For example, group 1 dropped
    // onto group 4 selects group 3.
    Edited(toGroup > fromGroup ? toGroup - 1 : toGroup);
    return;
  }
  int at = -1;
  // MoveItem reports where the item landed through `at`. On failure the group-full warning is
  // shown and nothing is reloaded.
  if (!groups_->MoveItem(fromGroup, fromItem, toGroup, toItem, &at)) {
    ShowWarning(groups_->Texts().GroupFull);
    return;
  }
  Edited(toGroup, at);
}
