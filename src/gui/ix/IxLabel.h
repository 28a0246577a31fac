#pragma once
// A label whose caption is index markup: "W~a+" shows W with the subscript a.
#include <QLabel>
#include <memory>

#include "core/names/IndexMarkup.h"

class TCustomIxLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(int TopShift READ TopShift WRITE SetTopShift)

 public:
  explicit TCustomIxLabel(QWidget* parent = nullptr);
  explicit TCustomIxLabel(const QString& caption, QWidget* parent = nullptr);
  ~TCustomIxLabel() override;

  TStringWithIndexesDraw& StringPresentOpt() const { return *draw_; }
  // How far below the top of the label the text starts (3 at creation); setting it repaints.
  int TopShift() const { return topShift_; }
  void SetTopShift(int shift);

  // The height the caption takes when laid out `width` pixels wide (word wrap on) or on one line.
  int TextBlockHeight(int width) const;
  // The size of the caption laid out `width` pixels wide: the widest drawn line (a last word that
  // does not fit stays on its line and may be wider than `width`) and the height.
  QSize TextBlockSize(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string MeasuredCaption() const;
  std::unique_ptr<TStringWithIndexesDraw> draw_;
  int topShift_ = 3;
};

class TIxLabel : public TCustomIxLabel {
  Q_OBJECT
 public:
  using TCustomIxLabel::TCustomIxLabel;
};
