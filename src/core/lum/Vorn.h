#pragma once
// TVorn: the Lum exchanges with a Tarvik-8.80L or Vorn AS meter.
//
// Each exchange writes one request frame and reads one reply: the reply header is looked for in
// the incoming bytes (stray bytes before it are skipped one at a time, at most kMaxResyncSkip of
// them), then its payload is read and its checksum checked. The outcome is the Boolean result and
// Status (see TDeviceStatus):
//
//   0 / 26            success (26: data of the current period)
//   the meter's code  the reply header carried it (7 busy, 15 password needed, 17 wrong password…)
//   -1                reply cut short, wrong length, data on a write, or wrong checksum (a reply
//                     with a wrong checksum is asked for once more; the same bytes again are taken)
//   -2                the frame did not go out whole
//   -3                no reply at all; -4 bytes but no reply header to this request
//   -5 / -6           password too long / with characters other than 0-9, A-Z, a-z
//   -7                ReadCommand called with an expected length and buffer that do not agree
//
// Waits: reading the reply header (and each byte while resynchronising) uses the phase-0 timeout,
// the payload the phase-1 timeout; both follow the channel kind (GetTimeout) unless overridden.
#include <functional>
#include <optional>
#include <string_view>

#include "core/lum/CustomDevice.h"
#include "core/lum/FirmwareVersion.h"

class TVorn : public TCustomVornDevice {
  K_CLASS(TVorn, TCustomVornDevice)
 public:
  // The most bytes skipped while looking for a reply header.
  static constexpr size_t kMaxResyncSkip = 64 * 1024;

  explicit TVorn(const TChannelParams& params, IClock& clock = DefaultClock());
  explicit TVorn(std::unique_ptr<TPCACustom> channel);

  std::string GetErrorText() const override;
  std::string GetCommandName(uint8_t module, uint8_t code, uint8_t interval) const override;
  TDevByteArray BuildHeader(const TLumRequestFields& fields) const override;

  // One read exchange. `fields` are the command's header fields (Length and the write bit are
  // ignored: a read request has no payload). The buffer counts as given when it is not empty:
  //   expectedLength > 0 with a buffer: the reply must carry exactly that many bytes;
  //   expectedLength 0 without a buffer: any length is taken and the buffer sized to it;
  //   any other combination fails with -7.
  // On return expectedLength holds the reply's payload length; on success the buffer holds the
  // payload. Succeeds only with Status 0 or 26.
  bool ReadCommand(const TLumRequestFields& fields, int& expectedLength, TDevByteArray& buffer);
  // One write exchange: the request carries `length` bytes of `data` (fields.Length must equal
  // `length`); the meter's reply must be empty with Status 0.
  bool WriteCommand(const TLumRequestFields& fields, const uint8_t* data, size_t length);
  // One password exchange. Kind 0 lifts the first-level password, 1 the second, 2 the third;
  // 3 sets the first-level password, 4 the second. A wrong password comes back as Status 17.
  bool UnlockPassword(int kind, const std::string& password);

  // The firmware-version check of the exchange (see FirmwareVersion.h).
  static bool CheckFirmwareVersion(std::string_view text, TFirmwareVersion& version, std::string& message) {
    return ::CheckFirmwareVersion(text, version, message);
  }

  // The counts that decorate the text of Status -1 (both 0 after every reset).
  int ExpectedBytes() const { return expectedBytes_; }
  int ReceivedBytes() const { return receivedBytes_; }
  // Whether the last reply's checksum was wrong (Status -1).
  bool ChecksumWrong() const { return checksumWrong_; }
  // Whether the last reply was taken with a wrong checksum: the request went twice and both
  // replies were the same bytes.
  bool ChecksumAccepted() const { return checksumAccepted_; }
  // The last reply frame (header, payload, checksum); empty when none was read.
  const TDevByteArray& ReplyFrame() const { return reply_; }
  // The default time field, as every request carries it.
  const TLumTimeField& DefaultTimeField() const { return defaultTimeField_; }

  // Milliseconds for phase 0 (each read while the reply header is awaited) or phase 1 (each read
  // of the payload), by the channel kind:
  //   direct line, optical head or no channel 1000 / 5000; phone modem 2000 / 10000;
  //   radio modem 15000 / 30000; TCP 3000 / 5000; parameters not available 15000 / 30000.
  int GetTimeout(int phase);
  // Fixed timeouts instead of those of the channel kind (a stand-in meter, tests).
  void OverrideTimeouts(int phase0Ms, int phase1Ms) { timeoutOverride_ = {phase0Ms, phase1Ms}; }
  void ClearTimeoutOverride() { timeoutOverride_.reset(); }

  // Asked while a reply header is being looked for: a pending stop ends the search (Status -4).
  void SetStopRequested(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

 private:
  void ResetCounts();
  bool WriteFrame(const TDevByteArray& frame);
  // The payload length, the reply in reply_.
  int SendRequest(const TDevByteArray& header);
  // Writes the frame and reads the reply to `request` (its header); a reply with a wrong checksum
  // is asked for once more, and taken when it comes back the same.
  int Exchange(const TDevByteArray& frame, const uint8_t* request);
  int ReceiveResponse(const uint8_t* request);
  // The payload length and the matched 25 bytes, or -1.
  int ReceiveHeader(const uint8_t* request, TDevByteArray& header);
  // Reads exactly `count` bytes; false when a read delivers nothing first.
  bool ReadExactly(uint8_t* into, size_t count, int timeoutMs, size_t& got);

  TLumTimeField defaultTimeField_ = kLumDefaultTimeField;
  int expectedBytes_ = 0;
  int receivedBytes_ = 0;
  bool checksumWrong_ = false;
  bool checksumAccepted_ = false;
  TDevByteArray reply_;
  std::optional<std::pair<int, int>> timeoutOverride_;
  std::function<bool()> stopRequested_;
};
