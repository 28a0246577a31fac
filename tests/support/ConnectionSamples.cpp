/*
 * Builds sample connection lists for the storage tests. FillSampleConnectionList creates one
 * connection per device type and cycles protocol and mode types by the loop index. SetProtocol and
 * SetConMode take that index as a seed for type-specific fields, so the values differ from one
 * connection to the next. Four extra connections follow: one without objects, one with only a
 * device, one with long texts, and one added and then deleted. SameStoredLists compares two lists
 * by their text form and can describe the first difference.
 */
#include "tests/support/ConnectionSamples.h"

namespace {

// Fields are chosen by the protocol's dynamic type; a protocol of any other type is left
// untouched. The seed offsets make each connection's values unique.
void SetProtocol(TccnCustomDeviceProtocol& p, int seed) {
  if (auto* o = dynamic_cast<TccnOrbisProtocol*>(&p)) {
    o->DeviceAddress = static_cast<uint16_t>(60000 + seed);
    o->MaxAttemptCount = 3 + seed;
    o->MaxDataCount = 200000 + seed;
  } else if (auto* a = dynamic_cast<TccnIEC101Protocol*>(&p)) {
    a->LinkAddress = static_cast<uint16_t>(300 + seed);
    a->LinkAddressLength = 2;
    a->ASDUAddress = static_cast<uint16_t>(40000 + seed);
    a->ASDUAddressLength = 2;
    a->TransReasonLength = 2;
    a->AOILength = 3;
    a->MaxFrameLength = 128;
  } else if (auto* b = dynamic_cast<TccnIEC104Protocol*>(&p)) {
    b->ASDUAddress = static_cast<uint16_t>(seed);
    // The IEC 104 fields get negative values and both 32-bit extremes. The minimum is written as a
    // subtraction because 2147483648 alone does not fit an int.
    b->K = -12;
    b->W = 800;
    b->t1 = 70000;
    b->t2 = -2;
    b->t3 = 2147483647;
    b->t4 = -2147483647 - 1;
    b->MaxFrameLength = 100;
  } else if (auto* m = dynamic_cast<TccnModbusProtocol*>(&p)) {
    // seed % 50 keeps the address between 200 and 249, within a uint8_t.
    m->DevAddress = static_cast<uint8_t>(200 + seed % 50);
    m->MaxAttemptCount = 9;
  }
}

void SetConMode(TccnCustomConMode& mode, int seed) {
  mode.MaxAttemptCountOnConnect = 7 + seed;
  // ComPort returns null for modes without a serial port, so only those modes get a port name and
  // a baud rate.
  if (TccnComPortInterface* port = mode.ComPort()) {
    port->PortName =
        seed % 2 ? "ttyUSB" + std::to_string(seed) : "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
    port->Baudrate = seed % 3 ? 9600u : TccnComPortInterface::kMaxBaudrate;
  }
  // Interface and hardware are checked separately, so one mode can take both the TCP/IP fields and
  // a modem's fields.
  if (auto* tcp = dynamic_cast<TccnTCPIPInterface*>(mode.CustomCommInterface())) {
    tcp->IpAddress = "192.168.100." + std::to_string(seed);
    tcp->IpPort = 4000 + seed;
  }
  if (auto* phone = dynamic_cast<TccnPhoneModem*>(mode.CustomCommHardware())) {
    phone->InitString = "AT&F E0 V1 S0=0";
    phone->ConnectType = seed % 2 ? pmctDirect : pmctDialing;
    phone->PhoneNumber = "8(495)123-45-" + std::to_string(seed);
    phone->DialType = pmdtPulse;
  }
  if (auto* radio = dynamic_cast<TccnRadioModem*>(mode.CustomCommHardware())) {
    radio->InitString = "ATZ'1'";
    radio->CallNumber = "Позывной " + std::to_string(seed);
  }
}

// Texts are handed out by index modulo the array size, so each sample text reaches a device in
// turn.
const char* const kComments[] = {
    "",                            // not stored
    "plain ascii, with 'quotes'",  // short text
    "Счётчик на вводе №2",         // Cyrillic with blanks: UTF-8 text
    "Подстанция",                  // Cyrillic only: UTF-16 text
    "tab\there\r\nnext line",      // control characters
    "emoji \xF0\x9F\x98\x80 outside the BMP",
};

}  // namespace

