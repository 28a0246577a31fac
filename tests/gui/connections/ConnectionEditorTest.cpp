// The connection editor: what carries over between models and modes, the validation of every
// sub-editor, fields brought into their ranges, and the editor refusing connections it cannot show.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "gui/connections/EditComPortFrame.h"
#include "gui/connections/EditConnectionForm.h"
#include "gui/connections/EditCustomConModeFrame.h"
#include "gui/connections/EditCustomDeviceFrame.h"
#include "gui/connections/EditCustomDeviceProtocolFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// fromStdString reads the bytes as UTF-8, so Cyrillic names from the model compare equal to the
// QStringLiteral texts in the tests.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Every protocol and mode for the two models (so that the IEC and Modbus editors can be reached).
TccnConnectionListUIOptions AllTypes() {
  TccnConnectionListUIOptions options;
  // Both models get the full protocol and mode lists. The configurator options used in the refusal
  // and Lum-only tests are narrower, so those tests build their own options.
  options.Add(dtVornAS, TDeviceProtocolTypes::All(), TConModeTypes::All());
  options.Add(dtTarvik880, TDeviceProtocolTypes::All(), TConModeTypes::All());
  return options;
}

// The item is picked by its shown text and not by index, so the tests do not depend on the order
// of a box's items. QVERIFY2 returns only from Choose, so a missing item logs a failure, leaves
// the box as it was, and the calling test goes on.
void Choose(QComboBox* box, const std::string& text) {
  const int index = box->findText(Q(text));
  QVERIFY2(index >= 0, qPrintable(Q(text)));
  box->setCurrentIndex(index);
}

template <class W>
W* Field(QWidget* editor, const char* name) {
  // The lookup is by objectName among all descendants of the editor. A null editor or an unknown
  // name gives nullptr plus a warning that names the field, so a renamed field shows up in the log
  // by name.
  W* w = editor ? editor->findChild<W*>(QString::fromLatin1(name)) : nullptr;
  if (w == nullptr) qWarning("no field %s", name);
  return w;
}

// ConID 4 and factory number 880001 give every built connection the same identity. The protocol
// and mode are moved in, so each call needs freshly made unique_ptrs.
TccnConnection Connection(TDeviceType type, std::unique_ptr<TccnCustomDeviceProtocol> protocol,
                          std::unique_ptr<TccnCustomConMode> mode) {
  TccnConnection c;
  c.ConID = 4;
  c.CustomDevice = NewDevice(type);
  c.CustomDevice->FactoryNum = 880001;
  c.CustomDeviceProtocol = std::move(protocol);
  c.CustomConMode = std::move(mode);
  return c;
}

// The address is stored as given, so malformed addresses such as "192.168.1" or "" reach the
// editor's own validation unchanged.
std::unique_ptr<TccnCustomConMode> Tcp(const std::string& address) {
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->TCPIP().IpAddress = address;
  mode->TCPIP().IpPort = 5001;
  return mode;
}

// Opens the editor on `connection`, presses OK and gives the messages shown (empty: it closed).
QStringList PressOk(TccnConnection& connection, const TccnConnectionListUIOptions& options,
                    bool* accepted = nullptr) {
  QStringList messages;
  // The handler gets the dialog that EditConnection opens and returns the form's result code once
  // OK has been clicked.
  TModalSeam::SetNextHandler([&messages](QDialog& d) {
    auto& form = static_cast<TccnEditConnectionForm&>(d);
    // One OK answer is queued before the click, so at most one validation message is recorded in
    // `messages`.
    AnswerMessage(mrOk, &messages);  // the first failure, if any
    form.OkButton()->click();
    // When OK passes, no message takes the queued answer. Clearing it stops that spare answer from
    // answering a question in a later test.
    if (TModalSeam::PendingAnswers() > 0) TModalSeam::ClearAnswers();
    return form.result();
  });
  // The returned flag tells whether the dialog was accepted. The refused rows of
  // okValidatesEverySubEditor compare compact forms to show that a refusal writes nothing back.
  const bool ok = EditConnection(nullptr, &options, &connection);
  if (accepted) *accepted = ok;
  return messages;
}

}  // namespace

