#pragma once
// The radio modem part of a connection mode editor.
#include "gui/connections/EditCustomModemFrame.h"

class QLineEdit;

class TccnEditRadioModemFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TccnEditRadioModemFrame(QWidget* owner);
  void SetObject(TccnCustomCommHardware* object) override;
  void Apply() override;
  bool Validate() override;

 private:
  QLineEdit* edtCallNumber_;
};
