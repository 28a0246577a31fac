#pragma once
// TMeterSim: the stand-in meter on its lines. It serves TCP connections, a serial device or a
// pseudo-terminal pair of its own on one thread, finds the request frames in what arrives (noise,
// damaged frames and other meters' frames are logged and left unanswered), lets the engine answer
// them, plays the configured faults, paces the replies like a real line and keeps a frame log.
//
//   TMeterSim sim(options);             // the state file, if any, is loaded here (see Ok())
//   uint16_t port = sim.ListenTcp(0);   // a free loopback port
//   std::string path = sim.OpenPty();   // the terminal the configurator opens
//   sim.SetFaults(faults);              // at any time, from any thread
//   sim.Engine().ReadBlock(10, 7);      // what the meter holds (the first of several)
//   sim.Meter(3)->ReadBlock(10, 7);     // what the meter at address 3 holds
//   sim.Log().Records();                // what went over the lines
//   sim.Stop();                         // also on destruction
//
// Several meters (options.Meters) share the lines as meters share an RS-485 bus: a frame is
// answered by the meter of its address and type code, if any, and the reply goes to every
// connection.
//
// Waits (latency, pacing) go through the clock given; with a fake clock nothing sleeps for real.
// The silence that throws away an unfinished frame is measured in real time, as the kernel's poll
// measures it.
//
// Modem lines: a pseudo-terminal carries no CTS, DSR or DCD, so the meter reports them through
// ModemLines() (CTS and DSR on, DCD while a modem call is up) and a test gives the configurator's
// serial channel a port that reads them from there: SetSerialPortFactory(SimLinesPortFactory(sim))
// (SimLinesSerialPort.h).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/channels/SerialPort.h"
#include "sim/MeterEngine.h"
#include "sim/SimFrameLog.h"
#include "sim/SimLines.h"
#include "sim/SimOptions.h"

class TMeterSim {
 public:
  explicit TMeterSim(const TMeterSimOptions& options, IClock& clock = DefaultClock());
  ~TMeterSim();
  TMeterSim(const TMeterSim&) = delete;
  TMeterSim& operator=(const TMeterSim&) = delete;

  // False when the meter could not start as asked (its state file); Error() says why.
  bool Ok() const { return ok_; }
  std::string Error() const;

  // Listens on host:port (0: a free port); the port, or 0 with Error() set.
  uint16_t ListenTcp(uint16_t port = 0, const std::string& host = "127.0.0.1");
  // A new pseudo-terminal pair; the path of the end the configurator opens, or empty with Error().
  std::string OpenPty();
  // A serial device at the options' rate (9600 without one); false with Error().
  bool OpenSerial(const std::string& path);
  // Ends serving and closes every line; the meter's data stays readable.
  void Stop();

  void SetFaults(const TSimFaults& faults);
  TSimFaults Faults() const;

  // The handshake lines as the configurator's port would see them.
  TModemLines ModemLines() const;

  // The first meter (the only one unless several were asked for).
  TMeterEngine& Engine() { return *engines_.front(); }
  const TMeterEngine& Engine() const { return *engines_.front(); }
  // The meter at `address`; null when there is none.
  TMeterEngine* Meter(uint16_t address);
  TSimFrameLog& Log() { return log_; }
  const TSimFrameLog& Log() const { return log_; }

 private:
  struct TLine;
  void EnsureRunning();
  void Wake();
  void Run();
  void Accept(TSimHandle listener);
  void ReadLine(TLine& line);
  void Process(TLine& line);
  void HandleFrame(TLine& line, const TDevByteArray& frame);
  // The meter a request is for (its address and type code); null for another device's.
  TMeterEngine* Addressed(const TLumHeader& request);
  bool HandleModem(TLine& line);
  bool HandleOptical(TLine& line);
  void Drop(TLine& line, int frames);
  // Sends on `line` and, on a shared bus, on every other connection; paced at `line`'s rate. False
  // when `line` did not take it.
  bool Send(TLine& line, const TDevByteArray& bytes);
  bool WriteAll(TLine& line, const uint8_t* data, size_t size);
  void CloseLine(TLine& line);
  void SetError(std::string error);

  const TMeterSimOptions options_;
  IClock& clock_;
  std::vector<std::unique_ptr<TMeterEngine>> engines_;
  const bool bus_;
  TSimFrameLog log_;
  bool ok_ = true;

  mutable std::mutex mutex_;  // error, faults, lines and listeners added from outside
  std::string error_;
  TSimFaults faults_;
  uint64_t faultsGeneration_ = 0;
  std::atomic<bool> droppedOnce_{false};  // a connection has been dropped (DropOnce)
  std::vector<TSimHandle> listeners_;
  std::vector<std::unique_ptr<TLine>> lines_;

  std::atomic<bool> stop_{false};
  std::atomic<bool> carrier_{false};
  TSimHandle wake_[2] = {kNoSimHandle, kNoSimHandle};
  std::thread thread_;
};
