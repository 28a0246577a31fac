#pragma once
// Shortening a one-line text to fit a width without cutting a number: the longest word without a
// digit is cut first (its end replaced by "…"), down to one letter, then the next longest; a word
// that holds a digit (a factory number, a version, a port "RS232", a time) stays whole. The caller
// puts the whole text in the control's hint.
#include <QLabel>
#include <QString>
#include <functional>

extern const QChar kEllipsis;

// `width` measures a text. The text itself when it fits; the shortest form (every word without a
// digit down to its first letter and "…") when nothing shorter can be made, even if it is wider.
QString ElideWords(const QString& text, const std::function<int(const QString&)>& width, int maxWidth);

// A one-line label that shows as much of its text as its width allows, shortened as ElideWords
// does whenever it is resized; the whole text is its hint.
class TWordElidingLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }
  // Whether what it shows now is shortened.
  bool Elided() const { return text() != full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refresh();
  QString full_;
};

// Shows `text` in `label` shortened to its width as ElideWords does (re-shortened on every resize
// when it is a TWordElidingLabel), the whole text as its hint.
void ShowElidedWords(QLabel* label, const QString& text);
