/*
 * Implements a scripted fake serial port for tests. Every port from TFakeSerialLine::NewPort
 * shares the line object, which holds the open flag, modem lines, queued input, written bytes, a
 * log and a script, all guarded by one mutex. Each port call appends a log entry and then changes
 * that shared state. Write compares its bytes with the first scripted entry and, on an exact
 * match, queues that entry's reply as input and runs its callback. Read never waits: it only hands
 * out what is already queued.
 */
#include "tests/support/FakeSerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

class TFakeSerialPort final : public ISerialPort {
 public:
  explicit TFakeSerialPort(std::shared_ptr<TFakeSerialLine> line) : line_(std::move(line)) {}

  // The port counts as open only when OpenResult is Ok; that result is returned either way.
  TOpenResult Open(const std::string& path) override {
    line_->AddLog("open " + path);
    std::lock_guard lock(line_->mutex_);
    line_->Open = line_->OpenResult == TOpenResult::Ok;
    return line_->OpenResult;
  }
  void Close() override {
    line_->AddLog("close");
    std::lock_guard lock(line_->mutex_);
    line_->Open = false;
  }
  bool IsOpen() const override {
    std::lock_guard lock(line_->mutex_);
    return line_->Open;
  }
  bool Configure(uint32_t baudRate) override {
    line_->AddLog("baud " + std::to_string(baudRate));
    std::lock_guard lock(line_->mutex_);
    // A failed Configure keeps the previous baud rate.
    if (line_->ConfigureOk) line_->BaudRate = baudRate;
    return line_->ConfigureOk;
  }
  bool SetRTS(bool on) override {
    line_->AddLog(std::string("RTS ") + (on ? "1" : "0"));
    std::lock_guard lock(line_->mutex_);
    line_->RTS = on;
    return true;
  }
  bool SetDTR(bool on) override {
    line_->AddLog(std::string("DTR ") + (on ? "1" : "0"));
    std::lock_guard lock(line_->mutex_);
    line_->DTR = on;
    return true;
  }
  TModemLines ModemLines() override {
    std::lock_guard lock(line_->mutex_);
    return {line_->CTS, line_->DSR, line_->DCD};
  }
  void Purge() override {
    line_->AddLog("purge");
    std::lock_guard lock(line_->mutex_);
    line_->input_.clear();
  }
  // Cancelling only adds a log entry.
  void CancelIo() override { line_->AddLog("cancel"); }

  // Timeout and gap appear only in the log; the call returns at once with up to count queued
  // bytes, possibly none.
  TSerialIoResult Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) override {
    line_->AddLog("read " + std::to_string(count) + "/" + std::to_string(timeoutMs) + "/" +
                  std::to_string(gapMs));
    std::lock_guard lock(line_->mutex_);
    if (!line_->Open) return {TSerialIoResult::TKind::NotOpen, 0};
    const size_t n = std::min(count, line_->input_.size());
    std::copy_n(line_->input_.begin(), n, buffer);
    line_->input_.erase(0, n);
    return {TSerialIoResult::TKind::Done, n};
  }

  TSerialIoResult Write(const uint8_t* data, size_t count, int timeoutMs) override {
    const std::string bytes(reinterpret_cast<const char*>(data), count);
    line_->AddLog("write " + TFakeSerialLine::Printable(bytes));
    std::function<void()> then;
    {
      std::lock_guard lock(line_->mutex_);
      if (!line_->Open) return {TSerialIoResult::TKind::NotOpen, 0};
      line_->written_ += bytes;
      line_->LastWriteTimeoutMs = timeoutMs;
      // Only the front entry is compared, and only with this single write's bytes. A write that
      // differs leaves the script as it is, so scripted writes must arrive in order.
      if (!line_->script_.empty() && line_->script_.front().written == bytes) {
        line_->input_ += line_->script_.front().reply;
        then = std::move(line_->script_.front().then);
        line_->script_.pop_front();
      }
    }
    // The callback runs after the lock is released, so it may call line methods that take the same
    // mutex, such as Feed.
    if (then) then();
    return {TSerialIoResult::TKind::Done, count};
  }

 private:
  std::shared_ptr<TFakeSerialLine> line_;
};

std::unique_ptr<ISerialPort> TFakeSerialLine::NewPort() {
  // shared_from_this needs the line itself to be owned by a shared_ptr.
  return std::make_unique<TFakeSerialPort>(shared_from_this());
}

void TFakeSerialLine::OnWrite(std::string written, std::string reply, std::function<void()> then) {
  std::lock_guard lock(mutex_);
  script_.push_back({std::move(written), std::move(reply), std::move(then)});
}

void TFakeSerialLine::Feed(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  input_ += bytes;
}

std::vector<std::string> TFakeSerialLine::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void TFakeSerialLine::AddLog(std::string entry) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(entry));
}

void TFakeSerialLine::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

std::string TFakeSerialLine::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

// Carriage returns become \r, printable ASCII stays as it is, and every other byte, backslash
// included, becomes \xHH; "AT\r\n" prints as AT\r\x0A.
std::string TFakeSerialLine::Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// The sleep is logged in whole milliseconds, with any fraction dropped, and then passed on to the
// wrapped clock.
void TFakeLineClock::SleepFor(Duration d) {
  line_->AddLog("sleep " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
  clock_.SleepFor(d);
}
