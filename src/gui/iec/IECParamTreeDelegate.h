#pragma once
// How a node of an IEC list's folder tree is drawn.
#include <QStyledItemDelegate>
#include <memory>

class TStringWithIndexesDraw;

// Draws a node: the icon, then the text in index markup.
class TIECParamTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TIECParamTreeDelegate(QObject* parent = nullptr);
  ~TIECParamTreeDelegate() override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  static constexpr int IconSize = 16;

 private:
  std::unique_ptr<TStringWithIndexesDraw> draw_;
};
