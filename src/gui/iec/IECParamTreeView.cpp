/*
 * A tree view over TIECParamTreeModel that switches nodes on and off. SetRoots replaces the model
 * and expands the top level. A press on a node's icon, or Space, goes through ToggleNode.
 * ToggleNode flips the node under a wait cursor, brackets a folder's change with OnBulkChange,
 * then has the model and viewport repaint. IconRect uses the delegate's geometry, so hit tests
 * match the drawn icon.
 */
#include "gui/iec/IECParamTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/iec/IECParamTreeDelegate.h"
#include "gui/iec/IECParamTreeModel.h"

TIECParamTreeView::TIECParamTreeView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("tvIECParams"));
  setHeaderHidden(true);
  // The delegate's parent is the view, so it is deleted with the view.
  setItemDelegate(new TIECParamTreeDelegate(this));
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(true);
  // Long folder names scroll sideways rather than being cut.
  header()->setStretchLastSection(false);
}

void TIECParamTreeView::SetRoots(const std::vector<TFolderParam*>& roots) {
  auto* old = model_;
  // The new model is set before the old one is deleted, so the view never points at a deleted
  // model.
  model_ = new TIECParamTreeModel(roots, this);
  setModel(model_);
  delete old;
  // Resizing to contents, with stretching off, lets the column grow to the widest text.
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Only top-level nodes are expanded; deeper folders start collapsed.
  for (int r = 0; r < model_->rowCount(); ++r) expand(model_->index(r, 0));
}

QPixmap TIECParamTreeView::ActiveImage() {
  // Drawn on the first call and reused afterwards. This needs the application object to exist, as
  // QPixmap requires.
  static const QPixmap image = [] {
    QPixmap p(TIECParamTreeDelegate::IconSize, TIECParamTreeDelegate::IconSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 100, 0), 1));
    painter.setBrush(QColor(60, 180, 60));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 2, 2);
    painter.setPen(QPen(Qt::white, 2));
    // A white check mark over the green rounded square.
    painter.drawPolyline(QPolygonF({QPointF(4.5, 7.5), QPointF(6.5, 10), QPointF(11, 4.5)}));
    return p;
  }();
  return image;
}

QPixmap TIECParamTreeView::InactiveImage() {
  static const QPixmap image = [] {
    QPixmap p(TIECParamTreeDelegate::IconSize, TIECParamTreeDelegate::IconSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(QColor(235, 235, 235));
    // The inactive icon is the same square in gray, without the mark.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 2, 2);
    return p;
  }();
  return image;
}

QRect TIECParamTreeView::IconRect(const QModelIndex& index) const {
  const QRect item = visualRect(index);
  return {item.left() + 1, item.top() + (item.height() - TIECParamTreeDelegate::IconSize) / 2,
          TIECParamTreeDelegate::IconSize, TIECParamTreeDelegate::IconSize};
}

void TIECParamTreeView::ToggleNode(TFolderParam* node) {
  if (node == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only a folder counts as a bulk change; switching a single parameter never calls OnBulkChange.
  const bool bulk = dynamic_cast<TFolderComposite*>(node) != nullptr;
  if (bulk && OnBulkChange) OnBulkChange(true);
  try {
    node->SetActive(!node->IsActive());
  } catch (...) {
    if (bulk && OnBulkChange) OnBulkChange(false);
    QApplication::restoreOverrideCursor();
    throw;
  }
  if (bulk && OnBulkChange) OnBulkChange(false);
  // The counts shown on folders have changed, so the model signals and the viewport repaints.
  model_->NodesChanged();
  viewport()->update();
  QApplication::restoreOverrideCursor();
}

bool TIECParamTreeView::ToggleAt(const QPoint& pos) {
  const QModelIndex index = indexAt(pos);
  // Only a press inside the icon toggles. Anywhere else, false lets the view select and expand as
  // usual.
  if (!index.isValid() || !IconRect(index).contains(pos)) return false;
  setCurrentIndex(index);
  ToggleNode(TIECParamTreeModel::Node(index));
  return true;
}

void TIECParamTreeView::mousePressEvent(QMouseEvent* event) {
  // A press that toggled is not passed on to the base view.
  if (event->button() == Qt::LeftButton && ToggleAt(event->position().toPoint())) return;
  QTreeView::mousePressEvent(event);
}

void TIECParamTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double-click arrives as a press of its own, which has toggled the node
  // again; on the icon the double-click neither expands nor collapses.
  if (event->button() == Qt::LeftButton) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && IconRect(index).contains(pos)) return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void TIECParamTreeView::keyPressEvent(QKeyEvent* event) {
  // Space on the current node toggles it; without a current index, the key goes to the base view.
  if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
    ToggleNode(TIECParamTreeModel::Node(currentIndex()));
    return;
  }
  QTreeView::keyPressEvent(event);
}
