#pragma once
// Draws an item view's text as index markup ("U~а" shows U with the subscript а), the check box,
// icon, selection and focus as the style draws them.
#include <QStyledItemDelegate>

class TIxItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
