/*
 * Builds the interfaces section: four serial-port panels side by side, then Ethernet with the
 * native-protocol address, a read-only table of fixed TCP ports, and the PPP fields. Each port
 * panel keeps two byte records, Record and Framing, which the bindings fill from the meter and
 * write back. The combo boxes edit only some of those bytes; the rest travel back as they were
 * read. The port's kind decides which protocols are offered, and the chosen protocol decides
 * whether the framing fields are open, closed but shown, or reset to a fixed framing. The Ethernet
 * and native-address groups are write groups: their tick decides whether their values are taken
 * and which switches are written.
 */
#include "gui/sections/system/ConfigInterfacesFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/Named.h"
#include "gui/ix/RangeSpinBox.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"
#include "gui/sectionkit/IPAddressEdit.h"
#include "gui/sectionkit/WriteGroup.h"
#include "gui/services/FieldLooks.h"

namespace {

// Caption and meter port position for one panel, listed in display order.
struct TPanelDesc {
  const char* Caption;
  int Port;  // position among the meter's port parameters
};
// The meter keeps RS-485(1), RS-485(2), RS-232, IrDA; the section shows RS-232 first.
constexpr TPanelDesc kPanels[TConfigInterfacesFrame::PanelCount] = {
    {"RS-232", 2}, {"RS-485 (1)", 0}, {"RS-485 (2)", 1}, {"IrDA / Bluetooth", 3}};
// The port kind of each panel, in the same positions as kPanels; it picks the protocols offered
// and is the kind placed in the panel's record before any read.
constexpr int kPanelKinds[TConfigInterfacesFrame::PanelCount] = {ports::KindRS232, ports::KindRS485,
                                                                 ports::KindRS485, ports::KindIrDA};

}  // namespace

