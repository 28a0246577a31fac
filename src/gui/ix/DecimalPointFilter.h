#pragma once
// Numbers are written with the decimal comma; an engineer used to the point types one anyway.
// Installed on a line edit (or a grid's cell editor), the filter turns a typed point into the
// comma before the edit sees the key, and a pasted point into a comma after. With `numbersOnly`
// every other printable character than a digit and the separator is discarded too.
#include <QObject>

class QLineEdit;

class TDecimalPointFilter : public QObject {
  Q_OBJECT
 public:
  // The filter belongs to the edit.
  static void Install(QLineEdit* edit, bool numbersOnly = false);

 protected:
  TDecimalPointFilter(QObject* parent, bool numbersOnly) : QObject(parent), numbersOnly_(numbersOnly) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool numbersOnly_;
};
