/*
 * Extends the parameter selection tree with one more top-level row that holds the entries a read
 * brought which the tree's shape does not offer. Indexes past the shape are told apart by internal
 * id. The id equal to the shape's node count marks that row, and each id after it marks one of its
 * items. Every override checks for those ids first and hands any other index to TParamTreeModel
 * unchanged. Ticking goes through SetUnknownKept, which asks AnswerPlan about capacity, changes
 * the selection and then signals the views.
 */
#include "gui/sections/monitoring/MonitoringTreeModel.h"

#include "gui/ix/TextCanvas.h"

TMonitoringTreeModel::TMonitoringTreeModel(TMonitoringSelection& selection, QObject* parent)
    : TParamTreeModel(selection.Shape(), parent), selection_(&selection) {
  // The base tree's switch-on asks the selection for a plan and lets AnswerPlan answer it. With no
  // AnswerPlan set, -1 is returned and there is no limit.
  LimitBeforeSwitchingOn = [this](int node, int) {
    return AnswerPlan ? AnswerPlan(selection_->PlanSwitchOn(State(), node)) : -1;
  };
}

int TMonitoringTreeModel::UnknownItem(const QModelIndex& index) const {
  // Ids at or below the node's id belong to the shape or to the node itself, so they give -1.
  // Example: with 10 shape nodes the node id is 10, and id 13 gives item 2.
  if (!index.isValid() || index.internalId() <= UnknownNodeId()) return -1;
  return static_cast<int>(index.internalId() - UnknownNodeId() - 1);
}

QModelIndex TMonitoringTreeModel::UnknownIndex(int i) const {
  if (UnknownCount() == 0 || i >= UnknownCount()) return {};
  // For i < 0 the result is the node itself, which sits at row 1 under the root, after the shape's
  // single top row.
  if (i < 0) return createIndex(1, 0, UnknownNodeId());
  return createIndex(i, 0, UnknownNodeId() + 1 + static_cast<quintptr>(i));
}

QModelIndex TMonitoringTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // Row 1 at the root always means the unknown node, which is an invalid index while there are no
  // entries.
  if (!parent.isValid()) return row == 1 ? UnknownIndex() : TParamTreeModel::index(row, column, parent);
  if (IsUnknownNode(parent)) return UnknownIndex(row);
  // The node's items are leaves and have no children.
  if (UnknownItem(parent) >= 0) return {};
  return TParamTreeModel::index(row, column, parent);
}

QModelIndex TMonitoringTreeModel::parent(const QModelIndex& child) const {
  if (IsUnknownNode(child)) return {};
  if (UnknownItem(child) >= 0) return UnknownIndex();
  return TParamTreeModel::parent(child);
}

int TMonitoringTreeModel::rowCount(const QModelIndex& parent) const {
  // The root has one row, or two when the last read left entries the shape lacks.
  if (!parent.isValid()) return UnknownCount() > 0 ? 2 : 1;
  if (parent.column() != 0 || UnknownItem(parent) >= 0) return 0;
  if (IsUnknownNode(parent)) return UnknownCount();
  return TParamTreeModel::rowCount(parent);
}

QVariant TMonitoringTreeModel::data(const QModelIndex& index, int role) const {
  const int item = UnknownItem(index);
  if (!IsUnknownNode(index) && item < 0) return TParamTreeModel::data(index, role);
  const int kept = selection_->KeptUnknownCount();
  switch (role) {
    case Qt::DisplayRole:
      if (item >= 0) return QStr(UnknownEntryLabel(selection_->Unknown()[static_cast<size_t>(item)]));
      // Example: 3 of 5 entries kept shows the caption followed by "(3/5)".
      return QStringLiteral("%1 (%2/%3)")
          .arg(QString::fromUtf8(kUnknownCaption))
          .arg(kept)
          .arg(UnknownCount());
    case Qt::CheckStateRole:
      if (item >= 0)
        return selection_->Unknown()[static_cast<size_t>(item)].Kept ? Qt::Checked : Qt::Unchecked;
      return kept == 0 ? Qt::Unchecked : (kept == UnknownCount() ? Qt::Checked : Qt::PartiallyChecked);
    case Qt::ToolTipRole:
      return QStringLiteral("Записывается в прибор как прочитан; снимите отметку, чтобы удалить из списка");
    default:
      return {};
  }
}

bool TMonitoringTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int item = UnknownItem(index);
  if (!IsUnknownNode(index) && item < 0) return TParamTreeModel::setData(index, value, role);
  if (role != Qt::CheckStateRole) return false;
  // The opposite of what it shows: a partly ticked node goes off.
  const bool on = item >= 0 ? !selection_->Unknown()[static_cast<size_t>(item)].Kept
                            : selection_->KeptUnknownCount() == 0;
  // For the node, item is -1 and reaches SetUnknownKept as "all items".
  SetUnknownKept(item, on);
  return true;
}

void TMonitoringTreeModel::SetUnknownKept(int i, bool on) {
  if (UnknownCount() == 0 || i >= UnknownCount()) return;
  // A value of -1 means no limit. Unticking never asks about capacity.
  int allowed = -1;
  if (on) {
    const TAddPlan plan = selection_->PlanKeepUnknown(State(), i);
    // A plan that fits everything is not put to AnswerPlan. Otherwise the answer, or the plan's
    // own count when no answer is set, caps how many are switched on, and 0 stops here.
    allowed = plan.Kind == TAddPlan::All ? -1 : (AnswerPlan ? AnswerPlan(plan) : plan.Count);
    if (allowed == 0) return;
  }
  // The loop covers every item when i < 0 and only item i otherwise. Items already in the wanted
  // state are skipped and do not use up the allowance. Example: with an allowance of 2 and 4
  // unticked items, only the first two are ticked.
  for (int k = i < 0 ? 0 : i; k < (i < 0 ? UnknownCount() : i + 1); ++k) {
    if (selection_->Unknown()[static_cast<size_t>(k)].Kept == on) continue;
    if (allowed == 0) break;
    selection_->SetUnknownKept(k, on);
    if (allowed > 0) --allowed;
  }
  // Both the items and the node's partial tick are refreshed. TicksChanged tells listeners that
  // the counts moved.
  emit dataChanged(UnknownIndex(0), UnknownIndex(UnknownCount() - 1));
  emit dataChanged(UnknownIndex(), UnknownIndex());
  emit TicksChanged();
}

Qt::ItemFlags TMonitoringTreeModel::flags(const QModelIndex& index) const {
  if (!IsUnknownNode(index) && UnknownItem(index) < 0) return TParamTreeModel::flags(index);
  // The node and its items can be ticked and selected but not edited as text.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}
