/*
 * Starts Winsock 2.2 on the first call only; a failed start is never retried.
 */
#include <winsock2.h>

#include "core/channels/SocketsStartup.h"

bool SocketsStarted() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}
