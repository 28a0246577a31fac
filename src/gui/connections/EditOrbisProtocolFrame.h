/*
 * SetObject fills its three number fields from a TccnOrbisProtocol and Apply writes them back;
 * with no Validate override, the base one accepts every value.
 */
#pragma once
// The editor of the Orbis protocol settings.
#include "gui/connections/EditCustomDeviceProtocolFrame.h"

class TccnEditOrbisProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditOrbisProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtDeviceAddress_;
  TccnNumberEdit* edtMaxAttemptCount_;
  TccnNumberEdit* edtMaxDataCount_;
};
