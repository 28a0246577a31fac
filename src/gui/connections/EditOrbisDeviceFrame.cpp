/*
 * Shows a device's factory number, which is at least 1, and its comment, and Apply writes both
 * back to the device.
 */
#include "gui/connections/EditOrbisDeviceFrame.h"

TccnEditOrbisDeviceFrame::TccnEditOrbisDeviceFrame(QWidget* owner) : TccnEditCustomDeviceFrame(owner) {
  setObjectName(QStringLiteral("TccnEditOrbisDeviceFrame"));
  edtFactoryNum_ = AddNumber(QStringLiteral("Заводской номер"), "edtFactoryNum", 1, kFieldIntMax);
  edtComment_ = AddText(QStringLiteral("Примечание"), "edtComment");
}

void TccnEditOrbisDeviceFrame::SetObject(TccnCustomDevice* object) {
  TccnEditCustomDeviceFrame::SetObject(object);
  // No cast is needed: both values are members of every TccnCustomDevice.
  edtFactoryNum_->SetValue(object->FactoryNum);
  edtComment_->setText(QString::fromStdString(object->Comment));
}

void TccnEditOrbisDeviceFrame::Apply() {
  object_->FactoryNum = static_cast<int32_t>(edtFactoryNum_->Value());
  object_->Comment = edtComment_->text().toStdString();
}
