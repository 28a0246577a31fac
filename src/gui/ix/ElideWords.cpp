#include "gui/ix/ElideWords.h"

#include <QFontMetrics>
#include <QStringList>
#include <vector>

const QChar kEllipsis(0x2026);

namespace {

bool HoldsDigit(const QString& word) {
  for (const QChar c : word)
    if (c.isDigit()) return true;
  return false;
}

// The letters of a word that may be cut: the word without its trailing punctuation (",", ":").
qsizetype LettersOf(const QString& word) {
  qsizetype n = word.size();
  while (n > 0 && !word[n - 1].isLetterOrNumber()) --n;
  return n;
}

}  // namespace

QString ElideWords(const QString& text, const std::function<int(const QString&)>& width, int maxWidth) {
  if (width(text) <= maxWidth) return text;
  QStringList words = text.split(QLatin1Char(' '));
  // How many letters of each word are kept; -1 while it is whole.
  std::vector<qsizetype> kept(static_cast<size_t>(words.size()), -1);
  auto shown = [&](qsizetype i) {
    const QString& word = words[i];
    const qsizetype k = kept[static_cast<size_t>(i)];
    if (k < 0) return word;
    return word.left(k) + kEllipsis + word.mid(LettersOf(word));
  };
  auto joined = [&] {
    QStringList parts;
    for (qsizetype i = 0; i < words.size(); ++i) parts << shown(i);
    return parts.join(QLatin1Char(' '));
  };
  for (;;) {
    // The longest word that can still lose a letter.
    qsizetype longest = -1;
    qsizetype longestLetters = 1;
    for (qsizetype i = 0; i < words.size(); ++i) {
      if (HoldsDigit(words[i])) continue;
      const qsizetype k = kept[static_cast<size_t>(i)];
      const qsizetype letters = k < 0 ? LettersOf(words[i]) : k;
      // A word of two letters is no shorter as one letter and "…".
      if (letters > longestLetters && (k >= 0 || letters > 2)) {
        longest = i;
        longestLetters = letters;
      }
    }
    if (longest < 0) return joined();
    qsizetype& k = kept[static_cast<size_t>(longest)];
    k = (k < 0 ? LettersOf(words[longest]) : k) - 1;
    const QString candidate = joined();
    if (width(candidate) <= maxWidth) return candidate;
  }
}

namespace {

// The width a label has for its text: a framed label indents it by half an 'x' on each side.
int RoomOf(const QLabel* label) {
  return label->contentsRect().width() - 2 * label->margin() -
         label->fontMetrics().horizontalAdvance(QLatin1Char('x'));
}

QString Shortened(const QLabel* label, const QString& text) {
  const QFontMetrics metrics = label->fontMetrics();
  return ElideWords(
      text, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); }, RoomOf(label));
}

}  // namespace

void TWordElidingLabel::SetFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  Refresh();
}

void TWordElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Refresh();
}

void TWordElidingLabel::Refresh() {
  const QString shown = RoomOf(this) > 0 ? Shortened(this, full_) : full_;
  if (shown != text()) setText(shown);
}

void ShowElidedWords(QLabel* label, const QString& text) {
  if (auto* eliding = qobject_cast<TWordElidingLabel*>(label)) {
    eliding->SetFullText(text);
    return;
  }
  label->setText(RoomOf(label) > 0 ? Shortened(label, text) : text);
  label->setToolTip(text);
}
