#pragma once
// A spin box for a whole number with a range, that never cuts what is typed: 80 typed where 50 is
// the most stays 80, the field marked as refusing it with the range in its hint (and the number
// read back as 80, so whoever takes it can refuse it by name). The arrows step within the range. A
// value put from outside (a meter's) is shown as it is.
#include <QSpinBox>

class TRangeSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit TRangeSpinBox(QWidget* parent = nullptr);

  // What the field takes.
  void SetAllowedRange(int min, int max);
  int AllowedMin() const { return min_; }
  int AllowedMax() const { return max_; }
  // Why the text typed is not taken ("Значение = 80. Допустимый диапазон: от -50 до 50."); empty
  // when it is.
  QString Refusal() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;

 private:
  // Marks the field, or takes the mark off, after the user changed it.
  void Check();
  QSize Narrowed(QSize hint) const;

  int min_ = 0;
  int max_ = 99;
};
