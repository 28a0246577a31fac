/*
 * Checks the connection model from names up to channel records. It covers the display names and
 * enum name lookup of device types, protocols and modes, the class each factory creates with its
 * defaults, and how Assign copies between connections, modes and devices. It then covers how the
 * connection list numbers, sorts, queries and updates its items, how stored forms are compared,
 * how the UI options judge a model, protocol and mode, and how a mode becomes a channel parameter
 * record. Connections come from SampleConnection with a given device type and factory number, and
 * every test builds its own objects.
 */
#include <gtest/gtest.h>

#include "core/connections/ChannelParamsConvert.h"
#include "core/connections/ConnectionList.h"
#include "core/connections/ConnectionListUIOptions.h"
#include "tests/support/ConnectionSamples.h"

namespace {

TEST(ConnectionTypes, NamesOfModelsProtocolsAndModes) {
  EXPECT_EQ(DeviceTypeShortName(dtTarvikM), "Tarvik\u041C");  // Cyrillic М
  EXPECT_EQ(DeviceTypeShortName(dtTarvikAC), "TarvikC(A)");   // Latin C
  // The en dash is written as an escape here and literally on the next line, so both spellings
  // must produce the same character in the full names.
  EXPECT_EQ(DeviceTypeFullName(dtTarvik880), "Орбис\u2013Tarvik-8.80L1 (v4..6)");
  EXPECT_EQ(DeviceTypeFullName(dtVornAS), "Орбис–Vorn (A/S v4..6)");
  // Every device type but the last must have a full name that is the prefix plus its short name,
  // so short and full names cannot drift apart.
  for (int i = 0; i < DeviceTypeCount - 1; ++i)
    EXPECT_EQ(DeviceTypeFullName(TDeviceType(i)), "Орбис–" + DeviceTypeShortName(TDeviceType(i)));
  EXPECT_EQ(DeviceTypeFullName(dtConverterOlm), "Преобразователь Ольм");
  EXPECT_EQ(DeviceProtocolTypeName(dptIEC104), "МЭК 104");
  EXPECT_EQ(ConModeTypeName(cmtLumOptoAttach232), "ОП - RS232 (USB)");
  EXPECT_EQ(PhoneModemConnectTypeName(pmctDirect), "Прямой");
  EXPECT_EQ(PhoneModemDialTypeName(pmdtPulse), "Импульсный");
  // A value past the defined device types raises ECaseOutOfBounds instead of giving a name.
  EXPECT_THROW(DeviceTypeShortName(TDeviceType(21)), ECaseOutOfBounds);

  TDeviceType t;
  // The lookup ignores case: the upper-case text still finds dtVornAS.
  EXPECT_TRUE(EnumFromName("DTVORNAS", t));
  EXPECT_EQ(t, dtVornAS);
  // A name that is no enumerator gives false; the test does not check what t holds afterwards.
  EXPECT_FALSE(EnumFromName("dtNone", t));
  EXPECT_EQ(EnumName(dtConverterOlm), "dtConverterOlm");
}

// Walks every device type through NewDevice, CloneObject and the name registry, so each type must
// have a class that reports that type back and is registered under its class name.
TEST(ConnectionModel, EveryClassHasItsTypeDefaultsAndVirtualConstructor) {
  for (int i = 0; i < DeviceTypeCount; ++i) {
    auto d = NewDevice(TDeviceType(i));
    EXPECT_EQ(d->DeviceType(), TDeviceType(i));
    EXPECT_EQ(d->FactoryNum, 0);
    EXPECT_TRUE(d->InheritsFrom(TccnOrbisDevice::ClassInfo));
    auto copy = CloneObject(*d);
    EXPECT_STREQ(copy->ClassName(), d->ClassName());
    // The class a stream names it by creates the same class.
    EXPECT_STREQ(CreateRegisteredObject(d->ClassName(), TccnCustomDevice::ClassInfo)->ClassName(),
                 d->ClassName());
  }
  // Family membership is checked through the class hierarchy: the AC model belongs to the family
  // and the 8.80 model does not.
  EXPECT_TRUE(TccnTarvikACDev().InheritsFrom(TccnTarvikFamilyDev::ClassInfo));
  EXPECT_FALSE(TccnTarvik880Dev().InheritsFrom(TccnTarvikFamilyDev::ClassInfo));
  EXPECT_TRUE(TccnF7Dev().SupportedProtocols() == TDeviceProtocolTypes{dptModbusRTU});
  EXPECT_TRUE(TccnVornDev().SupportedProtocols() == (TDeviceProtocolTypes{dptOrbis, dptIEC101, dptIEC104}));
  // The 8.80 model accepts every protocol, while the F7 accepts only Modbus RTU and the Vorn
  // accepts three.
  EXPECT_TRUE(TccnTarvik880Dev().SupportedProtocols() == TDeviceProtocolTypes::All());
  TccnVornDev vorn;
  EXPECT_EQ(vorn.VornTest, 1091);
  EXPECT_EQ(vorn.TestStr, "Привет");

  TccnIEC101Protocol iec101;
  EXPECT_EQ(iec101.MaxFrameLength, 255);
  EXPECT_EQ(TccnIEC104Protocol().t4, 25);
  EXPECT_EQ(TccnOrbisProtocol().MaxDataCount, 1000);
  // The protocol description is the address line, "=1" for a default address; a changed
  // LinkAddress shows up in it, and IEC 104 has no description lines at all.
  EXPECT_EQ(TccnOrbisProtocol().DescriptionLines(), std::vector<std::string>{"Адрес: =1"});
  iec101.LinkAddress = 300;
  EXPECT_EQ(iec101.DescriptionLines(), std::vector<std::string>{"Адрес: =300"});
  EXPECT_TRUE(TccnIEC104Protocol().DescriptionLines().empty());
  EXPECT_EQ(TccnModbusTCPProtocol().DescriptionLines(), std::vector<std::string>{"Адрес: =1"});

  // Each mode type paired with the class of its interface and of its hardware; a null hardware
  // means the mode has none.
  const struct {
    TConModeType type;
    const TClassRef* interface;
    const TClassRef* hardware;
  } modes[] = {
      {cmtDirect232, &TccnComPortInterface::ClassInfo, nullptr},
      {cmtPhoneModem232, &TccnComPortInterface::ClassInfo, &TccnPhoneModem::ClassInfo},
      {cmtRadioModem232, &TccnComPortInterface::ClassInfo, &TccnRadioModem::ClassInfo},
      {cmtDirectTCPIP, &TccnTCPIPInterface::ClassInfo, nullptr},
      {cmtLumOptoAttach232, &TccnComPortInterface::ClassInfo, &TccnLumOptoAttach::ClassInfo},
  };
  for (const auto& m : modes) {
    auto mode = NewConMode(m.type);
    EXPECT_EQ(mode->ConModeType(), m.type);
    EXPECT_EQ(mode->MaxAttemptCountOnConnect, 5);
    // Classes are compared by the address of their ClassInfo, so the interface must be exactly
    // that class and not a subclass.
    EXPECT_EQ(&mode->CustomCommInterface()->ClassType(), m.interface);
    EXPECT_EQ(mode->CustomCommHardware() ? &mode->CustomCommHardware()->ClassType() : nullptr, m.hardware);
  }
  EXPECT_EQ(TccnComPortInterface().PortName, "COM1");
  EXPECT_EQ(TccnComPortInterface().Baudrate, 115200u);
}

// Abstract bases, a registered class outside the device base, and unknown names all fail with
// EComponentStreamError; a lower-case name of a real class is still found.
TEST(ConnectionModel, BasesAndForeignClassesAreNotCreatedFromNames) {
  EXPECT_THROW(CreateRegisteredObject("TccnOrbisDevice", TccnCustomDevice::ClassInfo), EComponentStreamError);
  EXPECT_THROW(CreateRegisteredObject("TccnOrbisProtocol", TccnCustomDevice::ClassInfo),
               EComponentStreamError);
  EXPECT_THROW(CreateRegisteredObject("TccnNoSuchDev", TccnCustomDevice::ClassInfo), EComponentStreamError);
  EXPECT_NE(CreateRegisteredObject("tccnvorndev", TccnCustomDevice::ClassInfo), nullptr);
}

// Assign takes the number from the source, puts a new copy of each object the source has in place
// of the target's, and keeps the target's own object wherever the source has none.
TEST(ConnectionAssign, ReplacesPresentObjectsWithFreshCopiesAndKeepsTheRest) {
  TccnConnection target = SampleConnection(dtTarvik880, 5);
  target.ConID = 3;
  TccnCustomConMode* keptMode = target.CustomConMode.get();

  TccnConnection source;
  source.ConID = 9;
  source.CustomDevice = std::make_unique<TccnVornDev>();
  source.CustomDevice->FactoryNum = 77;
  target.Assign(source);

  EXPECT_EQ(target.ConID, 9);
  ASSERT_STREQ(target.CustomDevice->ClassName(), "TccnVornDev");
  // The device is a separate copy, not a pointer shared with the source.
  EXPECT_NE(target.CustomDevice.get(), source.CustomDevice.get());
  EXPECT_EQ(target.CustomDevice->FactoryNum, 77);
  EXPECT_STREQ(target.CustomDeviceProtocol->ClassName(), "TccnOrbisProtocol");  // source has none
  EXPECT_EQ(target.CustomConMode.get(), keptMode);
}

// Assign between modes of the same type copies the values into the objects the target already
// owns; a source of another mode type raises EInvalidCast.
TEST(ConnectionAssign, ModesAssignInPlaceAndMismatchesAreInvalidCasts) {
  TccnPhoneModem232ConMode a, b;
  b.MaxAttemptCountOnConnect = 2;
  b.ComPort()->PortName = "ttyUSB3";
  b.PhoneModem().PhoneNumber = "123";
  TccnCustomCommInterface* ownInterface = a.CustomCommInterface();
  a.Assign(b);
  // The interface object is the same one as before, so pointers to it stay valid across Assign.
  EXPECT_EQ(a.CustomCommInterface(), ownInterface);
  EXPECT_EQ(a.ComPort()->PortName, "ttyUSB3");
  EXPECT_EQ(a.PhoneModem().PhoneNumber, "123");
  EXPECT_EQ(a.MaxAttemptCountOnConnect, 2);

  TccnDirectTCPIPConMode tcp;
  TccnDirect232ConMode direct;
  TccnRadioModem232ConMode radio;
  TccnOrbisProtocol protocol;
  TccnVornDev vorn;
  TccnTarvikDev tarvik;
  EXPECT_THROW(a.Assign(tcp), EInvalidCast);
  EXPECT_THROW(a.Assign(direct), EInvalidCast);  // no hardware to take the modem's settings
  EXPECT_THROW(a.Assign(radio), EInvalidCast);
  // Devices accept neither a protocol nor an unrelated model; the Tarvik device takes the Vorn's
  // common fields, but the Vorn does not take the Tarvik's.
  EXPECT_THROW(vorn.Assign(protocol), EInvalidCast);
  EXPECT_THROW(vorn.Assign(tarvik), EInvalidCast);
  tarvik.Assign(vorn);  // the common part of two models
  EXPECT_EQ(tarvik.FactoryNum, vorn.FactoryNum);
}

// Numbers come from a counter that only grows: after 1 is deleted the next is 2, and after Clear
// the next is 3, not 0.
TEST(ConnectionList, NumbersNeverRepeat) {
  TccnConnectionList list;
  // An empty list reports -1 as its highest number, so the first connection gets 0.
  EXPECT_EQ(list.MaxID(), -1);
  TccnConnection a = SampleConnection(dtVornAS, 1), b = SampleConnection(dtVornAS, 2);
  EXPECT_EQ(list.AddConnection(a).ConID, 0);
  // AddConnection also writes the new number back into the connection passed in.
  EXPECT_EQ(a.ConID, 0);
  EXPECT_EQ(list.AddConnection(b).ConID, 1);
  EXPECT_TRUE(list.DeleteConnection(1));
  EXPECT_FALSE(list.DeleteConnection(1));
  TccnConnection c = SampleConnection(dtVornAS, 3);
  EXPECT_EQ(list.AddConnection(c).ConID, 2);
  EXPECT_EQ(list.FindItem(2)->CustomDevice->FactoryNum, 3);
  EXPECT_EQ(list.FindItem(1), nullptr);
  // Items takes a position, not a number: with two items, position 2 and position -1 both give
  // null.
  EXPECT_EQ(list.Items(2), nullptr);
  EXPECT_EQ(list.Items(-1), nullptr);

  // An update with an unknown number must return false and leave the saved bytes exactly as they
  // were.
  const std::string before = list.SaveToBytes(sfBinary);
  TccnConnection stranger = SampleConnection(dtTarvik880, 9);
  stranger.ConID = 7;
  EXPECT_FALSE(list.UpdateConnection(stranger));
  EXPECT_EQ(list.SaveToBytes(sfBinary), before);

  stranger.ConID = 2;
  EXPECT_TRUE(list.UpdateConnection(stranger));
  EXPECT_EQ(list.FindItem(2)->CustomDevice->DeviceType(), dtTarvik880);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  TccnConnection d = SampleConnection(dtVornAS, 4);
  EXPECT_EQ(list.AddConnection(d).ConID, 3);
}

// Sort order: a connection with no device first, then by model, factory number, protocol, mode,
// and finally number.
TEST(ConnectionList, SortsByModelNumberProtocolModeAndConID) {
  TccnConnectionList list;
  auto add = [&list](TDeviceType type, int32_t factory, TDeviceProtocolType protocol, TConModeType mode) {
    TccnConnection c = SampleConnection(type, factory);
    c.CustomDeviceProtocol = NewDeviceProtocol(protocol);
    c.CustomConMode = NewConMode(mode);
    return list.AddConnection(c).ConID;
  };
  const int a = add(dtTarvik880, 5, dptOrbis, cmtDirect232);
  const int b = add(dtVornAS, 9, dptOrbis, cmtDirect232);
  const int c = add(dtVornAS, 2, dptIEC104, cmtDirect232);
  const int d = add(dtVornAS, 2, dptOrbis, cmtDirectTCPIP);
  const int e = add(dtVornAS, 2, dptOrbis, cmtDirect232);
  const int f = add(dtVornAS, 2, dptOrbis, cmtDirect232);
  TccnConnection bare;
  const int g = list.AddConnection(bare).ConID;
  list.Sort();
  std::vector<int> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.Items(i)->ConID);
  // Trace: g has no device; a is last because dtTarvik880 sorts after dtVornAS; b follows the
  // factory-2 entries; c has IEC 104 after Orbis; d has TCP/IP after RS232; e and f tie on
  // everything but their numbers.
  EXPECT_EQ(order, (std::vector<int>{g, e, f, d, c, b, a}));
}

