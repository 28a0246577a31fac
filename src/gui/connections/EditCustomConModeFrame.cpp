/*
 * Builds connection mode editors from a common attempts field plus optional part editors for the
 * COM port and the modem hardware; each subclass chooses its parts in CreateParts. The parts are
 * created on the first SetObject, because a virtual call from the base constructor would not reach
 * the subclass override. SetObject, Apply and Validate pass through to whichever parts exist.
 * CreateConModeEditFrame picks the subclass from the mode's type and then binds it.
 */
#include "gui/connections/EditCustomConModeFrame.h"

#include "core/common/Exceptions.h"
#include "gui/connections/EditComPortFrame.h"
#include "gui/connections/EditCustomModemFrame.h"
#include "gui/connections/EditDirectTCPIPConModeFrame.h"
#include "gui/connections/EditPhoneModemFrame.h"
#include "gui/connections/EditRadioModemFrame.h"

TCcnEditCustomConModeFrame::TCcnEditCustomConModeFrame(QWidget* owner) : TccnEditFrame(owner) {
  // The attempts field accepts values from 1 up to kFieldIntMax.
  edtMaxAttemptCountOnConnect_ =
      AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCountOnConnect", 1, kFieldIntMax);
}

void TCcnEditCustomConModeFrame::AddComPortPart(bool fixedSpeeds) {
  // The part's lists are prepared before SetObject binds the part to its object.
  comPort_ = new TccnEditComPortFrame(this, fixedSpeeds);
  comPort_->PrepareLists();
  AddWidget(comPort_);
}

void TCcnEditCustomConModeFrame::AddHardwarePart(TccnEditCustomModemFrame* part) {
  hardware_ = part;
  hardware_->PrepareLists();
  AddWidget(hardware_);
}

void TCcnEditCustomConModeFrame::SetObject(TccnCustomConMode* object) {
  object_ = object;
  // The flag makes every later call only rebind the existing parts.
  if (!partsCreated_) {
    partsCreated_ = true;
    CreateParts();
  }
  edtMaxAttemptCountOnConnect_->SetValue(object->MaxAttemptCountOnConnect);
  // Each part is bound to the mode's own port or hardware object, and a part this subclass lacks
  // is skipped.
  if (comPort_) comPort_->SetObject(object->ComPort());
  if (hardware_) hardware_->SetObject(object->CustomCommHardware());
}

void TCcnEditCustomConModeFrame::Apply() {
  object_->MaxAttemptCountOnConnect = static_cast<int32_t>(edtMaxAttemptCountOnConnect_->Value());
  if (comPort_) comPort_->Apply();
  if (hardware_) hardware_->Apply();
}

bool TCcnEditCustomConModeFrame::Validate() {
  // The attempts field is not checked here. The parts are checked in order, and the first failure
  // stops the check.
  if (comPort_ && !comPort_->Validate()) return false;
  if (hardware_ && !hardware_->Validate()) return false;
  return true;
}

TccnEditDirect232ConModeFrame::TccnEditDirect232ConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TccnEditDirect232ConModeFrame"));
}

TccnEditPhoneModem232ConModeFrame::TccnEditPhoneModem232ConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TccnEditPhoneModem232ConModeFrame"));
}

void TccnEditPhoneModem232ConModeFrame::CreateParts() {
  AddComPortPart(false);
  AddHardwarePart(new TccnEditPhoneModemFrame(this));
}

TccnEditRadioModem232ConModeFrame::TccnEditRadioModem232ConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TccnEditRadioModem232ConModeFrame"));
}

void TccnEditRadioModem232ConModeFrame::CreateParts() {
  AddComPortPart(false);
  AddHardwarePart(new TccnEditRadioModemFrame(this));
}

TCcnEditLumOptoAttach232ConModeFrame::TCcnEditLumOptoAttach232ConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TCcnEditLumOptoAttach232ConModeFrame"));
}

void TCcnEditLumOptoAttach232ConModeFrame::CreateParts() {
  AddComPortPart(true);
  AddHardwarePart(new TCcnEditLumOptoAttachFrame(this));
}

TCcnEditCustomConModeFrame* CreateConModeEditFrame(QWidget* owner, TccnCustomConMode* mode) {
  TCcnEditCustomConModeFrame* frame = nullptr;
  // A type with no case leaves frame null, which throws below. Binding comes after construction,
  // so CreateParts runs the subclass override.
  switch (mode->ConModeType()) {
    case cmtDirect232:
      frame = new TccnEditDirect232ConModeFrame(owner);
      break;
    case cmtPhoneModem232:
      frame = new TccnEditPhoneModem232ConModeFrame(owner);
      break;
    case cmtRadioModem232:
      frame = new TccnEditRadioModem232ConModeFrame(owner);
      break;
    case cmtDirectTCPIP:
      frame = new TccnEditDirectTCPIPConModeFrame(owner);
      break;
    case cmtLumOptoAttach232:
      frame = new TCcnEditLumOptoAttach232ConModeFrame(owner);
      break;
  }
  if (frame == nullptr) throw ECaseOutOfBounds("CreateConModeEditFrame");
  frame->SetObject(mode);
  return frame;
}
