/*
 * Presents the shared TParamTreeShape as a single-rooted Qt tree whose internal ids are node
 * numbers, with check boxes backed by a TParamTreeState. Ticks change only through Toggle, Set,
 * SetLeaves and Load. These update the state and then notify the views: dataChanged up the path
 * for one leaf, a layout change for a subtree, or a reset. TicksChanged follows for the owner.
 * Drags carry node numbers as text lines, which DraggedParamNodes reads back.
 */
#include "gui/selection/ParamTreeModel.h"

#include <QMimeData>

#include "gui/ix/TextCanvas.h"

TParamTreeModel::TParamTreeModel(const TParamTreeShape& shape, QObject* parent)
    : QAbstractItemModel(parent), state_(shape) {}

QModelIndex TParamTreeModel::IndexOf(int node) const {
  if (node < 0 || node >= Shape().NodeCount()) return {};
  // The row is the shape's stored Row for the node; the node number itself is the internal id, so
  // NodeOf needs no lookup.
  return createIndex(Shape().Node(node).Row, 0, static_cast<quintptr>(node));
}

QModelIndex TParamTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // Exactly one top-level row exists: the root.
  if (!parent.isValid()) return row == 0 ? IndexOf(TParamTreeShape::Root) : QModelIndex();
  const int node = NodeOf(parent);
  if (row >= Shape().ChildCount(node)) return {};
  return createIndex(row, 0, static_cast<quintptr>(Shape().Child(node, row)));
}

QModelIndex TParamTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return IndexOf(Shape().Node(NodeOf(child)).Parent);
}

int TParamTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 1;
  if (parent.column() != 0) return 0;
  return Shape().ChildCount(NodeOf(parent));
}

int TParamTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TParamTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int node = NodeOf(index);
  switch (role) {
    case Qt::DisplayRole:
      return QStr(state_.Label(node));
    case Qt::CheckStateRole: {
      // Three states from the counts. For example, 0 of 10 enabled is Unchecked, 10 of 10 is
      // Checked, and 3 of 10 is PartiallyChecked.
      const int on = state_.EnabledCount(node);
      if (on == 0) return Qt::Unchecked;
      return on == state_.TotalCount(node) ? Qt::Checked : Qt::PartiallyChecked;
    }
    case Qt::ToolTipRole:
      // Only leaves show a tooltip, read from their Desc.
      if (Shape().IsLeaf(node)) return QStr(Shape().Node(node).Desc->Description);
      return {};
    default:
      return {};
  }
}

// The value is ignored: any check-state edit toggles the node from its current state.
bool TParamTreeModel::setData(const QModelIndex& index, const QVariant&, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole) return false;
  Toggle(NodeOf(index));
  return true;
}

Qt::ItemFlags TParamTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
}

// The limit is asked for only when switching on, and switching off is never limited. A limit of 0
// cancels with 0 changed; −1 (also used when no callback is set) passes no limit.
int TParamTreeModel::Toggle(int node) {
  const bool on = !state_.Enabled(node);
  int limit = -1;
  if (on && LimitBeforeSwitchingOn) {
    limit = LimitBeforeSwitchingOn(node, state_.WouldSwitchOn(node));
    if (limit == 0) return 0;
  }
  return Set(node, on, limit);
}

int TParamTreeModel::Set(int node, bool on, int maxOn) {
  const int changed = state_.Set(node, on, maxOn);
  // No notices go out when the state reports that nothing changed.
  if (changed > 0) {
    Changed(node);
    emit TicksChanged();
  }
  return changed;
}

// The whole batch runs inside one reset, so the views rebuild once. TicksChanged is emitted even
// if nothing changed.
void TParamTreeModel::Load(const std::function<void(TParamTreeState&)>& change) {
  beginResetModel();
  change(state_);
  endResetModel();
  emit TicksChanged();
}

void TParamTreeModel::SetLeaves(const std::vector<int>& leaves, bool on) {
  int changed = 0;
  // Each leaf is set on its own, but only one notice for the root follows, and none at all if no
  // leaf changed.
  for (int leaf : leaves) changed += state_.Set(leaf, on);
  if (changed == 0) return;
  Changed(TParamTreeShape::Root);
  emit TicksChanged();
}

void TParamTreeModel::Changed(int node) {
  // A node that is not a leaf takes the layout path.
  if (!Shape().IsLeaf(node)) {
    // A whole subtree: one relayout of the views is far cheaper than a change notice per branch
    // (thousands of rows below the root). Nothing moves, so persistent indexes stay as they are.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    return;
  }
  // A leaf repaints itself and every ancestor, whose check state and counts derive from it. The
  // walk stops when Parent is negative.
  for (int up = node; up >= 0; up = Shape().Node(up).Parent) emit dataChanged(IndexOf(up), IndexOf(up));
}

QStringList TParamTreeModel::mimeTypes() const { return {QString::fromLatin1(kParamNodesMimeType)}; }

QMimeData* TParamTreeModel::mimeData(const QModelIndexList& indexes) const {
  QStringList nodes;
  // Invalid indexes are skipped. For example, nodes 4 and 17 become "4\n17".
  for (const QModelIndex& index : indexes)
    if (index.isValid()) nodes << QString::number(NodeOf(index));
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kParamNodesMimeType), nodes.join(QLatin1Char('\n')).toLatin1());
  return data;
}

// Lines that do not parse as integers are dropped, so a missing or empty payload gives an empty
// vector.
std::vector<int> DraggedParamNodes(const QMimeData* data) {
  std::vector<int> nodes;
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kParamNodesMimeType))) return nodes;
  for (const QByteArray& line : data->data(QString::fromLatin1(kParamNodesMimeType)).split('\n')) {
    bool ok = false;
    const int node = line.toInt(&ok);
    if (ok) nodes.push_back(node);
  }
  return nodes;
}
