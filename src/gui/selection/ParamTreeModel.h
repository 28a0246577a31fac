#pragma once
// "Доступные параметры" as a Qt item model over the shared tree shape and one view's ticks.
// Labels are index markup (draw them with TIxItemDelegate); a container shows its enabled and
// total counts. Ticking a container switches every leaf below it, honouring the limit the owner
// sets for switching on.
#include <QAbstractItemModel>
#include <functional>

#include "core/selection/ParamSelectionTree.h"

// The mime type of dragged tree nodes: their node numbers, one per line.
inline constexpr const char* kParamNodesMimeType = "application/x-konfig-param-nodes";

class TParamTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TParamTreeModel(const TParamTreeShape& shape, QObject* parent = nullptr);

  const TParamTreeShape& Shape() const { return state_.Shape(); }
  const TParamTreeState& State() const { return state_; }
  int NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
  }
  QModelIndex IndexOf(int node) const;

  // Asked before a node switches leaves on: how many may be switched on (−1: all, 0: none). The
  // monitoring section asks its capacity question here.
  std::function<int(int node, int wouldSwitchOn)> LimitBeforeSwitchingOn;

  // The node's opposite state (a partly ticked container goes off); the number of leaves changed.
  int Toggle(int node);
  int Set(int node, bool on, int maxOn = -1);
  void Clear() { Set(TParamTreeShape::Root, false); }
  // Many ticks at once (a record read in): one reset of the views instead of a repaint per leaf.
  void Load(const std::function<void(TParamTreeState&)>& change);
  // Many leaves at once (a record being shown): one notice for all of them.
  void SetLeaves(const std::vector<int>& leaves, bool on);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

 signals:
  void TicksChanged();

 private:
  // Repaints the node's subtree and the way up to the root.
  void Changed(int node);
  TParamTreeState state_;
};

// The node numbers a drag carries.
std::vector<int> DraggedParamNodes(const QMimeData* data);
