#pragma once
// Gives every active parameter of a list the same send mode and increment.
#include "gui/iec/IECCommonValuesForm.h"

class QLineEdit;

class TIECCommonIncrementForm : public TIECCommonValuesForm {
  Q_OBJECT
 public:
  explicit TIECCommonIncrementForm(std::vector<TCustomIECParam*> active, QWidget* parent = nullptr);
  bool TryAccept() override;

  QLineEdit* edIncrement;
};
