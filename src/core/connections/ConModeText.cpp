/*
 * Builds the caption-and-value pairs that a connection mode shows, and joins them into one line of
 * text. ConModeSettings picks the pairs from the kinds of the mode's interface and hardware.
 * ConModeSettingsText joins them with ", ", and ConnectionModeText puts the mode's kind name in
 * front.
 */
#include "core/connections/ConModeText.h"

#include "core/common/Format.h"
#include "core/connections/ConModes.h"
#include "core/connections/Connection.h"
#include "core/connections/ConnectionTypes.h"

std::vector<TConModeSetting> ConModeSettings(const TccnCustomConMode& mode) {
  std::vector<TConModeSetting> settings;
  // A COM port is checked before TCP/IP; an interface of neither kind, or no interface at all,
  // adds no pair.
  if (const TccnComPortInterface* port = mode.ComPort()) {
    settings.push_back({"Порт:", port->PortName});
    settings.push_back({"Ск-ть:", std::to_string(port->Baudrate)});
  } else if (auto* tcp = dynamic_cast<const TccnTCPIPInterface*>(mode.CustomCommInterface())) {
    settings.push_back({"IP-адрес:", tcp->IpAddress});
    settings.push_back({"IP-порт:", std::to_string(tcp->IpPort)});
  }
  if (auto* phone = dynamic_cast<const TccnPhoneModem*>(mode.CustomCommHardware())) {
    // A phone modem gives its number only when it dials; with any other connect type it adds
    // nothing.
    if (phone->ConnectType == pmctDialing) settings.push_back({"Номер:", phone->PhoneNumber});
  } else if (auto* radio = dynamic_cast<const TccnRadioModem*>(mode.CustomCommHardware())) {
    settings.push_back({"Позывной:", radio->CallNumber});
  }
  return settings;
}

std::string ConModeSettingsText(const TccnCustomConMode& mode) {
  std::string text;
  for (const TConModeSetting& setting : ConModeSettings(mode)) {
    if (!text.empty()) text += ", ";
    text += setting.Name + " " + OneLineText(setting.Value);
  }
  return text;
}

std::string ConnectionModeText(const TccnConnection& connection) {
  if (!connection.CustomConMode) return {};
  const std::string settings = ConModeSettingsText(*connection.CustomConMode);
  const std::string& kind = ConModeTypeName(connection.CustomConMode->ConModeType());
  // With no settings the kind name stands alone, with no trailing colon.
  return settings.empty() ? kind : kind + ": " + settings;
}
