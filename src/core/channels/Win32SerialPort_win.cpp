// A COM port through Win32: opened exclusively for overlapped I/O, line settings by DCB, driver
// buffers of 30720 bytes each way, reads timed by the port's own timeouts (the interval between
// two bytes and the total), waits bounded by the caller's limits.
#include <algorithm>
#include <cstring>

#include "core/channels/SerialPort.h"
#include "core/common/Wide_win.h"

namespace {

constexpr DWORD kDriverBufferBytes = 30720;

// An event of one overlapped operation, released with it.
class TOverlapped {
 public:
  TOverlapped() { block_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~TOverlapped() {
    if (block_.hEvent) ::CloseHandle(block_.hEvent);
  }
  TOverlapped(const TOverlapped&) = delete;
  TOverlapped& operator=(const TOverlapped&) = delete;
  bool Valid() const { return block_.hEvent != nullptr; }
  OVERLAPPED* Get() { return &block_; }

 private:
  OVERLAPPED block_{};
};

class TWin32SerialPort final : public ISerialPort {
 public:
  ~TWin32SerialPort() override { Close(); }

  TOpenResult Open(const std::string& path) override {
    Close();
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      switch (::GetLastError()) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
          return TOpenResult::Busy;  // another program holds the port
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
          return TOpenResult::NotFound;
        default:
          return TOpenResult::Failed;
      }
    }
    handle_ = h;
    ::SetupComm(handle_, kDriverBufferBytes, kDriverBufferBytes);
    timeouts_ = {};
    timeoutsSet_ = false;
    return TOpenResult::Ok;
  }

  void Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    ::CancelIoEx(handle_, nullptr);
    ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  bool Configure(uint32_t baudRate) override {
    if (!IsOpen() || baudRate == 0) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle_, &dcb)) return false;
    dcb.BaudRate = baudRate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // The lines stay as they were set.
    dcb.fDtrControl = dtr_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = rts_ ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    return ::SetCommState(handle_, &dcb) != 0;
  }

  bool SetRTS(bool on) override {
    if (!IsOpen() || !::EscapeCommFunction(handle_, on ? SETRTS : CLRRTS)) return false;
    rts_ = on;
    return true;
  }

  bool SetDTR(bool on) override {
    if (!IsOpen() || !::EscapeCommFunction(handle_, on ? SETDTR : CLRDTR)) return false;
    dtr_ = on;
    return true;
  }

  TModemLines ModemLines() override {
    TModemLines lines;
    DWORD status = 0;
    if (!IsOpen() || !::GetCommModemStatus(handle_, &status)) return lines;
    lines.CTS = status & MS_CTS_ON;
    lines.DSR = status & MS_DSR_ON;
    lines.DCD = status & MS_RLSD_ON;
    return lines;
  }

  void Purge() override {
    if (!IsOpen()) return;
    // Output is discarded only when some is still queued (a write that ran out of time): a purge of
    // an empty queue may drop bytes the other side has not taken in yet.
    DWORD errors = 0;
    COMSTAT state{};
    const bool queued = ::ClearCommError(handle_, &errors, &state) && state.cbOutQue > 0;
    ::PurgeComm(handle_, PURGE_RXCLEAR | (queued ? PURGE_TXCLEAR : 0));
  }

  void CancelIo() override {
    if (IsOpen()) ::CancelIoEx(handle_, nullptr);
  }

  TSerialIoResult Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) override {
    if (!IsOpen()) return {TSerialIoResult::TKind::NotOpen, 0};
    if (count == 0) return {};
    COMMTIMEOUTS t = timeouts_;
    // The first byte is awaited up to the total; after it, a gap longer than gapMs ends the read.
    t.ReadIntervalTimeout = static_cast<DWORD>(std::max(gapMs, 1));
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = static_cast<DWORD>(std::max(timeoutMs, 1));
    if (!SetTimeouts(t)) return {TSerialIoResult::TKind::Failed, 0};
    DWORD got = 0;
    const TSerialIoResult::TKind kind = Transfer(false, buffer, static_cast<DWORD>(count), timeoutMs, got);
    // A read that ran past the port's own limit keeps what came.
    if (kind == TSerialIoResult::TKind::TimedOut) return {TSerialIoResult::TKind::Done, got};
    return {kind, got};
  }

  TSerialIoResult Write(const uint8_t* data, size_t count, int timeoutMs) override {
    if (!IsOpen()) return {TSerialIoResult::TKind::NotOpen, 0};
    if (count == 0) return {};
    COMMTIMEOUTS t = timeouts_;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = static_cast<DWORD>(std::max(timeoutMs, 1));
    if (!SetTimeouts(t)) return {TSerialIoResult::TKind::Failed, 0};
    DWORD sent = 0;
    TSerialIoResult::TKind kind =
        Transfer(true, const_cast<uint8_t*>(data), static_cast<DWORD>(count), timeoutMs, sent);
    if (kind == TSerialIoResult::TKind::Done && sent < count) kind = TSerialIoResult::TKind::TimedOut;
    return {kind, sent};
  }

 private:
  bool SetTimeouts(const COMMTIMEOUTS& t) {
    if (timeoutsSet_ && std::memcmp(&t, &timeouts_, sizeof t) == 0) return true;
    if (!::SetCommTimeouts(handle_, const_cast<COMMTIMEOUTS*>(&t))) return false;
    timeouts_ = t;
    timeoutsSet_ = true;
    return true;
  }

  // One overlapped read or write, waited for up to the limit plus a margin for the port's own
  // timeouts; cancelled when the wait runs out.
  TSerialIoResult::TKind Transfer(bool write, uint8_t* bytes, DWORD count, int timeoutMs, DWORD& moved) {
    moved = 0;
    TOverlapped io;
    if (!io.Valid()) return TSerialIoResult::TKind::Failed;
    const BOOL started = write ? ::WriteFile(handle_, bytes, count, nullptr, io.Get())
                               : ::ReadFile(handle_, bytes, count, nullptr, io.Get());
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return TSerialIoResult::TKind::Failed;
    const DWORD waitMs = static_cast<DWORD>(std::max(timeoutMs, 0)) + 1000;
    bool timedOut = false;
    if (::WaitForSingleObject(io.Get()->hEvent, waitMs) != WAIT_OBJECT_0) {
      ::CancelIoEx(handle_, io.Get());
      timedOut = true;
    }
    // After a cancel this waits for the operation to end, with what it moved so far.
    if (!::GetOverlappedResult(handle_, io.Get(), &moved, TRUE)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_OPERATION_ABORTED) return TSerialIoResult::TKind::TimedOut;
      return TSerialIoResult::TKind::Failed;
    }
    return timedOut ? TSerialIoResult::TKind::TimedOut : TSerialIoResult::TKind::Done;
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool rts_ = false, dtr_ = false;
  COMMTIMEOUTS timeouts_{};
  bool timeoutsSet_ = false;
};

}  // namespace

std::unique_ptr<ISerialPort> NewSystemSerialPort() { return std::make_unique<TWin32SerialPort>(); }

std::string SerialPortPath(const std::string& portName) {
  if (portName.find_first_of("\\/") != std::string::npos) return portName;
  return "\\\\.\\" + portName;
}
