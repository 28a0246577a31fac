#pragma once
// The connection editor: a device model with its device editor, a protocol with its editor and a
// connection mode with its editor. While it is open it remembers, per class, what was typed for
// every model, protocol and mode chosen, and carries the common values over to a newly chosen
// one: the factory number and comment to another model, a COM port's name and speed to another
// COM-port mode.
#include <QFrame>

#include "core/connections/ConnectionListUIOptions.h"
#include "gui/connections/ObjHistoryList.h"

class QComboBox;
class QGroupBox;
class QVBoxLayout;
class TccnEditCustomDeviceFrame;
class TccnEditCustomDeviceProtocolFrame;
class TCcnEditCustomConModeFrame;

class TccnEditConnectionFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TccnEditConnectionFrame(QWidget* owner);
  ~TccnEditConnectionFrame() override;

  // Binds the editor to `connection` (not owned; the caller passes a copy) with the allowed types.
  // Raises Exception with the message when the model list would be empty, the connection fails
  // the allowed-type check or its model is not in the list.
  void SetConnection(const TccnConnectionListUIOptions* options, TccnConnection* connection);

  // The checks of OK, in order, each showing its message; false at the first failure.
  bool Validate();
  // The fields into the objects, and copies of the chosen objects into the connection.
  void Apply();

  QComboBox* DeviceTypeBox() const { return cbxDeviceType_; }
  QComboBox* ProtocolTypeBox() const { return cbxProtocolType_; }
  QComboBox* ConModeTypeBox() const { return cbxConModeType_; }
  QGroupBox* ProtocolGroup() const { return gbProtocol_; }
  QGroupBox* ConModeGroup() const { return gbConMode_; }
  TccnEditCustomDeviceFrame* DeviceEditor() const { return deviceEditor_; }
  TccnEditCustomDeviceProtocolFrame* ProtocolEditor() const { return protocolEditor_; }
  TCcnEditCustomConModeFrame* ConModeEditor() const { return conModeEditor_; }
  const TObjHistoryList& DeviceHistory() const { return devices_; }
  const TObjHistoryList& ProtocolHistory() const { return protocols_; }
  const TObjHistoryList& ConModeHistory() const { return conModes_; }

 private:
  void FreeEditors();
  void DeviceChosen();
  void ProtocolChosen();
  void ConModeChosen();
  // The chosen model's entry of the options.
  const TccnDeviceTypeOptions* ChosenOptions() const;

  const TccnConnectionListUIOptions* options_ = nullptr;
  TccnConnection* connection_ = nullptr;
  TObjHistoryList devices_;
  TObjHistoryList protocols_;
  TObjHistoryList conModes_;
  TccnEditCustomDeviceFrame* deviceEditor_ = nullptr;
  TccnEditCustomDeviceProtocolFrame* protocolEditor_ = nullptr;
  TCcnEditCustomConModeFrame* conModeEditor_ = nullptr;
  bool filling_ = false;

  QComboBox* cbxDeviceType_;
  QVBoxLayout* deviceHost_;
  QGroupBox* gbProtocol_;
  QComboBox* cbxProtocolType_;
  QVBoxLayout* protocolHost_;
  QGroupBox* gbConMode_;
  QComboBox* cbxConModeType_;
  QVBoxLayout* conModeHost_;
};
