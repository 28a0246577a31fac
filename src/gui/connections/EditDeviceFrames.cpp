/*
 * Implements the device editor, the Orbis, IEC 101, IEC 104 and Modbus protocol editors, and their
 * factories. Each editor adds its limited fields in the constructor, copies values in SetObject
 * after the base call stores the object, and writes them back in Apply, narrowing to the stored
 * types. The limits are chosen to fit each target type. Length choices are stored as numbers
 * counted from 1 and are shown as positions in a combo box.
 */
#include "gui/connections/EditDeviceFrames.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

namespace {

// The full int32_t range, held as int64_t for the number fields' limits.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();

// Lists of allowed byte lengths, where item i stands for length i+1.
const QStringList kLengths12 = {QStringLiteral("1"), QStringLiteral("2")};
const QStringList kLengths123 = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// ChoiceIndex is given the stored value, the first item's value (1) and the item count.
void SetChoice(QComboBox* box, int value) { box->setCurrentIndex(ChoiceIndex(value, 1, box->count())); }
// Returns the position plus one, with no selection (-1) read as the first item: position 1 gives
// 2, and -1 gives 1.
uint8_t Choice(const QComboBox* box) { return static_cast<uint8_t>(std::max(0, box->currentIndex()) + 1); }

}  // namespace

// Devices ----------------------------------------------------------------------------------------

TccnEditCustomDeviceFrame::TccnEditCustomDeviceFrame(QWidget* owner) : TccnEditFrame(owner) {}

TccnEditOrbisDeviceFrame::TccnEditOrbisDeviceFrame(QWidget* owner) : TccnEditCustomDeviceFrame(owner) {
  setObjectName(QStringLiteral("TccnEditOrbisDeviceFrame"));
  // The factory number runs from 1 to the int32_t maximum, which matches the cast in Apply.
  edtFactoryNum_ = AddNumber(QStringLiteral("Заводской номер"), "edtFactoryNum", 1, kIntMax);
  edtComment_ = AddText(QStringLiteral("Примечание"), "edtComment");
}

void TccnEditOrbisDeviceFrame::SetObject(TccnCustomDevice* object) {
  // The base call stores the object that Apply later writes into.
  TccnEditCustomDeviceFrame::SetObject(object);
  edtFactoryNum_->SetValue(object->FactoryNum);
  edtComment_->setText(QString::fromStdString(object->Comment));
}

void TccnEditOrbisDeviceFrame::Apply() {
  object_->FactoryNum = static_cast<int32_t>(edtFactoryNum_->Value());
  object_->Comment = edtComment_->text().toStdString();
}

// Protocols --------------------------------------------------------------------------------------

TccnEditCustomDeviceProtocolFrame::TccnEditCustomDeviceProtocolFrame(QWidget* owner) : TccnEditFrame(owner) {}

TccnEditOrbisProtocolFrame::TccnEditOrbisProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditOrbisProtocolFrame"));
  // The address limit fits the uint16_t the address is stored as.
  edtDeviceAddress_ = AddNumber(QStringLiteral("Адрес устройства"), "edtDeviceAddress", 0, 65535);
  edtMaxAttemptCount_ = AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCount", 1, kIntMax);
  edtMaxDataCount_ = AddNumber(QStringLiteral("Макс. кол-во данных"), "edtMaxDataCount", 1, kIntMax);
}

void TccnEditOrbisProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  // The static_cast relies on the factory having matched this editor to the object's class.
  const auto& p = static_cast<const TccnOrbisProtocol&>(*object);
  edtDeviceAddress_->SetValue(p.DeviceAddress);
  edtMaxAttemptCount_->SetValue(p.MaxAttemptCount);
  edtMaxDataCount_->SetValue(p.MaxDataCount);
}

void TccnEditOrbisProtocolFrame::Apply() {
  auto& p = static_cast<TccnOrbisProtocol&>(*object_);
  p.DeviceAddress = static_cast<uint16_t>(edtDeviceAddress_->Value());
  p.MaxAttemptCount = static_cast<int32_t>(edtMaxAttemptCount_->Value());
  p.MaxDataCount = static_cast<int32_t>(edtMaxDataCount_->Value());
}

TccnEditIEC101ProtocolFrame::TccnEditIEC101ProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditIEC101ProtocolFrame"));
  edtLinkAddress_ = AddNumber(QStringLiteral("Адрес связи"), "edtLinkAddress", 0, 65535);
  cbxLinkAddressLength_ = AddChoiceBeside(QStringLiteral("Длина"), "cbxLinkAddressLength", kLengths12);
  edtASDUAddress_ = AddNumber(QStringLiteral("Адрес ASDU"), "edtASDUAddress", 0, 65535);
  cbxASDUAddressLength_ = AddChoiceBeside(QStringLiteral("Длина"), "cbxASDUAddressLength", kLengths12);
  cbxTransReasonLength_ =
      AddChoice(QStringLiteral("Длина поля причины передачи"), "cbxTransReasonLength", kLengths12);
  cbxAOILength_ = AddChoice(QStringLiteral("Длина адреса объекта инф-ии"), "cbxAOILength", kLengths123);
  // The range 1..255 fits the uint8_t frame length.
  edtMaxFrameLength_ = AddNumber(QStringLiteral("Макс. длина кадра"), "edtMaxFrameLength", 1, 255);
}

