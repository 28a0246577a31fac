#pragma once
// Every wait of the program (retry pauses, channel pauses, timeouts measured by the program) goes
// through an IClock, so that tests run on a fake clock and never sleep for real.
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

class IClock {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;
  using WallTime = std::chrono::system_clock::time_point;

  virtual ~IClock() = default;
  virtual TimePoint Now() const = 0;
  // The computer's calendar time (what the meter's clock is set from).
  virtual WallTime WallNow() const = 0;
  virtual void SleepFor(Duration d) = 0;

  // Sleeps for d in steps of at most `step`, returning false as soon as stopRequested() says so
  // (the pauses of an exchange end at once when the user stops it).
  bool SleepUnless(Duration d, const std::function<bool()>& stopRequested,
                   Duration step = std::chrono::milliseconds(50));
};

class TSystemClock final : public IClock {
 public:
  TimePoint Now() const override { return std::chrono::steady_clock::now(); }
  WallTime WallNow() const override { return std::chrono::system_clock::now(); }
  void SleepFor(Duration d) override;
};

// Time moves only when somebody sleeps on it or a test advances it; every sleep is recorded.
class TFakeClock final : public IClock {
 public:
  explicit TFakeClock(WallTime wallStart = WallTime{std::chrono::hours(24 * 365 * 56)});
  TimePoint Now() const override;
  WallTime WallNow() const override;
  void SleepFor(Duration d) override;
  void Advance(Duration d);
  std::vector<Duration> Sleeps() const;

 private:
  mutable std::mutex mutex_;
  Duration elapsed_{};
  WallTime wallStart_;
  std::vector<Duration> sleeps_;
};

// The system clock, for the program's objects that are given none (tests give theirs).
IClock& DefaultClock();
