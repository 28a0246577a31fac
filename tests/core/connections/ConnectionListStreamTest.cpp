/*
 * Saves and loads a connection list in its binary form, which starts with "TPF0", and in its text
 * form, through bytes, files and streams. A fixture keeps a one-connection list and its saved
 * bytes, so every refused load can be checked to leave the list unchanged and to report a message
 * that begins with the common load prefix. Helpers build the empty list's known binary form, read
 * one saved item back as a property tree, and fill a small sample for the truncation and byte-flip
 * sweeps. Cases cover version checks and upgrades, nested device, protocol and mode streams,
 * format choice by file name, UTF-8 text with a byte-order mark, hostile content and renumbering
 * of IDs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/connections/ComponentText.h"
#include "core/connections/ConnectionList.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/TempDir.h"

namespace {

// Ends in a space because single-format errors continue on the same line; a combined sfAny error
// puts CRLFs after "формат." instead.
const std::string kPrefix = "Список подключений. Ошибка загрузки данных. Неверный формат. ";

// One length byte followed by the characters, the form the compact stream uses for names; every
// name passed here is shorter than 256 bytes.
std::string ShortString(const std::string& s) { return static_cast<char>(s.size()) + s; }

// Replaces only the first occurrence; a missing pattern fails the expectation and returns the text
// unchanged, so the caller's own check then fails too.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A list whose stored form every failed load must leave untouched.
struct TListFixture : ::testing::Test {
  TccnConnectionList list;
  std::string before;
  // The width 333 differs from the default 130, so a load that reset the list halfway would show
  // in the saved bytes.
  void SetUp() override {
    TccnConnection c = SampleConnection(dtVornAS, 42);
    list.AddConnection(c);
    list.UIParams.DeviceTreeViewParams.Width = 333;
    before = list.SaveToBytes(sfBinary);
  }
  // Loads and expects a failure whose message starts with the load prefix; the list must not change.
  std::string Refused(std::string_view bytes, TccnStreamFormat format) {
    std::string error;
    EXPECT_FALSE(list.LoadFromBytes(bytes, format, &error));
    EXPECT_EQ(list.SaveToBytes(sfBinary), before) << "the list changed";
    // rfind at position 0 succeeds only when error starts with the prefix; the trailing space is
    // dropped so that combined sfAny messages also match.
    EXPECT_EQ(error.rfind(kPrefix.substr(0, kPrefix.size() - 1), 0), 0u) << error;
    return error;
  }
};

// The binary form that saving a default list must produce, property by property in the same order
// as kEmptyListText, closing with the empty connection collection.
std::string EmptyListBytes() {
  const std::string p = "ConnectionList.UIParams.";
  return "TPF0" + ShortString("TccnConnectionListWrapper") + ShortString("") +
         ShortString("ConnectionList.Version.VersionNumber") +
         std::string("\x01\x02\x01\x02\x05\x02\x03\x02\x15\x00", 10) +
         ShortString(p + "DeviceTreeViewParams.Width") + std::string("\x03\x82\x00", 3) +
         ShortString(p + "ConnectionGridParams.StatusColWidth") + "\x02\x14" +
         ShortString(p + "ConnectionGridParams.DevTypeColWidth") + std::string("\x03\xB4\x00", 3) +
         ShortString(p + "ConnectionGridParams.DevProtocolColWidth") + "\x02\x46" +
         ShortString(p + "ConnectionGridParams.ConModeColWidth") + "\x02\x64" +
         ShortString(p + "ConnectionGridParams.ConModeParamColWidth") + std::string("\x03\xB9\x00", 3) +
         ShortString("ConnectionList.FMaxID") + "\x02\xFF" + ShortString("ConnectionList") +
         std::string("\x0E\x00\x00\x00", 4);
}

const char* const kEmptyListText =
    "object TccnConnectionListWrapper\r\n"
    "  ConnectionList.Version.VersionNumber = (\r\n"
    "    1\r\n"
    "    5\r\n"
    "    3\r\n"
    "    21)\r\n"
    "  ConnectionList.UIParams.DeviceTreeViewParams.Width = 130\r\n"
    "  ConnectionList.UIParams.ConnectionGridParams.StatusColWidth = 20\r\n"
    "  ConnectionList.UIParams.ConnectionGridParams.DevTypeColWidth = 180\r\n"
    "  ConnectionList.UIParams.ConnectionGridParams.DevProtocolColWidth = 70\r\n"
    "  ConnectionList.UIParams.ConnectionGridParams.ConModeColWidth = 100\r\n"
    "  ConnectionList.UIParams.ConnectionGridParams.ConModeParamColWidth = 185\r\n"
    "  ConnectionList.FMaxID = -1\r\n"
    "  ConnectionList = <>\r\n"
    "end\r\n";

TEST(ConnectionListStream, EmptyListHasItsKnownForms) {
  TccnConnectionList list;
  EXPECT_EQ(list.SaveToBytes(sfBinary), EmptyListBytes());
  EXPECT_EQ(list.SaveToBytes(sfText), kEmptyListText);

  TccnConnectionList back;
  // The target starts with a changed width and one connection, so the load must replace both.
  back.UIParams.ConnectionGridParams.StatusColWidth = 1;
  back.AddConnection(*std::make_unique<TccnConnection>());
  ASSERT_TRUE(back.LoadFromBytes(EmptyListBytes(), sfBinary));
  EXPECT_EQ(back.Count(), 0);
  // FMaxID is stored as -1 for an empty list, and the next added connection takes MaxID + 1, which
  // is 0.
  EXPECT_EQ(back.MaxID(), -1);
  EXPECT_EQ(back.UIParams.ConnectionGridParams.StatusColWidth, 20);
  TccnConnection c;
  EXPECT_EQ(back.AddConnection(c).ConID, 0);
}

// The properties of an item, and the text of one of its nested streams.
struct TStoredItem {
  std::vector<std::string> names;
  std::vector<TStreamProperty> props;
  // Nested streams keep their compact bytes in Text, so they are printed as text for comparison;
  // "(none)" makes a missing property visible in the failure.
  std::string NestedText(const std::string& name) const {
    for (const auto& p : props)
      if (p.Name == name) return ObjectBinaryToText(p.Value.Text);
    return "(none)";
  }
};

TStoredItem StoredItem(const TccnConnection& connection) {
  TccnConnectionList list;
  TccnConnection c(connection);
  list.AddConnection(c);
  // The last saved property is the ConnectionList collection; only its first item is kept.
  const TStreamComponent tree = ReadComponentStream(list.SaveToBytes(sfBinary));
  TStoredItem item;
  item.props = tree.Properties.back().Value.Collection.at(0).Properties;
  for (const auto& p : item.props) item.names.push_back(p.Name);
  return item;
}

TEST(ConnectionListStream, ItemsCarryIdentifiersAndNestedStreams) {
  TccnConnection c;
  c.CustomDevice = std::make_unique<TccnVornDev>();
  c.CustomDeviceProtocol = std::make_unique<TccnOrbisProtocol>();
  c.CustomConMode = std::make_unique<TccnPhoneModem232ConMode>();
  const TStoredItem item = StoredItem(c);
  // Every type and class pair comes before the three nested streams, so each object's class is
  // known before its data is read.
  EXPECT_EQ(item.names, (std::vector<std::string>{"ConID", "FCustomDeviceType", "FCustomDeviceClass",
                                                  "FCustomDeviceProtocolType", "FCustomDeviceProtocolClass",
                                                  "FCustomConModeType", "FCustomConModeClass", "CustomDevice",
                                                  "CustomDeviceProtocol", "CustomConMode"}));
  EXPECT_EQ(item.props[1].Value.Text, "dtVorn");
  EXPECT_EQ(item.props[2].Value.Text, "TccnVornDev");
  EXPECT_EQ(item.props[5].Value.Text, "cmtPhoneModem232");
  EXPECT_EQ(item.props[7].Value.Type, vaBinary);

  // An empty comment is not stored; Vorn's TestStr is a UTF-16 text.
  EXPECT_EQ(item.NestedText("CustomDevice"),
            "object TccnCustomDeviceWrapper\r\n"
            "  CustomDevice.FactoryNum = 0\r\n"
            "  CustomDevice.VornTest = 1091\r\n"
            "  CustomDevice.TestStr = #1055#1088#1080#1074#1077#1090\r\n"
            "end\r\n");
  const std::string device = item.props[7].Value.Text;
  // Pins the raw bytes that follow the TestStr name, so the wide encoding is fixed, not only the
  // decoded text.
  EXPECT_NE(device.find(ShortString("CustomDevice.TestStr") + std::string("\x12\x06\x00\x00\x00", 5)),
            std::string::npos);
  EXPECT_EQ(item.NestedText("CustomDeviceProtocol"),
            "object TccnCustomDeviceProtocolWrapper\r\n"
            "  CustomDeviceProtocol.DeviceAddress = 1\r\n"
            "  CustomDeviceProtocol.MaxAttemptCount = 5\r\n"
            "  CustomDeviceProtocol.MaxDataCount = 1000\r\n"
            "end\r\n");
  EXPECT_EQ(item.NestedText("CustomConMode"),
            "object TccnCustomConModeWrapper\r\n"
            "  CustomConMode.MaxAttemptCountOnConnect = 5\r\n"
            "  CustomConMode.CustomCommInterface.PortName = 'COM1'\r\n"
            "  CustomConMode.CustomCommInterface.Baudrate = 115200\r\n"
            "  CustomConMode.CustomCommHardware.ConnectType = pmctDialing\r\n"
            "  CustomConMode.CustomCommHardware.DialType = pmdtTone\r\n"
            "end\r\n");

  // A different device and mode show that each nested stream holds only its own class's
  // properties: no TestStr here, and InitString instead of the phone modem's dialing fields.
  TccnConnection full = SampleConnection(dtTarvik880, 5);
  full.CustomDevice->Comment = "Ввод 1";
  full.CustomConMode = std::make_unique<TccnRadioModem232ConMode>();
  static_cast<TccnRadioModem232ConMode&>(*full.CustomConMode).RadioModem().InitString = "AT";
  const TStoredItem other = StoredItem(full);
  EXPECT_EQ(other.NestedText("CustomDevice"),
            "object TccnCustomDeviceWrapper\r\n"
            "  CustomDevice.FactoryNum = 5\r\n"
            "  CustomDevice.Comment = #1042#1074#1086#1076' 1'\r\n"
            "end\r\n");
  EXPECT_EQ(other.NestedText("CustomConMode"),
            "object TccnCustomConModeWrapper\r\n"
            "  CustomConMode.MaxAttemptCountOnConnect = 5\r\n"
            "  CustomConMode.CustomCommInterface.PortName = 'COM1'\r\n"
            "  CustomConMode.CustomCommInterface.Baudrate = 115200\r\n"
            "  CustomConMode.CustomCommHardware.InitString = 'AT'\r\n"
            "end\r\n");

  TccnConnection bare;
  // A connection with no nested objects stores only its ID, with no type, class or stream
  // properties.
  EXPECT_EQ(StoredItem(bare).names, std::vector<std::string>{"ConID"});
}

TEST(ConnectionListStream, EveryModelAndModeRoundTripsInBothForms) {
  TccnConnectionList list;
  FillSampleConnectionList(list);
  for (TccnStreamFormat save : {sfBinary, sfText}) {
    // Each form is loaded both by naming it and by sfAny detection.
    for (TccnStreamFormat load : {save, sfAny}) {
      TccnConnectionList back;
      std::string error, why;
      ASSERT_TRUE(back.LoadFromBytes(list.SaveToBytes(save), load, &error)) << error;
      EXPECT_TRUE(SameStoredLists(list, back, &why)) << why;
      EXPECT_EQ(back.MaxID(), list.MaxID());
      EXPECT_EQ(back.Count(), list.Count());
    }
  }
  // The values themselves, not only the stored forms.
  TccnConnectionList back;
  ASSERT_TRUE(back.LoadFromBytes(list.SaveToBytes(sfText), sfText));
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_TRUE(ConnectionsEqual(list.Items(i), back.Items(i), true)) << i;
  // 222 and 186 are the widths FillSampleConnectionList sets, not defaults, so matching them
  // proves the UI fields were read.
  EXPECT_EQ(back.UIParams.DeviceTreeViewParams.Width, 222);
  EXPECT_EQ(back.UIParams.ConnectionGridParams.ConModeParamColWidth, 186);
  const TccnConnection& iec104 = *back.Items(2);
  // INT32_MIN and the baud rate maximum check that the ends of each range survive the text form.
  EXPECT_EQ(static_cast<TccnIEC104Protocol&>(*iec104.CustomDeviceProtocol).t4, INT32_MIN);
  EXPECT_EQ(back.Items(0)->CustomConMode->ComPort()->Baudrate,
            TccnComPortInterface::kMaxBaudrate);  // the top of the range
  EXPECT_EQ(back.Items(5)->CustomDevice->Comment, "emoji \xF0\x9F\x98\x80 outside the BMP");
  EXPECT_EQ(static_cast<TccnVornDev&>(*back.Items(dtVorn)->CustomDevice).TestStr, "Пока");
  const TccnConnection& longTexts = *back.Items(back.Count() - 1);
  EXPECT_EQ(longTexts.CustomDevice->Comment, std::string(300, 'x') + "'end");
  // The sample puts a connection without a device at DeviceTypeCount and one without a protocol
  // just after it; both must load as null.
  EXPECT_EQ(back.Items(DeviceTypeCount)->CustomDevice, nullptr);
  EXPECT_EQ(back.Items(DeviceTypeCount + 1)->CustomDeviceProtocol, nullptr);
  TccnConnection next;
  // The next ID continues after the loaded maximum.
  EXPECT_EQ(back.AddConnection(next).ConID, list.MaxID() + 1);
}

TEST(ConnectionListStream, FilesAndStreamsTakeTheFormTheirNameSays) {
  TTempDir dir("konfig_ccnn");
  TccnConnectionList list;
  FillSampleConnectionList(list);
  // "_txt" before the extension selects text regardless of case; the first four bytes show which
  // form was written.
  for (const char* name : {"list_txt.ccnn", "list.ccnn", "LIST_TXT.CCNN"}) {
    const std::string path = dir / name;
    const TccnStreamFormat format = ConnectionListFileFormat(path);
    std::string error;
    ASSERT_TRUE(list.SaveToFile(path, format, &error)) << error;
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes.substr(0, 4), format == sfText ? "obje" : "TPF0") << name;
    TccnConnectionList back;
    ASSERT_TRUE(back.LoadFromFile(path, sfAny, &error)) << error;
    EXPECT_TRUE(SameStoredLists(list, back));
  }
  std::string error;
  TccnConnectionList other;
  EXPECT_FALSE(other.LoadFromFile(dir / "missing.ccnn", sfAny, &error));
  // The failure message starts with the quoted path of the file that could not be opened.
  EXPECT_EQ(error.rfind("Не удалось открыть файл \"" + (dir / "missing.ccnn") + "\".", 0), 0u) << error;
  EXPECT_FALSE(list.SaveToFile(dir / "no/such/folder.ccnn", sfBinary, &error));

  std::stringstream stream;
  stream << "leading";
  ASSERT_TRUE(list.SaveToStream(stream, sfText));
  // Seven characters of "leading" come before the list; loading starts at the stream's current
  // position, not at offset 0.
  stream.seekg(7);
  TccnConnectionList fromStream;
  ASSERT_TRUE(fromStream.LoadFromStream(stream, sfAny, &error)) << error;
  EXPECT_TRUE(SameStoredLists(list, fromStream));
}

// A text list that an editor saved as UTF-8 with its byte-order mark reads as the list it holds.
TEST(ConnectionListStream, ATextListInUtf8WithItsMarkIsRead) {
  TccnConnectionList list;
  FillSampleConnectionList(list);
  // The CP1251 text converted to UTF-8 with a byte-order mark in front; both sfText and sfAny must
  // see through the mark.
  const std::string utf8 = "\xEF\xBB\xBF" + Cp1251ToUtf8(list.SaveToBytes(sfText));
  for (TccnStreamFormat load : {sfText, sfAny}) {
    TccnConnectionList back;
    std::string error, why;
    ASSERT_TRUE(back.LoadFromBytes(utf8, load, &error)) << error;
    EXPECT_TRUE(SameStoredLists(list, back, &why)) << why;
  }
  TTempDir dir("konfig_ccnn");
  ASSERT_TRUE(WriteFileReplacing(dir / "list_txt.ccnn", utf8));
  TccnConnectionList fromFile;
  std::string error;
  ASSERT_TRUE(fromFile.LoadFromFile(dir / "list_txt.ccnn", sfAny, &error)) << error;
  // The Cyrillic test string must come back as the same letters after the detour through UTF-8.
  EXPECT_EQ(static_cast<TccnVornDev&>(*fromFile.Items(dtVorn)->CustomDevice).TestStr, "Пока");
}

TEST(ConnectionListStream, FileNamesAndFormats) {
  EXPECT_EQ(ConnectionListFileSuggestedName("konfigurator"), "Подключения_konfigurator.ccnn");
  // Only the last extension is dropped; other dots in the program name stay.
  EXPECT_EQ(ConnectionListFileSuggestedName("Konf.Tarvik.exe"), "Подключения_Konf.Tarvik.ccnn");
  EXPECT_STREQ(kConnectionListFileFilter, "Файлы списков подключений (*.ccnn)|*.ccnn|Все файлы (*.*)|*.*");
  const struct {
    const char* path;
    TccnStreamFormat format;
  } rows[] = {{"list_txt.ccnn", sfText}, {"list.ccnn", sfBinary}, {"/home/u/a_TXT.Ccnn", sfText},
              {"a_txt.c", sfBinary},     {"a_txt.cc", sfText},    {"a_txt.ccnn.bak", sfText},
              {"_txt.xy", sfText},       {"atxt.ccnn", sfBinary}, {"/x_txt.dir/list.ccnn", sfBinary}};
  for (const auto& r : rows) EXPECT_EQ(ConnectionListFileFormat(r.path), r.format) << r.path;
}

TEST(ConnectionListStream, UnknownSaveFormatsAreProgrammingErrors) {
  TccnConnectionList list;
  std::ostringstream out;
  // Values outside the format enumeration make saving throw instead of returning false.
  for (int format : {0, 3, -1}) {
    try {
      list.SaveToStream(out, TccnStreamFormat(format));
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(),
                   "Список подключений. Сохранение в поток в неизвестном формате не поддерживается");
    }
    try {
      list.SaveToFile("/tmp/never_written.ccnn", TccnStreamFormat(format));
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Сохранение в файл в неизвестном формате не поддерживается");
    }
  }
  // The refused file save must not create the file.
  EXPECT_FALSE(FileExists("/tmp/never_written.ccnn"));
}

TEST_F(TListFixture, EitherFormRefusedGivesBothMessages) {
  // With sfAny both readers run, and the message lists each reader's error under its own heading,
  // each with the full prefix.
  const std::string error = Refused("garbage", sfAny);
  EXPECT_EQ(error,
            "Список подключений. Ошибка загрузки данных. Неверный формат.\r\n\r\n"
            "Ошибка чтения в бинарном виде: " +
                kPrefix +
                "Неверный формат потока: нет подписи TPF0\r\n\r\n"
                "Ошибка чтения в текстовом виде: " +
                kPrefix + "Ожидалось 'object' в строке 1");
  // Text handed to the binary reader fails on the signature; binary handed to the text reader
  // fails on the first keyword.
  EXPECT_EQ(Refused(std::string(kEmptyListText), sfBinary),
            kPrefix + "Неверный формат потока: нет подписи TPF0");
  EXPECT_EQ(Refused(EmptyListBytes(), sfText), kPrefix + "Ожидалось 'object' в строке 1");
}

TEST_F(TListFixture, NewerVersionsAreRefused) {
  const std::string v153 = std::string("\x01\x02\x01\x02\x05\x02\x03\x02\x15\x00", 10);
  const struct {
    std::string version;
    const char* loaded;
  } rows[] = {{std::string("\x01\x02\x01\x02\x06\x02\x00\x02\x00\x00", 10), "1.6.0.0"},
              {std::string("\x01\x02\x01\x02\x05\x02\x03\x02\x16\x00", 10), "1.5.3"},
              {std::string("\x01\x02\x02\x02\x00\x02\x00\x02\x00\x00", 10), "2.0.0.0"}};
  // Each row swaps the stored version list for a newer one; the message names the current version
  // and the loaded one as the code formats them.
  for (const auto& r : rows) {
    EXPECT_EQ(Refused(Replace(EmptyListBytes(), v153, r.version), sfBinary),
              kPrefix + "Текущая версия списка подключений (v1.5.3) меньше загружаемой версии (v" + r.loaded +
                  "). Загрузка невозможна");
  }
  // Older lists load and are saved again with the current version.
  TccnConnectionList old;
  ASSERT_TRUE(old.LoadFromBytes(
      Replace(EmptyListBytes(), v153, std::string("\x01\x02\x01\x02\x05\x02\x03\x02\x14\x00", 10)),
      sfBinary));
  // An older list loads and remembers its version, but saving writes the current version bytes
  // again.
  EXPECT_EQ(old.LoadedVersion().Text(), "1.5.3.20");
  EXPECT_EQ(old.SaveToBytes(sfBinary), EmptyListBytes());
}

TEST(ConnectionListStream, ListsBefore1_0_0_13TakeTheOrbisAddressFromTheFactoryNumber) {
  TccnConnectionList list;
  TccnConnection orbis = SampleConnection(dtTarvik880, 70000);
  TccnConnection modbus = SampleConnection(dtF7, 70001);
  modbus.CustomDeviceProtocol = std::make_unique<TccnModbusRTUProtocol>();
  TccnConnection noDevice;
  noDevice.CustomDeviceProtocol = std::make_unique<TccnOrbisProtocol>();
  list.AddConnection(orbis);
  list.AddConnection(modbus);
  list.AddConnection(noDevice);
  const std::string current = "    1\r\n    5\r\n    3\r\n    21)";
  const struct {
    const char* version;
    uint16_t address;
    const char* loadedText;
  } rows[] = {{"    1\r\n    0\r\n    0\r\n    12)", 4464, "1.0.0.12"},
              {"    0\r\n    9\r\n    9\r\n    99)", 4464, "0.9.9"},
              {"    1\r\n    0\r\n    0\r\n    13)", 1, "1.0.0.13"}};
  for (const auto& r : rows) {
    TccnConnectionList back;
    ASSERT_TRUE(back.LoadFromBytes(Replace(list.SaveToBytes(sfText), current, r.version), sfText));
    EXPECT_EQ(static_cast<TccnOrbisProtocol&>(*back.Items(0)->CustomDeviceProtocol).DeviceAddress, r.address);
    // The Modbus connection and the connection without a device keep their address of 1 whatever
    // the version.
    EXPECT_EQ(static_cast<TccnOrbisProtocol&>(*back.Items(2)->CustomDeviceProtocol).DeviceAddress, 1);
    EXPECT_EQ(static_cast<TccnModbusProtocol&>(*back.Items(1)->CustomDeviceProtocol).DevAddress, 1);
    EXPECT_EQ(back.LoadedVersion().Text(), r.loadedText);
    EXPECT_EQ(back.Version.Text(), "1.5.3");
  }
}

// A few connections with every kind of nested object: small enough to cut and flip at every byte.
void FillSmallSample(TccnConnectionList& list) {
  TccnConnection vorn = SampleConnection(dtVorn, 70000);
  vorn.CustomDevice->Comment = "Ввод 1";
  vorn.CustomConMode = std::make_unique<TccnPhoneModem232ConMode>();
  TccnConnection iec = SampleConnection(dtTarvik880, 3);
  iec.CustomDeviceProtocol = std::make_unique<TccnIEC101Protocol>();
  TccnConnection bare;
  list.AddConnection(vorn);
  list.AddConnection(iec);
  list.AddConnection(bare);
}

TEST_F(TListFixture, EveryTruncationIsRefused) {
  TccnConnectionList sample;
  FillSmallSample(sample);
  const std::string compact = sample.SaveToBytes(sfBinary);
  // Every prefix of the binary form, including the empty one, must be refused with the load
  // prefix.
  for (size_t n = 0; n < compact.size(); ++n) {
    std::string error;
    ASSERT_FALSE(list.LoadFromBytes(compact.substr(0, n), sfBinary, &error)) << n;
    ASSERT_EQ(error.rfind(kPrefix, 0), 0u) << error;
  }
  EXPECT_EQ(list.SaveToBytes(sfBinary), before);
  // The text form up to its final "end".
  const std::string text = sample.SaveToBytes(sfText);
  const size_t last = text.rfind("end");
  // Text prefixes up to the final "end" must all fail, since the closing keyword is required.
  for (size_t n = 0; n < last; ++n) ASSERT_FALSE(list.LoadFromBytes(text.substr(0, n), sfText)) << n;
  EXPECT_EQ(list.SaveToBytes(sfBinary), before);
}

TEST_F(TListFixture, HostileContentIsRefusedWithItsReason) {
  TccnConnectionList sample;
  TccnConnection c = SampleConnection(dtVornAS, 7);
  sample.AddConnection(c);
  const std::string compact = sample.SaveToBytes(sfBinary);
  const std::string text = sample.SaveToBytes(sfText);

  // The nested device stream claims 4 GiB.
  const std::string field = ShortString("CustomDevice") + "\x0A";
  const size_t at = compact.find(field);
  ASSERT_NE(at, std::string::npos);
  std::string inflated = compact;
  inflated.replace(at + field.size(), 4, "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(
      Refused(inflated, sfBinary),
      kPrefix + "Ошибка чтения потока: длине 4294967295 на смещении " + std::to_string(at + field.size()) +
          " нужно байт: 4294967295, а осталось: " + std::to_string(compact.size() - at - field.size() - 4));

  // Text edits that each break one rule: an unknown class, a class of the wrong base, a quoted
  // string where an identifier belongs, data before its class, non-integer or 32-bit-overflowing
  // values, unknown property names, an extra or oversized version part, and a stray object after
  // the list.
  const struct {
    std::string from, to, message;
  } rows[] = {
      {"FCustomDeviceClass = TccnVornASDev", "FCustomDeviceClass = TccnNoSuchDev",
       "Класс TccnNoSuchDev не найден"},
      {"FCustomDeviceClass = TccnVornASDev", "FCustomDeviceClass = TccnOrbisProtocol",
       "Класс TccnOrbisProtocol здесь недопустим: ожидался потомок TccnCustomDevice"},
      {"FCustomDeviceClass = TccnVornASDev", "FCustomDeviceClass = TccnOrbisDevice",
       "Класс TccnOrbisDevice здесь недопустим: ожидался потомок TccnCustomDevice"},
      {"FCustomConModeClass = TccnDirectTCPIPConMode", "FCustomConModeClass = TccnConnectionList",
       "Класс TccnConnectionList здесь недопустим: ожидался потомок TccnCustomConMode"},
      {"FCustomDeviceClass = TccnVornASDev", "FCustomDeviceClass = 'TccnVornASDev'",
       "Неверное значение свойства FCustomDeviceClass"},
      {"      FCustomDeviceClass = TccnVornASDev\r\n", "",
       "Неверный формат потока: класс CustomDevice не задан до его данных"},
      {"ConID = 0", "ConID = 'zero'", "Неверное значение свойства ConID"},
      {"ConID = 0", "ConID = 2147483648", "Неверное значение свойства ConID"},
      {"ConID = 0", "Colour = 0", "Свойство Colour не существует"},
      {"ConnectionList.FMaxID", "ConnectionList.MaxID", "Свойство ConnectionList.MaxID не существует"},
      {"ConnectionList.FMaxID", "ConnectionList.Version.FMaxID",
       "Свойство ConnectionList.Version.FMaxID не существует"},
      {"ConnectionList = <", "Connections = <", "Свойство Connections не существует"},
      {"ConnectionList.FMaxID = 0", "ConnectionList.FMaxID = <>",
       "Неверное значение свойства ConnectionList.FMaxID"},
      {"    21)", "    21\r\n    0)", "Неверное значение свойства ConnectionList.Version.VersionNumber"},
      {"    21)", "    4294967296)", "Неверное значение свойства ConnectionList.Version.VersionNumber"},
      {"end>", "end>\r\n  object TccnVornDev\r\n  end",
       "Неверный формат потока: неожиданный компонент TccnVornDev"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.to);
    EXPECT_EQ(Refused(Replace(text, r.from, r.to), sfText), kPrefix + r.message);
  }

  // Inside a nested stream: a property the object does not have, a value out of its range.
  auto nested = [&](const std::string& from, const std::string& to) {
    TccnCustomDeviceProtocolWrapper w;
    w.CustomDeviceProtocol = c.CustomDeviceProtocol.get();
    const std::string protocolText = Replace(ObjectBinaryToText(SaveComponentStream(w)), from, to);
    std::string hex;
    for (unsigned char b : ObjectTextToBinary(protocolText)) {
      static const char* digits = "0123456789ABCDEF";
      hex += digits[b >> 4];
      hex += digits[b & 15];
    }
    const size_t start = text.find("CustomDeviceProtocol = {");
    const size_t end = text.find('}', start);
    return text.substr(0, start) + "CustomDeviceProtocol = {" + hex + text.substr(end);
  };
  // 65536 is one past the 16-bit range and -1 below it; both must name the full property path.
  EXPECT_EQ(Refused(nested("DeviceAddress = 1", "DeviceAddress = 65536"), sfText),
            kPrefix + "Неверное значение свойства CustomDeviceProtocol.DeviceAddress");
  EXPECT_EQ(Refused(nested("DeviceAddress = 1", "LinkAddress = 1"), sfText),
            kPrefix + "Свойство CustomDeviceProtocol.LinkAddress не существует");
  EXPECT_EQ(Refused(nested("DeviceAddress = 1", "DeviceAddress = -1"), sfText),
            kPrefix + "Неверное значение свойства CustomDeviceProtocol.DeviceAddress");

  // Enumerations: names compare without regard to case; a name the type lacks is refused.
  TccnPhoneModem232ConMode phone;
  TccnCustomConModeWrapper w;
  w.CustomConMode = &phone;
  const std::string phoneText = ObjectBinaryToText(SaveComponentStream(w));
  // Enumeration names match without regard to case, so "PMCTDIRECT" loads; "pmctNone" is not a
  // name of the type and is refused.
  LoadComponentStream(ObjectTextToBinary(Replace(phoneText, "= pmctDialing", "= PMCTDIRECT")), w);
  EXPECT_EQ(phone.PhoneModem().ConnectType, pmctDirect);
  try {
    LoadComponentStream(ObjectTextToBinary(Replace(phoneText, "= pmctDialing", "= pmctNone")), w);
    ADD_FAILURE();
  } catch (const EComponentStreamError& e) {
    EXPECT_STREQ(e.what(), "Неверное значение свойства CustomConMode.CustomCommHardware.ConnectType");
  }
}

TEST_F(TListFixture, NoByteFlipCrashesOrHalfLoads) {
  TccnConnectionList sample;
  FillSmallSample(sample);
  const std::string compact = sample.SaveToBytes(sfBinary);
  int loaded = 0;
  for (size_t i = 0; i < compact.size(); ++i) {
    // Each byte is flipped in its low bit, high bit and all bits; a load that succeeds is undone
    // by reloading before, and one that fails must leave the list unchanged.
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::string bytes = compact;
      bytes[i] = static_cast<char>(bytes[i] ^ flip);
      if (list.LoadFromBytes(bytes, sfBinary)) {
        ++loaded;
        ASSERT_TRUE(list.LoadFromBytes(before, sfBinary));
      } else {
        ASSERT_EQ(list.SaveToBytes(sfBinary), before) << i;
      }
    }
  }
  EXPECT_GT(loaded, 0);  // flips inside numbers and texts still make lists
}

TEST(ConnectionListStream, LoadedNumbersStayUniqueAndBelowTheNextOne) {
  const std::string text =
      "object TccnConnectionListWrapper\r\n"
      "  ConnectionList.FMaxID = 1\r\n"
      "  ConnectionList = <\r\n"
      "    item\r\n      ConID = 5\r\n    end\r\n"
      "    item\r\n      ConID = 5\r\n    end\r\n"
      "    item\r\n      ConID = -1\r\n    end\r\n"
      "    item\r\n      ConID = 0\r\n    end>\r\n"
      "end\r\n";
  TccnConnectionList list;
  std::string error;
  ASSERT_TRUE(list.LoadFromBytes(text, sfText, &error)) << error;
  std::vector<int32_t> ids;
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Items(i)->ConID);
  // The second 5 becomes 6 and -1 becomes 7, each taking the next number after the highest so far;
  // 0 is unused and stays, and MaxID rises to 7 despite the stored FMaxID of 1.
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 6, 7, 0}));
  EXPECT_EQ(list.MaxID(), 7);
  TccnConnection c;
  EXPECT_EQ(list.AddConnection(c).ConID, 8);
  // A list without a version counts as current: nothing is upgraded.
  EXPECT_EQ(list.LoadedVersion().Text(), "1.5.3");
  // The same list with the largest int32 as an ID is refused.
  EXPECT_FALSE(list.LoadFromBytes(Replace(text, "ConID = 0", "ConID = 2147483647"), sfText, &error));
}

TEST(ConnectionListStream, AssignCopiesThroughTheStoredForm) {
  TccnConnectionList a, b;
  FillSampleConnectionList(a);
  b.Assign(a);
  EXPECT_TRUE(SameStoredLists(a, b));
  // The copy owns its own nested objects rather than sharing the source's pointers.
  EXPECT_NE(b.Items(0)->CustomDevice.get(), a.Items(0)->CustomDevice.get());
  TccnOrbisProtocol notAList;
  // Assigning from an object that is not a connection list throws EInvalidCast.
  EXPECT_THROW(b.Assign(notAList), EInvalidCast);
}

}  // namespace
