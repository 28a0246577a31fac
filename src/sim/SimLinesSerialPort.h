#pragma once
// A serial port for the configurator's side of a pseudo-terminal that reports the handshake lines
// of a stand-in meter: the terminal itself has none, so CTS, DSR and DCD come from
// TMeterSim::ModemLines() (a modem call raises DCD). Everything else is the ordinary termios port.
//
//   TMeterSim sim(options);                            // options.Modem = TSimModem::Phone
//   const std::string path = sim.OpenPty();
//   SetSerialPortFactory(SimLinesPortFactory(sim));   // before the channel is built
//   ... a serial channel in phone-modem mode on `path` dials, talks and hangs up ...
//   SetSerialPortFactory({});
#include "core/channels/TermiosSerialPort.h"
#include "sim/MeterSim.h"

class TSimLinesSerialPort final : public ISerialPort {
 public:
  explicit TSimLinesSerialPort(const TMeterSim& sim) : sim_(sim) {}

  TOpenResult Open(const std::string& path) override { return port_.Open(path); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  bool Configure(uint32_t baudRate) override { return port_.Configure(baudRate); }
  bool SetRTS(bool on) override { return port_.SetRTS(on) || port_.IsOpen(); }
  bool SetDTR(bool on) override { return port_.SetDTR(on) || port_.IsOpen(); }
  TModemLines ModemLines() override { return port_.IsOpen() ? sim_.ModemLines() : TModemLines{}; }
  void Purge() override { port_.Purge(); }
  void CancelIo() override { port_.CancelIo(); }
  TSerialIoResult Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) override {
    return port_.Read(buffer, count, timeoutMs, gapMs);
  }
  TSerialIoResult Write(const uint8_t* data, size_t count, int timeoutMs) override {
    return port_.Write(data, count, timeoutMs);
  }

 private:
  const TMeterSim& sim_;
  TTermiosSerialPort port_;
};

// A factory for SetSerialPortFactory; the meter must outlive the ports it makes.
inline TSerialPortFactory SimLinesPortFactory(const TMeterSim& sim) {
  return [&sim] { return std::make_unique<TSimLinesSerialPort>(sim); };
}
