/*
 * Paints each tree node itself. It draws an icon chosen by the node's active state, then the
 * node's text in index markup through a TStringWithIndexesDraw, with the highlight covering only
 * the text. sizeHint measures the same markup with font metrics, so a row is as wide as its icon,
 * text and padding.
 */
#include "gui/iec/IECParamTreeDelegate.h"

#include <QPainter>
#include <algorithm>

#include "core/names/IndexMarkup.h"
#include "gui/iec/IECParamTreeModel.h"
#include "gui/iec/IECParamTreeView.h"
#include "gui/ix/TextCanvas.h"

TIECParamTreeDelegate::TIECParamTreeDelegate(QObject* parent)
    : QStyledItemDelegate(parent), draw_(std::make_unique<TStringWithIndexesDraw>()) {}

TIECParamTreeDelegate::~TIECParamTreeDelegate() = default;

void TIECParamTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const TFolderParam* node = TIECParamTreeModel::Node(index);
  // An index without a node paints nothing; this return comes before save, so save and restore
  // stay paired.
  if (node == nullptr) return;
  // Saving and restoring keep the font and pen set here from carrying over to the next item the
  // view paints.
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QString text = TIECParamTreeModel::NodeText(*node);
  painter->setFont(option.font);
  TPainterTextCanvas canvas(*painter);
  const std::string markup = StdStr(text);
  const int textWidth = draw_->TextWidth(canvas, markup);
  // The same rectangle is used by TIECParamTreeView::IconRect for hit tests. Changing one needs
  // the same change in the other.
  const QRect iconRect(option.rect.left() + 1, option.rect.top() + (option.rect.height() - IconSize) / 2,
                       IconSize, IconSize);
  painter->drawPixmap(
      iconRect, node->IsActive() ? TIECParamTreeView::ActiveImage() : TIECParamTreeView::InactiveImage());
  // The highlight starts 4 pixels right of the icon and spans the measured text width plus 4, not
  // the whole row.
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
  // The width is the 16-pixel icon plus 10 plus the text width; for example, a text 84 wide gives
  // 110. The height is at least 20, so the icon keeps 2 pixels above and below.
  return {IconSize + 10 + draw_->TextWidth(metrics, markup),
          std::max(IconSize + 4, draw_->TextHeight(metrics, markup) + 4)};
}