TConfigInterfacesFrame::TConfigInterfacesFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigInterfacesFrame"));
  QWidget* panel = ControlsPanel();

  auto* portsGrid = new QGridLayout;
  for (int i = 0; i < PanelCount; ++i) {
    TPortPanel& p = panels_[i];
    // Both indexes are offsets by the meter's port position, not the panel position. For example,
    // panel 0 (RS-232) reads PortFirst + 2 and PortAddFirst + 2.
    p.Parameter = pi::PortFirst + kPanels[i].Port;
    p.AddParameter = pi::PortAddFirst + kPanels[i].Port;
    // Before any read, the record holds the panel's kind, the baud code 7 that the Baud list also
    // starts on, and the native protocol.
    p.Record = {static_cast<uint8_t>(kPanelKinds[i]), 0, 7, 0, ports::ProtocolOrbis};
    p.Box = new QGroupBox(QString::fromUtf8(kPanels[i].Caption), panel);
    p.Box->setObjectName(QStringLiteral("gbPort%1").arg(i));
    auto* form = new QFormLayout(p.Box);
    // Four panels share the width: the captions keep theirs, the lists take what is left.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(6, 6, 6, 6);
    form->setHorizontalSpacing(4);
    // Creates a list named after the field and the panel index (e.g. cbBaud2 for the third panel).
    // The caption serves as both the row label and the accessible name, and a five-character
    // minimum lets the four panels narrow.
    const auto combo = [&](QComboBox*& box, const char* name, const char* caption) {
      box = Named(new QComboBox(p.Box), QStringLiteral("cb%1%2").arg(QLatin1String(name)).arg(i));
      box->setAccessibleName(QString::fromUtf8(caption));
      box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      box->setMinimumContentsLength(5);
      form->addRow(QString::fromUtf8(caption), box);
    };
    combo(p.Equipment, "Equipment", "Тип оборудования");
    combo(p.Baud, "Baud", "Скорость, бод");
    combo(p.Protocol, "Protocol", "Протокол");
    combo(p.DataBits, "DataBits", "Биты данных");
    combo(p.Parity, "Parity", "Четность");
    combo(p.StopBits, "StopBits", "Стоп-биты");
    // The last argument is the code chosen before the meter is read.
    FillCodeBox(p.Equipment, ports::Equipment(), 0);
    FillCodeBox(p.Baud, ports::BaudRates(), 7);
    FillCodeBox(p.DataBits, ports::DataBits(), 8);
    FillCodeBox(p.Parity, ports::Parities(), 0);
    FillCodeBox(p.StopBits, ports::StopBits(), 1);
    // Builds the protocol list for the panel's kind with the native protocol chosen, and sets up
    // the framing fields for it.
    ShowProtocol(p, kPanelKinds[i], ports::ProtocolOrbis);
    // A protocol change resets an unused framing only when the user made it. While a read is being
    // shown, showing_ is true, so the meter's framing stays.
    connect(p.Protocol, &QComboBox::currentIndexChanged, this,
            [this, i] { UpdateFraming(panels_[i], !showing_); });
    const std::pair<QComboBox*, int> framing[] = {
        {p.DataBits, ports::DataBitsByte}, {p.Parity, ports::ParityByte}, {p.StopBits, ports::StopBitsByte}};
    // Each framing list writes its chosen code into the kept Framing byte, but only while
    // FramingShown is true and something is chosen. ShowFraming clears FramingShown while it
    // refills the lists, so the refill never writes back into Framing.
    for (auto [box, byte] : framing)
      connect(box, &QComboBox::currentIndexChanged, this, [this, i, box, byte] {
        TPortPanel& shown = panels_[i];
        if (shown.FramingShown && box->currentIndex() >= 0)
          shown.Framing[static_cast<size_t>(byte)] = static_cast<uint8_t>(ChosenCode(box));
      });
    portsGrid->addWidget(p.Box, 0, i);
  }

  // Ethernet values are taken only while this group is ticked (see BindDisplayers), and its tick
  // is one of the section's write switches.
  gbEthernet = new TWriteGroup(TSectionId::Interfaces, write_switch::kEthernet, panel);
  gbEthernet->setObjectName(QStringLiteral("gbEthernet"));
  {
    auto* grid = new QGridLayout(gbEthernet);
    auto* form = new QFormLayout;
    edIPAddress = new TIPAddressEdit(QStringLiteral("IP адрес"), gbEthernet);
    edSubnetMask = new TIPAddressEdit(QStringLiteral("Маска подсети"), gbEthernet);
    edGateway = new TIPAddressEdit(QStringLiteral("Основной шлюз"), gbEthernet);
    for (TIPAddressEdit* edit : {edIPAddress, edSubnetMask, edGateway}) {
      edit->setMaxLength(15);
      form->addRow(edit->Caption(), edit);
    }
    edIPAddress->setObjectName(QStringLiteral("edIPAddress"));
    edSubnetMask->setObjectName(QStringLiteral("edSubnetMask"));
    edGateway->setObjectName(QStringLiteral("edGateway"));
    grid->addLayout(form, 0, 0, Qt::AlignTop);
    // One row per fixed Ethernet port, giving protocol and port number; the table is created on
    // the panel and moved into its own group below.
    tblPorts = new QTableWidget(static_cast<int>(EthernetPorts().size()), 2, panel);
    tblPorts->setObjectName(QStringLiteral("tblPorts"));
    tblPorts->setHorizontalHeaderLabels({QStringLiteral("Протокол"), QStringLiteral("Порт")});
    tblPorts->verticalHeader()->hide();
    tblPorts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPorts->setSelectionMode(QAbstractItemView::NoSelection);
    for (int r = 0; r < static_cast<int>(EthernetPorts().size()); ++r) {
      tblPorts->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(EthernetPorts()[r].Protocol)));
      tblPorts->setItem(r, 1, new QTableWidgetItem(QString::number(EthernetPorts()[r].Port)));
    }
    // Row height is the font height plus a margin, so the fixed height computed below fits every
    // row with no scroll bars.
    tblPorts->verticalHeader()->setDefaultSectionSize(tblPorts->fontMetrics().height() + 6);
    tblPorts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblPorts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblPorts->resizeColumnsToContents();
    tblPorts->horizontalHeader()->setStretchLastSection(true);
    // The whole table shows: five rows under the heading.
    tblPorts->setFixedHeight(tblPorts->horizontalHeader()->sizeHint().height() +
                             tblPorts->verticalHeader()->defaultSectionSize() * tblPorts->rowCount() +
                             2 * tblPorts->frameWidth());
    // Wide enough for both columns, the frame and a spare margin, since horizontal scrolling is
    // off.
    tblPorts->setMinimumWidth(tblPorts->columnWidth(0) + tblPorts->columnWidth(1) +
                              2 * tblPorts->frameWidth() + 20);
  }
  // The fixed ports are shown, not chosen: outside the write group they stay readable while it is
  // cleared.
  gbEthernetPorts = new QGroupBox(QStringLiteral("Используемые порты"), panel);
  gbEthernetPorts->setObjectName(QStringLiteral("gbEthernetPorts"));
  {
    auto* box = new QGridLayout(gbEthernetPorts);
    // Reparenting moves the table out of the Ethernet write group; it was never added to that
    // group's layout.
    tblPorts->setParent(gbEthernetPorts);
    box->addWidget(tblPorts, 0, 0);
  }

  gbPPP = new QGroupBox(QStringLiteral("PPP"), panel);
  gbPPP->setObjectName(QStringLiteral("gbPPP"));
  {
    auto* form = new QFormLayout(gbPPP);
    // The long captions go above their fields, which take the group's width.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setVerticalSpacing(2);
    // Each edit's maximum length matches the text length its binding passes below (8, 63, 15).
    const auto edit = [&](QLineEdit*& e, const char* name, const char* caption, int length) {
      e = Named(new QLineEdit(gbPPP), name);
      e->setMaxLength(length);
      form->addRow(QString::fromUtf8(caption), e);
    };
    edit(edLogin, "edLogin", "Логин", 8);
    edit(edPassword, "edPassword", "Пароль", 8);
    // The line's password is a secret like the meter's: shown only when asked for.
    HideAsPassword(edPassword);
    edit(edModemInit, "edModemInit", "Команды инициализации модема", 63);
    edit(edModemInitAdd, "edModemInitAdd", "Команды дополнительной инициализации", 63);
    edit(edPhoneNumber, "edPhoneNumber", "Телефонный номер", 15);
    auto* connectTime = new TRangeSpinBox(gbPPP);
    connectTime->setObjectName(QStringLiteral("seConnectTime"));
    // The connect time is limited to 60..65535 seconds; the upper bound is the largest value of
    // the word its displayer holds.
    connectTime->SetAllowedRange(60, 65535);
    seConnectTime = connectTime;
    form->addRow(QStringLiteral("Время на подключение, с"), seConnectTime);
  }

  gbOrbis = new TWriteGroup(TSectionId::Interfaces, write_switch::kOrbis, panel);
  gbOrbis->setObjectName(QStringLiteral("gbOrbis"));
  {
    auto* form = new QFormLayout(gbOrbis);
    auto* orbisAddress = new TRangeSpinBox(gbOrbis);
    orbisAddress->setObjectName(QStringLiteral("seOrbisAddress"));
    // The native address runs from 1 to 65535, the word range without zero.
    orbisAddress->SetAllowedRange(1, 65535);
    seOrbisAddress = orbisAddress;
    form->addRow(QStringLiteral("Адрес в сети"), seOrbisAddress);
  }

  // The four ports side by side above; Ethernet with the native address, the fixed ports and PPP below.
  auto* left = new QVBoxLayout;
  left->addWidget(gbEthernet);
  left->addWidget(gbOrbis);
  left->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(left);
  bottom->addWidget(gbEthernetPorts, 0, Qt::AlignTop);
  bottom->addWidget(gbPPP, 1, Qt::AlignTop);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(portsGrid);
  layout->addLayout(bottom);
  layout->addStretch(1);
}