void FillSampleConnectionList(TccnConnectionList& list) {
  list.UIParams.DeviceTreeViewParams.Width = 222;
  list.UIParams.ConnectionGridParams.StatusColWidth = 21;
  list.UIParams.ConnectionGridParams.DevTypeColWidth = 181;
  list.UIParams.ConnectionGridParams.DevProtocolColWidth = 71;
  list.UIParams.ConnectionGridParams.ConModeColWidth = 101;
  list.UIParams.ConnectionGridParams.ConModeParamColWidth = 186;

  for (int i = 0; i < DeviceTypeCount; ++i) {
    TccnConnection c;
    c.CustomDevice = NewDevice(static_cast<TDeviceType>(i));
    // For i == 3 the factory number is 300007 - 2000000 = -1699993, so one device carries a
    // negative number.
    c.CustomDevice->FactoryNum = 100000 * i + 7 - (i == 3 ? 2000000 : 0);
    c.CustomDevice->Comment = kComments[i % std::size(kComments)];
    if (auto* vorn = dynamic_cast<TccnVornDev*>(c.CustomDevice.get())) {
      vorn->VornTest = -5;
      vorn->TestStr = "Пока";
    }
    // The protocol type changes with every device, the connection mode only with every second one
    // through i / 2.
    c.CustomDeviceProtocol = NewDeviceProtocol(static_cast<TDeviceProtocolType>(i % DeviceProtocolTypeCount));
    SetProtocol(*c.CustomDeviceProtocol, i);
    c.CustomConMode = NewConMode(static_cast<TConModeType>((i / 2) % ConModeTypeCount));
    SetConMode(*c.CustomConMode, i);
    list.AddConnection(c);
  }

  // No objects at all; a device only; long texts.
  TccnConnection empty;
  list.AddConnection(empty);
  TccnConnection deviceOnly;
  deviceOnly.CustomDevice = NewDevice(dtVorn);
  list.AddConnection(deviceOnly);
  TccnConnection longTexts;
  longTexts.CustomDevice = NewDevice(dtTarvik880);
  // Built in place: GCC 12 takes the inlined copy of a concatenated temporary for an overflow.
  longTexts.CustomDevice->Comment.assign(300, 'x');
  longTexts.CustomDevice->Comment += "'end";
  longTexts.CustomConMode = NewConMode(cmtRadioModem232);
  // The static_cast relies on NewConMode(cmtRadioModem232) returning that mode's own class.
  auto& radio = static_cast<TccnRadioModem232ConMode&>(*longTexts.CustomConMode).RadioModem();
  // Thirty copies of the 17-character phrase give a call number of 510 characters.
  for (int k = 0; k < 30; ++k) radio.CallNumber += "Длинный позывной ";
  list.AddConnection(longTexts);

  // A gap: the next number stays above the deleted one.
  TccnConnection removed = SampleConnection(dtZhel, 1);
  list.AddConnection(removed);
  list.DeleteConnection(removed.ConID);
}

TccnConnection SampleConnection(TDeviceType type, int32_t factoryNum) {
  TccnConnection c;
  c.CustomDevice = NewDevice(type);
  c.CustomDevice->FactoryNum = factoryNum;
  // The protocol and mode are the same for every device type; only the device and its factory
  // number vary.
  c.CustomDeviceProtocol = std::make_unique<TccnOrbisProtocol>();
  c.CustomConMode = std::make_unique<TccnDirectTCPIPConMode>();
  return c;
}

bool SameStoredLists(const TccnConnectionList& a, const TccnConnectionList& b, std::string* why) {
  // Both lists are stored in the text form, and equal text counts as equal lists.
  const std::string sa = a.SaveToBytes(sfText), sb = b.SaveToBytes(sfText);
  if (sa == sb) return true;
  if (why) {
    size_t i = 0;
    while (i < sa.size() && i < sb.size() && sa[i] == sb[i]) ++i;
    // The excerpt starts up to 80 characters before the first difference and shows 200 characters
    // of each list; a difference at 500 shows characters 420 to 619.
    const size_t from = i > 80 ? i - 80 : 0;
    *why = "first difference at " + std::to_string(i) + ":\n" + sa.substr(from, 200) + "\n---\n" +
           sb.substr(from, 200);
  }
  return false;
}
