#pragma once
// The editor of the IEC-101 protocol settings.
#include "gui/connections/EditCustomDeviceProtocolFrame.h"

class QComboBox;

class TccnEditIEC101ProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditIEC101ProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;
  // An address of length 1 fits one byte.
  bool Validate() override;

 private:
  TccnNumberEdit* edtLinkAddress_;
  QComboBox* cbxLinkAddressLength_;
  TccnNumberEdit* edtASDUAddress_;
  QComboBox* cbxASDUAddressLength_;
  QComboBox* cbxTransReasonLength_;
  QComboBox* cbxAOILength_;
  TccnNumberEdit* edtMaxFrameLength_;
};
