#pragma once
// The sub-editors of a connection's device and of its protocol settings. Each is bound to one
// object: SetObject shows the object's values, Apply puts the fields back into it, Validate
// checks the fields (on false it has shown its message). Create them through the factories, which
// bind the object after construction.
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"
#include "gui/connections/EditFrame.h"

class QComboBox;
class QLineEdit;

class TccnEditCustomDeviceFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomDeviceFrame(QWidget* owner);
  virtual void SetObject(TccnCustomDevice* object) { object_ = object; }
  virtual void Apply() {}
  virtual bool Validate() { return true; }
  TccnCustomDevice* Object() const { return object_; }

 protected:
  TccnCustomDevice* object_ = nullptr;
};

// Every device model: "Заводской номер" and "Примечание".
class TccnEditOrbisDeviceFrame : public TccnEditCustomDeviceFrame {
  Q_OBJECT
 public:
  explicit TccnEditOrbisDeviceFrame(QWidget* owner);
  void SetObject(TccnCustomDevice* object) override;
  void Apply() override;

  TccnNumberEdit* FactoryNumEdit() const { return edtFactoryNum_; }
  QLineEdit* CommentEdit() const { return edtComment_; }

 private:
  TccnNumberEdit* edtFactoryNum_;
  QLineEdit* edtComment_;
};

class TccnEditCustomDeviceProtocolFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomDeviceProtocolFrame(QWidget* owner);
  virtual void SetObject(TccnCustomDeviceProtocol* object) { object_ = object; }
  virtual void Apply() {}
  virtual bool Validate() { return true; }
  TccnCustomDeviceProtocol* Object() const { return object_; }

 protected:
  TccnCustomDeviceProtocol* object_ = nullptr;
};

class TccnEditOrbisProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditOrbisProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtDeviceAddress_;
  TccnNumberEdit* edtMaxAttemptCount_;
  TccnNumberEdit* edtMaxDataCount_;
};

class TccnEditIEC101ProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditIEC101ProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;
  // An address of length 1 fits one byte.
  bool Validate() override;

 private:
  TccnNumberEdit* edtLinkAddress_;
  QComboBox* cbxLinkAddressLength_;
  TccnNumberEdit* edtASDUAddress_;
  QComboBox* cbxASDUAddressLength_;
  QComboBox* cbxTransReasonLength_;
  QComboBox* cbxAOILength_;
  TccnNumberEdit* edtMaxFrameLength_;
};

class TCcnEditIEC104ProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TCcnEditIEC104ProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtASDUAddress_;
  TccnNumberEdit* edtK_;
  TccnNumberEdit* edtW_;
  TccnNumberEdit* edtT_[4];
  TccnNumberEdit* edtMaxFrameLength_;
};

class TccnEditModbusProtocolFrame : public TccnEditCustomDeviceProtocolFrame {
  Q_OBJECT
 public:
  explicit TccnEditModbusProtocolFrame(QWidget* owner);
  void SetObject(TccnCustomDeviceProtocol* object) override;
  void Apply() override;

 private:
  TccnNumberEdit* edtDevAddress_;
  TccnNumberEdit* edtMaxAttemptCount_;
};

// The editor of a device (every model has the same one) and of protocol settings (by their class),
// bound to the object.
TccnEditCustomDeviceFrame* CreateDeviceEditFrame(QWidget* owner, TccnCustomDevice* device);
TccnEditCustomDeviceProtocolFrame* CreateProtocolEditFrame(QWidget* owner,
                                                           TccnCustomDeviceProtocol* protocol);
