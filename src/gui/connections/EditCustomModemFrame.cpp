/*
 * Common modem part: it stores the hardware object and, when a subclass has created the
 * init-string field, moves the init string between that field and the object.
 */
#include "gui/connections/EditCustomModemFrame.h"

#include "gui/ix/TextCanvas.h"

TccnEditCustomModemFrame::TccnEditCustomModemFrame(QWidget* owner) : TccnEditFrame(owner) {}

void TccnEditCustomModemFrame::SetObject(TccnCustomCommHardware* object) {
  object_ = object;
  // The cast assumes that any subclass creating this field is bound to a TccnCustomModem.
  if (edtInitString_) edtInitString_->setText(QStr(static_cast<TccnCustomModem*>(object)->InitString));
}

void TccnEditCustomModemFrame::Apply() {
  if (edtInitString_)
    static_cast<TccnCustomModem*>(object_)->InitString = edtInitString_->text().toStdString();
}

TCcnEditLumOptoAttachFrame::TCcnEditLumOptoAttachFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TCcnEditLumOptoAttachFrame"));
}
