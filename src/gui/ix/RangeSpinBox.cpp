#include "gui/ix/RangeSpinBox.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "gui/ix/FieldMarks.h"

TRangeSpinBox::TRangeSpinBox(QWidget* parent) : QSpinBox(parent) {
  // The spin box's own range only bounds what a number can be; the field's range is checked here.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setValue(0);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Check(); });
  // Left with a text it could not read, the spin box shows its value again: the mark follows.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (HasFieldMark(this, TFieldMark::Entry)) Check();
  });
}

void TRangeSpinBox::SetAllowedRange(int min, int max) {
  min_ = min;
  max_ = max;
  if (value() < min_ || value() > max_) setValue(min_);
  updateGeometry();
}

QString TRangeSpinBox::Refusal() const {
  const QString typed = cleanText().trimmed();
  bool ok = false;
  const qlonglong number = locale().toLongLong(typed, &ok);
  if (!ok) {
    const QString range = QStringLiteral("Допустимый диапазон: от %1 до %2.").arg(min_).arg(max_);
    return (typed.isEmpty() ? QStringLiteral("Значение не введено. ")
                            : QStringLiteral("\"%1\" — не число. ").arg(typed)) +
           range;
  }
  if (number >= min_ && number <= max_) return {};
  return QStringLiteral("Значение = %1. Допустимый диапазон: от %2 до %3.").arg(typed).arg(min_).arg(max_);
}

void TRangeSpinBox::Check() {
  const QString refusal = Refusal();
  if (refusal.isEmpty())
    ClearFieldMark(this, TFieldMark::Entry);
  else
    SetFieldMark(this, TFieldMark::Entry, refusal);
}

void TRangeSpinBox::stepBy(int steps) {
  const long long next = static_cast<long long>(value()) + static_cast<long long>(steps) * singleStep();
  setValue(static_cast<int>(std::clamp<long long>(next, min_, max_)));
  selectAll();
  Check();
}

QAbstractSpinBox::StepEnabled TRangeSpinBox::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled enabled = StepNone;
  if (value() < max_) enabled |= StepUpEnabled;
  if (value() > min_) enabled |= StepDownEnabled;
  return enabled;
}

QSize TRangeSpinBox::Narrowed(QSize hint) const {
  // As wide as the field's own range needs, not as a number of any size would.
  const QFontMetrics metrics = fontMetrics();
  auto widest = [&](long long a, long long b) {
    return std::max(metrics.horizontalAdvance(textFromValue(static_cast<int>(a))),
                    metrics.horizontalAdvance(textFromValue(static_cast<int>(b))));
  };
  const int wide = widest(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  const int own = widest(min_, max_);
  hint.setWidth(hint.width() - wide + own);
  return hint;
}

QSize TRangeSpinBox::sizeHint() const { return Narrowed(QSpinBox::sizeHint()); }

QSize TRangeSpinBox::minimumSizeHint() const { return Narrowed(QSpinBox::minimumSizeHint()); }
