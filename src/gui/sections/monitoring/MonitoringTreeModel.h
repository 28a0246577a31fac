#pragma once
// "Архивируемые параметры": the selection tree, and after it, when a read brought entries the tree
// does not offer, a second top-level node that lists them as items naming their measurer, phase
// and code. Those items are ticked as read; unticking one drops it from the next write, ticking it
// again takes a place in the record like any other quantity.
#include <functional>

#include "core/selection/MonitoringSelection.h"
#include "gui/selection/ParamTreeModel.h"

class TMonitoringTreeModel : public TParamTreeModel {
 public:
  static constexpr const char* kUnknownCaption = "Прочитаны из прибора, нет в списке";

  TMonitoringTreeModel(TMonitoringSelection& selection, QObject* parent = nullptr);

  // Answers a capacity plan: how many may be switched on (−1 all, 0 none). Asked before the tree's
  // nodes or the kept entries are switched on.
  std::function<int(const TAddPlan&)> AnswerPlan;

  // The node of the entries the tree lacks (invalid while there are none) and its item i.
  QModelIndex UnknownIndex(int i = -1) const;
  // Ticks or unticks item i (i < 0: all of them), honouring the capacity when ticking.
  void SetUnknownKept(int i, bool on);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // Ids past the shape's nodes: the unknown node, then its items.
  quintptr UnknownNodeId() const { return static_cast<quintptr>(Shape().NodeCount()); }
  bool IsUnknownNode(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == UnknownNodeId();
  }
  // The item's number, or −1.
  int UnknownItem(const QModelIndex& index) const;
  int UnknownCount() const { return static_cast<int>(selection_->Unknown().size()); }
  TMonitoringSelection* selection_;
};
