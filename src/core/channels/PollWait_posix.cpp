/*
 * Waits with poll on one descriptor and retries after a signal interruption, using only the time
 * that remains.
 */
#include <poll.h>

#include <cerrno>

#include "core/channels/PollWait.h"

int PollWait(int fd, short events, int timeoutMs) {
  if (timeoutMs < 0) timeoutMs = -1;
  const TPollDeadline deadline(timeoutMs < 0 ? 0 : timeoutMs);
  while (true) {
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r >= 0) return r;
    if (errno != EINTR) return -1;
    // An unlimited wait stays unlimited.
    if (timeoutMs >= 0) timeoutMs = deadline.RemainingMs();
  }
}
