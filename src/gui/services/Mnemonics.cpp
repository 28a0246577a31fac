/*
 * Reads and assigns caption mnemonics marked with "&".
 */
#include "gui/services/Mnemonics.h"

QChar MnemonicOf(const QString& caption) {
  // "&&" is skipped as a literal ampersand, and a final lone "&" has no letter after it; e.g. "A
  // && &Quit" gives 'q'.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
    ++i;
  }
  return QChar();
}

QString WithoutMnemonic(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Each "&" that has a character after it is dropped and that character kept, so "&&" becomes
    // "&"; a final "&" stays.
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

QString WithFreeMnemonic(const QString& caption, QSet<QChar>& used) {
  if (caption.isEmpty() || !MnemonicOf(caption).isNull()) return caption;
  // The first pass takes only letters or digits that start a word, the second any; e.g. "Нет Всем"
  // with 'н' taken becomes "Нет &Всем".
  for (int pass = 0; pass < 2; ++pass)
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
      if (caption[i].isLetterOrNumber() && (pass == 1 || wordStart) && !used.contains(caption[i].toLower())) {
        used.insert(caption[i].toLower());
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
      }
    }
  return caption;
}
