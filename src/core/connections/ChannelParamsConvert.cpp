/*
 * Turns a connection mode into the channel record the exchange opens. The mode's communication
 * interface decides serial or TCP. For serial, the mode's own class decides the serial mode and
 * which modem fields are copied. Text fields other than the port name are cut to the record's
 * capacities, counted in characters. The extended form runs the same conversion and adds the
 * clamped attempt count and the creator byte.
 */
#include "core/connections/ChannelParamsConvert.h"

#include <algorithm>

#include "core/common/Cp1251.h"

namespace {

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t count) {
  // Each step moves pos past one whole UTF-8 character through NextUtf8, so the cut never splits a
  // multibyte sequence. For example "Привет" with count 3 stops at byte 6 and gives "При". A text
  // shorter than count comes back whole.
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) NextUtf8(text, pos);
  return text.substr(0, pos);
}

}  // namespace

TChannelParams ConModeToChannelParams(const TccnCustomConMode* mode) {
  TChannelParams p;
  if (mode == nullptr) return p;
  // The interface is tested before the mode class. A mode whose interface is neither a COM port
  // nor TCP/IP returns the default record.
  if (const auto* port = dynamic_cast<const TccnComPortInterface*>(mode->CustomCommInterface())) {
    p.ChannelType = TChannelType::Serial;
    p.PortName = port->PortName;
    p.BaudRate = port->Baudrate;
    // A serial mode of none of the four classes keeps its port and baud rate but leaves the serial
    // mode at its default.
    if (dynamic_cast<const TccnDirect232ConMode*>(mode)) {
      p.SerialMode = TSerialMode::Direct;
      p.LineSupply = true;
    } else if (dynamic_cast<const TccnLumOptoAttach232ConMode*>(mode)) {
      p.SerialMode = TSerialMode::OpticalHead;
      p.LineSupply = true;
    } else if (const auto* phone = dynamic_cast<const TccnPhoneModem232ConMode*>(mode)) {
      const TccnPhoneModem& modem = phone->PhoneModem();
      p.SerialMode = TSerialMode::PhoneModem;
      p.ModemInit = FirstChars(modem.InitString, TChannelParams::kModemInitCapacity);
      // The phone number and tone flag are filled only for dialing; otherwise they stay at their
      // defaults.
      p.DialNumber = modem.ConnectType == pmctDialing;
      if (p.DialNumber) {
        p.PhoneNumber = FirstChars(modem.PhoneNumber, TChannelParams::kPhoneNumberCapacity);
        p.ToneDial = modem.DialType == pmdtTone;
      }
    } else if (const auto* radio = dynamic_cast<const TccnRadioModem232ConMode*>(mode)) {
      const TccnRadioModem& modem = radio->RadioModem();
      p.SerialMode = TSerialMode::RadioModem;
      p.ModemInit = FirstChars(modem.InitString, TChannelParams::kModemInitCapacity);
      p.RadioCallNumber = FirstChars(modem.CallNumber, TChannelParams::kRadioCallCapacity);
    }
  } else if (const auto* tcp = dynamic_cast<const TccnTCPIPInterface*>(mode->CustomCommInterface())) {
    p.ChannelType = TChannelType::Tcp;
    p.IPAddress = FirstChars(tcp->IpAddress, TChannelParams::kIPAddressCapacity);
    // A number that is no TCP port gives port 0, which no connect reaches, rather than the low
    // 16 bits of it, which would reach some other port.
    p.Port = tcp->IpPort >= 0 && tcp->IpPort <= 65535 ? static_cast<uint16_t>(tcp->IpPort) : 0;
  }
  return p;
}

TChannelParamsEx ConModeToChannelParamsEx(const TccnCustomConMode* mode, uint8_t creatorByte) {
  TChannelParamsEx ex;
  ex.Params = ConModeToChannelParams(mode);
  // The value is clamped before narrowing, so it never wraps: 70000 gives 65535 and -1 gives 0. No
  // mode gives 0.
  ex.MaxAttemptCountOnConnect =
      mode ? static_cast<uint16_t>(std::clamp<int32_t>(mode->MaxAttemptCountOnConnect, 0, 65535)) : 0;
  ex.Reserved = 1;
  ex.CreatorByte = creatorByte;
  return ex;
}