// The name comes from the section catalogue entry for Interfaces.
QString TConfigInterfacesFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::Interfaces).Name);
}

// Refills the protocol list for `kind`. A code the list lacks is shown with the fallback text
// carrying the number; for example, code 9 reads "Неизвестный протокол (9)".
void TConfigInterfacesFrame::ShowProtocol(TPortPanel& panel, int kind, int code) {
  // A code this kind of port does not offer is unknown here, whatever other ports make of it.
  FillCodeBox(panel.Protocol, ports::ProtocolsOfKind(kind), code,
              QStringLiteral("Неизвестный протокол (%1)").arg(code));
  // Rebuilding the list never replaces the kept framing by itself; SetPortKind and the user's
  // protocol change decide resets.
  UpdateFraming(panel, false);
}

void TConfigInterfacesFrame::SetPortKind(int i, int kind) {
  TPortPanel& p = panels_[i];
  // The new kind goes into the kept record, so the next write carries it.
  p.Record[ports::KindByte] = static_cast<uint8_t>(kind);
  // -1 stands for no protocol chosen.
  const int previous = p.Protocol->currentIndex() < 0 ? -1 : p.Protocol->currentData().toInt();
  // ProtocolAfterRebuild keeps the previous protocol or gives another one. Only when they differ
  // does the next step reset an unused framing, as a user's choice would.
  const int chosen = ports::ProtocolAfterRebuild(kind, previous);
  ShowProtocol(p, kind, chosen);
  UpdateFraming(p, chosen != previous);
}

