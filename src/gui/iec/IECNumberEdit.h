#pragma once
// The number box of the IEC pages, in the common-values dialogs and the grid's cell editor alike.
#include <QObject>

class QLineEdit;
class QWidget;

// Lets through the keys of control characters, digits, "-", "." and ","; a text already in the
// box (a value shown as "3,4E38") stays editable.
class TIECNumberKeyFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A number box as the IEC pages use it: at most 10 characters, keys filtered.
QLineEdit* NewIECNumberEdit(QWidget* parent, const QString& name);
