/*
 * Edits the IEC-101 settings: two addresses, each with a one- or two-byte length chosen beside it,
 * the lengths of the transmission reason and information object address fields, and the maximum
 * frame length. The length lists show lengths counted from 1, so a stored length maps to list
 * position length minus 1, and back again. Validate checks that an address with length 1 is at
 * most 255; Apply stores the fields as they are.
 */
#include "gui/connections/EditIEC101ProtocolFrame.h"

#include <QComboBox>
#include <algorithm>

namespace {

// Lists of field lengths in bytes; the position of each entry is its length minus 1.
const QStringList kLengths12 = {QStringLiteral("1"), QStringLiteral("2")};
const QStringList kLengths123 = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// Out-of-range stored lengths are clamped: with kLengths12, 0 selects "1" and 5 selects "2".
void SetChoice(QComboBox* box, int value) { box->setCurrentIndex(ChoiceIndex(value, 1, box->count())); }
// Maps a list position back to a length: position 1 gives 2, and no selection (-1) is read as
// position 0, giving 1.
uint8_t Choice(const QComboBox* box) { return static_cast<uint8_t>(std::max(0, box->currentIndex()) + 1); }

}  // namespace

TccnEditIEC101ProtocolFrame::TccnEditIEC101ProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditIEC101ProtocolFrame"));
  // Addresses take up to 65535 here; a one-byte length narrows this only in Validate.
  edtLinkAddress_ = AddNumber(QStringLiteral("Адрес связи"), "edtLinkAddress", 0, 65535);
  cbxLinkAddressLength_ = AddChoiceBeside(QStringLiteral("Длина"), "cbxLinkAddressLength", kLengths12);
  edtASDUAddress_ = AddNumber(QStringLiteral("Адрес ASDU"), "edtASDUAddress", 0, 65535);
  cbxASDUAddressLength_ = AddChoiceBeside(QStringLiteral("Длина"), "cbxASDUAddressLength", kLengths12);
  cbxTransReasonLength_ =
      AddChoice(QStringLiteral("Длина поля причины передачи"), "cbxTransReasonLength", kLengths12);
  cbxAOILength_ = AddChoice(QStringLiteral("Длина адреса объекта инф-ии"), "cbxAOILength", kLengths123);
  edtMaxFrameLength_ = AddNumber(QStringLiteral("Макс. длина кадра"), "edtMaxFrameLength", 1, 255);
}

void TccnEditIEC101ProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnIEC101Protocol&>(*object);
  edtLinkAddress_->SetValue(p.LinkAddress);
  SetChoice(cbxLinkAddressLength_, p.LinkAddressLength);
  edtASDUAddress_->SetValue(p.ASDUAddress);
  SetChoice(cbxASDUAddressLength_, p.ASDUAddressLength);
  SetChoice(cbxTransReasonLength_, p.TransReasonLength);
  SetChoice(cbxAOILength_, p.AOILength);
  edtMaxFrameLength_->SetValue(p.MaxFrameLength);
}

void TccnEditIEC101ProtocolFrame::Apply() {
  auto& p = static_cast<TccnIEC101Protocol&>(*object_);
  p.LinkAddress = static_cast<uint16_t>(edtLinkAddress_->Value());
  p.LinkAddressLength = Choice(cbxLinkAddressLength_);
  p.ASDUAddress = static_cast<uint16_t>(edtASDUAddress_->Value());
  p.ASDUAddressLength = Choice(cbxASDUAddressLength_);
  p.TransReasonLength = Choice(cbxTransReasonLength_);
  p.AOILength = Choice(cbxAOILength_);
  p.MaxFrameLength = static_cast<uint8_t>(edtMaxFrameLength_->Value());
}

bool TccnEditIEC101ProtocolFrame::Validate() {
  // Example: link address 300 with length "1" fails here, while 255 passes.
  if (Choice(cbxLinkAddressLength_) == 1 && edtLinkAddress_->Value() > 255) {
    ShowEditorMessage(QStringLiteral("Значение адреса связи не соответствует выбранной длине "),
                      edtLinkAddress_);
    return false;
  }
  if (Choice(cbxASDUAddressLength_) == 1 && edtASDUAddress_->Value() > 255) {
    ShowEditorMessage(QStringLiteral("Значение адреса ASDU не соответствует выбранной длине "),
                      edtASDUAddress_);
    return false;
  }
  return true;
}
