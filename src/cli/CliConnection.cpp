/*
 * Builds a meter connection from the command-line options, reads and writes the saved connection
 * list through the window's settings file, and formats one connection as a tab-separated line.
 * ConnectionFromOptions creates the device, then the protocol, then the connection mode. It then
 * fills the TCP or the serial-port settings of that mode and, by the class of the mode's hardware,
 * the modem, phone and radio settings. TCliSettings opens a new TProgramIniFile on every load and
 * on every save, so nothing read earlier is held between the two.
 */
#include "cli/CliConnection.h"

#include "core/common/Format.h"
#include "core/connections/ConModeText.h"
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"
#include "core/exchange/MeterActions.h"

const char* const kWindowExecutableName = "konfigurator";

namespace {

// TCP takes precedence over any --mode value. Any mode other than the three named ones, including
// an empty one, gives cmtDirect232. For example, Mode "radio" with HasTcp() true gives
// cmtDirectTCPIP.
TConModeType ModeTypeOf(const TCliConnectionOptions& o) {
  if (o.HasTcp()) return cmtDirectTCPIP;
  if (o.Mode == "phone") return cmtPhoneModem232;
  if (o.Mode == "radio") return cmtRadioModem232;
  if (o.Mode == "optical") return cmtLumOptoAttach232;
  return cmtDirect232;
}

}  // namespace

std::unique_ptr<TccnConnection> ConnectionFromOptions(const TCliConnectionOptions& o) {
  auto connection = std::make_unique<TccnConnection>();
  // Any model other than "vornas", including an empty one, gets dtTarvik880.
  connection->CustomDevice = NewDevice(o.Model == "vornas" ? dtVornAS : dtTarvik880);
  auto protocol = std::make_unique<TccnOrbisProtocol>();
  // An option that is not given leaves the protocol's own default in place.
  if (o.Address) protocol->DeviceAddress = *o.Address;
  if (o.Attempts) protocol->MaxAttemptCount = *o.Attempts;
  connection->CustomDeviceProtocol = std::move(protocol);

  connection->CustomConMode = NewConMode(ModeTypeOf(o));
  TccnCustomConMode& mode = *connection->CustomConMode;
  if (o.HasTcp()) {
    // The static_cast depends on NewConMode building a TccnDirectTCPIPConMode for cmtDirectTCPIP,
    // which ModeTypeOf chose under the same HasTcp() test.
    auto& tcp = static_cast<TccnDirectTCPIPConMode&>(mode).TCPIP();
    tcp.IpAddress = o.TcpHost;
    tcp.IpPort = o.TcpPort;
  } else {
    TccnComPortInterface* port = mode.ComPort();
    port->PortName = o.Serial;
    // The port name is always written, but the baud rate only when given, so the port otherwise
    // keeps its default.
    if (o.Baud) port->Baudrate = *o.Baud;
  }
  // Each dynamic_cast gives null when the hardware is not of that class. Options that do not fit
  // the chosen mode, such as --phone with a direct serial link, are ignored without an error.
  if (auto* modem = dynamic_cast<TccnCustomModem*>(mode.CustomCommHardware()); modem && o.Init)
    modem->InitString = *o.Init;
  if (auto* phone = dynamic_cast<TccnPhoneModem*>(mode.CustomCommHardware())) {
    if (o.Phone) phone->PhoneNumber = *o.Phone;
    // Any dial value other than "pulse" selects tone dialing.
    if (o.Dial) phone->DialType = *o.Dial == "pulse" ? pmdtPulse : pmdtTone;
    // ConnectType is set for every phone modem, even without --leased: false means dialing.
    phone->ConnectType = o.Leased ? pmctDirect : pmctDialing;
  }
  if (auto* radio = dynamic_cast<TccnRadioModem*>(mode.CustomCommHardware()); radio && o.Call)
    radio->CallNumber = *o.Call;
  return connection;
}

bool TCliSettings::LoadList(TccnConnectionList& list, std::string& error) const {
  TProgramIniFile ini = Open();
  return ini.ReadConnectionList(list, &error);
}

bool TCliSettings::SaveList(const TccnConnectionList& list, std::string& error) const {
  TProgramIniFile ini = Open();
  // WriteConnectionList only changes the file in memory. UpdateFile alone writes to disk and
  // reports a failure through error.
  ini.WriteConnectionList(list);
  return ini.UpdateFile(&error);
}

// The field count stays at six. A missing device adds "\t\t" and a missing mode adds "\t", so that
// the later columns line up. For example, ConID 7 with neither gives "7\t\t\t\t\t".
std::string ConnectionListLine(const TccnConnection& c) {
  std::string line = std::to_string(c.ConID);
  line += '\t';
  if (c.CustomDevice) {
    line += MeterModelName(c);
    line += '\t';
    line += std::to_string(c.CustomDevice->FactoryNum);
    line += '\t';
    line += OneLineText(c.CustomDevice->Comment);
  } else {
    line += "\t\t";
  }
  line += '\t';
  if (c.CustomConMode) {
    line += ConModeTypeName(c.CustomConMode->ConModeType());
    line += '\t';
    line += ConModeSettingsText(*c.CustomConMode);
  } else {
    line += '\t';
  }
  return line;
}
