#pragma once
// The two-tree editor: "Доступные параметры" on the left, the user's groups of chosen quantities
// on the right. ">>" adds the ticked quantities to the selected group, dragging a node of the
// left tree adds its quantities at the drop point, "Удалить" and "Очистить группу" remove; a
// concrete editor (display groups, deviations recorder) adds its own commands and may override
// how items are made and moved.
#include <QWidget>
#include <vector>

#include "core/selection/ChosenGroups.h"
#include "core/selection/ParamSelectionTree.h"

class QBoxLayout;
class QMimeData;
class QPushButton;
class QTreeView;
class TChosenGroupsModel;
class TParamTreeModel;

class TTwoTreeEditor : public QWidget {
  Q_OBJECT
 public:
  TTwoTreeEditor(const TParamTreeShape& shape, TChosenGroups& groups, QWidget* parent = nullptr);

  TParamTreeModel* AvailableModel() const { return available_; }
  TChosenGroupsModel* ChosenModel() const { return chosen_; }
  TChosenGroups& Groups() const { return *groups_; }

  // The group of the selected node (−1 without selection) and the selected item (−1 for a group).
  int SelectedGroup() const;
  int SelectedItem() const;
  void Select(int group, int item = -1);
  // After the groups changed: redraws the right tree, keeping the selection or selecting
  // (group, item) when a group is given.
  void Reload(int group = -1, int item = -1);

  // ">>": every ticked leaf of the left tree to the selected group.
  void AddTicked();
  // Adds with the capacity checks (message or question); the number added.
  virtual int AddToGroup(int group, int at, const std::vector<TChosenParam>& items);
  void DeleteSelected();
  void ClearSelectedGroup();
  // A drop onto (group, item) of the right tree, as the model hands it over.
  void Drop(const QMimeData* data, int group, int item);

  QTreeView* tvAvailable;
  QTreeView* tvChosen;
  QPushButton* btnAdd;
  QPushButton* btnDelete;
  QPushButton* btnClearGroup;

 signals:
  // The groups changed by the user.
  void Changed();

 protected:
  // The item a leaf of the left tree becomes.
  virtual TChosenParam MakeItem(int leaf) const { return ChosenFromLeaf(shape_, leaf); }
  // A drag inside the right tree: (group, item) dropped onto (group, item); item −1 is a group.
  virtual void MoveDropped(int fromGroup, int fromItem, int toGroup, int toItem);
  // Buttons of the right tree; a concrete editor adds its own here.
  QBoxLayout* ButtonsLayout() const { return buttons_; }
  // The right tree and its button rows, top to bottom.
  QBoxLayout* RightLayout() const { return right_; }
  virtual void UpdateActions();
  // The user changed the groups: reload, select (group, item) when given, tell the owner.
  void Edited(int group = -1, int item = -1);

 private:
  const TParamTreeShape& shape_;
  TChosenGroups* groups_;
  TParamTreeModel* available_;
  TChosenGroupsModel* chosen_;
  QBoxLayout* buttons_;
  QBoxLayout* right_;
};
