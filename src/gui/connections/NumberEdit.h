#pragma once
// A whole-number field of the connection editors: a value outside the range is shown as the
// nearest bound, a typed value is brought into the range when the field is left, and text that is
// not a number counts as the minimum. Only digits (and a minus sign where negatives are allowed)
// can be typed.
#include <QLineEdit>
#include <cstdint>

class TccnNumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  TccnNumberEdit(int64_t minValue, int64_t maxValue, QWidget* parent = nullptr);

  int64_t MinValue() const { return min_; }
  int64_t MaxValue() const { return max_; }
  // The typed text as a number within the range.
  int64_t Value() const;
  void SetValue(int64_t value);

 private:
  int64_t min_;
  int64_t max_;
};
