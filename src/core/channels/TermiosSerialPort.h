#pragma once
// A serial port (or pseudo-terminal) through termios. The port is held exclusively (an advisory
// lock plus TIOCEXCL); reads time the gap between bytes with poll, since VTIME counts only in
// steps of 100 ms.
#include "core/channels/SerialPort.h"

class TTermiosSerialPort final : public ISerialPort {
 public:
  TTermiosSerialPort() = default;
  ~TTermiosSerialPort() override;

  TOpenResult Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool Configure(uint32_t baudRate) override;
  bool SetRTS(bool on) override;
  bool SetDTR(bool on) override;
  TModemLines ModemLines() override;
  void Purge() override;
  void CancelIo() override;
  TSerialIoResult Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) override;
  TSerialIoResult Write(const uint8_t* data, size_t count, int timeoutMs) override;

  int Descriptor() const { return fd_; }

 private:
  bool SetLine(int bit, bool on);
  int fd_ = -1;
};
