/*
 * Edits the Orbis settings: a device address of up to 65535, and the maximum attempt and data
 * counts, both at least 1. SetObject casts the object to TccnOrbisProtocol and fills the fields,
 * and Apply writes them back. Validate is the base one.
 */
#include "gui/connections/EditOrbisProtocolFrame.h"

TccnEditOrbisProtocolFrame::TccnEditOrbisProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditOrbisProtocolFrame"));
  edtDeviceAddress_ = AddNumber(QStringLiteral("Адрес устройства"), "edtDeviceAddress", 0, 65535);
  edtMaxAttemptCount_ =
      AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCount", 1, kFieldIntMax);
  edtMaxDataCount_ = AddNumber(QStringLiteral("Макс. кол-во данных"), "edtMaxDataCount", 1, kFieldIntMax);
}

void TccnEditOrbisProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnOrbisProtocol&>(*object);
  edtDeviceAddress_->SetValue(p.DeviceAddress);
  edtMaxAttemptCount_->SetValue(p.MaxAttemptCount);
  edtMaxDataCount_->SetValue(p.MaxDataCount);
}

void TccnEditOrbisProtocolFrame::Apply() {
  auto& p = static_cast<TccnOrbisProtocol&>(*object_);
  // The address field's bound of 65535 matches the uint16_t the value is stored in.
  p.DeviceAddress = static_cast<uint16_t>(edtDeviceAddress_->Value());
  p.MaxAttemptCount = static_cast<int32_t>(edtMaxAttemptCount_->Value());
  p.MaxDataCount = static_cast<int32_t>(edtMaxDataCount_->Value());
}