void TConfigInterfacesFrame::UpdateFraming(TPortPanel& p, bool reset) {
  // -1 when no protocol is chosen.
  const int code = p.Protocol->currentIndex() < 0 ? -1 : p.Protocol->currentData().toInt();
  // Whether the framing is used and whether it is editable are asked separately, so the fields may
  // show a framing as used yet stay closed.
  const bool used = ports::FramingUsed(code);
  // A protocol the user chose that has no framing sets the meter's to 8, none, 1; one read keeps
  // what the meter holds.
  if (!used && reset)
    std::copy(std::begin(ports::FixedFraming), std::end(ports::FixedFraming), p.Framing.begin());
  // ShowFraming refills the fields from Framing, so after a reset the fixed framing appears at
  // once.
  ShowFraming(p, used);
  const bool editable = ports::FramingEditable(code);
  for (QComboBox* box : {p.DataBits, p.Parity, p.StopBits}) box->setEnabled(editable);
}

void TConfigInterfacesFrame::ShowFraming(TPortPanel& p, bool used) {
  const std::tuple<QComboBox*, const TCodeList&, int> fields[] = {
      {p.DataBits, ports::DataBits(), ports::DataBitsByte},
      {p.Parity, ports::Parities(), ports::ParityByte},
      {p.StopBits, ports::StopBits(), ports::StopBitsByte}};
  // Closed while refilling, so the lists' change handlers do not copy the refill back into
  // Framing.
  p.FramingShown = false;
  // A protocol without framing still leaves the meter holding one: it is shown (the fields are
  // closed then), and the hint says the protocol does not use it.
  const QString hint = used ? QString()
                            : QString::fromUtf8(ports::FramingNotUsed) +
                                  QStringLiteral(" протоколом; показано то, что хранится в приборе");
  // Each list shows the kept byte for its field. The hint is empty when the framing is used, which
  // clears an earlier one.
  for (const auto& [box, list, byte] : fields) {
    FillCodeBox(box, list, p.Framing[static_cast<size_t>(byte)]);
    box->setToolTip(hint);
  }
  // The handlers write again only for a used framing; for an unused one the kept bytes stay
  // untouched.
  p.FramingShown = used;
}

void TConfigInterfacesFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  for (int i = 0; i < PanelCount; ++i) {
    TPortPanel* p = &panels_[i];
    // Main record. Writing starts from the kept bytes and overwrites only equipment, baud and
    // protocol with the chosen codes. Reading keeps the first five bytes, fills equipment and
    // baud, and rebuilds the protocol list for the kind the meter reports.
    BindRecord(
        CreateDisplayer<TGUIDisplayerInterfaceOnePort>(p->Parameter), p->Box,
        [p](std::span<uint8_t> bytes) {
          std::copy(p->Record.begin(), p->Record.end(), bytes.begin());
          bytes[ports::EquipmentByte] = static_cast<uint8_t>(ChosenCode(p->Equipment));
          bytes[ports::BaudByte] = static_cast<uint8_t>(ChosenCode(p->Baud));
          bytes[ports::ProtocolByte] = static_cast<uint8_t>(ChosenCode(p->Protocol));
        },
        [this, p](std::span<const uint8_t> bytes) {
          // Only the first five bytes fit Record.
          std::copy(bytes.begin(), bytes.begin() + 5, p->Record.begin());
          FillCodeBox(p->Equipment, ports::Equipment(), bytes[ports::EquipmentByte]);
          FillCodeBox(p->Baud, ports::BaudRates(), bytes[ports::BaudByte]);
          // Marks the rebuild as a read, so the protocol change handler does not reset the meter's
          // framing.
          showing_ = true;
          ShowProtocol(*p, bytes[ports::KindByte], bytes[ports::ProtocolByte]);
          showing_ = false;
        });
    // The additional record carries the three framing bytes. Reading refills the fields with the
    // used state left by the last protocol update, since the protocol record decides it.
    BindRecord(
        CreateDisplayer<TGUIDisplayerInterfaceOnePortAdd>(p->AddParameter), p->DataBits,
        [p](std::span<uint8_t> bytes) { std::copy(p->Framing.begin(), p->Framing.end(), bytes.begin()); },
        [this, p](std::span<const uint8_t> bytes) {
          std::copy(bytes.begin(), bytes.begin() + 3, p->Framing.begin());
          ShowFraming(*p, p->FramingShown);
        });
  }
  BindTextEdit(CreateDisplayer<TGUIDisplayerChars9>(pi::PppLogin), edLogin, 8);
  BindTextEdit(CreateDisplayer<TGUIDisplayerChars9>(pi::PppPassword), edPassword, 8);
  BindTextEdit(CreateDisplayer<TGUIDisplayerChars64>(pi::PppModemInit), edModemInit, 63);
  BindTextEdit(CreateDisplayer<TGUIDisplayerChars64>(pi::PppModemInitAdd), edModemInitAdd, 63);
  BindTextEdit(CreateDisplayer<TGUIDisplayerChars16>(pi::PppPhoneNumber), edPhoneNumber, 15);
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(pi::PppConnectTime), seConnectTime);
  // The native address and the three Ethernet addresses are taken only while their write group is
  // ticked.
  TakeOnlyWhileTicked(BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(pi::OrbizAddress), seOrbisAddress),
                      gbOrbis);
  const std::pair<int, TIPAddressEdit*> addresses[] = {{pi::EthernetIPAddress, edIPAddress},
                                                       {pi::EthernetSubnetMask, edSubnetMask},
                                                       {pi::EthernetGateway, edGateway}};
  for (auto [index, edit] : addresses)
    TakeOnlyWhileTicked(
        BindIPAddressEdit(CreateDisplayer<TGUIDisplayerIPAddress>(index), edit, edit->Caption()), gbEthernet);
}

// The catalogue adds this section's parameters for the operation after the ancestor's.
void TConfigInterfacesFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::Interfaces, operation);
}

// Only the ticked groups among the native address and Ethernet give switches.
TSectionSwitches TConfigInterfacesFrame::WriteSwitches() const {
  return TickedSwitches({gbOrbis, gbEthernet});
}
