/*
 * Holds the fixed code-to-caption lists for a serial port's fields, the Ethernet TCP ports and the
 * Modbus modes. Each list is built once as a function-local static on first call and returned by
 * reference. ProtocolsOfKind filters the protocol list by port kind, and ProtocolAfterRebuild and
 * ProtocolPosition map a protocol code onto that filtered list. FramingEditable and FramingUsed
 * decide from the code alone whether the framing fields apply. CodeCaption and ProtocolCaption
 * turn a code into text and fall back to a numbered "unknown" caption.
 */
#include "core/domain/Interfaces.h"

#include "core/common/Exceptions.h"

namespace ports {

const TCodeList& Equipment() {
  static const TCodeList list = {{0, "ПК"}, {1, "Преобраз-ль"}, {2, "GPS"}};
  return list;
}

const TCodeList& BaudRates() {
  static const TCodeList list = {{4, "1200"},  {5, "2400"},  {6, "4800"},   {7, "9600"},
                                 {8, "19200"}, {9, "38400"}, {10, "57600"}, {11, "115200"}};
  return list;
}

const TCodeList& DataBits() {
  static const TCodeList list = {{7, "7"}, {8, "8"}};
  return list;
}

const TCodeList& Parities() {
  static const TCodeList list = {{0, "Нет"}, {1, "Чёт"}, {2, "Нечет"}};
  return list;
}

const TCodeList& StopBits() {
  static const TCodeList list = {{1, "1"}, {2, "2"}};
  return list;
}

const TCodeList& Protocols() {
  static const TCodeList list = {{1, "Орбис"},      {2, "МЭК-101(1)"}, {3, "МЭК-101(2)"}, {4, "МЭК-104(1)"},
                                 {5, "МЭК-104(2)"}, {6, "MODBUS"},     {7, "PPP"}};
  return list;
}

TCodeList ProtocolsOfKind(int kind) {
  TCodeList out;
  for (const TCodeName& p : Protocols()) {
    // Codes 1, 2, 3 and Modbus are offered on every kind, PPP on all but RS-485, and codes 4 and 5
    // on none. So an RS-485 port gets 1, 2, 3, 6, and no kind gets an empty list.
    const bool offered = p.Code == 1 || p.Code == 2 || p.Code == 3 || p.Code == ProtocolModbus ||
                         (p.Code == ProtocolPPP && kind != KindRS485);
    if (offered) out.push_back(p);
  }
  return out;
}

int ProtocolAfterRebuild(int kind, int previous) {
  const TCodeList list = ProtocolsOfKind(kind);
  // The filtered list always starts with code 1, so a protocol no longer offered becomes code 1.
  // For example, PPP after a switch to RS-485 becomes code 1.
  return Contains(list, previous) ? previous : list.front().Code;
}

int ProtocolPosition(int kind, int code) {
  const TCodeList list = ProtocolsOfKind(kind);
  // Returns the position in the filtered list, not the code. On RS-232, Modbus (6) sits at 3 and
  // PPP (7) at 4.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Code == code) return static_cast<int>(i);
  throw Exception("Ошибка при установке протокола на интерфейсе. Протокол в списке отсутствует.");
}

bool FramingEditable(int protocol) { return protocol == 2 || protocol == 3 || protocol == ProtocolModbus; }

// True for 2, 3 and 6 and for any code outside Protocols(); false for 1, 4, 5 and 7.
bool FramingUsed(int protocol) { return FramingEditable(protocol) || !Contains(Protocols(), protocol); }

bool Contains(const TCodeList& list, int code) {
  for (const TCodeName& e : list)
    if (e.Code == code) return true;
  return false;
}

std::string CodeCaption(const TCodeList& list, int code) {
  for (const TCodeName& e : list)
    if (e.Code == code) return e.Name;
  return "Неизвестное значение (" + std::to_string(code) + ")";
}

std::string ProtocolCaption(int code) {
  // Checked first so that an unknown protocol gets its own wording instead of CodeCaption's
  // generic fallback.
  return Contains(Protocols(), code) ? CodeCaption(Protocols(), code)
                                     : "Неизвестный протокол (" + std::to_string(code) + ")";
}

}  // namespace ports

const std::vector<TEthernetPort>& EthernetPorts() {
  static const std::vector<TEthernetPort> list = {
      {"Modbus", 502}, {"МЭК-104(1)", 2404}, {"МЭК-104(2)", 2405}, {"Орбис(1)", 3000}, {"Орбис(2)", 3001}};
  return list;
}

const TCodeList& ModbusModes() {
  static const TCodeList list = {{0, "ASCII"}, {1, "RTU"}};
  return list;
}
