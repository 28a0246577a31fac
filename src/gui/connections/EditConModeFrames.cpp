/*
 * Builds and drives the editors of a connection mode. CreateConModeEditFrame picks the editor
 * class from the mode's type and binds it; the first SetObject makes the part editors, and every
 * SetObject fills the common field and hands each part the matching object of the mode (its COM
 * port interface, its communication hardware). Apply writes the fields back through the same
 * objects, and Validate runs the parts in turn, stopping at the first one that shows a message.
 * Parts and the TCP/IP editor cast the mode's objects to the class their editor expects.
 */
#include "gui/connections/EditConModeFrames.h"

#include <arpa/inet.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <limits>

#include "core/channels/PCAComPort.h"

namespace {

// Upper bound of the attempt count, kept as int64 for AddNumber; the cast in Apply fits int32
// because the field cannot exceed it.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

const std::vector<uint32_t>& EditableBaudrates() {
  static const std::vector<uint32_t> speeds = {100,   300,   600,   1200,  2400,   4800,   9600,   14400,
                                               19200, 38400, 56000, 57600, 115200, 128000, 230400, 256000};
  return speeds;
}

const std::vector<uint32_t>& OpticalHeadBaudrates() {
  static const std::vector<uint32_t> speeds = {2400, 9600, 19200, 57600, 115200};
  return speeds;
}

// On an exception any ports already collected are dropped, so the result is all ports or none.
std::vector<std::string> SystemComPorts() {
  std::vector<std::string> ports;
  try {
    FillCOMPortList(&ports);
  } catch (const std::exception&) {
    ports.clear();
  }
  return ports;
}

std::string DefaultComPortName() {
  const std::vector<std::string> ports = SystemComPorts();
  return ports.empty() ? std::string("ttyS0") : ports.front();
}

// COM port part ---------------------------------------------------------------------------------

TccnEditComPortFrame::TccnEditComPortFrame(QWidget* owner, bool fixedSpeeds)
    : TccnEditFrame(owner), fixedSpeeds_(fixedSpeeds) {
  setObjectName(QStringLiteral("TccnEditComPortFrame"));
  cbxPortName_ = AddChoice(QStringLiteral("Com-порт"), "cbxPortName", {});
  // An editable box with NoInsert keeps typed text in its line without adding it to the item list,
  // so a port that is not present can still be entered.
  cbxPortName_->setEditable(true);
  cbxPortName_->setInsertPolicy(QComboBox::NoInsert);
  QStringList speeds;
  for (uint32_t s : fixedSpeeds ? OpticalHeadBaudrates() : EditableBaudrates()) speeds << QString::number(s);
  cbxBaudrate_ = AddChoice(QStringLiteral("Скорость обмена"), "cbxBaudrate", speeds);
  if (!fixedSpeeds) {
    cbxBaudrate_->setEditable(true);
    cbxBaudrate_->setInsertPolicy(QComboBox::NoInsert);
    // Only digits can be typed (control keys still work).
    cbxBaudrate_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cbxBaudrate_));
  }
}

void TccnEditComPortFrame::PrepareLists() {
  const QString text = cbxPortName_->currentText();
  cbxPortName_->clear();
  for (const std::string& port : SystemComPorts()) cbxPortName_->addItem(Q(port));
  // clear() also empties the edit text, so the text read before it is restored here.
  cbxPortName_->setEditText(text);
}

void TccnEditComPortFrame::SetObject(TccnComPortInterface* object) {
  object_ = object;
  cbxPortName_->setEditText(Q(object->PortName));
  if (fixedSpeeds_) {
    const auto& speeds = OpticalHeadBaudrates();
    const auto it = std::find(speeds.begin(), speeds.end(), object->Baudrate);
    // A speed absent from the optical-head list falls back to index 0, the first speed (2400),
    // which Apply then stores.
    cbxBaudrate_->setCurrentIndex(it == speeds.end() ? 0 : static_cast<int>(it - speeds.begin()));
  } else {
    cbxBaudrate_->setEditText(QString::number(object->Baudrate));
  }
}

void TccnEditComPortFrame::Apply() {
  object_->PortName = cbxPortName_->currentText().toStdString();
  if (fixedSpeeds_) {
    object_->Baudrate =
        OpticalHeadBaudrates().at(static_cast<size_t>(std::max(0, cbxBaudrate_->currentIndex())));
  } else {
    bool ok = false;
    const uint32_t speed = cbxBaudrate_->currentText().toUInt(&ok);
    // A box whose text is not a number leaves Baudrate unchanged.
    if (ok) object_->Baudrate = speed;
  }
}

bool TccnEditComPortFrame::Validate() {
  if (cbxPortName_->currentText().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан Com-порт"), cbxPortName_);
    return false;
  }
  bool ok = false;
  const uint32_t speed = cbxBaudrate_->currentText().toUInt(&ok);
  // toUInt fails on empty text, so an empty speed gets the same message as one outside the
  // interface's bounds.
  if (!ok || speed < TccnComPortInterface::kMinBaudrate || speed > TccnComPortInterface::kMaxBaudrate) {
    ShowEditorMessage(QStringLiteral("Некорректно задана скорость обмена"), cbxBaudrate_);
    return false;
  }
  return true;
}

