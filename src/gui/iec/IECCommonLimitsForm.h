#pragma once
// Gives every active parameter of a list the same send mode and lower and upper limit.
#include "gui/iec/IECCommonValuesForm.h"

class QLabel;
class QLineEdit;

class TIECCommonLimitsForm : public TIECCommonValuesForm {
  Q_OBJECT
 public:
  explicit TIECCommonLimitsForm(std::vector<TCustomIECParam*> active, QWidget* parent = nullptr);
  // Also asks about SWORD ranges when needed; the report reads "Изменены режимы и пределы активных
  // параметров: …".
  bool TryAccept() override;

  QLabel* lblLower;
  QLineEdit* edLower;
  QLabel* lblUpper;
  QLineEdit* edUpper;
};