class ConnectionEditorTest : public QObject {
  Q_OBJECT

  TccnConnectionListUIOptions options_ = AllTypes();

 private slots:
  // Tarvik880 is chosen before VornAS, so the switch has to copy the typed number and comment
  // across. DeviceHistory holds one device for each model shown, which is why its count is 2 after
  // two models.
  void factoryNumberAndCommentCarryOverToAnotherModel() {
    TccnConnection connection;
    TccnEditConnectionFrame frame(nullptr);
    frame.SetConnection(&options_, &connection);
    QVERIFY(frame.ProtocolGroup()->isEnabled());
    Choose(frame.DeviceTypeBox(), DeviceTypeFullName(dtTarvik880));
    Field<TccnNumberEdit>(frame.DeviceEditor(), "edtFactoryNum")->SetValue(123);
    Field<QLineEdit>(frame.DeviceEditor(), "edtComment")->setText(QStringLiteral("Щит 5"));
    Choose(frame.DeviceTypeBox(), DeviceTypeFullName(dtVornAS));
    QCOMPARE(Field<TccnNumberEdit>(frame.DeviceEditor(), "edtFactoryNum")->Value(), 123);
    QCOMPARE(Field<QLineEdit>(frame.DeviceEditor(), "edtComment")->text(), QStringLiteral("Щит 5"));
    // The model left keeps what was typed for it.
    const auto* tarvik =
        static_cast<const TccnCustomDevice*>(frame.DeviceHistory().Find(TccnTarvik880Dev::ClassInfo));
    QVERIFY(tarvik != nullptr);
    QCOMPARE(tarvik->FactoryNum, 123);
    QCOMPARE(Q(tarvik->Comment), QStringLiteral("Щит 5"));
    QCOMPARE(frame.DeviceHistory().Count(), 2);
  }

