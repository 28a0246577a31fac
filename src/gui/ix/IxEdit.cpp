/*
 * Implements the numeric edit. Every user edit runs Check, which asks Refusal whether the text
 * reads as a number with a decimal comma and lies in range, then sets or clears the Entry field
 * mark. Value and TakenValue read the text; TakenValue throws the refusal instead of returning a
 * refused number. SetValue and losing the focus reformat a taken number through FormatValue. Key
 * presses are filtered before QLineEdit sees them, so only digits, signs, the separator and
 * control characters get in.
 */
#include "gui/ix/IxEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>

#include "core/common/Decimal.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/TextCanvas.h"

TCustomIxEdit::TCustomIxEdit(QWidget* parent) : QLineEdit(parent) {
  SetValue(0);
  connect(this, &QLineEdit::textEdited, this, [this] { Check(); });
}

bool TCustomIxEdit::ReadNumber(const QString& text, double& value) {
  // The edit writes and takes numbers with the decimal comma only.
  return ReadDecimal(text.toStdString(), value, TDecimalMarks::Comma);
}

QString TCustomIxEdit::FormatValue(float value) const {
  return QStr(DecimalText(value, symbolsAfterDecimal_, positiveValueSign_));
}

QString TCustomIxEdit::Refusal() const {
  double v = 0;
  const QString typed = text().trimmed();
  if (!ReadNumber(typed, v))
    return typed.isEmpty() ? QStringLiteral("Значение не введено.")
                           : QStringLiteral("\"%1\" — не число.").arg(typed);
  // Equal bounds mean no range, so with the defaults of 0 and 0 every readable number is taken.
  if (maxValue_ == minValue_ || (v >= minValue_ && v <= maxValue_)) return {};
  // With 2 decimals the pattern is "0.##"; with 0 decimals it is "0".
  const std::string pattern = symbolsAfterDecimal_ > 0 ? "0." + std::string(symbolsAfterDecimal_, '#') : "0";
  return QStringLiteral("Значение = %1. Допустимый диапазон: от %2 до %3.")
      .arg(typed, QStr(FormatFloat(pattern, minValue_)), QStr(FormatFloat(pattern, maxValue_)));
}

void TCustomIxEdit::Check() {
  const QString refusal = Refusal();
  if (refusal.isEmpty()) {
    ClearFieldMark(this, TFieldMark::Entry);
    return;
  }
  // When the field already shows this exact refusal, the range callbacks are not fired again. They
  // fire only when the reason changes, not on every keystroke that keeps the same one.
  const bool already =
      HasFieldMark(this, TFieldMark::Entry) && FieldMarkText(this, TFieldMark::Entry) == refusal;
  SetFieldMark(this, TFieldMark::Entry, refusal);
  if (already) return;
  double v = 0;
  if (ReadNumber(text(), v)) {
    if (v < minValue_ && OnLessThenMin) OnLessThenMin(*this);
    if (v > maxValue_ && OnBiggerThanMax) OnBiggerThanMax(*this);
  }
}

float TCustomIxEdit::ReadText() const {
  double v = 0;
  return ReadNumber(text(), v) ? static_cast<float>(v) : minValue_;
}

float TCustomIxEdit::Value() {
  const float read = ReadText();
  // Only a taken number is reformatted, so a refused text stays as typed.
  if (valueHotCheck_ && Refusal().isEmpty()) setText(FormatValue(read));
  return read;
}

float TCustomIxEdit::TakenValue() {
  Check();
  if (const QString refusal = Refusal(); !refusal.isEmpty()) throw Exception(refusal.toStdString());
  return Value();
}

void TCustomIxEdit::SetValue(float value) {
  setText(FormatValue(value));
  ClearFieldMark(this, TFieldMark::Entry);
}

void TCustomIxEdit::SetSymbolsAfterDecimal(uint8_t symbols) {
  // Both values are read under the old decimal count, before it changes.
  const bool taken = Refusal().isEmpty();
  const float read = ReadText();
  symbolsAfterDecimal_ = symbols;
  // A text the field refuses stays as typed.
  if (taken) SetValue(read);
}

void TCustomIxEdit::keyPressEvent(QKeyEvent* event) {
  const QString t = event->text();
  if (t.size() == 1) {
    const QChar c = t.at(0);
    // Codes below 32 are control keys such as Backspace, let through so editing still works. Keys
    // with empty text, such as arrows, fall through to QLineEdit, while text of several characters
    // at once is refused whole.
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

// The recheck on leaving runs only for text the user changed, since setText clears the modified
// flag and SetValue has already cleared the mark.
void TCustomIxEdit::focusOutEvent(QFocusEvent* event) {
  // A number the field takes is shown in its format; anything else stays as typed, marked.
  if (Refusal().isEmpty())
    setText(FormatValue(ReadText()));
  else if (isModified())
    Check();
  QLineEdit::focusOutEvent(event);
}
