/*
 * Keeps a line edit within [min_, max_]: the validator limits the keys, Value parses and clamps,
 * and leaving the field writes the clamped value back.
 */
#include "gui/connections/NumberEdit.h"

#include <QRegularExpressionValidator>
#include <algorithm>

TccnNumberEdit::TccnNumberEdit(int64_t minValue, int64_t maxValue, QWidget* parent)
    : QLineEdit(parent), min_(minValue), max_(maxValue) {
  const QString pattern = minValue < 0 ? QStringLiteral("-?[0-9]*") : QStringLiteral("[0-9]*");
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  setText(QString::number(min_));
  connect(this, &QLineEdit::editingFinished, this, [this] { SetValue(Value()); });
}

int64_t TccnNumberEdit::Value() const {
  bool ok = false;
  const qlonglong value = text().trimmed().toLongLong(&ok);
  // Empty text or a lone '-' fails to parse and reads as the minimum.
  if (!ok) return min_;
  return std::clamp<int64_t>(value, min_, max_);
}

void TccnNumberEdit::SetValue(int64_t value) {
  // E.g. with a range of 1..255, 300 shows as 255 and 0 shows as 1.
  const QString text = QString::number(std::clamp<int64_t>(value, min_, max_));
  if (text != this->text()) setText(text);
}
