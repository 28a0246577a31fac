/*
 * A line edit for an IPv4 address: it lets only digits and dots through, typing a dot for a comma,
 * and on losing focus checks the text, warns, and replaces it with the corrected address.
 */
#include "gui/sectionkit/IPAddressEdit.h"

#include <QKeyEvent>

#include "core/common/IPv4Text.h"
#include "gui/services/Messages.h"

TIPAddressEdit::TIPAddressEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), caption_(caption) {
  // Fifteen characters fit the longest dotted form: four three-digit parts and three dots.
  setMaxLength(15);
}

bool TIPAddressEdit::CorrectedAddress(const QString& text, uint32_t& address) {
  const TIPv4Reading reading = ReadIPv4(text.toStdString(), TIPv4Blanks::Ignored);
  address = reading.Address;
  return reading.Valid;
}

bool TIPAddressEdit::CheckAndCorrect() {
  uint32_t address = 0;
  if (CorrectedAddress(text(), address)) return true;
  // Raised while the warning is up and the text is rewritten, so focusOutEvent skips its check
  // meanwhile.
  correcting_ = true;
  ShowWarning(
      QStringLiteral("Значение параметра \"%1\" некорректно.\r\nПосле закрытия данного сообщения будет "
                     "произведена коррекция.")
          .arg(caption_));
  setText(QString::fromStdString(IPv4Text(address)));
  correcting_ = false;
  return false;
}

void TIPAddressEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text[0].isPrint()) {
    const QChar ch = text[0];
    if (ch == QLatin1Char(',')) {
      QKeyEvent stop(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."));
      QLineEdit::keyPressEvent(&stop);
      return;
    }
    if (!ch.isDigit() && ch != QLatin1Char('.')) return;
    // isDigit also accepts digits of other scripts; only 0 to 9 pass.
    if (ch.isDigit() && (ch < QLatin1Char('0') || ch > QLatin1Char('9'))) return;
  }
  // Keys without printable text (arrows, Backspace, shortcuts) reach the line edit unfiltered.
  QLineEdit::keyPressEvent(event);
}

void TIPAddressEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The message box takes the focus itself: that is no second leaving.
  if (!correcting_) CheckAndCorrect();
}
