/*
 * Declares the device model hierarchy. TccnCustomDevice holds the stored factory number and
 * comment, and each concrete model reports its TDeviceType and the protocol set it supports
 * through two pure virtual methods. Most models come from the CCN_DEVICE macro, which writes only
 * those two overrides; TccnVornDev is written out in full because it adds stored fields. NewDevice
 * maps a type to one of these classes.
 */
#pragma once
// Device models: the maker's line of meters, each with the protocols it speaks.
#include "core/connections/Persistent.h"

// The two pure virtuals make this class abstract, so only the concrete models below can be
// created.
class TccnCustomDevice : public TccnPersistent {
  K_CLASS(TccnCustomDevice, TccnPersistent)
 public:
  // Streamed as an integer property; zero is the value a new device starts with.
  int32_t FactoryNum = 0;
  std::string Comment;

  virtual TDeviceType DeviceType() const = 0;
  virtual TDeviceProtocolTypes SupportedProtocols() const = 0;

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// This class and TccnTarvikFamilyDev add no members; they only group models under a shared base.
class TccnOrbisDevice : public TccnCustomDevice {
  K_CLASS(TccnOrbisDevice, TccnCustomDevice)
};

class TccnTarvikFamilyDev : public TccnOrbisDevice {
  K_CLASS(TccnTarvikFamilyDev, TccnOrbisDevice)
};

namespace ccn_protocols {
// The protocol sets that models return. kAll has every bit below DeviceProtocolTypeCount set,
// which is bits 0 to 4, value 31.
constexpr TDeviceProtocolTypes kOrbis{dptOrbis};
constexpr TDeviceProtocolTypes kOrbisIEC101{dptOrbis, dptIEC101};
constexpr TDeviceProtocolTypes kOrbisIEC101IEC104{dptOrbis, dptIEC101, dptIEC104};
constexpr TDeviceProtocolTypes kAll = TDeviceProtocolTypes::All();
constexpr TDeviceProtocolTypes kModbusRTU{dptModbusRTU};
}  // namespace ccn_protocols

// A concrete model: its class, its base, its type and its protocols.
#define CCN_DEVICE(CLASS, BASE, TYPE, PROTOCOLS)                                                  \
  class CLASS : public BASE {                                                                     \
    CCN_CLASS(CLASS, BASE)                                                                        \
   public:                                                                                        \
    TDeviceType DeviceType() const override { return TYPE; }                                      \
    TDeviceProtocolTypes SupportedProtocols() const override { return ccn_protocols::PROTOCOLS; } \
  };

// Each line expands to one whole class. The base argument places six models under
// TccnTarvikFamilyDev and the rest directly under TccnOrbisDevice.
CCN_DEVICE(TccnSelinDev, TccnOrbisDevice, dtSelin, kOrbis)
CCN_DEVICE(TccnTarvikDev, TccnTarvikFamilyDev, dtTarvik, kOrbisIEC101)
CCN_DEVICE(TccnTarvikMDev, TccnTarvikFamilyDev, dtTarvikM, kOrbis)
CCN_DEVICE(TccnTarvikCDev, TccnTarvikFamilyDev, dtTarvikC, kOrbis)
CCN_DEVICE(TccnTarvikADev, TccnTarvikFamilyDev, dtTarvikA, kOrbisIEC101)
CCN_DEVICE(TccnTarvikAMDev, TccnTarvikFamilyDev, dtTarvikAM, kOrbis)
CCN_DEVICE(TccnTarvikACDev, TccnTarvikFamilyDev, dtTarvikAC, kOrbis)
CCN_DEVICE(TccnIrta1xDev, TccnOrbisDevice, dtIrta1x, kOrbis)
CCN_DEVICE(TccnIrta2xDev, TccnOrbisDevice, dtIrta2x, kOrbis)
CCN_DEVICE(TccnIrta17Dev, TccnOrbisDevice, dtIrta17, kOrbis)
CCN_DEVICE(TccnVornASDev, TccnOrbisDevice, dtVornAS, kAll)
CCN_DEVICE(TccnVornAS2020Dev, TccnOrbisDevice, dtVornAS2020, kAll)
CCN_DEVICE(TccnTarvik880Dev, TccnOrbisDevice, dtTarvik880, kAll)
CCN_DEVICE(TccnTarvik880L12020Dev, TccnOrbisDevice, dtTarvik880L12020, kAll)
CCN_DEVICE(TccnTarvik880L22020Dev, TccnOrbisDevice, dtTarvik880L22020, kAll)
CCN_DEVICE(TccnTarvik880VirsDev, TccnOrbisDevice, dtTarvik880Virs, kAll)
CCN_DEVICE(TccnZhelDev, TccnOrbisDevice, dtZhel, kOrbis)
CCN_DEVICE(TccnF7Dev, TccnOrbisDevice, dtF7, kModbusRTU)
CCN_DEVICE(TccnClDev, TccnOrbisDevice, dtCl, kModbusRTU)
CCN_DEVICE(TccnConverterOlmDev, TccnOrbisDevice, dtConverterOlm, kModbusRTU)

// Vorn keeps two more properties, stored with the device.
class TccnVornDev : public TccnOrbisDevice {
  CCN_CLASS(TccnVornDev, TccnOrbisDevice)
 public:
  // These are the defaults of a new device. Loading sets a field only when the stream holds its
  // property, so a stream without these properties keeps these values.
  int32_t VornTest = 1091;
  std::string TestStr = "Привет";

  TDeviceType DeviceType() const override { return dtVorn; }
  TDeviceProtocolTypes SupportedProtocols() const override { return ccn_protocols::kOrbisIEC101IEC104; }
  void SetVornTest(int32_t value) { VornTest = value; }

  void Assign(const TccnPersistent& source) override;
  void DefineProperties(TccnFiler& filer) override;
};

// A new device of the model's class (with its defaults).
std::unique_ptr<TccnCustomDevice> NewDevice(TDeviceType type);
