/*
 * Checks and corrects a typed IPv4 address. Key filtering limits what can be typed. Leaving the
 * field runs CheckAndCorrect, which parses with CorrectedAddress and, on failure, warns and then
 * writes back the nearest address.
 */
#include "gui/sections/IPAddressEdit.h"

#include <QKeyEvent>
#include <QStringList>
#include <algorithm>

#include "gui/binding/DisplayerBindings.h"
#include "gui/shell/Messages.h"

TIPAddressEdit::TIPAddressEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), caption_(caption) {
  // Fifteen characters fit the longest form, 255.255.255.255.
  setMaxLength(15);
}

bool TIPAddressEdit::CorrectedAddress(const QString& text, uint32_t& address) {
  const QStringList parts = text.split(QLatin1Char('.'));
  bool valid = parts.size() == 4;
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    int octet = 0;
    if (i < parts.size()) {
      QString part = parts[i];
      part.remove(QLatin1Char(' '));
      bool ok = false;
      const qlonglong number = part.toLongLong(&ok);
      bool digits = !part.isEmpty();
      for (QChar ch : part) digits = digits && ch.isDigit();
      if (ok) {
        octet = static_cast<int>(std::clamp<qlonglong>(number, 0, 255));
        // Signed text such as -3 reads fine but clamps to 0 and counts as invalid.
        valid = valid && number >= 0 && number <= 255;
      } else {
        // A run of digits too long to read is far above 255.
        octet = digits ? 255 : 0;
        valid = false;
      }
    }
    result |= static_cast<uint32_t>(octet) << (8 * i);
  }
  address = result;
  return valid;
}

bool TIPAddressEdit::CheckAndCorrect() {
  uint32_t address = 0;
  if (CorrectedAddress(text(), address)) return true;
  // The flag stays set across the modal warning and the rewrite, so focusOutEvent does not start a
  // second check.
  correcting_ = true;
  ShowWarning(
      QStringLiteral("Значение параметра \"%1\" некорректно.\r\nПосле закрытия данного сообщения будет "
                     "произведена коррекция.")
          .arg(caption_));
  setText(IPAddressToText(address));
  correcting_ = false;
  return false;
}

void TIPAddressEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() == 1 && text[0].isPrint()) {
    const QChar ch = text[0];
    if (ch == QLatin1Char(',')) {
      // The comma is replayed as a full-stop key, so the edit inserts a full stop where the comma
      // was typed.
      QKeyEvent stop(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."));
      QLineEdit::keyPressEvent(&stop);
      return;
    }
    if (!ch.isDigit() && ch != QLatin1Char('.')) return;
    // isDigit also accepts digits of other scripts, so this check lets only 0 to 9 through; keys
    // with no printable text, such as Backspace, pass.
    if (ch.isDigit() && (ch < QLatin1Char('0') || ch > QLatin1Char('9'))) return;
  }
  QLineEdit::keyPressEvent(event);
}

void TIPAddressEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The message box takes the focus itself: that is no second leaving.
  if (!correcting_) CheckAndCorrect();
}
