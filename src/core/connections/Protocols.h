/*
 * Each protocol's settings are a persistent class with public fields whose defaults are the
 * settings of a new connection. The abstract base requires ProtocolType and offers
 * DescriptionLines for the grid. The Modbus base holds the fields and behaviour shared by RTU and
 * TCP, and its two subclasses add only their type and their class identity. NewDeviceProtocol maps
 * a TDeviceProtocolType to one of these classes.
 */
#pragma once
// Protocol settings: one class per protocol, each with its published settings.
#include <vector>

#include "core/connections/Persistent.h"

// ProtocolType is pure, so only the leaf classes can be created. The type it returns is what
// NewDeviceProtocol switches on.
class TccnCustomDeviceProtocol : public TccnPersistent {
  K_CLASS(TccnCustomDeviceProtocol, TccnPersistent)
 public:
  virtual TDeviceProtocolType ProtocolType() const = 0;
  // The settings as "name=value" lines for the connection grid.
  virtual std::vector<std::string> DescriptionLines() const { return {}; }
};

class TccnOrbisProtocol : public TccnCustomDeviceProtocol {
  CCN_CLASS(TccnOrbisProtocol, TccnCustomDeviceProtocol)
 public:
  // These initialisers are also what a filer sees for a property that a stream does not contain,
  // because NewInstance starts from them.
  uint16_t DeviceAddress = 1;
  int32_t MaxAttemptCount = 5;
  int32_t MaxDataCount = 1000;

  TDeviceProtocolType ProtocolType() const override { return dptOrbis; }
  std::vector<std::string> DescriptionLines() const override;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnIEC101Protocol : public TccnCustomDeviceProtocol {
  CCN_CLASS(TccnIEC101Protocol, TccnCustomDeviceProtocol)
 public:
  // Each field's C++ type sets the range that a read will accept. Changing a type here changes
  // which stored values load.
  uint16_t LinkAddress = 1;
  uint8_t LinkAddressLength = 1;
  uint16_t ASDUAddress = 1;
  uint8_t ASDUAddressLength = 1;
  uint8_t TransReasonLength = 1;
  uint8_t AOILength = 1;
  // 255 is the largest value the uint8_t can hold, so this default is already the upper bound of
  // its read range.
  uint8_t MaxFrameLength = 255;

  TDeviceProtocolType ProtocolType() const override { return dptIEC101; }
  std::vector<std::string> DescriptionLines() const override;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

class TccnIEC104Protocol : public TccnCustomDeviceProtocol {
  CCN_CLASS(TccnIEC104Protocol, TccnCustomDeviceProtocol)
 public:
  uint16_t ASDUAddress = 1;
  // These are int32_t, so reading accepts any 32-bit value. No tighter range is given to the
  // filer.
  int32_t K = 12;
  int32_t W = 8;
  int32_t t1 = 15;
  int32_t t2 = 10;
  int32_t t3 = 20;
  int32_t t4 = 25;
  uint8_t MaxFrameLength = 255;

  TDeviceProtocolType ProtocolType() const override { return dptIEC104; }
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// It declares no ProtocolType, so it stays abstract. Its fields, Assign, DefineProperties and
// DescriptionLines are inherited unchanged by the RTU and TCP classes.
class TccnModbusProtocol : public TccnCustomDeviceProtocol {
  K_CLASS(TccnModbusProtocol, TccnCustomDeviceProtocol)
 public:
  // uint8_t, so a stored address must lie within 0..255.
  uint8_t DevAddress = 1;
  int32_t MaxAttemptCount = 5;

  std::vector<std::string> DescriptionLines() const override;
  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// The class identity differs from TCP's, so a stream names which of the two it holds even though
// the stored properties are the same.
class TccnModbusRTUProtocol : public TccnModbusProtocol {
  CCN_CLASS(TccnModbusRTUProtocol, TccnModbusProtocol)
 public:
  TDeviceProtocolType ProtocolType() const override { return dptModbusRTU; }
};

class TccnModbusTCPProtocol : public TccnModbusProtocol {
  CCN_CLASS(TccnModbusTCPProtocol, TccnModbusProtocol)
 public:
  TDeviceProtocolType ProtocolType() const override { return dptModbusTCP; }
};

// New protocol settings of the type (with their defaults).
std::unique_ptr<TccnCustomDeviceProtocol> NewDeviceProtocol(TDeviceProtocolType type);
