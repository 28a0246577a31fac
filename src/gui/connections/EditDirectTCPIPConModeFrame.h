#pragma once
// The editor of a connection over TCP/IP: its address and port.
#include "gui/connections/EditCustomConModeFrame.h"

class QLineEdit;

class TccnEditDirectTCPIPConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TccnEditDirectTCPIPConModeFrame(QWidget* owner);
  void SetObject(TccnCustomConMode* object) override;
  void Apply() override;
  // A dotted address of four numbers.
  bool Validate() override;

 private:
  QLineEdit* edtIpAddress_;
  TccnNumberEdit* edtIpPort_;
};
