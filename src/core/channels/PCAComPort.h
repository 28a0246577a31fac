#pragma once
// The channel over a serial port, in four modes: a direct RS-232 line, a telephone modem driven by
// AT commands, a radio modem with its command prompt, and an optical head whose speed is set by a
// code byte. The port itself is opened at construction and closed at destruction; Open and Close
// bring the link to the meter up and down (line supply, dialling, carrier, the head's speed).
#include <memory>
#include <string>
#include <vector>

#include "core/channels/PCACustom.h"
#include "core/channels/SerialPort.h"

class TPCAComPort : public TPCACustom {
 public:
  // Byte gap that ends a read, by mode (the optical head uses the direct line's).
  static constexpr int kGapDirectMs = 25;
  static constexpr int kGapPhoneModemMs = 500;
  static constexpr int kGapRadioModemMs = 1000;
  static constexpr size_t kReplyCapacity = 255;  // bytes read for each modem reply

  // Opens and configures the port. Failures leave the channel without a port and the code as the
  // last error: 4 another record type, 10 the port is in use, 11 no such port, 23 the line
  // settings were refused, 14 a modem mode without CTS. `port` replaces the port object that
  // NewSerialPort() would make.
  explicit TPCAComPort(const TChannelParams& params, IClock& clock = DefaultClock(),
                       std::unique_ptr<ISerialPort> port = nullptr);
  ~TPCAComPort() override;

  // Direct line: the line-supply pulse when asked for. Phone modem: the AT dialogue and dialling
  // (14 no CTS, 17 no answer to the initialisation, 16 no carrier). Radio modem: its prompt and
  // call (14, 17, 16). Optical head: the speed code at 9600 baud, then the configured rate.
  int Open() override;
  // Hangs up the modem or drops the line-supply; the port stays open.
  int Close() override;
  bool SameParams(const TChannelParams& params) const override;
  bool ParamsDiffer(const TChannelParams& params) const override;
  int GetParams(TChannelParams& params) override;
  int SetParams(const TChannelParams& params) override;
  // Modem modes need the carrier (22 without it); a write first discards the port's buffers.
  int Write(const uint8_t* data, size_t count, size_t& written) override;
  int Read(uint8_t* buffer, size_t count, int timeoutMs, size_t& readCount) override;
  // 0 when DSR is on, else 24.
  int LineState() override;
  void CancelIo() override;

  bool PortOpen() const { return port_ && port_->IsOpen(); }
  int GapMs() const { return gapMs_; }

 protected:
  TIoOutcome DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) override;
  TIoOutcome DoWrite(const uint8_t* data, size_t count, int waitMs, size_t& written) override;
  // The port's own limit: 20 ms per byte plus 2000 ms.
  int WriteWaitMs(size_t count) const override;

 private:
  bool ModemMode() const;
  bool CarrierOrDirect();
  void ApplyTimeouts();
  bool ApplyBaudRate(uint32_t baudRate);
  void SetLines(bool on);
  void LineSupplyPulse();
  void Pause(int ms);
  // One step of a modem dialogue: sends `text` and returns the reply as a zero-terminated text.
  std::string Converse(const std::string& text, int timeoutMs);
  int OpenPhoneModem();
  int OpenRadioModem();
  int OpenOpticalHead();
  void HangUpPhone();
  void HangUpRadio();

  TChannelParams params_;
  std::unique_ptr<ISerialPort> port_;
  int gapMs_ = kGapDirectMs;
};

// The byte that sets the optical head to a baud rate.
uint8_t OpticalSpeedCode(uint32_t baudRate);

// Whether a phone modem's reply to the first command, and to the initialisation string, counts as
// an answer.
bool PhoneModemAnswered(const std::string& reply);
bool PhoneModemInitAccepted(const std::string& reply);

// Replaces the list with the serial ports present: every tty under `sysClassTty` with a device
// behind it (an 8250 slot without a UART is left out), ordered by name and then by number
// (ttyS2 before ttyS10), then the full paths of the stable names under `serialById`. Raises
// "FillCOMPortList: параметр COMPortList не может быть nil" without a list.
// On Windows the list is the system's device names COM1, COM2, ... (ComPortNamesInOrder), and the
// two folders are not used.
void FillCOMPortList(std::vector<std::string>* COMPortList, const std::string& sysClassTty = "/sys/class/tty",
                     const std::string& serialById = "/dev/serial/by-id");
// The names among `deviceNames` that are COM followed by a number above 0 (letters in any case),
// ordered by that number: COM2 before COM10.
std::vector<std::string> ComPortNamesInOrder(const std::vector<std::string>& deviceNames);
