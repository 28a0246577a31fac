/*
 * Binds a TCP/IP connection mode to an address text field and a port number field. SetObject and
 * Apply reach the interface through the mode's CustomCommInterface and cast it to
 * TccnTCPIPInterface, so the mode's interface must be of that kind. Validate runs the base checks
 * first, then rejects a blank address and any address that ParseMeterHostAddress refuses.
 */
#include "gui/connections/EditDirectTCPIPConModeFrame.h"

#include "core/common/IPv4Text.h"
#include "gui/ix/TextCanvas.h"

TccnEditDirectTCPIPConModeFrame::TccnEditDirectTCPIPConModeFrame(QWidget* owner)
    : TCcnEditCustomConModeFrame(owner) {
  setObjectName(QStringLiteral("TccnEditDirectTCPIPConModeFrame"));
  edtIpAddress_ = AddText(QStringLiteral("IP-адрес"), "edtIpAddress");
  edtIpPort_ = AddNumber(QStringLiteral("IP-порт"), "edtIpPort", 0, TccnTCPIPInterface::kMaxIpPort);
}

void TccnEditDirectTCPIPConModeFrame::SetObject(TccnCustomConMode* object) {
  TCcnEditCustomConModeFrame::SetObject(object);
  // Base SetObject runs first so object_ is bound before this frame's fields are filled.
  const auto& tcp = static_cast<const TccnTCPIPInterface&>(*object->CustomCommInterface());
  edtIpAddress_->setText(QStr(tcp.IpAddress));
  edtIpPort_->SetValue(tcp.IpPort);
}

void TccnEditDirectTCPIPConModeFrame::Apply() {
  TCcnEditCustomConModeFrame::Apply();
  auto& tcp = static_cast<TccnTCPIPInterface&>(*object_->CustomCommInterface());
  tcp.IpAddress = edtIpAddress_->text().toStdString();
  tcp.IpPort = static_cast<int32_t>(edtIpPort_->Value());
}

bool TccnEditDirectTCPIPConModeFrame::Validate() {
  if (!TCcnEditCustomConModeFrame::Validate()) return false;
  // A blank or whitespace-only address gets its own message before parsing is tried.
  if (edtIpAddress_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан IP-адрес"), edtIpAddress_);
    return false;
  }
  if (!ParseMeterHostAddress(edtIpAddress_->text().toStdString())) {
    ShowEditorMessage(QStringLiteral("Некорректно задан IP-адрес"), edtIpAddress_);
    return false;
  }
  return true;
}
