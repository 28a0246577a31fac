/*
 * Stops the simulator on console events: the handler records the first event's code and wakes
 * WaitForSimStop, which sleeps on the condition variable until a code is there.
 */
#include <windows.h>

#include <condition_variable>
#include <mutex>

#include "sim/SimStop.h"

namespace {

std::mutex stopMutex;
std::condition_variable stopAsked;
// -1 means no event yet, since Ctrl+C's event code is 0.
int stopEvent = -1;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  {
    std::lock_guard lock(stopMutex);
    // Only the first event is kept; later ones still wake waiters but do not change the code.
    if (stopEvent < 0) stopEvent = static_cast<int>(event);
  }
  stopAsked.notify_all();
  // TRUE marks the event as handled, so the system's default handler, which ends the process, is
  // not called for it.
  return TRUE;
}

}  // namespace

void HoldSimStopRequests() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int WaitForSimStop() {
  std::unique_lock lock(stopMutex);
  // The predicate also covers an event that arrived before the wait began.
  stopAsked.wait(lock, [] { return stopEvent >= 0; });
  return stopEvent;
}
