#pragma once
// The meter's serial ports as the interfaces section shows them: the value lists of each field of
// a port's two records, the protocols a kind of port offers and when a protocol uses the framing
// fields. A value outside a list (a meter set up by newer firmware) is named as unknown with its
// number, so the section can show it and write it back unchanged.
#include <cstdint>
#include <string>
#include <vector>

// One entry of a value list: the stored code and its caption.
struct TCodeName {
  int Code;
  const char* Name;
};
using TCodeList = std::vector<TCodeName>;

namespace ports {

// Port kinds (byte 0 of the port record).
constexpr int KindRS232 = 0;
constexpr int KindRS485 = 1;
constexpr int KindIrDA = 2;

// The record's byte positions.
constexpr int KindByte = 0;
constexpr int EquipmentByte = 1;
constexpr int BaudByte = 2;
constexpr int ProtocolByte = 4;
constexpr int DataBitsByte = 0;
constexpr int ParityByte = 1;
constexpr int StopBitsByte = 2;

// Protocol codes with their own meaning to the section.
constexpr int ProtocolOrbis = 1;
constexpr int ProtocolModbus = 6;
constexpr int ProtocolPPP = 7;

const TCodeList& Equipment();
const TCodeList& BaudRates();  // code = list position + 4
const TCodeList& DataBits();
const TCodeList& Parities();
const TCodeList& StopBits();
// Every protocol the program knows.
const TCodeList& Protocols();

// The protocols a port of `kind` offers: RS-485 has no PPP.
TCodeList ProtocolsOfKind(int kind);
// The protocol chosen once a port's list is rebuilt for `kind`: the previous one when still offered,
// otherwise the first of the list.
int ProtocolAfterRebuild(int kind, int previous);
// The list position of `code` for a port of `kind`; raises Exception when the list lacks it.
int ProtocolPosition(int kind, int code);

// Whether data bits, parity and stop bits mean anything for the protocol (the IEC-101 links and
// Modbus); for the others they are fixed at 8, none, 1.
bool FramingEditable(int protocol);
// The additional record of a protocol that fixes its framing: 8 data bits, no parity, 1 stop bit.
constexpr uint8_t FixedFraming[3] = {8, 0, 1};
// Whether the framing the meter holds means anything for the protocol: it does for those that use
// it, and may for a protocol the program does not know. Otherwise the fields say so
// (FramingNotUsed) and the stored framing goes back as it is.
bool FramingUsed(int protocol);
inline constexpr char FramingNotUsed[] = "не используется";

// The caption of `code` in `list`, or "Неизвестное значение (N)"; protocols say
// "Неизвестный протокол (N)".
std::string CodeCaption(const TCodeList& list, int code);
std::string ProtocolCaption(int code);
bool Contains(const TCodeList& list, int code);

}  // namespace ports

// The fixed TCP ports of the network protocols over Ethernet.
struct TEthernetPort {
  const char* Protocol;
  int Port;
};
const std::vector<TEthernetPort>& EthernetPorts();

// Modbus "Режим": the stored byte is the list position.
const TCodeList& ModbusModes();
