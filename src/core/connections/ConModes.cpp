/*
 * Implements copying and the stored properties of the communication interfaces, the modem hardware
 * and the connection modes that own them, and creates a mode from its type. Each Assign copies
 * fields from a source reached through AssignSource. Each DefineProperties declares its fields to
 * the filer in a fixed order, and the modem subclasses run the base part first, so InitString
 * comes before their own fields. A mode assigns into the interface and hardware it already owns
 * instead of replacing them, so their classes stay the ones its constructor chose.
 */
#include "core/connections/ConModes.h"

void TccnComPortInterface::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnComPortInterface>(source);
  PortName = s.PortName;
  Baudrate = s.Baudrate;
}

void TccnComPortInterface::DefineProperties(TccnFiler& filer) {
  filer.Text("PortName", PortName);
  filer.Integer("Baudrate", Baudrate, kMinBaudrate, kMaxBaudrate);
}

void TccnTCPIPInterface::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnTCPIPInterface>(source);
  IpAddress = s.IpAddress;
  IpPort = s.IpPort;
}

void TccnTCPIPInterface::DefineProperties(TccnFiler& filer) {
  filer.Text("IpAddress", IpAddress);
  filer.Integer("IpPort", IpPort, 0, kMaxIpPort);
}

void TccnCustomModem::Assign(const TccnPersistent& source) {
  InitString = AssignSource<TccnCustomModem>(source).InitString;
}

void TccnCustomModem::DefineProperties(TccnFiler& filer) { filer.Text("InitString", InitString); }

void TccnPhoneModem::Assign(const TccnPersistent& source) {
  // The base part copies InitString first; the phone fields follow.
  TccnCustomModem::Assign(source);
  const auto& s = AssignSource<TccnPhoneModem>(source);
  ConnectType = s.ConnectType;
  PhoneNumber = s.PhoneNumber;
  DialType = s.DialType;
}

void TccnPhoneModem::DefineProperties(TccnFiler& filer) {
  TccnCustomModem::DefineProperties(filer);
  filer.Enumeration("ConnectType", ConnectType);
  filer.Text("PhoneNumber", PhoneNumber);
  filer.Enumeration("DialType", DialType);
}

void TccnRadioModem::Assign(const TccnPersistent& source) {
  // The base call copies InitString; only CallNumber is the radio modem's own field.
  TccnCustomModem::Assign(source);
  CallNumber = AssignSource<TccnRadioModem>(source).CallNumber;
}

void TccnRadioModem::DefineProperties(TccnFiler& filer) {
  TccnCustomModem::DefineProperties(filer);
  filer.Text("CallNumber", CallNumber);
}

TccnCustomConMode::TccnCustomConMode(std::unique_ptr<TccnCustomCommInterface> commInterface,
                                     std::unique_ptr<TccnCustomCommHardware> hardware)
    : interface_(std::move(commInterface)), hardware_(std::move(hardware)) {}

void TccnCustomConMode::Assign(const TccnPersistent& source) {
  const auto& s = AssignSource<TccnCustomConMode>(source);
  // A mode whose interface or hardware is of another kind cannot take the source's in place.
  if ((hardware_ == nullptr) != (s.hardware_ == nullptr)) throw EInvalidCast();
  // Each part is assigned into the object this mode already owns, so Assign never changes its
  // class.
  if (interface_ && s.interface_) interface_->Assign(*s.interface_);
  if (hardware_ && s.hardware_) hardware_->Assign(*s.hardware_);
  MaxAttemptCountOnConnect = s.MaxAttemptCountOnConnect;
}

void TccnCustomConMode::DefineProperties(TccnFiler& filer) {
  filer.Integer("MaxAttemptCountOnConnect", MaxAttemptCountOnConnect);
  // The filer gets raw pointers and the mode keeps ownership; for the direct COM and direct TCP/IP
  // modes the hardware pointer is null.
  filer.Object("CustomCommInterface", interface_.get());
  filer.Object("CustomCommHardware", hardware_.get());
}

std::unique_ptr<TccnCustomConMode> NewConMode(TConModeType type) {
  switch (type) {
    case cmtDirect232:
      return std::make_unique<TccnDirect232ConMode>();
    case cmtPhoneModem232:
      return std::make_unique<TccnPhoneModem232ConMode>();
    case cmtRadioModem232:
      return std::make_unique<TccnRadioModem232ConMode>();
    case cmtDirectTCPIP:
      return std::make_unique<TccnDirectTCPIPConMode>();
    case cmtLumOptoAttach232:
      return std::make_unique<TccnLumOptoAttach232ConMode>();
  }
  // Reached only for a value outside the five listed types, such as one cast from an unknown
  // number.
  throw ECaseOutOfBounds("NewConMode");
}
