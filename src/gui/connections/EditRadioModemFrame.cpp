/*
 * Adds a required call number to the common modem editor: SetObject and Apply call the base first
 * and then move CallNumber between the field and the object, and Validate rejects a blank call
 * number.
 */
#include "gui/connections/EditRadioModemFrame.h"

#include "gui/ix/TextCanvas.h"

TccnEditRadioModemFrame::TccnEditRadioModemFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TccnEditRadioModemFrame"));
  edtInitString_ = AddText(QStringLiteral("Строка инициализации"), "edtInitString");
  edtCallNumber_ = AddText(QStringLiteral("Позывной"), "edtCallNumber");
}

void TccnEditRadioModemFrame::SetObject(TccnCustomCommHardware* object) {
  TccnEditCustomModemFrame::SetObject(object);
  edtCallNumber_->setText(QStr(static_cast<const TccnRadioModem&>(*object).CallNumber));
}

void TccnEditRadioModemFrame::Apply() {
  TccnEditCustomModemFrame::Apply();
  // Stored as typed: Validate trims only to test, so '  R1 ' passes and keeps its spaces.
  static_cast<TccnRadioModem&>(*object_).CallNumber = edtCallNumber_->text().toStdString();
}

bool TccnEditRadioModemFrame::Validate() {
  if (edtCallNumber_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан позывной"), edtCallNumber_);
    return false;
  }
  return true;
}
