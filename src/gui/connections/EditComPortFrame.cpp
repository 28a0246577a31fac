/*
 * Edits the serial port and speed of a connection. The constructor builds a port box and a speed
 * box; the speed box either accepts typed digits beside the editable list or holds only the fixed
 * optical-head list. PrepareLists refills the ports present, SetObject loads an interface's port
 * and speed into the boxes, Validate checks what is shown, and Apply writes it back to the
 * interface kept since SetObject.
 */
#include "gui/connections/EditComPortFrame.h"

#include <QComboBox>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "core/channels/PCAComPort.h"
#include "gui/ix/TextCanvas.h"
#include "gui/ix/TypedList.h"

const std::vector<uint32_t>& EditableBaudrates() {
  static const std::vector<uint32_t> speeds = {100,   300,   600,   1200,  2400,   4800,   9600,   14400,
                                               19200, 38400, 56000, 57600, 115200, 128000, 230400, 256000};
  return speeds;
}

const std::vector<uint32_t>& OpticalHeadBaudrates() {
  static const std::vector<uint32_t> speeds = {2400, 9600, 19200, 57600, 115200};
  return speeds;
}

std::vector<std::string> SystemComPorts() {
  std::vector<std::string> ports;
  try {
    FillCOMPortList(&ports);
  } catch (const std::exception&) {
    // Ports collected before the failure are dropped, so callers see either a full list or none.
    ports.clear();
  }
  return ports;
}

std::string DefaultComPortName() {
  const std::vector<std::string> ports = SystemComPorts();
  return ports.empty() ? std::string("ttyS0") : ports.front();
}

TccnEditComPortFrame::TccnEditComPortFrame(QWidget* owner, bool fixedSpeeds)
    : TccnEditFrame(owner), fixedSpeeds_(fixedSpeeds) {
  setObjectName(QStringLiteral("TccnEditComPortFrame"));
  cbxPortName_ = AddChoice(QStringLiteral("Com-порт"), "cbxPortName", {});
  KeepTypedText(cbxPortName_);
  QStringList speeds;
  for (uint32_t s : fixedSpeeds ? OpticalHeadBaudrates() : EditableBaudrates()) speeds << QString::number(s);
  cbxBaudrate_ = AddChoice(QStringLiteral("Скорость обмена"), "cbxBaudrate", speeds);
  if (!fixedSpeeds) {
    KeepTypedText(cbxBaudrate_);
    // Only digits can be typed (control keys still work).
    cbxBaudrate_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cbxBaudrate_));
  }
}

void TccnEditComPortFrame::PrepareLists() {
  const QString text = cbxPortName_->currentText();
  // Clearing the items also blanks the edit text, so the saved text is put back afterwards; a
  // typed port that is not present survives the refill.
  cbxPortName_->clear();
  for (const std::string& port : SystemComPorts()) cbxPortName_->addItem(QStr(port));
  cbxPortName_->setEditText(text);
}

void TccnEditComPortFrame::SetObject(TccnComPortInterface* object) {
  object_ = object;
  cbxPortName_->setEditText(QStr(object->PortName));
  if (fixedSpeeds_) {
    const auto& speeds = OpticalHeadBaudrates();
    const auto it = std::find(speeds.begin(), speeds.end(), object->Baudrate);
    // A speed missing from the fixed list shows index 0: a stored 4800 appears as 2400, and Apply
    // then stores 2400.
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
    // Text that is not a number leaves the stored speed as it was.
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
  // Empty text fails toUInt, so an empty speed box gets the same message as an out-of-range speed.
  if (!ok || speed < TccnComPortInterface::kMinBaudrate || speed > TccnComPortInterface::kMaxBaudrate) {
    ShowEditorMessage(QStringLiteral("Некорректно задана скорость обмена"), cbxBaudrate_);
    return false;
  }
  return true;
}
