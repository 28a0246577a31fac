#include "gui/iec/IECParamTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/names/IndexMarkup.h"
#include "gui/ix/TextCanvas.h"

TIECParamTreeModel::TIECParamTreeModel(const std::vector<TFolderParam*>& roots, QObject* parent)
    : QAbstractItemModel(parent), roots_(roots) {}

QString TIECParamTreeModel::NodeText(const TFolderParam& node) {
  const std::string suffix = node.DisplaySuffix();
  return QStr(suffix.empty() ? node.Name : node.Name + " " + suffix);
}

TFolderParam* TIECParamTreeModel::Node(const QModelIndex& index) {
  return index.isValid() ? static_cast<TFolderParam*>(index.internalPointer()) : nullptr;
}

namespace {
int RowIn(const TFolderComposite& parent, const TFolderParam* node) {
  const auto& children = parent.Children();
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == node) return static_cast<int>(i);
  return -1;
}
}  // namespace

QModelIndex TIECParamTreeModel::IndexOf(const TFolderParam* node) const {
  if (node == nullptr) return {};
  if (const TFolderComposite* parent = node->Parent())
    return createIndex(RowIn(*parent, node), 0, const_cast<TFolderParam*>(node));
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i] == node) return createIndex(static_cast<int>(i), 0, const_cast<TFolderParam*>(node));
  return {};
}

QModelIndex TIECParamTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid())
    return row < static_cast<int>(roots_.size()) ? createIndex(row, 0, roots_[row]) : QModelIndex();
  auto* folder = dynamic_cast<TFolderComposite*>(Node(parent));
  if (folder == nullptr || row >= static_cast<int>(folder->Children().size())) return {};
  return createIndex(row, 0, folder->Children()[row].get());
}

QModelIndex TIECParamTreeModel::parent(const QModelIndex& child) const {
  const TFolderParam* node = Node(child);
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

// The view -------------------------------------------------------------------------------------------

TIECParamTreeView::TIECParamTreeView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("tvIECParams"));
  setHeaderHidden(true);
  setItemDelegate(new TIECParamTreeDelegate(this));
  setUniformRowHeights(true);
  setExpandsOnDoubleClick(true);
  // Long folder names scroll sideways rather than being cut.
  header()->setStretchLastSection(false);
}

void TIECParamTreeView::SetRoots(const std::vector<TFolderParam*>& roots) {
  auto* old = model_;
  model_ = new TIECParamTreeModel(roots, this);
  setModel(model_);
  delete old;
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (int r = 0; r < model_->rowCount(); ++r) expand(model_->index(r, 0));
}

QPixmap TIECParamTreeView::ActiveImage() {
  static const QPixmap image = [] {
    QPixmap p(TIECParamTreeDelegate::IconSize, TIECParamTreeDelegate::IconSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 100, 0), 1));
    painter.setBrush(QColor(60, 180, 60));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 2, 2);
    painter.setPen(QPen(Qt::white, 2));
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
  model_->NodesChanged();
  viewport()->update();
  QApplication::restoreOverrideCursor();
}

bool TIECParamTreeView::ToggleAt(const QPoint& pos) {
  const QModelIndex index = indexAt(pos);
  if (!index.isValid() || !IconRect(index).contains(pos)) return false;
  setCurrentIndex(index);
  ToggleNode(TIECParamTreeModel::Node(index));
  return true;
}

void TIECParamTreeView::mousePressEvent(QMouseEvent* event) {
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
  if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
    ToggleNode(TIECParamTreeModel::Node(currentIndex()));
    return;
  }
  QTreeView::keyPressEvent(event);
}

// The delegate ----------------------------------------------------------------------------------------

TIECParamTreeDelegate::TIECParamTreeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), draw_(std::make_unique<TStringWithIndexesDraw>()) {}

TIECParamTreeDelegate::~TIECParamTreeDelegate() = default;

void TIECParamTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const TFolderParam* node = TIECParamTreeModel::Node(index);
  if (node == nullptr) return;
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QString text = TIECParamTreeModel::NodeText(*node);
  painter->setFont(option.font);
  TPainterTextCanvas canvas(*painter);
  const std::string markup = StdStr(text);
  const int textWidth = draw_->TextWidth(canvas, markup);
  const QRect iconRect(option.rect.left() + 1, option.rect.top() + (option.rect.height() - IconSize) / 2,
                       IconSize, IconSize);
  painter->drawPixmap(
      iconRect, node->IsActive() ? TIECParamTreeView::ActiveImage() : TIECParamTreeView::InactiveImage());
  const QRect textRect(iconRect.right() + 4, option.rect.top(), textWidth + 4, option.rect.height());
  if (selected) painter->fillRect(textRect, option.palette.highlight());
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  const int y = textRect.top() + (textRect.height() - draw_->TextHeight(canvas, markup)) / 2;
  draw_->TextOut(canvas, textRect.left() + 2, y, markup);
  painter->restore();
}

QSize TIECParamTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TFolderParam* node = TIECParamTreeModel::Node(index);
  const TFontTextMetrics metrics(option.font);
  const std::string markup = node ? StdStr(TIECParamTreeModel::NodeText(*node)) : std::string();
  return {IconSize + 10 + draw_->TextWidth(metrics, markup),
          std::max(IconSize + 4, draw_->TextHeight(metrics, markup) + 4)};
}
