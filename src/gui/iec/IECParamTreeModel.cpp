/*
 * Shows a forest of TFolderParam nodes as a one-column Qt tree without copying it. Each index
 * carries its node pointer. Children come from TFolderComposite::Children and parents from
 * TFolderParam::Parent. Only the root pointers are stored, so the nodes must outlive the model.
 * Changes are reported by NodesChanged as a repaint of the top-level rows.
 */
#include "gui/iec/IECParamTreeModel.h"

#include "gui/ix/TextCanvas.h"

TIECParamTreeModel::TIECParamTreeModel(const std::vector<TFolderParam*>& roots, QObject* parent)
    : QAbstractItemModel(parent), roots_(roots) {}

QString TIECParamTreeModel::NodeText(const TFolderParam& node) {
  const std::string suffix = node.DisplaySuffix();
  // For example, name "A" with suffix "(3/5)" gives "A (3/5)"; an empty suffix gives the name
  // alone.
  return QStr(suffix.empty() ? node.Name : node.Name + " " + suffix);
}

TFolderParam* TIECParamTreeModel::Node(const QModelIndex& index) {
  // Every valid index of this model is created with a node pointer, so the cast gets it back; an
  // invalid index gives null.
  return index.isValid() ? static_cast<TFolderParam*>(index.internalPointer()) : nullptr;
}

namespace {
// Searches the siblings one by one. Returns -1 when node is not among parent's children.
int RowIn(const TFolderComposite& parent, const TFolderParam* node) {
  const auto& children = parent.Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == node) return static_cast<int>(i);
  return -1;
}
}  // namespace

QModelIndex TIECParamTreeModel::IndexOf(const TFolderParam* node) const {
  if (node == nullptr) return {};
  // A node with a parent gets its row among its siblings. A node without one is looked up in
  // roots_; if it is not found there, it gets an invalid index, as null does.
  if (const TFolderComposite* parent = node->Parent())
    return createIndex(RowIn(*parent, node), 0, const_cast<TFolderParam*>(node));
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i] == node) return createIndex(static_cast<int>(i), 0, const_cast<TFolderParam*>(node));
  return {};
}

QModelIndex TIECParamTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // Top-level rows are the roots in order; a row past the end gives an invalid index.
  if (!parent.isValid())
    return row < static_cast<int>(roots_.size()) ? createIndex(row, 0, roots_[row]) : QModelIndex();
  // Only a TFolderComposite has children. A leaf parameter, or a row past the last child, gives an
  // invalid index.
  auto* folder = dynamic_cast<TFolderComposite*>(Node(parent));
  if (folder == nullptr || row >= static_cast<int>(folder->Children().size())) return {};
  return createIndex(row, 0, folder->Children()[row].get());
}

QModelIndex TIECParamTreeModel::parent(const QModelIndex& child) const {
  const TFolderParam* node = Node(child);
  // A root's Parent is null, so IndexOf returns the invalid index the view expects for a top-level
  // item.
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TIECParamTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(roots_.size());
  if (parent.column() != 0) return 0;
  auto* folder = dynamic_cast<TFolderComposite*>(Node(parent));
  return folder ? static_cast<int>(folder->Children().size()) : 0;
}

int TIECParamTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TIECParamTreeModel::data(const QModelIndex& index, int role) const {
  const TFolderParam* node = Node(index);
  if (node == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
      return NodeText(*node);
    case Qt::ToolTipRole: {
      // A hint would show the markup characters instead of the indexes.
      const QString text = NodeText(*node);
      if (text.contains(u'~') || text.contains(u'^') || text.contains(u'@')) return {};
      return text;
    }
    // UserRole carries the node's active flag as a bool.
    case Qt::UserRole:
      return node->IsActive();
    default:
      return {};
  }
}

void TIECParamTreeModel::NodesChanged() {
  // The view draws the nodes from the tree itself; a whole repaint is all a change needs.
  if (!roots_.empty()) emit dataChanged(index(0, 0), index(static_cast<int>(roots_.size()) - 1, 0));
}
