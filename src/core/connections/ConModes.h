#pragma once
// How the line to the meter is made: the communication interface (COM port or TCP/IP), the
// hardware on it (modems, the optical head) and the connection modes that combine them.
#include "core/connections/Persistent.h"

class TccnCustomCommInterface : public TccnPersistent {
  K_CLASS(TccnCustomCommInterface, TccnPersistent)
};

class TccnComPortInterface : public TccnCustomCommInterface {
  CCN_CLASS(TccnComPortInterface, TccnCustomCommInterface)
 public:
  // The rates a serial line can be set to; a stored rate outside them is refused on loading.
  static constexpr uint32_t kMinBaudrate = 1;
  static constexpr uint32_t kMaxBaudrate = 4000000;

  std::string PortName = "COM1";
  uint32_t Baudrate = 115200;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnTCPIPInterface : public TccnCustomCommInterface {
  CCN_CLASS(TccnTCPIPInterface, TccnCustomCommInterface)
 public:
  // 0 stands for "not set yet" (a new connection); a stored port outside 0..65535 is refused.
  static constexpr int32_t kMaxIpPort = 65535;

  std::string IpAddress;
  int32_t IpPort = 0;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnCustomCommHardware : public TccnPersistent {
  K_CLASS(TccnCustomCommHardware, TccnPersistent)
};

class TccnCustomModem : public TccnCustomCommHardware {
  K_CLASS(TccnCustomModem, TccnCustomCommHardware)
 public:
  std::string InitString;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnPhoneModem : public TccnCustomModem {
  CCN_CLASS(TccnPhoneModem, TccnCustomModem)
 public:
  TPhoneModemConnectType ConnectType = pmctDialing;
  std::string PhoneNumber;
  TPhoneModemDialType DialType = pmdtTone;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnRadioModem : public TccnCustomModem {
  CCN_CLASS(TccnRadioModem, TccnCustomModem)
 public:
  std::string CallNumber;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnLumOptoAttach : public TccnCustomCommHardware {
  CCN_CLASS(TccnLumOptoAttach, TccnCustomCommHardware)
};

// A connection mode owns its interface and its hardware; its class decides which they are.
class TccnCustomConMode : public TccnPersistent {
  K_CLASS(TccnCustomConMode, TccnPersistent)
 public:
  int32_t MaxAttemptCountOnConnect = 5;

  virtual TConModeType ConModeType() const = 0;
  TccnCustomCommInterface* CustomCommInterface() const { return interface_.get(); }
  TccnCustomCommHardware* CustomCommHardware() const { return hardware_.get(); }
  // The interface when it is a COM port, else null.
  TccnComPortInterface* ComPort() const { return dynamic_cast<TccnComPortInterface*>(interface_.get()); }

  // Copies MaxAttemptCountOnConnect and assigns the interface and the hardware in place.
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;

 protected:
  TccnCustomConMode(std::unique_ptr<TccnCustomCommInterface> commInterface,
                    std::unique_ptr<TccnCustomCommHardware> hardware);

 private:
  std::unique_ptr<TccnCustomCommInterface> interface_;
  std::unique_ptr<TccnCustomCommHardware> hardware_;
};

class TccnDirect232ConMode : public TccnCustomConMode {
  CCN_CLASS(TccnDirect232ConMode, TccnCustomConMode)
 public:
  TccnDirect232ConMode() : TccnCustomConMode(std::make_unique<TccnComPortInterface>(), nullptr) {}
  TConModeType ConModeType() const override { return cmtDirect232; }
};

class TccnPhoneModem232ConMode : public TccnCustomConMode {
  CCN_CLASS(TccnPhoneModem232ConMode, TccnCustomConMode)
 public:
  TccnPhoneModem232ConMode()
      : TccnCustomConMode(std::make_unique<TccnComPortInterface>(), std::make_unique<TccnPhoneModem>()) {}
  TConModeType ConModeType() const override { return cmtPhoneModem232; }
  TccnPhoneModem& PhoneModem() const { return static_cast<TccnPhoneModem&>(*CustomCommHardware()); }
};

class TccnRadioModem232ConMode : public TccnCustomConMode {
  CCN_CLASS(TccnRadioModem232ConMode, TccnCustomConMode)
 public:
  TccnRadioModem232ConMode()
      : TccnCustomConMode(std::make_unique<TccnComPortInterface>(), std::make_unique<TccnRadioModem>()) {}
  TConModeType ConModeType() const override { return cmtRadioModem232; }
  TccnRadioModem& RadioModem() const { return static_cast<TccnRadioModem&>(*CustomCommHardware()); }
};

class TccnLumOptoAttach232ConMode : public TccnCustomConMode {
  CCN_CLASS(TccnLumOptoAttach232ConMode, TccnCustomConMode)
 public:
  TccnLumOptoAttach232ConMode()
      : TccnCustomConMode(std::make_unique<TccnComPortInterface>(), std::make_unique<TccnLumOptoAttach>()) {}
  TConModeType ConModeType() const override { return cmtLumOptoAttach232; }
};

class TccnDirectTCPIPConMode : public TccnCustomConMode {
  CCN_CLASS(TccnDirectTCPIPConMode, TccnCustomConMode)
 public:
  TccnDirectTCPIPConMode() : TccnCustomConMode(std::make_unique<TccnTCPIPInterface>(), nullptr) {}
  TConModeType ConModeType() const override { return cmtDirectTCPIP; }
  TccnTCPIPInterface& TCPIP() const { return static_cast<TccnTCPIPInterface&>(*CustomCommInterface()); }
};

// A new connection mode of the type (with its defaults).
std::unique_ptr<TccnCustomConMode> NewConMode(TConModeType type);
