/*
 * Paints item-view rows in two passes. First the style draws everything but the text (check box,
 * icon, selection, focus) with the text blanked. Then TStringWithIndexesDraw draws the markup
 * through a painter canvas, clipped to the style's text rectangle. sizeHint widens the style's
 * hint by how much wider the markup renders than the plain text.
 */
#include "gui/selection/IxItemDelegate.h"

#include <QApplication>
#include <QPainter>

#include "core/names/IndexMarkup.h"
#include "gui/ix/TextCanvas.h"

void TIxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // The markup is kept before the text is cleared, so the style draws no plain copy under it.
  const std::string markup = StdStr(opt.text);
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  painter->save();
  painter->setFont(opt.font);
  const bool selected = opt.state & QStyle::State_Selected;
  // The colour group the style painted the selection in: a view in a window that is not the active
  // one has its own (on Windows a pale one, on which the active group's white text is lost).
  QPalette::ColorGroup group = QPalette::Disabled;
  // Disabled rows use the Disabled group; enabled rows use Active or Inactive according to the
  // window state.
  if (opt.state & QStyle::State_Enabled)
    group = opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setClipRect(textRect);
  TPainterTextCanvas canvas(*painter);
  TStringWithIndexesDraw draw;
  const int height = draw.TextHeight(TFontTextMetrics(opt.font, painter->device()), markup);
  // Sits 2 px in from the left and is centred vertically. For example, a 20 px rect with 14 px of
  // text starts 3 px below the top.
  draw.TextOut(canvas, textRect.left() + 2, textRect.top() + (textRect.height() - height) / 2, markup);
  painter->restore();
}

QSize TIxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  TFontTextMetrics metrics(opt.font);
  TStringWithIndexesDraw draw;
  const std::string markup = StdStr(opt.text);
  const QFontMetrics plain(opt.font);
  // The markup width minus the plain width, plus 6 px of padding. A negative difference is clamped
  // to zero below, so the hint never shrinks under the style's width.
  const int extra = draw.TextWidth(metrics, markup) - plain.horizontalAdvance(opt.text) + 6;
  size.setWidth(size.width() + std::max(0, extra));
  size.setHeight(std::max(size.height(), draw.TextHeight(metrics, markup) + 2));
  return size;
}
