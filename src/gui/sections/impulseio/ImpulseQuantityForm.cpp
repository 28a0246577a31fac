/*
 * Shows the shared tree of impulse-condition quantities through a proxy that drops the tick boxes,
 * so the user picks one quantity instead of ticking several. A quantity counts as chosen only
 * while the view's current index maps to a leaf node. Every change of the current index recomputes
 * whether "Принять" is enabled. The dialog closes with acceptance from the button box or from a
 * double click, and both paths require a leaf. A caller may preselect with SelectLeaf before
 * showing the dialog and reads ChosenLeaf after it closes.
 */
#include "gui/sections/impulseio/ImpulseQuantityForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "gui/ix/TextCanvas.h"
#include "gui/selection/IxItemDelegate.h"
#include "gui/selection/ParamTreeModel.h"
#include "gui/services/DialogButtons.h"

// The selection tree without ticks: containers show their caption and how many quantities lie
// below, leaves their names.
class TPickModel : public QIdentityProxyModel {
 public:
  // The typed source pointer is kept so that NodeOf and IndexOf can use the source's node mapping
  // across the proxy.
  TPickModel(TParamTreeModel* source, QObject* parent) : QIdentityProxyModel(parent), source_(source) {
    setSourceModel(source);
  }
  int NodeOf(const QModelIndex& index) const { return source_->NodeOf(mapToSource(index)); }
  QModelIndex IndexOf(int node) const { return mapFromSource(source_->IndexOf(node)); }

  QVariant data(const QModelIndex& index, int role) const override {
    // An empty variant for the check-state role is what removes the tick boxes the source model
    // would otherwise show.
    if (role == Qt::CheckStateRole) return {};
    const int node = NodeOf(index);
    // Only containers are relabelled: a container captioned "X" with 3 quantities anywhere below
    // it reads "X (3)"; leaves keep the source's text, and the node >= 0 test skips indexes
    // without a node.
    if (role == Qt::DisplayRole && node >= 0 && !source_->Shape().IsLeaf(node)) {
      const TParamTreeShape::TNode& n = source_->Shape().Node(node);
      return QStr(n.Caption) + QStringLiteral(" (%1)").arg(n.TotalLeaves());
    }
    return QIdentityProxyModel::data(index, role);
  }
  // Without ItemIsUserCheckable or ItemIsEditable, an item can only be selected.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  TParamTreeModel* source_;
};

const TParamTreeShape& TImpulseQuantityForm::Shape() {
  return TParamTreeShape::Shared(ImpulseConditionsTreeSpec());
}

TImpulseQuantityForm::TImpulseQuantityForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TImpulseQuantityForm"));
  setWindowTitle(QStringLiteral("Список возможных параметров"));
  // The view sees only the proxy, so any index taken from the view must go through pick_ before it
  // means a node.
  model_ = new TParamTreeModel(Shape(), this);
  pick_ = new TPickModel(model_, this);
  tvParams = new QTreeView(this);
  tvParams->setObjectName(QStringLiteral("tvParams"));
  tvParams->setModel(pick_);
  tvParams->setItemDelegate(new TIxItemDelegate(tvParams));
  tvParams->header()->hide();
  tvParams->setSelectionMode(QAbstractItemView::SingleSelection);
  tvParams->expand(pick_->IndexOf(TParamTreeShape::Root));
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("Принять"), "btnAccept");
  btnAccept = buttons.Accept;
  btnCancel = buttons.Cancel;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tvParams, 1);
  layout->addWidget(buttons.Box);
  resize(420, 520);

  // The accept is guarded here too, so pressing the button box's accept with a container current
  // does not close the dialog.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, [this] {
    if (ChosenLeaf() >= 0) accept();
  });
  connect(tvParams, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click on a container does not accept; only a leaf closes the dialog.
    if (Shape().IsLeaf(pick_->NodeOf(index))) accept();
  });
  connect(tvParams->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateButtons(); });
  // Nothing is current yet, so the accept button starts disabled.
  UpdateButtons();
}

int TImpulseQuantityForm::ChosenLeaf() const {
  const int node = pick_->NodeOf(tvParams->currentIndex());
  // Returns -1 both for an invalid current index and for a container.
  return node >= 0 && Shape().IsLeaf(node) ? node : -1;
}

void TImpulseQuantityForm::SelectLeaf(int node) {
  // A negative node or a container clears the current index, which leaves the accept button
  // disabled.
  if (node < 0 || !Shape().IsLeaf(node)) {
    tvParams->setCurrentIndex({});
    UpdateButtons();
    return;
  }
  const QModelIndex index = pick_->IndexOf(node);
  tvParams->setCurrentIndex(index);
  tvParams->scrollTo(index, QAbstractItemView::PositionAtCenter);
  UpdateButtons();
}

void TImpulseQuantityForm::UpdateButtons() { btnAccept->setEnabled(ChosenLeaf() >= 0); }
