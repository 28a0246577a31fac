#pragma once
// Waiting on a descriptor with a time limit. These are the kernel's waits for data under a
// timeout that the caller passes; the program's own pauses go through IClock.
#include <chrono>

// poll() on one descriptor for `events` up to timeoutMs (negative: no limit), resumed after a
// signal with the time left. > 0 ready (or an error/hang-up flagged), 0 timed out, < 0 failed.
int PollWait(int fd, short events, int timeoutMs);

// Whether a non-blocking call failed with `error` only because it would have had to wait.
bool WouldBlock(int error);

class TPollDeadline {
 public:
  explicit TPollDeadline(int timeoutMs)
      : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
  int RemainingMs() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};
