#pragma once
// The device object: what speaks Lum to one meter over one channel. It lives for one exchange and
// is used only by the exchange thread that created it. Every outcome is a Boolean result plus the
// Status byte; nothing is raised.
//
//   TCustomDevice        owns the channel and the Status byte
//   TCustomMeasurer      + MatchHeader, GetErrorText, GetCommandName
//   TCustomVornDevice    + DeviceTypeCode, DeviceAddress, BuildHeader; MatchHeader implemented
//   TVorn                (Vorn.h) the Lum exchanges
#include <cstdint>
#include <memory>
#include <string>

#include "core/channels/PCACustom.h"
#include "core/common/ClassRef.h"
#include "core/lum/LumFrame.h"
#include "core/lum/LumStatus.h"

class TCustomDevice : public TObject {
  K_CLASS(TCustomDevice, TObject)
 public:
  // Builds the channel that `params` describes (serial for type 1, TCP for type 2, none
  // otherwise), closed: opening it is the exchange thread's business.
  explicit TCustomDevice(const TChannelParams& params, IClock& clock = DefaultClock());
  // Takes a channel built elsewhere (a stand-in meter's pipe, a test's channel); may be null.
  explicit TCustomDevice(std::unique_ptr<TPCACustom> channel);
  ~TCustomDevice() override;

  // Null when the record named no known channel type.
  TPCACustom* Channel() const { return channel_.get(); }

  // The outcome of the last operation (TDeviceStatus when read signed).
  uint8_t Status() const { return status_; }
  int SignedStatus() const { return static_cast<int8_t>(status_); }
  // The exchange thread records its own outcomes here (dsPasswordCancelled,
  // dsDeviceLogicViolation).
  void SetStatus(int status) { status_ = static_cast<uint8_t>(status); }

 protected:
  uint8_t status_ = 0;

 private:
  std::unique_ptr<TPCACustom> channel_;
};

class TCustomMeasurer : public TCustomDevice {
  K_CLASS(TCustomMeasurer, TCustomDevice)
 public:
  using TCustomDevice::TCustomDevice;

  // Whether a received header (at least 12 bytes) answers the request header.
  virtual bool MatchHeader(const uint8_t* received, const uint8_t* request) const = 0;
  // The text of the current Status.
  virtual std::string GetErrorText() const = 0;
  // The display name of a command: module, code without the write bit, interval code.
  virtual std::string GetCommandName(uint8_t module, uint8_t code, uint8_t interval) const = 0;
};

class TCustomVornDevice : public TCustomMeasurer {
  K_CLASS(TCustomVornDevice, TCustomMeasurer)
 public:
  using TCustomMeasurer::TCustomMeasurer;

  // Same word at 0, bytes at 6 and 7 (the write bit included), words at 8 and 10.
  bool MatchHeader(const uint8_t* received, const uint8_t* request) const override;

  // 10 for the Tarvik-8.80L, 11 for the Vorn AS; written widened to 16 bits at offset 10.
  uint8_t DeviceTypeCode() const { return deviceTypeCode_; }
  void SetDeviceTypeCode(uint8_t code) { deviceTypeCode_ = code; }
  // The connection's Lum device address, at offset 8.
  uint16_t DeviceAddress() const { return deviceAddress_; }
  void SetDeviceAddress(uint16_t address) { deviceAddress_ = address; }

  // A complete payload-less frame of 25 bytes: the header from `fields` (Command exactly as given,
  // so a write passes the code with the write bit), this device's address and type code, zeros at
  // offsets 0, 2 and 22, and the checksum of the 24 header bytes.
  virtual TDevByteArray BuildHeader(const TLumRequestFields& fields) const = 0;

 private:
  uint8_t deviceTypeCode_ = 0;
  uint16_t deviceAddress_ = 0;
};
