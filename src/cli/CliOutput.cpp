/*
 * Serializes the CLI's writes to standard output and standard error under one mutex. Every printed
 * line or message first erases a progress line shown on standard error, so text never runs into
 * it. TCliLogPrinter passes work-log rows to TCliOutput::Line. It holds back a row that has
 * attempts until the next row or Flush, and replaces that held row when it is rewritten.
 */
#include "cli/CliOutput.h"

#include <chrono>
#include <cstdio>
#include <ostream>

namespace {

// Back to the start of the line and erase it.
constexpr const char* kEraseLine = "\r\x1b[K";

// Drops only the CR of each CR LF pair, and a lone CR stays. For example, "a\r\nb" becomes "a\nb".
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

// Erases a shown progress line on destruction, so the terminal is not left with a partial line.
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
  // Standard output is flushed before the message goes to standard error, so the two keep their
  // order when they share a terminal.
  out_ << std::flush;
  err_ << WithLineBreaks(text) << '\n' << std::flush;
}

void TCliOutput::Progress(const std::string& text) {
  std::lock_guard lock(mutex_);
  // When progress is disabled the text is dropped, and progressShown_ stays false, so no erase
  // sequence is ever written.
  if (!progressEnabled_) return;
  err_ << '\r' << text << "\x1b[K" << std::flush;
  progressShown_ = true;
}

void TCliOutput::ClearProgress() {
  std::lock_guard lock(mutex_);
  ClearProgressLocked();
}

// --- TCliLogPrinter ---------------------------------------------------------------------------

void TCliLogPrinter::Print(const TOneProtocolRecord& record) {
  if (!quiet_) output_.Line(ProtocolFileLine(record));
}

void TCliLogPrinter::AddRow(const TOneProtocolRecord& record) {
  // A held row is printed before the new one, which keeps the rows in their arrival order.
  Flush();
  if (record.Attempts.empty())
    Print(record);
  else
    pending_ = record;
}

void TCliLogPrinter::RewriteLastRow(const TOneProtocolRecord& record) {
  // Replacing the held row means that only its final count is printed.
  if (pending_)
    pending_ = record;
  else
    Print(record);  // not expected: only attempt rows are rewritten
}

void TCliLogPrinter::Flush() {
  if (!pending_) return;
  Print(*pending_);
  pending_.reset();
}