TEST(ConnectionList, AnswersQueriesAboutItsDevices) {
  TccnConnectionList list;
  // Two Vorn AS devices with different factory numbers and two identical Tarvik 8.80 devices, plus
  // a connection with no device.
  for (auto [type, factory] : {std::pair{dtVornAS, 1}, {dtVornAS, 2}, {dtTarvik880, 1}, {dtTarvik880, 1}}) {
    TccnConnection c = SampleConnection(type, factory);
    list.AddConnection(c);
  }
  TccnConnection bare;
  list.AddConnection(bare);
  EXPECT_TRUE(list.HasDeviceType(dtVornAS));
  EXPECT_FALSE(list.HasDeviceType(dtVorn));
  EXPECT_TRUE(list.HasDevice(dtVornAS, 2));
  EXPECT_FALSE(list.HasDevice(dtVornAS, 3));
  // HasSingleDeviceType fails because two connections share the model. HasSingleDevice fails for
  // the Tarvik pair because model and factory number repeat.
  EXPECT_FALSE(list.HasSingleDeviceType(dtVornAS));
  EXPECT_TRUE(list.HasSingleDevice(dtVornAS, 2));
  EXPECT_FALSE(list.HasSingleDevice(dtTarvik880, 1));
  // SetUIMarks sets every item, including the one with no device.
  list.SetUIMarks(true);
  for (int i = 0; i < list.Count(); ++i) EXPECT_TRUE(list.Items(i)->UIMark);
  list.SetUIMarks(false);
  EXPECT_FALSE(list.Items(0)->UIMark);
}

