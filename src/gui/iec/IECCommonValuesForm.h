#pragma once
// What the dialogs share that give every active parameter of a list the same send mode and values
// (limits or increment): the title, the send mode list, the kind's own fields under it, OK (pressed
// by Enter) and Cancel. "OK" closes the dialog only when TryAccept succeeds.
#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QFormLayout;
class QVBoxLayout;
class TCustomIECParam;

class TIECCommonValuesForm : public QDialog {
  Q_OBJECT
 public:
  // "OK": checks, asks when needed, applies; false keeps the dialog open.
  virtual bool TryAccept() = 0;
  // What was changed, once applied.
  const QString& Report() const { return report_; }

  QComboBox* cbMode;

 protected:
  // The mode list holds modeCount entries named by modeText.
  TIECCommonValuesForm(std::vector<TCustomIECParam*> active, const char* name, int modeCount,
                       const char* (*modeText)(uint8_t), QWidget* parent);
  // The rows of the kind's own fields, under the send mode.
  QFormLayout* Fields() const { return fields_; }
  // OK and Cancel, after the fields so that Tab reaches them last.
  void AddButtons();

  std::vector<TCustomIECParam*> active_;
  QString report_;

 private:
  QVBoxLayout* layout_;
  QFormLayout* fields_;
};
