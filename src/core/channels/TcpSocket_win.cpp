// Windows Sockets 2.2: an overlapped IPv4 TCP socket in non-blocking mode; waits go through
// select(), which reports a failed connect in its exception set on every Windows version.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

#include "core/channels/PollWait.h"
#include "core/channels/SocketsStartup.h"
#include "core/channels/TcpSocket.h"

namespace {

// Winsock socket handles are the unsigned SOCKET type; the class stores them as intptr_t, with -1
// meaning none.
SOCKET Sock(intptr_t handle) { return static_cast<SOCKET>(handle); }

// Winsock codes that mean the connection is lost are reported as Broken; WSAENOTSOCK covers a
// handle that is not a socket.
bool LinkBroken(int err) {
  return err == WSAECONNRESET || err == WSAENOTCONN || err == WSAECONNABORTED || err == WSAESHUTDOWN ||
         err == WSAETIMEDOUT || err == WSAEHOSTUNREACH || err == WSAENETUNREACH || err == WSAENETRESET ||
         err == WSAENOTSOCK;
}

// Waits until the socket is readable (or writable); > 0 ready, 0 timed out, < 0 failed. A failed
// connect shows in the exception set and counts as ready, so that SO_ERROR tells why.
int Wait(SOCKET s, bool write, int timeoutMs) {
  // The socket goes into both sets; select clears whichever is not ready, and its count covers
  // either set.
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  timeval limit{};
  // A negative limit becomes 0, a single check without waiting; for example, 2500 ms gives 2 s and
  // 500000 µs.
  if (timeoutMs < 0) timeoutMs = 0;
  limit.tv_sec = timeoutMs / 1000;
  limit.tv_usec = (timeoutMs % 1000) * 1000;
  // Winsock ignores the first argument; a read wait passes no write set, and a write wait passes
  // no read set.
  const int r = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &limit);
  return r == SOCKET_ERROR ? -1 : r;
}

}  // namespace

std::string ConnectFailureCause(int err) {
  switch (err) {
    case WSAECONNREFUSED:
      return "соединение отклонено (порт закрыт)";
    case WSAETIMEDOUT:
      return "время ожидания соединения истекло";
    case WSAEHOSTUNREACH:
    case WSAEHOSTDOWN:
      return "узел не найден (недоступен)";
    case WSAENETUNREACH:
      return "сеть недоступна";
    case WSAECONNRESET:
      return "соединение сброшено";
    case WSAEADDRNOTAVAIL:
      return "адрес недоступен";
    default:
      return "ошибка соединения (код " + std::to_string(err) + ")";
  }
}

bool TTcpSocket::Create() {
  Close();
  // Winsock must be started before any socket call; if the start failed, no socket is made.
  if (!SocketsStarted()) return false;
  // The overlapped flag lets the socket take overlapped I/O, and the no-inherit flag keeps it from
  // child processes.
  const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return false;
  u_long nonBlocking = 1;
  // Without non-blocking mode, connect, recv and send could block past the caller's limit, so a
  // socket that cannot be switched is closed and Create fails, with handle_ still -1 from the
  // Close above.
  if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    ::closesocket(s);
    return false;
  }
  handle_ = static_cast<intptr_t>(s);
  return true;
}

void TTcpSocket::Close() {
  if (handle_ != -1) ::closesocket(Sock(handle_));
  handle_ = -1;
}

void TTcpSocket::Shutdown() {
  if (handle_ != -1) ::shutdown(Sock(handle_), SD_BOTH);
}

bool TTcpSocket::Connect(uint32_t address, uint16_t port, int timeoutMs, int& err) {
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = ::htons(port);
  endpoint.sin_addr.s_addr = ::htonl(address);
  if (handle_ == -1) {
    err = WSAENOTSOCK;
    return false;
  }
  const SOCKET s = Sock(handle_);
  // An immediate success needs no wait.
  if (::connect(s, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0) return true;
  err = ::WSAGetLastError();
  // WSAEWOULDBLOCK is how a non-blocking connect says it is under way; any other code is the
  // failure itself.
  if (err != WSAEWOULDBLOCK) return false;
  // Preset so that a wait that times out or fails reports a timeout.
  err = WSAETIMEDOUT;
  // Ready means writable (connected) or in the exception set (failed); SO_ERROR then tells which,
  // 0 meaning connected.
  if (Wait(s, true, timeoutMs) <= 0) return false;
  int soError = 0;
  int len = sizeof soError;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len) != 0)
    soError = ::WSAGetLastError();
  err = soError;
  return err == 0;
}

TTcpSocket::TStatus TTcpSocket::Receive(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  const SOCKET s = Sock(handle_);
  const TPollDeadline deadline(timeoutMs);
  while (true) {
    // The flags are 0 because the socket is already non-blocking, so an empty buffer gives
    // WSAEWOULDBLOCK instead of a block.
    const int n = ::recv(s, reinterpret_cast<char*>(buffer), static_cast<int>(count), 0);
    if (n > 0) {
      got = static_cast<size_t>(n);
      return TStatus::Done;
    }
    if (n == 0) return TStatus::Closed;
    const int err = ::WSAGetLastError();
    if (err != WSAEWOULDBLOCK) return LinkBroken(err) ? TStatus::Broken : TStatus::Failed;
    // A spent deadline ends the call here, since Wait would turn a negative limit into one more
    // zero-time check.
    const int left = deadline.RemainingMs();
    if (left <= 0) return TStatus::TimedOut;
    const int r = Wait(s, false, left);
    if (r == 0) return TStatus::TimedOut;
    if (r < 0) return TStatus::Failed;
  }
}

TTcpSocket::TStatus TTcpSocket::Send(const uint8_t* data, size_t count, int timeoutMs, size_t& sent) {
  sent = 0;
  const SOCKET s = Sock(handle_);
  const TPollDeadline deadline(timeoutMs);
  while (sent < count) {
    // On TimedOut or an error, sent keeps the bytes Winsock already took.
    const int n = ::send(s, reinterpret_cast<const char*>(data + sent), static_cast<int>(count - sent), 0);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    const int err = ::WSAGetLastError();
    if (err != WSAEWOULDBLOCK) return LinkBroken(err) ? TStatus::Broken : TStatus::Failed;
    // No check of the time left here: a spent deadline makes Wait check once without waiting, then
    // the call ends as TimedOut.
    const int r = Wait(s, true, deadline.RemainingMs());
    if (r == 0) return TStatus::TimedOut;
    if (r < 0) return TStatus::Failed;
  }
  return TStatus::Done;
}
