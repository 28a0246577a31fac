/*
 * Presents a TChosenGroups as a two-level Qt tree, with groups at the top level and their items
 * below. Each index's internal id encodes its place: 0 for a group, or the group number plus one
 * for an item. Position and IndexOf therefore convert in both directions without any stored node
 * objects. Reads and the one edit, renaming a group, go straight to the shared groups object;
 * other changes reach the views only through Reload's full reset. A drag is written as "group
 * item" text, and a drop is handed unapplied to OnDrop.
 */
#include "gui/selection/ChosenGroupsModel.h"

#include <QMimeData>

#include "gui/ix/TextCanvas.h"
#include "gui/selection/ParamTreeModel.h"

TChosenGroupsModel::TChosenGroupsModel(TChosenGroups& groups, QObject* parent)
    : QAbstractItemModel(parent), groups_(&groups) {}

// Internal id 0 means a top-level group at index.row(); otherwise the id minus one is the group
// and the row is the item. For example, id 3 with row 5 gives (2, 5).
std::pair<int, int> TChosenGroupsModel::Position(const QModelIndex& index) const {
  if (!index.isValid()) return {-1, -1};
  if (index.internalId() == 0) return {index.row(), -1};
  return {static_cast<int>(index.internalId()) - 1, index.row()};
}

// Inverse of Position: (2, 5) becomes createIndex(5, 0, 3), and (2, −1) becomes createIndex(2, 0,
// 0). An out-of-range group or item gives an invalid index, so callers can test isValid().
QModelIndex TChosenGroupsModel::IndexOf(int group, int item) const {
  if (group < 0 || group >= groups_->GroupCount()) return {};
  if (item < 0) return createIndex(group, 0, quintptr{0});
  if (item >= groups_->ItemCount(group)) return {};
  return createIndex(item, 0, static_cast<quintptr>(group + 1));
}

// The model caches nothing, so an empty reset is enough: views drop all their indexes and query
// the counts and data again from the groups.
void TChosenGroupsModel::Reload() {
  beginResetModel();
  endResetModel();
}

QModelIndex TChosenGroupsModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return IndexOf(row);
  const auto [group, item] = Position(parent);
  // An item index as parent has no children.
  if (item >= 0) return {};
  return IndexOf(group, row);
}

QModelIndex TChosenGroupsModel::parent(const QModelIndex& child) const {
  const auto [group, item] = Position(child);
  // Items hang under their group's index; groups sit under the invisible root.
  return item < 0 ? QModelIndex() : IndexOf(group);
}

int TChosenGroupsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return groups_->GroupCount();
  if (parent.column() != 0) return 0;
  const auto [group, item] = Position(parent);
  // A group has ItemCount children and an item has none.
  return item < 0 ? groups_->ItemCount(group) : 0;
}

int TChosenGroupsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TChosenGroupsModel::data(const QModelIndex& index, int role) const {
  const auto [group, item] = Position(index);
  if (group < 0) return {};
  if (item < 0) {
    // While `renaming` names this group, the display role shows the bare Name, so the in-place
    // editor opened from it starts from the name and not from GroupLabel's text.
    if (role == Qt::EditRole) return QStr(groups_->Group(group).Name);
    if (role == Qt::DisplayRole)
      return renaming == group ? QStr(groups_->Group(group).Name) : QStr(groups_->GroupLabel(group));
    return {};
  }
  const TChosenParam& p = groups_->Item(group, item);
  if (role == Qt::DisplayRole) return QStr(p.Label());
  // Tooltips appear only for items whose Desc is set.
  if (role == Qt::ToolTipRole && p.Desc != nullptr) return QStr(p.Desc->Description);
  return {};
}

bool TChosenGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const auto [group, item] = Position(index);
  // Only group rows accept a new name, and only through the edit role.
  if (group < 0 || item >= 0 || role != Qt::EditRole) return false;
  groups_->Rename(group, StdStr(value.toString()));
  // Clearing `renaming` makes the display role return GroupLabel again.
  renaming = -1;
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TChosenGroupsModel::flags(const QModelIndex& index) const {
  // The invalid index, meaning the empty area below the rows, reports as a drop target.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  if (Position(index).second < 0) f |= Qt::ItemIsEditable;
  return f;
}

QStringList TChosenGroupsModel::mimeTypes() const {
  return {QString::fromLatin1(kChosenItemMimeType), QString::fromLatin1(kParamNodesMimeType)};
}

QMimeData* TChosenGroupsModel::mimeData(const QModelIndexList& indexes) const {
  if (indexes.isEmpty()) return nullptr;
  // Only the first index is encoded. Item 4 of group 1 gives "1 4", and the whole group 1 gives "1
  // -1".
  const auto [group, item] = Position(indexes.front());
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kChosenItemMimeType),
                QByteArray::number(group) + ' ' + QByteArray::number(item));
  return data;
}

bool TChosenGroupsModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex& parent) const {
  // A drop onto empty space (invalid parent) is refused even though flags() allows it there.
  return parent.isValid() && data != nullptr &&
         (data->hasFormat(QString::fromLatin1(kChosenItemMimeType)) ||
          data->hasFormat(QString::fromLatin1(kParamNodesMimeType)));
}

bool TChosenGroupsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // parent gives the row dropped onto; a drop between rows arrives as the group parent plus the
  // row number.
  auto [group, item] = Position(parent);
  // Between the rows of a group: before that row.
  if (item < 0 && row >= 0 && row < Groups().ItemCount(group)) item = row;
  // If no OnDrop is set, the drop does nothing.
  if (OnDrop) OnDrop(data, group, item);
  // The editor has done all there is to do: the view must not remove anything.
  return false;
}

// Parses "group item" as written by mimeData. Any payload without exactly two space-separated
// parts gives (−1, −1), and a non-numeric part reads as 0.
std::pair<int, int> DraggedChosenItem(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kChosenItemMimeType))) return {-1, -1};
  const QList<QByteArray> parts = data->data(QString::fromLatin1(kChosenItemMimeType)).split(' ');
  if (parts.size() != 2) return {-1, -1};
  return {parts[0].toInt(), parts[1].toInt()};
}