// ConnectionsEqual compares stored forms, and the last argument decides whether the number takes
// part.
TEST(ConnectionComparison, ComparesStoredFormsWithOrWithoutTheNumber) {
  TccnConnection a = SampleConnection(dtVornAS, 12), b = SampleConnection(dtVornAS, 12);
  a.ConID = 1;
  b.ConID = 2;
  EXPECT_TRUE(ConnectionsEqual(&a, &b, false));
  EXPECT_FALSE(ConnectionsEqual(&a, &b, true));
  EXPECT_EQ(a.ConID, 1);  // the copies are renumbered, not the connections
  b.ConID = 1;
  EXPECT_TRUE(ConnectionsEqual(&a, &b, true));
  b.UIMark = true;  // not stored
  EXPECT_TRUE(ConnectionsEqual(&a, &b, true));
  // This cast relies on SampleConnection giving a direct TCP/IP mode; a changed port makes the
  // stored forms differ even with numbers ignored.
  static_cast<TccnDirectTCPIPConMode&>(*b.CustomConMode).TCPIP().IpPort = 1;
  EXPECT_FALSE(ConnectionsEqual(&a, &b, false));
  // A null connection never equals another.
  EXPECT_FALSE(ConnectionsEqual(&a, nullptr, false));
}

// AddConfiguratorDeviceTypes must add exactly two allowed models. Each row gives the expected
// result and message, and a passing check still sets its message to "Unknown error".
TEST(ConnectionListUIOptions, ChecksModelProtocolAndMode) {
  TccnConnectionListUIOptions options;
  AddConfiguratorDeviceTypes(options);
  ASSERT_EQ(options.Count(), 2);
  const struct {
    TDeviceType device;
    bool hasDevice;
    TDeviceProtocolType protocol;
    bool hasProtocol;
    TConModeType mode;
    bool ok;
    const char* message;
  } rows[] = {
      {dtVornAS, true, dptOrbis, true, cmtDirectTCPIP, true, "Unknown error"},
      {dtTarvik880, true, dptOrbis, true, cmtLumOptoAttach232, true, "Unknown error"},
      {dtVornAS, true, dptIEC104, true, cmtDirectTCPIP, false,
       "Заданный тип протокола для данного типа измерителя не поддерживается"},
      {dtVorn, true, dptOrbis, true, cmtDirectTCPIP, false, "Заданный тип измерителя не поддерживается"},
      {dtVornAS, false, dptIEC104, true, cmtDirectTCPIP, true, "Unknown error"},
      {dtTarvik880, true, dptOrbis, false, cmtPhoneModem232, true, "Unknown error"},
  };
  for (const auto& r : rows) {
    TccnConnection c;
    if (r.hasDevice) c.CustomDevice = NewDevice(r.device);
    if (r.hasProtocol) c.CustomDeviceProtocol = NewDeviceProtocol(r.protocol);
    c.CustomConMode = NewConMode(r.mode);
    std::string message;
    EXPECT_EQ(options.CheckConnection(&c, message), r.ok) << r.message;
    EXPECT_EQ(message, r.message);
  }
  std::string message;
  EXPECT_FALSE(options.CheckConnection(nullptr, message));
  EXPECT_EQ(message, "Не задано подключение");

  // A narrow option set allows a single model with one protocol and one mode, so a serial mode on
  // that model fails with the mode message.
  TccnConnectionListUIOptions narrow;
  narrow.Add(dtVornAS, {dptOrbis}, {cmtDirectTCPIP});
  TccnConnection serial = SampleConnection(dtVornAS, 1);
  serial.CustomConMode = NewConMode(cmtDirect232);
  EXPECT_FALSE(narrow.CheckConnection(&serial, message));
  EXPECT_EQ(message, "Заданный тип подключения для данного типа измерителя не поддерживается");

  // Add rejects an empty protocol list before it looks at the modes; the second case gives
  // protocols but no modes.
  try {
    narrow.Add(dtVorn, {}, {cmtDirect232});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Не задан список разрешенных типов протоколов");
  }
  try {
    narrow.Add(dtVorn, {dptOrbis}, {});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Не задан список разрешенных типов подключений");
  }
}

