/*
 * Implements the stepped sleep shared by every IClock, the system clock over std::chrono, and a
 * fake clock whose time moves only through recorded sleeps and Advance, each guarded by one mutex.
 * DefaultClock returns one shared system clock.
 */
#include "core/common/Clock.h"

#include <thread>

bool IClock::SleepUnless(Duration d, const std::function<bool()>& stopRequested, Duration step) {
  // The end is fixed before the loop, so on the fake clock a 120 ms wait with 50 ms steps records
  // sleeps of 50, 50 and 20.
  const TimePoint end = Now() + d;
  while (true) {
    if (stopRequested && stopRequested()) return false;
    TimePoint now = Now();
    if (now >= end) return true;
    SleepFor(std::min(step, end - now));
  }
}

void TSystemClock::SleepFor(Duration d) {
  if (d > Duration::zero()) std::this_thread::sleep_for(d);
}

TFakeClock::TFakeClock(WallTime wallStart) : wallStart_(wallStart) {}

IClock::TimePoint TFakeClock::Now() const {
  std::lock_guard lock(mutex_);
  return TimePoint{} + elapsed_;
}

IClock::WallTime TFakeClock::WallNow() const {
  std::lock_guard lock(mutex_);
  return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed_);
}

void TFakeClock::SleepFor(Duration d) {
  std::lock_guard lock(mutex_);
  sleeps_.push_back(d);
  if (d > Duration::zero()) elapsed_ += d;
}

void TFakeClock::Advance(Duration d) {
  std::lock_guard lock(mutex_);
  elapsed_ += d;
}

std::vector<IClock::Duration> TFakeClock::Sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

IClock& DefaultClock() {
  static TSystemClock clock;
  return clock;
}
