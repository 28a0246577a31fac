/*
 * Keeps the base Validate, which returns true, so only the number fields' own bounds limit input;
 * edtT_ holds t1 to t4 in that order.
 */
#pragma once
// The editor of the IEC-104 protocol settings.
#include "gui/connections/EditCustomDeviceProtocolFrame.h"

class TCcnEditIEC104ProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TCcnEditIEC104ProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtASDUAddress_;
  TccnNumberEdit* edtK_;
  TccnNumberEdit* edtW_;
  TccnNumberEdit* edtT_[4];
  TccnNumberEdit* edtMaxFrameLength_;
};
