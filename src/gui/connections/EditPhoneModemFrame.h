#pragma once
// The phone modem part of a connection mode editor.
#include "gui/connections/EditCustomModemFrame.h"

class QComboBox;
class QLineEdit;

class TccnEditPhoneModemFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TccnEditPhoneModemFrame(QWidget* owner);
  void PrepareLists() override;
  void SetObject(TccnCustomCommHardware* object) override;
  void Apply() override;
  // A dialled connection needs a number.
  bool Validate() override;

 private:
  // The number and the dialling are shown only for a dialled connection.
  void ShowDialingFields();
  QComboBox* cbxConnectType_;
  QLineEdit* edtPhoneNumber_;
  QComboBox* cbxDialType_;
};
