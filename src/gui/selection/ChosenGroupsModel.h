#pragma once
// The right-hand tree of the two-tree editor as a Qt item model: groups at the top level, their
// chosen quantities below. Drops (nodes of "Доступные параметры" or items of this tree) are handed
// to the editor, which decides what they do; names are edited only when the editor starts it.
#include <QAbstractItemModel>
#include <functional>

#include "core/selection/ChosenGroups.h"

// The mime type of dragged chosen items: "group item" (item −1 for a whole group).
inline constexpr const char* kChosenItemMimeType = "application/x-konfig-chosen-item";

class TChosenGroupsModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TChosenGroupsModel(TChosenGroups& groups, QObject* parent = nullptr);

  TChosenGroups& Groups() const { return *groups_; }
  // The group and the item (−1 for the group itself) of an index; the group is −1 for none.
  std::pair<int, int> Position(const QModelIndex& index) const;
  QModelIndex IndexOf(int group, int item = -1) const;
  // After the groups changed under the model.
  void Reload();

  // A drop onto (group, item): the mime data as dragged. Set by the editor.
  std::function<void(const QMimeData* data, int group, int item)> OnDrop;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

  // While a group is renamed its editor shows the bare name.
  int renaming = -1;

 private:
  TChosenGroups* groups_;
};

// The (group, item) a drag of chosen items carries, or (−1, −1).
std::pair<int, int> DraggedChosenItem(const QMimeData* data);