// Modem parts ------------------------------------------------------------------------------------

TccnEditCustomModemFrame::TccnEditCustomModemFrame(QWidget* owner) : TccnEditFrame(owner) {}

void TccnEditCustomModemFrame::SetObject(TccnCustomCommHardware* object) {
  object_ = object;
  // edtInitString_ is null in editors that have no init-string field (the optical head), so both
  // SetObject and Apply skip it; where the field exists the object is taken to be a
  // TccnCustomModem.
  if (edtInitString_) edtInitString_->setText(Q(static_cast<TccnCustomModem*>(object)->InitString));
}

void TccnEditCustomModemFrame::Apply() {
  if (edtInitString_)
    static_cast<TccnCustomModem*>(object_)->InitString = edtInitString_->text().toStdString();
}

TccnEditPhoneModemFrame::TccnEditPhoneModemFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TccnEditPhoneModemFrame"));
  edtInitString_ = AddText(QStringLiteral("Строка инициализации"), "edtInitString");
  cbxConnectType_ = AddChoice(QStringLiteral("Способ соединения"), "cbxConnectType", {});
  edtPhoneNumber_ = AddText(QStringLiteral("Номер"), "edtPhoneNumber");
  cbxDialType_ = AddChoice(QStringLiteral("Набор номера"), "cbxDialType", {});
  // The lists are filled here so the field exists with items before SetObject picks an index;
  // AddHardwarePart calls PrepareLists again, which clears and refills the same items.
  PrepareLists();
  // Switching the connection type shows or hides the number and dialling fields at once.
  connect(cbxConnectType_, &QComboBox::currentIndexChanged, this, [this] { ShowDialingFields(); });
}

void TccnEditPhoneModemFrame::PrepareLists() {
  cbxConnectType_->clear();
  cbxConnectType_->addItems(
      {Q(PhoneModemConnectTypeName(pmctDialing)), Q(PhoneModemConnectTypeName(pmctDirect))});
  cbxDialType_->clear();
  cbxDialType_->addItems({Q(PhoneModemDialTypeName(pmdtTone)), Q(PhoneModemDialTypeName(pmdtPulse))});
}

void TccnEditPhoneModemFrame::ShowDialingFields() {
  // The index is compared straight with the enum value, so the item order in PrepareLists is what
  // makes the dialling item's index equal pmctDialing.
  const bool dialing = cbxConnectType_->currentIndex() == pmctDialing;
  for (QWidget* field : {static_cast<QWidget*>(edtPhoneNumber_), static_cast<QWidget*>(cbxDialType_)}) {
    field->setVisible(dialing);
    // Labels are hidden with their fields so no caption stays without its input.
    if (QLabel* label = LabelOf(field)) label->setVisible(dialing);
  }
}

void TccnEditPhoneModemFrame::SetObject(TccnCustomCommHardware* object) {
  TccnEditCustomModemFrame::SetObject(object);
  const auto& modem = static_cast<const TccnPhoneModem&>(*object);
  cbxConnectType_->setCurrentIndex(ChoiceIndex(modem.ConnectType, 0, 2));
  edtPhoneNumber_->setText(Q(modem.PhoneNumber));
  cbxDialType_->setCurrentIndex(ChoiceIndex(modem.DialType, 0, 2));
  // The index signal fires only when the index changes, so the call makes visibility match the
  // bound object even when the same type is set again.
  ShowDialingFields();
}

void TccnEditPhoneModemFrame::Apply() {
  TccnEditCustomModemFrame::Apply();
  auto& modem = static_cast<TccnPhoneModem&>(*object_);
  // An index of -1 (nothing chosen) is stored as the first item's value.
  modem.ConnectType = static_cast<TPhoneModemConnectType>(std::max(0, cbxConnectType_->currentIndex()));
  modem.PhoneNumber = edtPhoneNumber_->text().toStdString();
  modem.DialType = static_cast<TPhoneModemDialType>(std::max(0, cbxDialType_->currentIndex()));
}

bool TccnEditPhoneModemFrame::Validate() {
  // A direct connection may leave the number empty; only a dialled one needs it.
  if (cbxConnectType_->currentIndex() == pmctDialing && edtPhoneNumber_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан номер телефона"), edtPhoneNumber_);
    return false;
  }
  return true;
}

TccnEditRadioModemFrame::TccnEditRadioModemFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TccnEditRadioModemFrame"));
  edtInitString_ = AddText(QStringLiteral("Строка инициализации"), "edtInitString");
  edtCallNumber_ = AddText(QStringLiteral("Позывной"), "edtCallNumber");
}

void TccnEditRadioModemFrame::SetObject(TccnCustomCommHardware* object) {
  TccnEditCustomModemFrame::SetObject(object);
  edtCallNumber_->setText(Q(static_cast<const TccnRadioModem&>(*object).CallNumber));
}

