#pragma once
// The dialogs that give every active parameter of a list the same send mode and limits (or
// increment), and the number box's character filter they share with the grid's cell editor.
#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class TCustomIECParam;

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

class TIECCommonLimitsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TIECCommonLimitsForm(std::vector<TCustomIECParam*> active, QWidget* parent = nullptr);
  // "OK": checks, asks about SWORD ranges when needed, applies; false keeps the dialog open.
  bool TryAccept();
  // "Изменены режимы и пределы активных параметров: …" once applied.
  const QString& Report() const { return report_; }

  QComboBox* cbMode;
  QLabel* lblLower;
  QLineEdit* edLower;
  QLabel* lblUpper;
  QLineEdit* edUpper;

 private:
  std::vector<TCustomIECParam*> active_;
  QString report_;
};

class TIECCommonIncrementForm : public QDialog {
  Q_OBJECT
 public:
  explicit TIECCommonIncrementForm(std::vector<TCustomIECParam*> active, QWidget* parent = nullptr);
  bool TryAccept();
  const QString& Report() const { return report_; }

  QComboBox* cbMode;
  QLineEdit* edIncrement;

 private:
  std::vector<TCustomIECParam*> active_;
  QString report_;
};
