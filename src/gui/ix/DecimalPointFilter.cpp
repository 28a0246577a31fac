/*
 * Installs two steps on a line edit. The event filter rewrites a typed "." into a key press
 * carrying kDecimalSeparator. With numbersOnly, it also beeps and drops other printable
 * characters. The textEdited handler replaces any "." that still gets in, as from a paste, and
 * keeps the cursor where it was.
 */
#include "gui/ix/DecimalPointFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/common/Format.h"

void TDecimalPointFilter::Install(QLineEdit* edit, bool numbersOnly) {
  auto* filter = new TDecimalPointFilter(edit, numbersOnly);
  edit->installEventFilter(filter);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    if (!text.contains(QLatin1Char('.'))) return;
    const int cursor = edit->cursorPosition();
    QString replaced = text;
    // Each point becomes one character, so the length is unchanged and the saved cursor position
    // is still valid.
    replaced.replace(QLatin1Char('.'), QLatin1Char(kDecimalSeparator));
    edit->setText(replaced);
    edit->setCursorPosition(cursor);
  });
}

bool TDecimalPointFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QStringLiteral(".")) {
      QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key->modifiers(),
                      QString(QLatin1Char(kDecimalSeparator)));
      // The rewritten key is delivered to the edit through its filters again, so the numbersOnly
      // check sees the separator.
      QApplication::sendEvent(watched, &comma);
      return true;
    }
    const QString text = key->text();
    // Only single-character texts are checked; keys without text and control characters below 32
    // pass through.
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    if (numbersOnly_ && c.unicode() >= 32 && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
        c != QLatin1Char(kDecimalSeparator)) {
      QApplication::beep();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