// A null mode gives a default-built record. Each mode fills its serial mode, line supply, modem
// and dial fields or its TCP fields.
TEST(ChannelParamsConvert, EveryModeGivesItsRecord) {
  EXPECT_EQ(ConModeToChannelParams(nullptr), TChannelParams{});

  TccnDirect232ConMode direct;
  direct.ComPort()->PortName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  direct.ComPort()->Baudrate = 9600;
  TChannelParams p = ConModeToChannelParams(&direct);
  TChannelParams expected;
  expected.ChannelType = TChannelType::Serial;
  expected.PortName = direct.ComPort()->PortName;  // whole: Linux names are longer than COM1
  expected.BaudRate = 9600;
  expected.SerialMode = TSerialMode::Direct;
  // Direct RS232 and the optical head supply the line, and the phone modem does not.
  expected.LineSupply = true;
  EXPECT_EQ(p, expected);

  TccnLumOptoAttach232ConMode opto;
  opto.ComPort()->PortName = "ttyUSB0";
  p = ConModeToChannelParams(&opto);
  EXPECT_EQ(p.SerialMode, TSerialMode::OpticalHead);
  EXPECT_TRUE(p.LineSupply);
  EXPECT_EQ(p.PortName, "ttyUSB0");
  // The optical head keeps the interface's default 115200 baud.
  EXPECT_EQ(p.BaudRate, 115200u);

  TccnPhoneModem232ConMode phone;
  phone.PhoneModem().InitString = "ATZ";
  phone.PhoneModem().PhoneNumber = "84951234567";
  p = ConModeToChannelParams(&phone);
  EXPECT_EQ(p.SerialMode, TSerialMode::PhoneModem);
  EXPECT_FALSE(p.LineSupply);
  EXPECT_EQ(p.ModemInit, "ATZ");
  EXPECT_TRUE(p.DialNumber);
  EXPECT_EQ(p.PhoneNumber, "84951234567");
  // Tone dialling is the default and pulse turns it off. A direct connection dials nothing and
  // leaves the number empty even when one is set.
  EXPECT_TRUE(p.ToneDial);
  phone.PhoneModem().DialType = pmdtPulse;
  EXPECT_FALSE(ConModeToChannelParams(&phone).ToneDial);
  phone.PhoneModem().ConnectType = pmctDirect;
  p = ConModeToChannelParams(&phone);
  EXPECT_FALSE(p.DialNumber);
  EXPECT_EQ(p.PhoneNumber, "");

  TccnRadioModem232ConMode radio;
  radio.RadioModem().InitString = std::string(300, 'I');
  radio.RadioModem().CallNumber = "Позывной";
  p = ConModeToChannelParams(&radio);
  EXPECT_EQ(p.SerialMode, TSerialMode::RadioModem);
  // An init string of 300 characters is cut to its first 255.
  EXPECT_EQ(p.ModemInit, std::string(255, 'I'));
  EXPECT_EQ(p.RadioCallNumber, "Позывной");

  TccnDirectTCPIPConMode tcp;
  tcp.TCPIP().IpAddress = "192.168.100.200:1";
  tcp.TCPIP().IpPort = 5000;
  p = ConModeToChannelParams(&tcp);
  EXPECT_EQ(p.ChannelType, TChannelType::Tcp);
  EXPECT_EQ(p.IPAddress, "192.168.100.200");
  EXPECT_EQ(p.Port, 5000);
  EXPECT_EQ(p.PortName, "");
  // Ports outside 0..65535, including negative ones, become 0 rather than wrapping to another
  // port.
  for (int32_t port : {65536, 70000, -1}) {
    tcp.TCPIP().IpPort = port;
    EXPECT_EQ(ConModeToChannelParams(&tcp).Port, 0) << port;  // never some other port
  }

  tcp.MaxAttemptCountOnConnect = 3;
  // The extended record carries the attempt count, Reserved set to 1, and the creator byte passed
  // in.
  TChannelParamsEx ex = ConModeToChannelParamsEx(&tcp, 0x5A);
  EXPECT_EQ(ex.MaxAttemptCountOnConnect, 3);
  EXPECT_EQ(ex.Reserved, 1);
  EXPECT_EQ(ex.CreatorByte, 0x5A);
  tcp.MaxAttemptCountOnConnect = 70000;
  // An attempt count of 70000 is clamped to 65535.
  EXPECT_EQ(ConModeToChannelParamsEx(&tcp).MaxAttemptCountOnConnect, 65535);
}

}  // namespace
