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
//   -1                reply cut short, wrong length, or data on a write
//   -2                the frame did not go out whole
//   -3                no reply at all; -4 bytes but no reply header to this request
//   -5 / -6           password too long / with characters other than 0-9, A-Z, a-z
//   -7                ReadCommand called with an expected length and buffer that do not agree
//
// A wrong checksum is most often line noise, but some meters compute it their own way. A read whose
// reply has a wrong checksum is asked for once more, and the second reply is taken whatever its
// checksum; a write, password or restart is never sent twice for it (the first may have acted):
// its reply is taken as it is. ChecksumAccepted() tells the caller, who warns the user.
//
// A reply that comes after its request timed out is recognised by its header: while the answer to
// another request is awaited it is skipped whole (LateReplies()), not read as that answer.
//
// Waits: reading the reply header (and each byte while resynchronising) uses the phase-0 timeout,
// the payload the phase-1 timeout; both follow the channel kind (GetTimeout) unless overridden.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/lum/CustomDevice.h"
#include "core/lum/FirmwareVersion.h"

class TVorn : public TCustomVornDevice {
  K_CLASS(TVorn, TCustomVornDevice)
 public:
  // The most bytes skipped while looking for a reply header.
  static constexpr size_t kMaxResyncSkip = 64 * 1024;
  // The most requests remembered as not answered in time.
  static constexpr size_t kMaxUnanswered = 16;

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
  // Whether the last operation took a reply whose checksum was wrong.
  bool ChecksumAccepted() const { return checksumAccepted_; }
  // Replies to earlier requests that timed out, skipped during the last operation / since the
  // device was made.
  int LateReplies() const { return lateReplies_; }
  int LateRepliesTotal() const { return lateRepliesTotal_; }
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
  // What a reply brings: data asked for (a read), or the acknowledgement of something the meter
  // may already have done (a write, a password, a restart).
  enum class TReplyUse { Data, Acknowledgement };

  void ResetCounts();
  bool WriteFrame(const TDevByteArray& frame);
  // The payload length, the reply in reply_.
  int SendRequest(const TDevByteArray& header);
  // Writes the frame and reads the reply to `request` (its header), with the checksum rule of `use`.
  int Exchange(const TDevByteArray& frame, const uint8_t* request, TReplyUse use);
  // The payload length; sets checksumWrong_ when the reply read whole fails its checksum.
  int ReceiveResponse(const uint8_t* request);
  // The payload length and the matched 25 bytes, or -1.
  int ReceiveHeader(const uint8_t* request, TDevByteArray& header);
  // Whether `received` (a header) answers a request that timed out; forgets that request.
  bool TakeUnanswered(const uint8_t* received);
  // Reads exactly `count` bytes; false when a read delivers nothing first.
  bool ReadExactly(uint8_t* into, size_t count, int timeoutMs, size_t& got);

  TLumTimeField defaultTimeField_ = kLumDefaultTimeField;
  int expectedBytes_ = 0;
  int receivedBytes_ = 0;
  bool checksumWrong_ = false;
  bool checksumAccepted_ = false;
  int lateReplies_ = 0;
  int lateRepliesTotal_ = 0;
  // Request headers that got no reply in time, oldest first: their replies may still come.
  std::vector<TDevByteArray> unanswered_;
  TDevByteArray reply_;
  std::optional<std::pair<int, int>> timeoutOverride_;
  std::function<bool()> stopRequested_;
};
