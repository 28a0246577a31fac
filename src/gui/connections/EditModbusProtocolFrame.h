/*
 * Has no Validate of its own, so the base one, which returns true, is used, and the field bounds
 * are the only limits.
 */
#pragma once
// The editor of the Modbus protocol settings.
#include "gui/connections/EditCustomDeviceProtocolFrame.h"

class TccnEditModbusProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditModbusProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtDevAddress_;
  TccnNumberEdit* edtMaxAttemptCount_;
};
