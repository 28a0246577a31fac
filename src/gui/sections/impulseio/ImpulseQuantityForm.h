#pragma once
// "Список возможных параметров": the quantities a condition of an impulse output may watch, as the
// selection tree arranges them, one of them chosen ("Принять") or none ("Отмена"). The tree shows
// no check boxes: a quantity is picked, not ticked.
#include <QDialog>

#include "core/selection/ParamSelectionTree.h"

class QPushButton;
class QTreeView;
class TParamTreeModel;

class TImpulseQuantityForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImpulseQuantityForm(QWidget* parent = nullptr);

  // The shared tree of the conditions' quantities.
  static const TParamTreeShape& Shape();

  // The chosen leaf, −1 while a container or nothing is selected.
  int ChosenLeaf() const;
  // Selects the leaf and shows it (a container or −1 clears the selection).
  void SelectLeaf(int node);

  QTreeView* tvParams;
  QPushButton* btnAccept;
  QPushButton* btnCancel;

 private:
  void UpdateButtons();
  TParamTreeModel* model_;
  class TPickModel* pick_;
};
