/*
 * Each callback appends, under one mutex, both to its own typed list and to sequence_, which gets
 * one short tag per call, so tests can check contents and interleaving separately. Every getter
 * returns a copy taken under the lock, so a test thread can read while the core's thread keeps
 * posting.
 */
#include "tests/support/RecordingNotifications.h"

void TRecordingNotifications::ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) {
  std::lock_guard lock(mutex_);
  // The tag carries the enum's integer value, for example "state 2".
  sequence_.push_back("state " + std::to_string(static_cast<int>(state)));
  states_.push_back({state, std::move(finalMessage)});
}

void TRecordingNotifications::WorkLogLine(TLogLineKind kind, std::string text) {
  std::lock_guard lock(mutex_);
  sequence_.push_back("line");
  lines_.push_back({kind, std::move(text)});
}

int TRecordingNotifications::RequestPassword(int level) {
  {
    std::lock_guard lock(mutex_);
    sequence_.push_back("password");
    passwordRequests_.push_back(level);
  }
  // The lock is released first, so passwordAnswer may call the getters without deadlocking on the
  // non-recursive mutex. With no answer set, the result is 0.
  return passwordAnswer ? passwordAnswer(level) : 0;
}

void TRecordingNotifications::ShowParameters(std::unique_ptr<TParametersList> list) {
  std::vector<int> indexes;
  // Only the indexes are kept; the list itself is destroyed on return. A null list records an
  // empty vector.
  if (list)
    for (const TIndexedParameter* p : *list) indexes.push_back(p->Index);
  std::lock_guard lock(mutex_);
  sequence_.push_back("show");
  shown_.push_back(std::move(indexes));
}

void TRecordingNotifications::ExchangeProgress(const TExchangeProgress& progress) {
  std::lock_guard lock(mutex_);
  // Progress goes only to its own list, keeping frequent reports out of sequence_.
  progress_.push_back(progress);
}

std::vector<TExchangeProgress> TRecordingNotifications::progress() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

void TRecordingNotifications::VerificationText(TVerificationTextKind kind, std::string text) {
  std::lock_guard lock(mutex_);
  sequence_.push_back("verify");
  verifications_.push_back({kind, std::move(text)});
}

std::vector<TRecordingNotifications::TStateEvent> TRecordingNotifications::states() const {
  std::lock_guard lock(mutex_);
  return states_;
}

std::vector<TRecordingNotifications::TLine> TRecordingNotifications::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Copies only the texts, in posting order, and drops each line's kind.
std::vector<std::string> TRecordingNotifications::lineTexts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::vector<TRecordingNotifications::TVerification> TRecordingNotifications::verifications() const {
  std::lock_guard lock(mutex_);
  return verifications_;
}

std::vector<int> TRecordingNotifications::passwordRequests() const {
  std::lock_guard lock(mutex_);
  return passwordRequests_;
}

std::vector<std::vector<int>> TRecordingNotifications::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::vector<std::string> TRecordingNotifications::sequence() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

void TRecordingNotifications::clear() {
  std::lock_guard lock(mutex_);
  states_.clear();
  lines_.clear();
  verifications_.clear();
  passwordRequests_.clear();
  shown_.clear();
  sequence_.clear();
  progress_.clear();
}
