#include "gui/ix/IxEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>

#include "core/common/Decimal.h"
#include "core/common/Format.h"
#include "gui/ix/TextCanvas.h"

TCustomIxEdit::TCustomIxEdit(QWidget* parent) : QLineEdit(parent) { SetValue(0); }

bool TCustomIxEdit::ReadNumber(const QString& text, double& value) {
  // The edit writes and takes numbers with the decimal comma only.
  return ReadDecimal(text.toStdString(), value, TDecimalMarks::Comma);
}

QString TCustomIxEdit::FormatValue(float value) const {
  return QStr(DecimalText(value, symbolsAfterDecimal_, positiveValueSign_));
}

float TCustomIxEdit::Clamp(float value) {
  if (maxValue_ == minValue_) return value;
  if (!(value >= minValue_)) {  // below, or not comparable
    if (OnLessThenMin) {
      OnLessThenMin(*this);
    }
    return minValue_;
  }
  if (value > maxValue_) {
    if (OnBiggerThanMax) OnBiggerThanMax(*this);
    return maxValue_;
  }
  return value;
}

float TCustomIxEdit::ReadText() const {
  double v = 0;
  return ReadNumber(text(), v) ? static_cast<float>(v) : minValue_;
}

float TCustomIxEdit::Value() {
  const float read = ReadText();
  if (!valueHotCheck_) return read;
  const float clamped = Clamp(read);
  setText(FormatValue(clamped));
  return clamped;
}

void TCustomIxEdit::SetValue(float value) { setText(FormatValue(Clamp(value))); }

void TCustomIxEdit::SetSymbolsAfterDecimal(uint8_t symbols) {
  const float read = ReadText();
  symbolsAfterDecimal_ = symbols;
  SetValue(read);
}

void TCustomIxEdit::keyPressEvent(QKeyEvent* event) {
  const QString t = event->text();
  if (t.size() == 1) {
    const QChar c = t.at(0);
    const bool accepted = c.unicode() < 32 || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('+') || c == QLatin1Char('-') ||
                          c == QLatin1Char(kDecimalSeparator);
    if (!accepted) {
      QApplication::beep();
      event->accept();
      return;
    }
  } else if (t.size() > 1) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TCustomIxEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // After the click that gave the focus has placed the cursor.
  if (autoSelect_) QTimer::singleShot(0, this, [this] { selectAll(); });
}

void TCustomIxEdit::focusOutEvent(QFocusEvent* event) {
  SetValue(ReadText());
  QLineEdit::focusOutEvent(event);
}
