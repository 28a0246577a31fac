#pragma once
// The stand-in meter's log: every frame received and sent, in hex with what it means (direction,
// command name with module and code, status), the line events (connections, modem, optical head)
// and the counts for the summary. Written as lines to a file when one is given; the records stay
// available to tests.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "core/common/Clock.h"
#include "core/lum/LumFrame.h"

enum class TSimLogKind : uint8_t {
  Received,  // a request for this meter
  Sent,      // a reply as it went out (faults included)
  Ignored,   // a damaged frame, another meter's frame, noise
  Event,     // connections, modem dialogue, optical head, faults acted out
};

struct TSimFrameRecord {
  TSimLogKind Kind = TSimLogKind::Event;
  TDevByteArray Bytes;
  std::string Text;  // the logged line without its time stamp
};

struct TSimSummary {
  int Received = 0;     // requests for this meter
  int Answered = 0;     // replies sent
  int Ignored = 0;      // frames not answered because they were damaged or not for this meter
  int BadChecksum = 0;  // of the ignored
  int OtherDevice = 0;  // of the ignored
  int Connections = 0;
  uint64_t BytesIn = 0;
  uint64_t BytesOut = 0;
  std::map<int, int> Statuses;  // replies by status
};

class TSimFrameLog {
 public:
  static constexpr size_t kMaxRecords = 20000;  // older records are let go

  explicit TSimFrameLog(IClock& clock);

  // Lines go to `out` (not owned; null: records only).
  void SetOutput(std::FILE* out);

  void Received(const TDevByteArray& frame);
  // The bytes as they went out (faults included) and the reply they carry.
  void Sent(const TDevByteArray& bytes, const TLumHeader& reply, const std::string& note);
  void Ignored(const TDevByteArray& bytes, const std::string& reason, bool badChecksum, bool otherDevice);
  void Event(const std::string& text);
  void BytesIn(size_t n);
  void BytesOut(size_t n);
  void Connection();

  std::vector<TSimFrameRecord> Records() const;
  TSimSummary Summary() const;
  std::string SummaryText() const;
  // Waits up to `timeout` until `ready` holds for the records (tests).
  bool WaitFor(const std::function<bool(const std::vector<TSimFrameRecord>&)>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(2)) const;

 private:
  void Add(TSimLogKind kind, const TDevByteArray& bytes, std::string text);

  IClock& clock_;
  const IClock::TimePoint start_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::FILE* out_ = nullptr;
  std::deque<TSimFrameRecord> records_;
  TSimSummary summary_;
};

// "read Системные данные [10, 2]" for a frame's header.
std::string SimFrameTitle(const TLumHeader& header);
std::string SimHex(const uint8_t* data, size_t size);