void TccnEditIEC101ProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnIEC101Protocol&>(*object);
  edtLinkAddress_->SetValue(p.LinkAddress);
  // Each stored length is shown as its list position through SetChoice.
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

// Checks only the current field values, before Apply. A one-byte length caps the address at 255:
// address 300 with length 1 fails and shows the message on the address field, while the same
// address with length 2 passes. The cause and object-address lengths have no check.
bool TccnEditIEC101ProtocolFrame::Validate() {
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

TCcnEditIEC104ProtocolFrame::TCcnEditIEC104ProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TCcnEditIEC104ProtocolFrame"));
  edtASDUAddress_ = AddNumber(QStringLiteral("Адрес ASDU"), "edtASDUAddress", 0, 65535);
  // K, W and t1..t4 accept any int32_t value.
  edtK_ = AddNumber(QStringLiteral("K"), "edtK", kIntMin, kIntMax);
  edtW_ = AddNumber(QStringLiteral("W"), "edtW", kIntMin, kIntMax);
  // Object names for the four timer fields; their labels t1..t4 come from the loop index.
  static const char* const kNames[] = {"edtT1", "edtT2", "edtT3", "edtT4"};
  for (int i = 0; i < 4; ++i)
    edtT_[i] = AddNumber(QStringLiteral("t%1").arg(i + 1), kNames[i], kIntMin, kIntMax);
  edtMaxFrameLength_ = AddNumber(QStringLiteral("Макс. длина кадра"), "edtMaxFrameLength", 1, 255);
}

void TCcnEditIEC104ProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnIEC104Protocol&>(*object);
  edtASDUAddress_->SetValue(p.ASDUAddress);
  edtK_->SetValue(p.K);
  edtW_->SetValue(p.W);
  // The array keeps t1..t4 in field order, so one loop fills all four fields.
  const int32_t t[] = {p.t1, p.t2, p.t3, p.t4};
  for (int i = 0; i < 4; ++i) edtT_[i]->SetValue(t[i]);
  edtMaxFrameLength_->SetValue(p.MaxFrameLength);
}

void TCcnEditIEC104ProtocolFrame::Apply() {
  auto& p = static_cast<TccnIEC104Protocol&>(*object_);
  p.ASDUAddress = static_cast<uint16_t>(edtASDUAddress_->Value());
  p.K = static_cast<int32_t>(edtK_->Value());
  p.W = static_cast<int32_t>(edtW_->Value());
  // Pointers to the four members let the same loop write them back.
  int32_t* t[] = {&p.t1, &p.t2, &p.t3, &p.t4};
  for (int i = 0; i < 4; ++i) *t[i] = static_cast<int32_t>(edtT_[i]->Value());
  p.MaxFrameLength = static_cast<uint8_t>(edtMaxFrameLength_->Value());
}

TccnEditModbusProtocolFrame::TccnEditModbusProtocolFrame(QWidget* owner)
    : TccnEditCustomDeviceProtocolFrame(owner) {
  setObjectName(QStringLiteral("TccnEditModbusProtocolFrame"));
  // Modbus addresses fit one byte, which matches the uint8_t cast in Apply.
  edtDevAddress_ = AddNumber(QStringLiteral("Адрес устройства"), "edtDevAddress", 0, 255);
  edtMaxAttemptCount_ = AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCount", 1, kIntMax);
}

void TccnEditModbusProtocolFrame::SetObject(TccnCustomDeviceProtocol* object) {
  TccnEditCustomDeviceProtocolFrame::SetObject(object);
  const auto& p = static_cast<const TccnModbusProtocol&>(*object);
  edtDevAddress_->SetValue(p.DevAddress);
  edtMaxAttemptCount_->SetValue(p.MaxAttemptCount);
}

void TccnEditModbusProtocolFrame::Apply() {
  auto& p = static_cast<TccnModbusProtocol&>(*object_);
  p.DevAddress = static_cast<uint8_t>(edtDevAddress_->Value());
  p.MaxAttemptCount = static_cast<int32_t>(edtMaxAttemptCount_->Value());
}

// Factories --------------------------------------------------------------------------------------

TccnEditCustomDeviceFrame* CreateDeviceEditFrame(QWidget* owner, TccnCustomDevice* device) {
  // Every device type gets this one editor.
  auto* frame = new TccnEditOrbisDeviceFrame(owner);
  frame->SetObject(device);
  return frame;
}

TccnEditCustomDeviceProtocolFrame* CreateProtocolEditFrame(QWidget* owner,
                                                           TccnCustomDeviceProtocol* protocol) {
  TccnEditCustomDeviceProtocolFrame* frame = nullptr;
  // The classes are tried in order, and an object of no listed class throws ECaseOutOfBounds.
  if (dynamic_cast<TccnOrbisProtocol*>(protocol))
    frame = new TccnEditOrbisProtocolFrame(owner);
  else if (dynamic_cast<TccnIEC101Protocol*>(protocol))
    frame = new TccnEditIEC101ProtocolFrame(owner);
  else if (dynamic_cast<TccnIEC104Protocol*>(protocol))
    frame = new TCcnEditIEC104ProtocolFrame(owner);
  else if (dynamic_cast<TccnModbusProtocol*>(protocol))
    frame = new TccnEditModbusProtocolFrame(owner);
  else
    throw ECaseOutOfBounds("CreateProtocolEditFrame");
  frame->SetObject(protocol);
  return frame;
}
