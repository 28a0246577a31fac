// The "Интерфейсы" tab of the main window against the stand-in meter in-process: read, change the
// ports' protocols and framing, the PPP texts and the Ethernet address, write, and the blocks the
// meter then holds; codes the program does not know shown as unknown and written back unchanged.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "gui/sectionkit/CodeBox.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/system/ConfigInterfacesFrame.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

TDevByteArray Slice(const TDevByteArray& block, size_t offset, size_t size) {
  return TDevByteArray(block.begin() + offset, block.begin() + offset + size);
}

TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// Block codes of the section: ports, additional port settings, PPP, Ethernet, native address.
constexpr uint8_t kPorts = 9, kPortsAdd = 36, kPpp = 37, kEthernet = 51, kOrbis = 42;

void Choose(QComboBox* box, int code) {
  const int position = box->findData(code);
  QVERIFY2(position >= 0, qPrintable(QString::number(code)));
  box->setCurrentIndex(position);
}

QStringList Items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

class InterfacesSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;
  TMeterSim* sim_ = nullptr;
  TMainForm* window_ = nullptr;

  void Start(TSimContent content = TSimContent::Factory) {
    stand_ = std::make_unique<TSimWindow>(content);
    sim_ = &stand_->Sim();
    window_ = &stand_->Window();
  }

  TConfigInterfacesFrame* Section() { return stand_->Tab<TConfigInterfacesFrame>(TSectionId::Interfaces); }
  QString Exchange(int direction) { return stand_->Exchange(direction); }
  TDevByteArray Kept(uint8_t code) const { return stand_->Kept(code); }
  void SetKept(uint8_t code, const TDevByteArray& block) { QVERIFY(stand_->SetKept(code, block)); }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
  }

  void readChangeProtocolsFramingAndPppWrite() {
    Start();
    TConfigInterfacesFrame* section = Section();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TConfigInterfacesFrame::TPortPanel& rs232 = section->Panel(0);
    TConfigInterfacesFrame::TPortPanel& rs485 = section->Panel(1);
    QCOMPARE(rs232.Box->title(), QStringLiteral("RS-232"));
    QCOMPARE(section->Panel(3).Box->title(), QStringLiteral("IrDA / Bluetooth"));
    // The meter's code 7 is 9600 baud; RS-485 offers no PPP, RS-232 and IrDA do.
    QCOMPARE(rs232.Baud->currentText(), QStringLiteral("9600"));
    QCOMPARE(rs232.Protocol->currentText(), QStringLiteral("Орбис"));
    const QStringList withPpp = {QStringLiteral("Орбис"), QStringLiteral("МЭК-101(1)"),
                                 QStringLiteral("МЭК-101(2)"), QStringLiteral("MODBUS"),
                                 QStringLiteral("PPP")};
    QCOMPARE(Items(rs232.Protocol), withPpp);
    QCOMPARE(Items(section->Panel(3).Protocol), withPpp);
    QCOMPARE(Items(rs485.Protocol), withPpp.mid(0, 4));
    QVERIFY(!rs232.DataBits->isEnabled());
    QCOMPARE(section->tblPorts->item(4, 0)->text(), QStringLiteral("Орбис(2)"));
    QCOMPARE(section->tblPorts->item(4, 1)->text(), QStringLiteral("3001"));
    QCOMPARE(section->edIPAddress->text(), QStringLiteral("192.168.0.2"));
    QCOMPARE(section->seConnectTime->value(), 60);

    // MODBUS opens the framing fields.
    Choose(rs232.Protocol, 6);
    QVERIFY(rs232.DataBits->isEnabled() && rs232.Parity->isEnabled() && rs232.StopBits->isEnabled());
    Choose(rs232.DataBits, 7);
    Choose(rs232.Parity, 1);
    Choose(rs232.StopBits, 2);
    Choose(rs232.Baud, 11);
    Choose(rs232.Equipment, 2);
    // The native protocol closes them again: not used, and 8, none, 1 is shown and goes to the meter.
    Choose(rs485.Protocol, 2);
    Choose(rs485.Parity, 2);
    Choose(rs485.DataBits, 7);
    Choose(rs485.Protocol, 1);
    QVERIFY(!rs485.Parity->isEnabled());
    QCOMPARE(rs485.Parity->currentText(), QStringLiteral("Нет"));
    QCOMPARE(rs485.DataBits->currentText(), QStringLiteral("8"));
    QVERIFY(rs485.Parity->toolTip().startsWith(QStringLiteral("не используется")));
    // The IEC-101 link on RS-485 (2) keeps its own framing.
    TConfigInterfacesFrame::TPortPanel& second = section->Panel(2);
    Choose(second.Protocol, 3);
    Choose(second.Parity, 2);

    section->edLogin->clear();
    TypeText(section->edLogin, QStringLiteral("абв"));
    section->edPassword->setText(QStringLiteral("secret12"));
    section->edModemInit->setText(QStringLiteral("AT&F"));
    section->edPhoneNumber->setText(QStringLiteral("+79001234567"));
    section->seConnectTime->setValue(120);
    const TDevByteArray ethernet = Kept(kEthernet), orbis = Kept(kOrbis);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    const TDevByteArray ports = Kept(kPorts);
    QCOMPARE(Slice(ports, 10, 5), Bytes({0, 2, 11, 0, 6}));  // RS-232
    QCOMPARE(Slice(ports, 0, 5), Bytes({1, 0, 7, 0, 1}));    // RS-485 (1)
    QCOMPARE(Slice(ports, 5, 5), Bytes({1, 0, 7, 0, 3}));    // RS-485 (2)
    QCOMPARE(Kept(kPortsAdd), Bytes({8, 0, 1, 8, 2, 1, 7, 1, 2, 8, 0, 1}));
    const TDevByteArray ppp = Kept(kPpp);
    QCOMPARE(Slice(ppp, 0, 9), Bytes({0xE0, 0xE1, 0xE2, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(Slice(ppp, 9, 9), Bytes({'s', 'e', 'c', 'r', 'e', 't', '1', '2', 0}));
    QCOMPARE(Slice(ppp, 18, 5), Bytes({'A', 'T', '&', 'F', 0}));
    QCOMPARE(Slice(ppp, 146, 13), Bytes({'+', '7', '9', '0', '0', '1', '2', '3', '4', '5', '6', '7', 0}));
    QCOMPARE(Slice(ppp, 162, 2), Bytes({120, 0}));
    // Ethernet and the native address go only when their "Запись ..." box is ticked.
    QCOMPARE(Kept(kEthernet), ethernet);
    QCOMPARE(Kept(kOrbis), orbis);

    section->gbEthernet->setChecked(true);
    section->gbOrbis->setChecked(true);
    section->edIPAddress->setText(QStringLiteral("10.0.0.5"));
    section->edGateway->setText(QStringLiteral("10.0.0.1"));
    section->seOrbisAddress->setValue(513);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    // The gateway comes before the mask on the wire.
    QCOMPARE(Kept(kEthernet), Bytes({10, 0, 0, 5, 10, 0, 0, 1, 255, 255, 255, 0}));
    QCOMPARE(Kept(kOrbis), Bytes({1, 2}));
  }

  // The odd contents of a meter from the field, with a port whose spare byte is set and a native-protocol
  // port that keeps an unusual framing: read and written back untouched, every block goes back as it came.
  void oddContentsWrittenBackUntouched() {
    Start(TSimContent::Odd);
    TDevByteArray ports = Kept(kPorts);
    ports[18] = 0x55;  // IrDA: the byte that should be 0
    SetKept(kPorts, ports);
    TDevByteArray add = Kept(kPortsAdd);
    add[9] = 7;  // IrDA, native protocol: 7 data bits, even parity, 2 stop bits
    add[10] = 1;
    add[11] = 2;
    SetKept(kPortsAdd, add);
    const TDevByteArray ppp = Kept(kPpp), ethernet = Kept(kEthernet), orbis = Kept(kOrbis);

    TConfigInterfacesFrame* section = Section();
    QVERIFY(section);
    const size_t before = sim_->Log().Records().size();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->Panel(3).Parity->currentText(), QStringLiteral("Чёт"));
    QVERIFY(!section->Panel(3).Parity->isEnabled());
    section->gbEthernet->setChecked(true);
    section->gbOrbis->setChecked(true);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    QCOMPARE(stand_->WritesEqualReads(before, 5), QString());
    QCOMPARE(Kept(kPorts), ports);
    QCOMPARE(Kept(kPortsAdd), add);
    QCOMPARE(Kept(kPpp), ppp);
    QCOMPARE(Kept(kEthernet), ethernet);
    QCOMPARE(Kept(kOrbis), orbis);
  }

  // A port whose protocol uses no framing (the odd contents' RS-232 on the native protocol with 7 data
  // bits, odd parity, 2 stop bits): the closed fields show what the meter holds, their hint says it
  // is not used, and the framing goes back as read; a protocol with framing opens them; one without
  // it chosen by the user sets 8, none, 1.
  void framingOfAPortWithoutIt_data() {
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("protocolByte");
    QTest::addColumn<QList<int>>("framing");
    QTest::newRow("untouched") << QList<int>{} << QStringList{"7", "Нечет", "2"} << 1 << QList<int>{7, 2, 2};
    QTest::newRow("MODBUS") << QList<int>{6} << QStringList{"7", "Нечет", "2"} << 6 << QList<int>{7, 2, 2};
    QTest::newRow("IEC-101 then MODBUS")
        << QList<int>{2, 6} << QStringList{"7", "Нечет", "2"} << 6 << QList<int>{7, 2, 2};
    QTest::newRow("MODBUS and back") << QList<int>{6, 1} << QStringList{"8", "Нет", "1"} << 1
                                     << QList<int>{8, 0, 1};
    QTest::newRow("PPP") << QList<int>{7} << QStringList{"8", "Нет", "1"} << 7 << QList<int>{8, 0, 1};
  }

  void framingOfAPortWithoutIt() {
    QFETCH(QList<int>, protocols);
    QFETCH(QStringList, shown);
    QFETCH(int, protocolByte);
    QFETCH(QList<int>, framing);
    Start(TSimContent::Odd);
    const TDevByteArray ports = Kept(kPorts), add = Kept(kPortsAdd);
    QCOMPARE(Slice(add, 6, 3), Bytes({7, 2, 2}));
    TConfigInterfacesFrame* section = Section();
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    TConfigInterfacesFrame::TPortPanel& rs232 = section->Panel(0);
    for (int protocol : protocols) Choose(rs232.Protocol, protocol);
    QCOMPARE((QStringList{rs232.DataBits->currentText(), rs232.Parity->currentText(),
                          rs232.StopBits->currentText()}),
             shown);
    QCOMPARE(rs232.Parity->isEnabled(), ports::FramingEditable(protocolByte));
    QCOMPARE(rs232.Parity->toolTip().startsWith(QStringLiteral("не используется")),
             !ports::FramingUsed(protocolByte));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    TDevByteArray portsWritten = ports, addWritten = add;
    portsWritten[14] = static_cast<uint8_t>(protocolByte);
    for (int k = 0; k < 3; ++k) addWritten[6 + static_cast<size_t>(k)] = static_cast<uint8_t>(framing[k]);
    QCOMPARE(Kept(kPorts), portsWritten);
    QCOMPARE(Kept(kPortsAdd), addWritten);
  }

  // Codes a port's list lacks (newer firmware, a file) show as unknown with their number and are
  // kept until another entry is chosen.
  void unknownCodesShownAndKept() {
    struct Case {
      TCodeList List;
      int Code;
      QString Unknown;
      const char* Text;
    };
    const Case cases[] = {
        {ports::ProtocolsOfKind(ports::KindRS485), 7, QStringLiteral("Неизвестный протокол (7)"),
         "Неизвестный протокол (7)"},
        {ports::ProtocolsOfKind(ports::KindRS232), 9, QStringLiteral("Неизвестный протокол (9)"),
         "Неизвестный протокол (9)"},
        {ports::BaudRates(), 3, QString(), "Неизвестное значение (3)"},
        {ports::BaudRates(), 7, QString(), "9600"},
    };
    for (const Case& c : cases) {
      QComboBox box;
      if (c.Unknown.isEmpty())
        FillCodeBox(&box, c.List, c.Code);
      else
        FillCodeBox(&box, c.List, c.Code, c.Unknown);
      QCOMPARE(box.currentText(), QString::fromUtf8(c.Text));
      QCOMPARE(ChosenCode(&box), c.Code);
      box.setCurrentIndex(0);
      QCOMPARE(ChosenCode(&box), c.List.front().Code);
    }
  }

  // A port whose kind changes gets its kind's list: PPP gone from RS-485, the first protocol chosen
  // and the framing fixed; a protocol still offered stays.
  void rebuildingTheListForAnotherKind() {
    Start();
    TConfigInterfacesFrame* section = Section();
    QVERIFY(section);
    TConfigInterfacesFrame::TPortPanel& p = section->Panel(0);
    Choose(p.Protocol, 7);
    section->SetPortKind(0, 1);
    QCOMPARE(p.Protocol->currentText(), QStringLiteral("Орбис"));
    QCOMPARE(p.Protocol->findData(7), -1);
    Choose(p.Protocol, 6);
    Choose(p.Parity, 1);
    section->SetPortKind(0, 0);
    QCOMPARE(p.Protocol->currentText(), QStringLiteral("MODBUS"));
    QCOMPARE(p.Parity->currentText(), QStringLiteral("Чёт"));
    QCOMPARE(p.Protocol->findData(7), 4);
  }
};

KONFIG_GUI_TEST(InterfacesSimTest)
#include "InterfacesSimTest.moc"
