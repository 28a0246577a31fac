/*
 * Edits the Modbus device address and the maximum number of attempts. SetObject fills both fields
 * from a TccnModbusProtocol, and Apply writes them back.
 */
#include "gui/connections/EditModbusProtocolFrame.h"

TccnEditModbusProtocolFrame::TccnEditModbusProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditModbusProtocolFrame"));
  edtDevAddress_ = AddNumber(QStringLiteral("Адрес устройства"), "edtDevAddress", 0, 255);
  edtMaxAttemptCount_ =
      AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCount", 1, kFieldIntMax);
}

void TccnEditModbusProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  // The object must be a TccnModbusProtocol; the factory picks this frame by the protocol's class.
  const auto& p = static_cast<const TccnModbusProtocol&>(*object);
  edtDevAddress_->SetValue(p.DevAddress);
  edtMaxAttemptCount_->SetValue(p.MaxAttemptCount);
}

void TccnEditModbusProtocolFrame::Apply() {
  auto& p = static_cast<TccnModbusProtocol&>(*object_);
  // The address field's range of 0 to 255 matches the one byte it is stored in.
  p.DevAddress = static_cast<uint8_t>(edtDevAddress_->Value());
  p.MaxAttemptCount = static_cast<int32_t>(edtMaxAttemptCount_->Value());
}
