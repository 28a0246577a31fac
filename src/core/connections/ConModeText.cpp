#include "core/connections/ConModeText.h"

#include "core/connections/ConModes.h"
#include "core/connections/Connection.h"
#include "core/connections/ConnectionTypes.h"

namespace {

// Control characters would break a one-line listing.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

}  // namespace

std::string ConModeSettingsText(const TccnCustomConMode& mode) {
  std::string text;
  auto add = [&text](const std::string& name, const std::string& value) {
    if (!text.empty()) text += ", ";
    text += name + " " + OneLine(value);
  };
  if (const TccnComPortInterface* port = mode.ComPort()) {
    add("Порт:", port->PortName);
    add("Ск-ть:", std::to_string(port->Baudrate));
  } else if (auto* tcp = dynamic_cast<const TccnTCPIPInterface*>(mode.CustomCommInterface())) {
    add("IP-адрес:", tcp->IpAddress);
    add("IP-порт:", std::to_string(tcp->IpPort));
  }
  if (auto* phone = dynamic_cast<const TccnPhoneModem*>(mode.CustomCommHardware())) {
    if (phone->ConnectType == pmctDialing) add("Номер:", phone->PhoneNumber);
  } else if (auto* radio = dynamic_cast<const TccnRadioModem*>(mode.CustomCommHardware())) {
    add("Позывной:", radio->CallNumber);
  }
  return text;
}

std::string ConnectionModeText(const TccnConnection& connection) {
  if (!connection.CustomConMode) return {};
  const std::string settings = ConModeSettingsText(*connection.CustomConMode);
  const std::string& kind = ConModeTypeName(connection.CustomConMode->ConModeType());
  return settings.empty() ? kind : kind + ": " + settings;
}
