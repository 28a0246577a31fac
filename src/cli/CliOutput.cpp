#include "cli/CliOutput.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace {

// The exchange thread's outcome lines of a command.
constexpr std::string_view kDoneLine = "    Выполнено.";
constexpr std::string_view kNotDonePrefix = "    Не выполнено.";
constexpr std::string_view kSkippedPrefix = "    Команда пропущена";

// Back to the start of the line and erase it.
constexpr const char* kEraseLine = "\r\x1b[K";

std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

TCliOutput::~TCliOutput() { ClearProgress(); }

void TCliOutput::ClearProgressLocked() {
  if (!progressShown_) return;
  err_ << kEraseLine << std::flush;
  progressShown_ = false;
}

void TCliOutput::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  ClearProgressLocked();
  out_ << text << '\n' << std::flush;
}

void TCliOutput::Message(const std::string& text) {
  std::lock_guard lock(mutex_);
  ClearProgressLocked();
  out_ << std::flush;
  err_ << WithLineBreaks(text) << '\n' << std::flush;
}

void TCliOutput::Prompt(const std::string& text) {
  std::lock_guard lock(mutex_);
  ClearProgressLocked();
  out_ << std::flush;
  err_ << text << std::flush;
}

void TCliOutput::Progress(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (!progressEnabled_) return;
  err_ << '\r' << text << "\x1b[K" << std::flush;
  progressShown_ = true;
}

void TCliOutput::ClearProgress() {
  std::lock_guard lock(mutex_);
  ClearProgressLocked();
}

// --- TCliLogPrinter ---------------------------------------------------------------------------

void TCliLogPrinter::AddRow(const TOneProtocolRecord& record) {
  Flush();
  if (record.Attempts.empty())
    output_.Line(ProtocolFileLine(record));
  else
    pending_ = record;
}

void TCliLogPrinter::RewriteLastRow(const TOneProtocolRecord& record) {
  if (pending_)
    pending_ = record;
  else
    output_.Line(ProtocolFileLine(record));  // not expected: only attempt rows are rewritten
}

void TCliLogPrinter::Flush() {
  if (!pending_) return;
  output_.Line(ProtocolFileLine(*pending_));
  pending_.reset();
}

// --- TCliProgress -----------------------------------------------------------------------------

void TCliProgress::Start(std::vector<TItem> items, IClock::TimePoint start) {
  items_ = std::move(items);
  start_ = start;
  next_ = 0;
  finished_ = counted_ = false;
  bytes_ = 0;
}

void TCliProgress::OnLine(TLogLineKind kind, const std::string& text) {
  if ((kind == TLogLineKind::Attempt || kind == TLogLineKind::Event) && next_ < items_.size() &&
      text == items_[next_].Line) {
    ++next_;
    finished_ = counted_ = false;
    return;
  }
  if (next_ == 0) return;
  if (kind == TLogLineKind::Event && text == kDoneLine) {
    finished_ = true;
    if (!counted_) bytes_ += items_[next_ - 1].Bytes;
    counted_ = true;
  } else if (kind == TLogLineKind::Error &&
             (text.rfind(kNotDonePrefix, 0) == 0 || text.rfind(kSkippedPrefix, 0) == 0)) {
    finished_ = true;
  }
}

int TCliProgress::Done() const {
  if (next_ == 0) return 0;
  return static_cast<int>(next_) - 1 + (finished_ ? 1 : 0);
}

std::string TCliProgress::Text(IClock::TimePoint now) const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
  char time[32];
  if (seconds >= 3600)
    std::snprintf(time, sizeof time, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  else
    std::snprintf(time, sizeof time, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  return "Команды: " + std::to_string(Done()) + " из " + std::to_string(Total()) + ", байт: " +
         std::to_string(bytes_) + ", время: " + time;
}
