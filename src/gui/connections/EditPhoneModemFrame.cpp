/*
 * Edits the phone modem part of a connection mode: an init string, a connection type, and, for a
 * dialled connection only, a phone number and a tone or pulse dialling choice. Apply casts a list
 * position straight to the enum, and ShowDialingFields compares it with pmctDialing, so the order
 * of items added in PrepareLists must match the enum values. Changing the connection type shows or
 * hides the dialling fields together with their labels, and Validate demands a number only while
 * dialling is chosen.
 */
#include "gui/connections/EditPhoneModemFrame.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "gui/ix/TextCanvas.h"

TccnEditPhoneModemFrame::TccnEditPhoneModemFrame(QWidget* owner) : TccnEditCustomModemFrame(owner) {
  setObjectName(QStringLiteral("TccnEditPhoneModemFrame"));
  edtInitString_ = AddText(QStringLiteral("Строка инициализации"), "edtInitString");
  // Both lists start empty; PrepareLists fills them and clears them first, so it can run again.
  cbxConnectType_ = AddChoice(QStringLiteral("Способ соединения"), "cbxConnectType", {});
  edtPhoneNumber_ = AddText(QStringLiteral("Номер"), "edtPhoneNumber");
  cbxDialType_ = AddChoice(QStringLiteral("Набор номера"), "cbxDialType", {});
  PrepareLists();
  // Connected after PrepareLists has filled the list, so filling it does not trigger
  // ShowDialingFields.
  connect(cbxConnectType_, &QComboBox::currentIndexChanged, this, [this] { ShowDialingFields(); });
}

void TccnEditPhoneModemFrame::PrepareLists() {
  cbxConnectType_->clear();
  cbxConnectType_->addItems(
      {QStr(PhoneModemConnectTypeName(pmctDialing)), QStr(PhoneModemConnectTypeName(pmctDirect))});
  cbxDialType_->clear();
  cbxDialType_->addItems({QStr(PhoneModemDialTypeName(pmdtTone)), QStr(PhoneModemDialTypeName(pmdtPulse))});
}

void TccnEditPhoneModemFrame::ShowDialingFields() {
  const bool dialing = cbxConnectType_->currentIndex() == pmctDialing;
  for (QWidget* field : {static_cast<QWidget*>(edtPhoneNumber_), static_cast<QWidget*>(cbxDialType_)}) {
    field->setVisible(dialing);
    // The label is found through its buddy, so each label hides together with its field.
    if (QLabel* label = LabelOf(field)) label->setVisible(dialing);
  }
}

void TccnEditPhoneModemFrame::SetObject(TccnCustomCommHardware* object) {
  TccnEditCustomModemFrame::SetObject(object);
  const auto& modem = static_cast<const TccnPhoneModem&>(*object);
  // Stored values outside 0 to 1 are clamped to the nearest entry.
  cbxConnectType_->setCurrentIndex(ChoiceIndex(modem.ConnectType, 0, 2));
  edtPhoneNumber_->setText(QStr(modem.PhoneNumber));
  cbxDialType_->setCurrentIndex(ChoiceIndex(modem.DialType, 0, 2));
  // Called directly because setCurrentIndex emits no change signal when the index is already the
  // stored one.
  ShowDialingFields();
}

void TccnEditPhoneModemFrame::Apply() {
  TccnEditCustomModemFrame::Apply();
  auto& modem = static_cast<TccnPhoneModem&>(*object_);
  // No selection (-1) is stored as the first enum value.
  modem.ConnectType = static_cast<TPhoneModemConnectType>(std::max(0, cbxConnectType_->currentIndex()));
  modem.PhoneNumber = edtPhoneNumber_->text().toStdString();
  modem.DialType = static_cast<TPhoneModemDialType>(std::max(0, cbxDialType_->currentIndex()));
}

bool TccnEditPhoneModemFrame::Validate() {
  if (cbxConnectType_->currentIndex() == pmctDialing && edtPhoneNumber_->text().trimmed().isEmpty()) {
    ShowEditorMessage(QStringLiteral("Не задан номер телефона"), edtPhoneNumber_);
    return false;
  }
  return true;
}
