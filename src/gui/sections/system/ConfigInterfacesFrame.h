#pragma once
// The "Интерфейсы" section of "Системные": the four serial ports, Ethernet with its fixed TCP
// ports, PPP over a modem and the meter's address in its native protocol.
#include <array>
#include <cstdint>

#include "core/domain/Interfaces.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sectionkit/WriteGroup.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class TIPAddressEdit;

class TConfigInterfacesFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  // One serial port's panel; the record bytes the section does not edit (the kind, the zero byte)
  // are kept as read.
  struct TPortPanel {
    int Parameter = 0;
    int AddParameter = 0;
    QGroupBox* Box = nullptr;
    QComboBox* Equipment = nullptr;
    QComboBox* Baud = nullptr;
    QComboBox* Protocol = nullptr;
    QComboBox* DataBits = nullptr;
    QComboBox* Parity = nullptr;
    QComboBox* StopBits = nullptr;
    std::array<uint8_t, 5> Record{};
    // The additional record: the framing as read or chosen, kept (and shown in the closed fields)
    // while the protocol does not use it.
    std::array<uint8_t, 3> Framing{8, 0, 1};
    bool FramingShown = true;
  };
  static constexpr int PanelCount = 4;

  explicit TConfigInterfacesFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigInterfacesFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;
  TSectionSwitches WriteSwitches() const override;

  // Panels in the order shown: "RS-232", "RS-485 (1)", "RS-485 (2)", "IrDA / Bluetooth".
  TPortPanel& Panel(int i) { return panels_[i]; }
  // Rebuilds the panel's protocol list for a port of `kind`: the chosen protocol stays when still
  // offered, otherwise the first is chosen.
  void SetPortKind(int panel, int kind);

  TWriteGroup* gbEthernet;
  TIPAddressEdit* edIPAddress;
  TIPAddressEdit* edSubnetMask;
  TIPAddressEdit* edGateway;
  QGroupBox* gbEthernetPorts;
  QTableWidget* tblPorts;
  QGroupBox* gbPPP;
  QLineEdit* edLogin;
  QLineEdit* edPassword;
  QLineEdit* edModemInit;
  QLineEdit* edModemInitAdd;
  QLineEdit* edPhoneNumber;
  QSpinBox* seConnectTime;
  TWriteGroup* gbOrbis;
  QSpinBox* seOrbisAddress;

 private:
  void ShowProtocol(TPortPanel& panel, int kind, int code);
  // Enables the framing fields for the chosen protocol; `reset` (a protocol the user chose) puts
  // 8, none, 1 into a framing the protocol does not use.
  void UpdateFraming(TPortPanel& panel, bool reset);
  // The kept framing in the fields; when not used, their hint says so.
  void ShowFraming(TPortPanel& panel, bool used);

  std::array<TPortPanel, PanelCount> panels_;
  bool showing_ = false;
};