  void comPortCarriesOverBetweenSerialModesButTheProtocolDoesNot() {
    // The connection starts on TCP/IP with Orbis, so a TCP/IP mode is already in the history
    // before any serial mode is shown.
    TccnConnection connection = Connection(dtVornAS, NewDeviceProtocol(dptOrbis), Tcp("10.0.0.1"));
    TccnEditConnectionFrame frame(nullptr);
    frame.SetConnection(&options_, &connection);
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtDirect232));
    TccnEditComPortFrame* port = frame.ConModeEditor()->ComPortPart();
    QVERIFY(port != nullptr);
    // A new serial mode starts on a port that is there.
    QCOMPARE(port->PortBox()->currentText(), Q(DefaultComPortName()));
    port->PortBox()->setEditText(QStringLiteral("COM7"));
    port->BaudrateBox()->setEditText(QStringLiteral("19200"));
    // 9 differs from the modem mode's default of 5. Seeing 9 again after the round trip proves the
    // direct mode kept its own attempt count.
    Field<TccnNumberEdit>(frame.ConModeEditor(), "edtMaxAttemptCountOnConnect")->SetValue(9);
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtPhoneModem232));
    port = frame.ConModeEditor()->ComPortPart();
    QCOMPARE(port->PortBox()->currentText(), QStringLiteral("COM7"));
    QCOMPARE(port->BaudrateBox()->currentText(), QStringLiteral("19200"));
    // The attempts belong to the mode, not to the line.
    QCOMPARE(Field<TccnNumberEdit>(frame.ConModeEditor(), "edtMaxAttemptCountOnConnect")->Value(), 5);
    // The port is changed while the modem mode is shown. The switch back shows that the port
    // crosses over in both directions, while the baud rate stays 19200 and the attempts return to
    // the direct mode's 9.
    port->PortBox()->setEditText(QStringLiteral("ttyUSB1"));
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtDirect232));
    QCOMPARE(frame.ConModeEditor()->ComPortPart()->PortBox()->currentText(), QStringLiteral("ttyUSB1"));
    QCOMPARE(frame.ConModeEditor()->ComPortPart()->BaudrateBox()->currentText(), QStringLiteral("19200"));
    QCOMPARE(Field<TccnNumberEdit>(frame.ConModeEditor(), "edtMaxAttemptCountOnConnect")->Value(), 9);
    // ttyS9 is typed only on the direct mode, after the modem mode last held ttyUSB1. After a
    // detour through TCP/IP, the direct mode must show ttyS9.
    frame.ConModeEditor()->ComPortPart()->PortBox()->setEditText(QStringLiteral("ttyS9"));
    // The TCP/IP mode shown first still has its address.
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtDirectTCPIP));
    QCOMPARE(Field<QLineEdit>(frame.ConModeEditor(), "edtIpAddress")->text(), QStringLiteral("10.0.0.1"));
    // Back on the serial mode typed last: its own port, not the older one of the modem mode.
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtDirect232));
    QCOMPARE(frame.ConModeEditor()->ComPortPart()->PortBox()->currentText(), QStringLiteral("ttyS9"));
    // The mode is left on TCP/IP, so Apply below has to store the TCP/IP mode and not a serial
    // one.
    Choose(frame.ConModeTypeBox(), ConModeTypeName(cmtDirectTCPIP));

    // A protocol chosen again shows what was typed for it; one never chosen its defaults.
    Choose(frame.ProtocolTypeBox(), DeviceProtocolTypeName(dptIEC104));
    // -3 is read back unchanged after switching away and back. This shows the IEC 104 editor's
    // values are held, not rebuilt from defaults.
    Field<TccnNumberEdit>(frame.ProtocolEditor(), "edtK")->SetValue(-3);
    Choose(frame.ProtocolTypeBox(), DeviceProtocolTypeName(dptModbusRTU));
    // Modbus RTU has not been chosen before, so its attempt field shows the default 5.
    QCOMPARE(Field<TccnNumberEdit>(frame.ProtocolEditor(), "edtMaxAttemptCount")->Value(), 5);
    Choose(frame.ProtocolTypeBox(), DeviceProtocolTypeName(dptIEC104));
    QCOMPARE(Field<TccnNumberEdit>(frame.ProtocolEditor(), "edtK")->Value(), -3);

    // Apply writes what is shown into the connection: the IEC 104 protocol with K of -3 replaces
    // the starting Orbis protocol, and the mode is TCP/IP.
    frame.Apply();
    QVERIFY(dynamic_cast<TccnIEC104Protocol*>(connection.CustomDeviceProtocol.get()) != nullptr);
    QCOMPARE(static_cast<TccnIEC104Protocol&>(*connection.CustomDeviceProtocol).K, -3);
    QCOMPARE(connection.CustomConMode->ConModeType(), cmtDirectTCPIP);
  }

  void okValidatesEverySubEditor_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    // Messages are compared whole, so these texts, including their trailing space, must match the
    // editor's exactly.
    const char* link = "Значение адреса связи не соответствует выбранной длине ";
    const char* asdu = "Значение адреса ASDU не соответствует выбранной длине ";
    const char* badIp = "Некорректно задан IP-адрес";
    // An empty message marks a row that must be accepted without any message.
    const QString pass;
    // The first three rows bracket the one-byte limit: 300 is refused at length 1 but passes at
    // length 2, while 255 passes at length 1.
    QTest::newRow("IEC 101 link 300, length 1") << 0 << QString::fromUtf8(link);
    QTest::newRow("IEC 101 link 300, length 2") << 1 << pass;
    QTest::newRow("IEC 101 link 255, length 1") << 2 << pass;
    // The ASDU length is fixed at 1 by the iec101 helper, so 256 is refused with the ASDU message
    // and not the link one.
    QTest::newRow("IEC 101 ASDU 256, length 1") << 3 << QString::fromUtf8(asdu);
    QTest::newRow("TCP 192.168.0.1") << 4 << pass;
    // Three octets, the broadcast address and a non-digit all give the same IP message. An empty
    // address gets its own message instead.
    QTest::newRow("TCP 192.168.1") << 5 << QString::fromUtf8(badIp);
    QTest::newRow("TCP 255.255.255.255") << 6 << QString::fromUtf8(badIp);
    QTest::newRow("TCP empty") << 7 << QStringLiteral("Не задан IP-адрес");
    QTest::newRow("TCP 1.2.3.x") << 8 << QString::fromUtf8(badIp);
    // A direct phone connection needs no number; a dialled one does.
    QTest::newRow("phone direct, no number") << 9 << pass;
    QTest::newRow("phone dialled, no number") << 10 << QStringLiteral("Не задан номер телефона");
    QTest::newRow("radio without call sign") << 11 << QStringLiteral("Не задан позывной");
    QTest::newRow("COM port empty") << 12 << QStringLiteral("Не задан Com-порт");
    QTest::newRow("speed 0") << 13 << QStringLiteral("Некорректно задана скорость обмена");
    // A typed speed of 31250, which is outside any list, is accepted for a radio modem that has a
    // call sign.
    QTest::newRow("radio with call sign, any speed typed") << 14 << pass;
  }

  void okValidatesEverySubEditor() {
    QFETCH(int, row);
    QFETCH(QString, message);
    auto iec101 = [](uint16_t link, uint8_t linkLength, uint16_t asdu) {
      auto p = std::make_unique<TccnIEC101Protocol>();
      p->LinkAddress = link;
      p->LinkAddressLength = linkLength;
      p->ASDUAddress = asdu;
      // Only the link address, its length and the ASDU address vary across rows.
      p->ASDUAddressLength = 1;
      return p;
    };
    auto phone = [](TPhoneModemConnectType type) {
      auto m = std::make_unique<TccnPhoneModem232ConMode>();
      // A port name is set so that an empty COM port cannot be the fault; the only thing missing
      // is the one the row tests.
      m->ComPort()->PortName = "ttyS1";
      m->PhoneModem().ConnectType = type;
      return m;
    };
    auto radio = [](const std::string& call, uint32_t speed) {
      auto m = std::make_unique<TccnRadioModem232ConMode>();
      m->ComPort()->PortName = "ttyS1";
      m->ComPort()->Baudrate = speed;
      m->RadioModem().CallNumber = call;
      return m;
    };
    auto direct = [](const std::string& port, uint32_t speed) {
      auto m = std::make_unique<TccnDirect232ConMode>();
      m->ComPort()->PortName = port;
      m->ComPort()->Baudrate = speed;
      return m;
    };
    // The rows are stored as factories, so only the row under test is built, and its unique_ptrs
    // are created fresh at that point.
    const std::vector<std::function<TccnConnection()>> rows = {
        [&] { return Connection(dtVornAS, iec101(300, 1, 1), Tcp("10.0.0.1")); },
        [&] { return Connection(dtVornAS, iec101(300, 2, 1), Tcp("10.0.0.1")); },
        [&] { return Connection(dtVornAS, iec101(255, 1, 1), Tcp("10.0.0.1")); },
        [&] { return Connection(dtVornAS, iec101(1, 1, 256), Tcp("10.0.0.1")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("192.168.0.1")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("192.168.1")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("255.255.255.255")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("1.2.3.x")); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), phone(pmctDirect)); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), phone(pmctDialing)); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), radio("", 9600)); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), direct("", 9600)); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), direct("ttyS0", 0)); },
        [&] { return Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), radio("RX1", 31250)); },
    };
    // at() throws on a row index with no entry, rather than reading past the vector.
    TccnConnection connection = rows.at(static_cast<size_t>(row))();
    // The compact form is captured before OK, so a refused OK can be shown to leave the connection
    // exactly as it was.
    const std::string before = ConnectionCompactForm(connection);
    bool accepted = false;
    const QStringList shown = PressOk(connection, options_, &accepted);
    if (message.isEmpty()) {
      QCOMPARE(shown, QStringList());
      QVERIFY(accepted);
    } else {
      QCOMPARE(shown, QStringList{message});
      QVERIFY(!accepted);
      QCOMPARE(ConnectionCompactForm(connection), before);  // nothing applied
    }
    CHECK_HANDLERS();
  }

  void fieldsAreBroughtIntoTheirRanges() {
    // A new device's factory number 0 is shown and stored as 1; the optical head's 4800 as 2400.
    auto optical = std::make_unique<TccnLumOptoAttach232ConMode>();
    optical->ComPort()->PortName = "ttyUSB0";
    optical->ComPort()->Baudrate = 4800;
    TccnConnection connection = Connection(dtVornAS, NewDeviceProtocol(dptOrbis), std::move(optical));
    // This overrides the 880001 set by Connection, so the editor receives a factory number of 0.
    connection.CustomDevice->FactoryNum = 0;
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TccnEditConnectionForm&>(d);
      KCOMPARE(Field<QLineEdit>(form.Editor()->DeviceEditor(), "edtFactoryNum")->text(), QStringLiteral("1"));
      QComboBox* speed = form.Editor()->ConModeEditor()->ComPortPart()->BaudrateBox();
      KCOMPARE(speed->currentText(), QStringLiteral("2400"));
      // The optical head's speed box is a fixed list of 5 that cannot be edited. The direct mode
      // has 16 items and can be edited.
      KCHECK(!speed->isEditable());
      KCOMPARE(speed->count(), 5);
      // Typed numbers out of range come back to the nearest bound when the field is left; text
      // that is no number counts as the minimum.
      auto* address = Field<TccnNumberEdit>(form.Editor()->ProtocolEditor(), "edtDeviceAddress");
      // 70000 is above the 65535 top. editingFinished is emitted by hand because the field never
      // loses focus in the test.
      address->setText(QStringLiteral("70000"));
      emit address->editingFinished();
      KCOMPARE(address->text(), QStringLiteral("65535"));
      auto* attempts = Field<TccnNumberEdit>(form.Editor()->ProtocolEditor(), "edtMaxAttemptCount");
      // Empty text is not a number, so Value gives 1, the minimum for attempts.
      attempts->setText(QString());
      KCOMPARE(attempts->Value(), 1);
      form.OkButton()->click();
      return form.result();
    });
    // After OK the adjusted values are the ones stored: factory number 1, speed 2400, device
    // address 65535 and 1 attempt.
    QVERIFY(EditConnection(nullptr, &options_, &connection));
    QCOMPARE(connection.CustomDevice->FactoryNum, 1);
    QCOMPARE(connection.CustomConMode->ComPort()->Baudrate, 2400u);
    QCOMPARE(static_cast<TccnOrbisProtocol&>(*connection.CustomDeviceProtocol).DeviceAddress, 65535);
    QCOMPARE(static_cast<TccnOrbisProtocol&>(*connection.CustomDeviceProtocol).MaxAttemptCount, 1);
    CHECK_HANDLERS();
  }

  void editableSpeedKeepsTheStoredValueAndTakesOnlyDigits() {
    auto mode = std::make_unique<TccnDirect232ConMode>();
    mode->ComPort()->Baudrate = 31250;  // not in the list
    TccnConnection connection = Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), std::move(mode));
    TccnEditConnectionFrame frame(nullptr);
    frame.SetConnection(&options_, &connection);
    QComboBox* speed = frame.ConModeEditor()->ComPortPart()->BaudrateBox();
    QCOMPARE(speed->currentText(), QStringLiteral("31250"));
    // The direct mode's editable box still shows its 16 items.
    QCOMPARE(speed->count(), 16);
    speed->lineEdit()->clear();
    // The letters and the minus sign are dropped as they are typed, leaving only the digits 1234.
    QTest::keyClicks(speed->lineEdit(), QStringLiteral("12a3-4"));
    QCOMPARE(speed->currentText(), QStringLiteral("1234"));
  }

  void cancelChangesNothing() {
    TccnConnection connection = Connection(dtTarvik880, NewDeviceProtocol(dptOrbis), Tcp("10.1.1.1"));
    const std::string before = ConnectionCompactForm(connection);
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TccnEditConnectionForm&>(d);
      // Both a mode field and the model are changed before Cancel, and neither change may reach
      // the connection.
      Field<QLineEdit>(form.Editor()->ConModeEditor(), "edtIpAddress")->setText(QStringLiteral("10.9.9.9"));
      Choose(form.Editor()->DeviceTypeBox(), DeviceTypeFullName(dtVornAS));
      form.CancelButton()->click();
      return form.result();
    });
    QVERIFY(!EditConnection(nullptr, &options_, &connection));
    QCOMPARE(ConnectionCompactForm(connection), before);
  }

  void connectionsTheEditorCannotShowAreRefused_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("model not offered") << 0 << QStringLiteral("Заданный тип измерителя не поддерживается");
    QTest::newRow("protocol not allowed")
        << 1 << QStringLiteral("Заданный тип протокола для данного типа измерителя не поддерживается");
    QTest::newRow("no models at all") << 2 << QStringLiteral("Список доступных типов измерителей пуст");
  }

  void connectionsTheEditorCannotShowAreRefused() {
    QFETCH(int, row);
    QFETCH(QString, message);
    // These options offer only VornAS and Tarvik880 with Orbis, as the last test shows. dtSelin is
    // not offered, and IEC 104 is not allowed.
    TccnConnectionListUIOptions configurator;
    AddConfiguratorDeviceTypes(configurator);
    const TccnConnectionListUIOptions none;
    // Row 0 uses dtSelin, which is not offered. Rows 1 and 2 use VornAS with IEC 104, which the
    // configurator forbids; with the empty options, the missing model list is reported first.
    TccnConnection connection = row == 0
                                    ? Connection(dtSelin, NewDeviceProtocol(dptOrbis), Tcp("10.0.0.1"))
                                    : Connection(dtVornAS, NewDeviceProtocol(dptIEC104), Tcp("10.0.0.1"));
    QStringList shown;
    // One OK answer records the refusal. The form never opens, so no dialog handler is set.
    AnswerMessage(mrOk, &shown);
    QVERIFY(!EditConnection(nullptr, row == 2 ? &none : &configurator, &connection,
                            QStringLiteral("Изменить подключение")));
    QCOMPARE(shown, QStringList{message});
    // Nothing is left unanswered, so exactly one message was shown.
    QCOMPARE(TModalSeam::TakeUnanswered(), QStringList());
  }

  void theConfiguratorOffersItsTwoModelsWithLumOnly() {
    TccnConnectionListUIOptions configurator;
    AddConfiguratorDeviceTypes(configurator);
    TccnConnection connection;
    TccnEditConnectionFrame frame(nullptr);
    frame.SetConnection(&configurator, &connection);
    QStringList models, protocols, modes;
    for (int i = 0; i < frame.DeviceTypeBox()->count(); ++i) models << frame.DeviceTypeBox()->itemText(i);
    for (int i = 0; i < frame.ProtocolTypeBox()->count(); ++i)
      protocols << frame.ProtocolTypeBox()->itemText(i);
    for (int i = 0; i < frame.ConModeTypeBox()->count(); ++i) modes << frame.ConModeTypeBox()->itemText(i);
    QCOMPARE(models, (QStringList{Q(DeviceTypeFullName(dtVornAS)), Q(DeviceTypeFullName(dtTarvik880))}));
    QCOMPARE(protocols, QStringList{QStringLiteral("Орбис")});
    // Only the number of modes is checked, not their names.
    QCOMPARE(modes.size(), 5);
    QVERIFY(frame.DeviceEditor() != nullptr && frame.ProtocolEditor() != nullptr &&
            frame.ConModeEditor() != nullptr);
  }
};

KONFIG_GUI_TEST(ConnectionEditorTest)
#include "ConnectionEditorTest.moc"
