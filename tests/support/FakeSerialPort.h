#pragma once
// A scripted serial line for the serial channel: handshake lines the test sets, replies that
// follow the bytes written (a modem answering AT commands), and one log of everything the channel
// did to the port, interleaved with the pauses it took on TFakeLineClock.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/channels/SerialPort.h"
#include "core/common/Clock.h"

class TFakeSerialLine : public std::enable_shared_from_this<TFakeSerialLine> {
 public:
  // What opening and configuring the port gives.
  ISerialPort::TOpenResult OpenResult = ISerialPort::TOpenResult::Ok;
  bool ConfigureOk = true;
  // Input lines of the port.
  bool CTS = true;
  bool DSR = true;
  bool DCD = false;
  // Output lines and rate as the channel left them.
  bool RTS = false;
  bool DTR = false;
  uint32_t BaudRate = 0;
  bool Open = false;
  int LastWriteTimeoutMs = 0;  // the time limit of the last write

  // A port object on this line (what the channel owns).
  std::unique_ptr<ISerialPort> NewPort();

  // When the channel writes exactly `written`, `reply` becomes readable and `then` runs (raise the
  // carrier, drop CTS...). Scripted replies are used in order; a write that does not match the
  // next one gets no reply.
  void OnWrite(std::string written, std::string reply, std::function<void()> then = {});
  // Bytes readable now.
  void Feed(const std::string& bytes);

  // "open PATH", "close", "baud N", "RTS 1", "DTR 0", "purge", "cancel",
  // "write BYTES", "read COUNT/TIMEOUT/GAP", "sleep MS" (BYTES printable, \r, \xNN).
  std::vector<std::string> Log() const;
  void AddLog(std::string entry);
  void ClearLog();
  // Every byte the channel wrote, in order.
  std::string Written() const;

  static std::string Printable(const std::string& bytes);

 private:
  friend class TFakeSerialPort;
  struct TScripted {
    std::string written, reply;
    std::function<void()> then;
  };
  mutable std::mutex mutex_;
  std::deque<TScripted> script_;
  std::string input_;
  std::string written_;
  std::vector<std::string> log_;
};

// A fake clock whose sleeps also go into the line's log, so that line changes and pauses can be
// checked in one sequence.
class TFakeLineClock final : public IClock {
 public:
  explicit TFakeLineClock(std::shared_ptr<TFakeSerialLine> line) : line_(std::move(line)) {}
  TimePoint Now() const override { return clock_.Now(); }
  WallTime WallNow() const override { return clock_.WallNow(); }
  void SleepFor(Duration d) override;
  std::vector<Duration> Sleeps() const { return clock_.Sleeps(); }

 private:
  std::shared_ptr<TFakeSerialLine> line_;
  TFakeClock clock_;
};
