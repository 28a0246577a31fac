/*
 * Stops the simulator on SIGINT, SIGTERM or SIGHUP: HoldSimStopRequests blocks them, threads
 * started later inherit that mask, and WaitForSimStop takes one pending signal with sigwait.
 */
#include <pthread.h>
#include <signal.h>

#include <initializer_list>

#include "sim/SimStop.h"

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
  return signals;
}

}  // namespace

void HoldSimStopRequests() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Ignored so that writing to a closed connection fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);
}

int WaitForSimStop() {
  const sigset_t signals = StopSignals();
  int signal = 0;
  sigwait(&signals, &signal);
  return signal;
}
