/*
 * Keeps the simulated meter's log under one mutex. Received, Sent and Ignored update the summary
 * counters, then pass a formatted line to Add. Add time-stamps the line for the output file when
 * one is set, appends it to a bounded record list and wakes any WaitFor. Event adds a line without
 * bytes, while BytesIn, BytesOut and Connection only count. Records, Summary and SummaryText hand
 * out copies, so readers never touch the deque while it changes.
 */
#include "sim/SimFrameLog.h"

#include <vector>

#include "core/lum/LumStatus.h"

// Upper-case hex bytes joined by single spaces, so {0x0A, 0xFF} gives "0A FF"; empty input gives
// an empty string.
std::string SimHex(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(size * 3);
  for (size_t i = 0; i < size; ++i) {
    if (i) s += ' ';
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

// The name comes from LumCommandName for the header's module, code and interval.
std::string SimFrameTitle(const TLumHeader& header) {
  return std::string(header.IsWrite() ? "write " : "read ") +
         LumCommandName(header.Module, header.Code(), header.Interval);
}

TSimFrameLog::TSimFrameLog(IClock& clock) : clock_(clock), start_(clock.Now()) {}

void TSimFrameLog::SetOutput(std::FILE* out) {
  std::lock_guard lock(mutex_);
  out_ = out;
}

void TSimFrameLog::Add(TSimLogKind kind, const TDevByteArray& bytes, std::string text) {
  {
    std::lock_guard lock(mutex_);
    if (out_) {
      // Seconds are counted from the clock reading taken in the constructor and printed to the
      // millisecond.
      const double seconds = std::chrono::duration<double>(clock_.Now() - start_).count();
      std::fprintf(out_, "%10.3f %s\n", seconds, text.c_str());
      // Flushed after each line, so the file holds everything logged so far.
      std::fflush(out_);
    }
    records_.push_back({kind, bytes, std::move(text)});
    // The oldest record is dropped once the count passes kMaxRecords, so the deque never holds
    // more than kMaxRecords.
    if (records_.size() > kMaxRecords) records_.pop_front();
  }
  // Notified after the lock is released, so a woken WaitFor can take the mutex at once.
  changed_.notify_all();
}

void TSimFrameLog::Received(const TDevByteArray& frame) {
  // The counter is bumped under its own lock before Add, which takes the mutex again.
  const TLumHeader h = DecodeLumHeader(frame.data());
  {
    std::lock_guard lock(mutex_);
    ++summary_.Received;
  }
  Add(TSimLogKind::Received, frame,
      "<- " + SimFrameTitle(h) + ", address " + std::to_string(h.DeviceAddress) + ", " +
          std::to_string(h.Length) + " bytes | " + SimHex(frame.data(), frame.size()));
}

void TSimFrameLog::Sent(const TDevByteArray& bytes, const TLumHeader& reply, const std::string& note) {
  {
    std::lock_guard lock(mutex_);
    ++summary_.Answered;
    // Keyed by the reply's status, so each distinct status gets its own count in the summary.
    ++summary_.Statuses[reply.Status];
  }
  std::string text = "-> " + SimFrameTitle(reply) + ", status " + std::to_string(reply.Status) + ", " +
                     std::to_string(reply.Length) + " bytes";
  if (!note.empty()) text += " (" + note + ")";
  Add(TSimLogKind::Sent, bytes, text + " | " + SimHex(bytes.data(), bytes.size()));
}

void TSimFrameLog::Ignored(const TDevByteArray& bytes, const std::string& reason, bool badChecksum,
                           bool otherDevice) {
  {
    std::lock_guard lock(mutex_);
    ++summary_.Ignored;
    // The two flags are separate counts within Ignored; a frame may set neither, as noise does.
    if (badChecksum) ++summary_.BadChecksum;
    if (otherDevice) ++summary_.OtherDevice;
  }
  Add(TSimLogKind::Ignored, bytes, "<- ignored: " + reason + " | " + SimHex(bytes.data(), bytes.size()));
}

void TSimFrameLog::Event(const std::string& text) { Add(TSimLogKind::Event, {}, "-- " + text); }

void TSimFrameLog::BytesIn(size_t n) {
  std::lock_guard lock(mutex_);
  summary_.BytesIn += n;
}

void TSimFrameLog::BytesOut(size_t n) {
  std::lock_guard lock(mutex_);
  summary_.BytesOut += n;
}

void TSimFrameLog::Connection() {
  std::lock_guard lock(mutex_);
  ++summary_.Connections;
}

std::vector<TSimFrameRecord> TSimFrameLog::Records() const {
  std::lock_guard lock(mutex_);
  return {records_.begin(), records_.end()};
}

TSimSummary TSimFrameLog::Summary() const {
  std::lock_guard lock(mutex_);
  return summary_;
}

std::string TSimFrameLog::SummaryText() const {
  // Takes one snapshot first, so every number in the text comes from the same moment.
  const TSimSummary s = Summary();
  std::string text = "summary: " + std::to_string(s.Received) + " requests received, " +
                     std::to_string(s.Answered) + " answered, " + std::to_string(s.Ignored) +
                     " frames ignored (" + std::to_string(s.BadChecksum) + " damaged, " +
                     std::to_string(s.OtherDevice) + " for other devices); statuses";
  if (s.Statuses.empty()) text += " none";
  for (const auto& [status, count] : s.Statuses)
    text += " " + std::to_string(status) + ":" + std::to_string(count);
  text += "; " + std::to_string(s.BytesIn) + " bytes in, " + std::to_string(s.BytesOut) + " bytes out; " +
          std::to_string(s.Connections) + " connections";
  return text;
}

bool TSimFrameLog::WaitFor(const std::function<bool(const std::vector<TSimFrameRecord>&)>& ready,
                           std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate runs under the mutex on a fresh copy of the records, at the start and after each
  // notify; it must not call back into this log, which would lock the mutex a second time on the
  // same thread.
  return changed_.wait_for(
      lock, timeout, [&] { return ready(std::vector<TSimFrameRecord>(records_.begin(), records_.end())); });
}
