#pragma once
// The byte pipe between the configurator and one meter. A channel never raises: every operation
// returns 0 or -1 and leaves a code in LastError(), whose text PCAErrorText() gives.
//
// The device object owns the channel and does the reading and writing; the exchange thread opens
// and closes it. A channel belongs to the thread that created it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/channels/ChannelParams.h"
#include "core/common/Clock.h"

// Channel error codes (LastError()).
enum TPCAError : int {
  pceOK = 0,
  pceNotImplemented = 1,
  pceNotInitialized = 2,
  pceInvalidHandle = 3,
  pceInvalidPCAType = 4,
  pceTimeout = 5,
  pcePortBusy = 10,
  pceComPortNotFound = 11,
  pceWriteError = 12,
  pceReadError = 13,
  pceModemNotFound = 14,
  pceInvalidPortName = 15,
  pceModemConnectFailed = 16,
  pceModemInitFailed = 17,
  pceSocketCreateFailed = 18,
  pceServerNotFound = 19,
  pceInvalidIPAndPort = 20,
  pceInvalidAddress = 21,
  pceConnectionLost = 22,
  pcePortInitFailed = 23,
  pceDeviceUndefined = 24,
  pceNoOpticalHead = 25,
};

// The text of a channel error code; 0 gives an empty text, an unknown code "Неизвестный код
// ошибки.".
std::string PCAErrorText(int code);

class TPCACustom {
 public:
  // The clock times the channel's own pauses (around a TCP connect, the serial line pulses).
  explicit TPCACustom(IClock& clock = DefaultClock()) : clock_(clock) {}
  virtual ~TPCACustom() = default;
  TPCACustom(const TPCACustom&) = delete;
  TPCACustom& operator=(const TPCACustom&) = delete;

  // Makes the channel ready for data (connects, dials, switches the optical head). 0 or -1.
  virtual int Open();
  // Whether `params` addresses the same port or endpoint as this channel.
  virtual bool SameParams(const TChannelParams& params) const;
  // For a record of the same port: whether it differs in a setting that matters.
  virtual bool ParamsDiffer(const TChannelParams& params) const;
  // Ends the link. 0 or -1.
  virtual int Close();
  // Writes the channel's current parameters into `params`. 0 or -1.
  virtual int GetParams(TChannelParams& params);
  // Applies a new record to the existing channel. 0 or -1.
  virtual int SetParams(const TChannelParams& params);

  // Writes `count` bytes; `written` tells how many went out (the caller compares). 0 or -1
  // (12 the wait ran out or the write failed, 22 the link is gone).
  virtual int Write(const uint8_t* data, size_t count, size_t& written);
  // Reads what arrives within `timeoutMs`: at least one byte, at most `count`. 0 or -1 (13 nothing
  // arrived or the read failed, 19 the peer ended the stream, 22 the link is gone).
  virtual int Read(uint8_t* buffer, size_t count, int timeoutMs, size_t& readCount);

  // 0 when the far device is present, else 24.
  virtual int LineState();
  // Whether the last read or write found the link gone (the peer closed the connection, the
  // carrier dropped): nothing more passes until the channel is opened again.
  virtual bool LinkLost() const { return lastError_ == pceConnectionLost; }
  // Cancels pending input and output.
  virtual void CancelIo() = 0;

  int LastError() const { return lastError_; }
  // The code's text, followed by what the channel knows of the cause when it knows more
  // ("Удаленный сервер не найден. 127.0.0.1:5001: соединение отклонено (порт закрыт)").
  std::string LastErrorText() const {
    std::string text = PCAErrorText(lastError_);
    if (lastErrorDetail_.empty()) return text;
    if (!text.empty() && text.back() != '.') text += '.';
    return (text.empty() ? text : text + " ") + lastErrorDetail_;
  }
  // Where and why the last failure happened, for the user: the address or port and the cause, with
  // what to do about it ("127.0.0.1:5001: соединение отклонено"); empty when nothing more is known.
  const std::string& LastErrorDetail() const { return lastErrorDetail_; }
  // Bytes moved both ways since the channel was made.
  int64_t BytesMoved() const { return bytesMoved_; }

 protected:
  enum class TIoOutcome {
    Done,         // at least one byte moved (for a write: `count` bytes, or fewer when it ended)
    TimedOut,     // the wait ran out with nothing moved
    EndOfStream,  // the peer ended the stream
    StartFailed,  // the operation could not start: no handle, broken link
    Failed,       // the operation failed while it ran
  };
  // The transport primitives under the common Read and Write.
  virtual TIoOutcome DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) = 0;
  virtual TIoOutcome DoWrite(const uint8_t* data, size_t count, int waitMs, size_t& written) = 0;
  // How long a write of `count` bytes may take.
  virtual int WriteWaitMs(size_t /*count*/) const { return 2000; }

  // A new code forgets the cause of the last one.
  void SetLastError(int code) {
    lastError_ = code;
    lastErrorDetail_.clear();
  }
  void SetLastErrorDetail(std::string detail) { lastErrorDetail_ = std::move(detail); }
  IClock& Clock() const { return clock_; }

 private:
  IClock& clock_;
  int lastError_ = pceNotImplemented;
  std::string lastErrorDetail_;
  int64_t bytesMoved_ = 0;
};
