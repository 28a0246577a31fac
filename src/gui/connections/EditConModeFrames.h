#pragma once
// The sub-editors of a connection mode. A mode editor shows the common "Макс. кол-во попыток" and
// the part editors of its line: the COM port part (with the editable or the fixed speed list), the
// phone or radio modem part, the optical head part; the TCP/IP editor has its own two fields.
// Part editors are created the first time the mode editor is given an object and only rebound
// afterwards.
#include <string>
#include <vector>

#include "core/connections/ConModes.h"
#include "gui/connections/EditFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The speeds the editable list offers and the fixed list of the optical head.
const std::vector<uint32_t>& EditableBaudrates();
const std::vector<uint32_t>& OpticalHeadBaudrates();

// The serial ports present (FillCOMPortList); none when they cannot be listed.
std::vector<std::string> SystemComPorts();
// What a new serial connection starts with: the first port present, else "ttyS0".
std::string DefaultComPortName();

class TccnEditComPortFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  TccnEditComPortFrame(QWidget* owner, bool fixedSpeeds);
  // Fills "Com-порт" with the ports present.
  void PrepareLists();
  void SetObject(TccnComPortInterface* object);
  void Apply();
  bool Validate();

  QComboBox* PortBox() const { return cbxPortName_; }
  QComboBox* BaudrateBox() const { return cbxBaudrate_; }

 private:
  bool fixedSpeeds_;
  TccnComPortInterface* object_ = nullptr;
  QComboBox* cbxPortName_;
  QComboBox* cbxBaudrate_;
};

class TccnEditCustomModemFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TccnEditCustomModemFrame(QWidget* owner);
  virtual void PrepareLists() {}
  virtual void SetObject(TccnCustomCommHardware* object);
  virtual void Apply();
  virtual bool Validate() { return true; }

 protected:
  TccnCustomCommHardware* object_ = nullptr;
  QLineEdit* edtInitString_ = nullptr;
};

class TccnEditPhoneModemFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TccnEditPhoneModemFrame(QWidget* owner);
  void PrepareLists() override;
  void SetObject(TccnCustomCommHardware* object) override;
  void Apply() override;
  // A dialled connection needs a number.
  bool Validate() override;

 private:
  // The number and the dialling are shown only for a dialled connection.
  void ShowDialingFields();
  QComboBox* cbxConnectType_;
  QLineEdit* edtPhoneNumber_;
  QComboBox* cbxDialType_;
};

class TccnEditRadioModemFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TccnEditRadioModemFrame(QWidget* owner);
  void SetObject(TccnCustomCommHardware* object) override;
  void Apply() override;
  bool Validate() override;

 private:
  QLineEdit* edtCallNumber_;
};

// The optical head has nothing to edit and is always valid.
class TCcnEditLumOptoAttachFrame : public TccnEditCustomModemFrame {
  Q_OBJECT
 public:
  explicit TCcnEditLumOptoAttachFrame(QWidget* owner);
  void SetObject(TccnCustomCommHardware* object) override { object_ = object; }
  void Apply() override {}
};

class TCcnEditCustomConModeFrame : public TccnEditFrame {
  Q_OBJECT
 public:
  explicit TCcnEditCustomConModeFrame(QWidget* owner);
  virtual void SetObject(TccnCustomConMode* object);
  virtual void Apply();
  // The common part, then the COM port part, then the modem part.
  virtual bool Validate();
  TccnCustomConMode* Object() const { return object_; }

  TccnEditComPortFrame* ComPortPart() const { return comPort_; }
  TccnEditCustomModemFrame* HardwarePart() const { return hardware_; }

 protected:
  // Creates the part editors (once).
  virtual void CreateParts() {}
  void AddComPortPart(bool fixedSpeeds);
  void AddHardwarePart(TccnEditCustomModemFrame* part);

  TccnCustomConMode* object_ = nullptr;
  TccnNumberEdit* edtMaxAttemptCountOnConnect_;

 private:
  bool partsCreated_ = false;
  TccnEditComPortFrame* comPort_ = nullptr;
  TccnEditCustomModemFrame* hardware_ = nullptr;
};

class TccnEditDirect232ConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TccnEditDirect232ConModeFrame(QWidget* owner);

 protected:
  void CreateParts() override { AddComPortPart(false); }
};

class TccnEditPhoneModem232ConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TccnEditPhoneModem232ConModeFrame(QWidget* owner);

 protected:
  void CreateParts() override;
};

class TccnEditRadioModem232ConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TccnEditRadioModem232ConModeFrame(QWidget* owner);

 protected:
  void CreateParts() override;
};

class TCcnEditLumOptoAttach232ConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TCcnEditLumOptoAttach232ConModeFrame(QWidget* owner);

 protected:
  void CreateParts() override;
};

class TccnEditDirectTCPIPConModeFrame : public TCcnEditCustomConModeFrame {
  Q_OBJECT
 public:
  explicit TccnEditDirectTCPIPConModeFrame(QWidget* owner);
  void SetObject(TccnCustomConMode* object) override;
  void Apply() override;
  // A dotted address of four numbers.
  bool Validate() override;

 private:
  QLineEdit* edtIpAddress_;
  TccnNumberEdit* edtIpPort_;
};

// Whether the text is a dotted IPv4 address: the platform's conversion accepts it (and does not
// give the all-ones "no address" value) and it has exactly three full stops.
bool IsDottedIpAddress(const QString& text);

// The editor of a connection mode (by its class), bound to the object.
TCcnEditCustomConModeFrame* CreateConModeEditFrame(QWidget* owner, TccnCustomConMode* mode);