void TccnEditRadioModemFrame::Apply() {
  TccnEditCustomModemFrame::Apply();
  static_cast<TccnRadioModem&>(*object_).CallNumber = edtCallNumber_->text().toStdString();
}

bool TccnEditRadioModemFrame::Validate() {
  if (edtCallNumber_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан позывной"), edtCallNumber_);
    return false;
  }
  return true;
}

TCcnEditLumOptoAttachFrame::TCcnEditLumOptoAttachFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TCcnEditLumOptoAttachFrame"));
}

// Mode editors ------------------------------------------------------------------------------------

TCcnEditCustomConModeFrame::TCcnEditCustomConModeFrame(QWidget* owner) : TccnEditFrame(owner) {
  edtMaxAttemptCountOnConnect_ =
      AddNumber(QStringLiteral("Макс. кол-во попыток"), "edtMaxAttemptCountOnConnect", 1, kIntMax);
}

void TCcnEditCustomConModeFrame::AddComPortPart(bool fixedSpeeds) {
  // The COM part is a child of this editor and gets the ports present at once.
  comPort_ = new TccnEditComPortFrame(this, fixedSpeeds);
  comPort_->PrepareLists();
  AddWidget(comPort_);
}

void TCcnEditCustomConModeFrame::AddHardwarePart(TccnEditCustomModemFrame* part) {
  hardware_ = part;
  // The part's lists are filled before any object is bound to it.
  hardware_->PrepareLists();
  AddWidget(hardware_);
}

void TCcnEditCustomConModeFrame::SetObject(TccnCustomConMode* object) {
  object_ = object;
  // The parts are made here rather than in the constructor because a virtual call from the base
  // constructor would not reach the subclass's CreateParts; the flag makes later calls only
  // rebind.
  if (!partsCreated_) {
    partsCreated_ = true;
    CreateParts();
  }
  edtMaxAttemptCountOnConnect_->SetValue(object->MaxAttemptCountOnConnect);
  // Editors without a COM or hardware part keep those pointers null, so the mode's matching
  // objects are not touched.
  if (comPort_) comPort_->SetObject(object->ComPort());
  if (hardware_) hardware_->SetObject(object->CustomCommHardware());
}

void TCcnEditCustomConModeFrame::Apply() {
  object_->MaxAttemptCountOnConnect = static_cast<int32_t>(edtMaxAttemptCountOnConnect_->Value());
  if (comPort_) comPort_->Apply();
  if (hardware_) hardware_->Apply();
}

bool TCcnEditCustomConModeFrame::Validate() {
  // The COM part is checked before the modem part; the first failure shows its message and stops.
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

TccnEditDirectTCPIPConModeFrame::TccnEditDirectTCPIPConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TccnEditDirectTCPIPConModeFrame"));
  edtIpAddress_ = AddText(QStringLiteral("IP-адрес"), "edtIpAddress");
  // The port field is limited to 0 through the interface's maximum.
  edtIpPort_ = AddNumber(QStringLiteral("IP-порт"), "edtIpPort", 0, TccnTCPIPInterface::kMaxIpPort);
}

void TccnEditDirectTCPIPConModeFrame::SetObject(TccnCustomConMode* object) {
  TCcnEditCustomConModeFrame::SetObject(object);
  // This editor takes the mode's communication interface to be a TCP/IP interface.
  const auto& tcp = static_cast<const TccnTCPIPInterface&>(*object->CustomCommInterface());
  edtIpAddress_->setText(Q(tcp.IpAddress));
  edtIpPort_->SetValue(tcp.IpPort);
}

void TccnEditDirectTCPIPConModeFrame::Apply() {
  TCcnEditCustomConModeFrame::Apply();
  auto& tcp = static_cast<TccnTCPIPInterface&>(*object_->CustomCommInterface());
  tcp.IpAddress = edtIpAddress_->text().toStdString();
  tcp.IpPort = static_cast<int32_t>(edtIpPort_->Value());
}

bool IsDottedIpAddress(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return inet_addr(bytes.constData()) != INADDR_NONE && text.count(QLatin1Char('.')) == 3;
}

bool TccnEditDirectTCPIPConModeFrame::Validate() {
  // The base check runs first, so attempt-count and part errors are shown before address errors.
  if (!TCcnEditCustomConModeFrame::Validate()) return false;
  // An empty address gets its own message before the format check.
  if (edtIpAddress_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан IP-адрес"), edtIpAddress_);
    return false;
  }
  if (!IsDottedIpAddress(edtIpAddress_->text())) {
    ShowEditorMessage(QStringLiteral("Некорректно задан IP-адрес"), edtIpAddress_);
    return false;
  }
  return true;
}

TCcnEditCustomConModeFrame* CreateConModeEditFrame(QWidget* owner, TccnCustomConMode* mode) {
  // A mode type outside the five cases leaves frame null, and the throw below reports it instead
  // of returning no editor.
  TCcnEditCustomConModeFrame* frame = nullptr;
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
  // Binding here also makes the part editors, so the returned editor is complete and filled.
  frame->SetObject(mode);
  return frame;
}
