#pragma once
// The sub-editors of a connection mode. A mode editor shows the common "Макс. кол-во попыток" and
// the part editors of its line: the COM port part (with the editable or the fixed speed list), the
// phone or radio modem part, the optical head part; the TCP/IP editor has its own two fields.
// Part editors are created the first time the mode editor is given an object and only rebound
// afterwards.
#include "core/connections/ConModes.h"
#include "gui/connections/EditFrame.h"

class TccnEditComPortFrame;
class TccnEditCustomModemFrame;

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

// The editor of a connection mode (by its class), bound to the object.
TCcnEditCustomConModeFrame* CreateConModeEditFrame(QWidget* owner, TccnCustomConMode* mode);
