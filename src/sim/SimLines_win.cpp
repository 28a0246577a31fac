// Windows Sockets 2.2 for the stand-in meter: every line is a socket, the wake-up a connected pair
// on loopback, and the wait WSAPoll. Terminals and serial devices are served on Linux only.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/channels/SocketsStartup.h"
#include "sim/SimLines.h"

namespace {

// Every handle on Windows is a SOCKET carried in the integer TSimHandle.
SOCKET Sock(TSimHandle handle) { return static_cast<SOCKET>(handle); }

// Non-blocking, and not handed to child processes.
void Prepare(SOCKET s) {
  // A nonzero FIONBIO value switches the socket to non-blocking mode; clearing HANDLE_FLAG_INHERIT
  // keeps it out of child processes.
  u_long on = 1;
  ::ioctlsocket(s, FIONBIO, &on);
  ::SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
}

std::string ErrorText() { return "Windows Sockets error " + std::to_string(::WSAGetLastError()); }

// Only SOCKET_ERROR is looked up; a zero from recv passes through as kSimLineEnded.
long IoResult(int n) {
  if (n != SOCKET_ERROR) return n;
  const int err = ::WSAGetLastError();
  return err == WSAEWOULDBLOCK || err == WSAEINTR ? kSimLineWouldBlock : kSimLineFailed;
}

}  // namespace

bool OpenSimWake(TSimHandle wake[2]) {
  uint16_t port = 0;
  std::string error;
  // WSAPoll waits only on sockets, so the wake-up is a TCP pair: a listener on a free loopback
  // port, a connect to it, then an accept.
  const TSimHandle listener = ListenSimTcp("127.0.0.1", 0, port, error);
  if (listener == kNoSimHandle) return false;
  const SOCKET out = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // A blocking connect on loopback is answered by the system at once; the accept then finds it.
  bool ok =
      out != INVALID_SOCKET && ::connect(out, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  SOCKET in = INVALID_SOCKET;
  if (ok) {
    // ListenSimTcp left the listener non-blocking; it is switched back so accept waits for the
    // connection just made.
    u_long off = 0;
    ::ioctlsocket(Sock(listener), FIONBIO, &off);
    in = ::accept(Sock(listener), nullptr, nullptr);
    ok = in != INVALID_SOCKET;
  }
  ::closesocket(Sock(listener));
  if (!ok) {
    if (out != INVALID_SOCKET) ::closesocket(out);
    return false;
  }
  // Both ends become non-blocking only after connect and accept have succeeded, so signalling and
  // draining never wait.
  Prepare(in);
  Prepare(out);
  wake[0] = static_cast<TSimHandle>(in);
  wake[1] = static_cast<TSimHandle>(out);
  return true;
}

void SignalSimWake(TSimHandle writeEnd) {
  const char c = 1;
  ::send(Sock(writeEnd), &c, 1, 0);
}

void DrainSimWake(TSimHandle readEnd) {
  char drain[64];
  // Reads until recv returns SOCKET_ERROR (nothing left) or zero, so repeated signals collapse
  // into one wake-up.
  while (::recv(Sock(readEnd), drain, sizeof drain, 0) > 0) {
  }
}

TSimHandle ListenSimTcp(const std::string& host, uint16_t port, uint16_t& bound, std::string& error) {
  // Windows Sockets must be started before getaddrinfo or socket can work.
  if (!SocketsStarted()) {
    error = "cannot start Windows Sockets";
    return kNoSimHandle;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    error = "cannot resolve host \"" + host + "\"";
    return kNoSimHandle;
  }
  sockaddr_in address = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  ::freeaddrinfo(found);
  address.sin_port = htons(port);
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Windows lets a second program bind a port in use when it asks for reuse: only this one may.
  const BOOL exclusive = TRUE;
  if (s != INVALID_SOCKET)
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                 sizeof exclusive);
  if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s, 8) != 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ErrorText();
    if (s != INVALID_SOCKET) ::closesocket(s);
    return kNoSimHandle;
  }
  // Made non-blocking after listen, so AcceptSimTcp returns at once when no connection is waiting.
  Prepare(s);
  int length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  bound = ntohs(address.sin_port);
  return static_cast<TSimHandle>(s);
}

TSimHandle AcceptSimTcp(TSimHandle listener, std::string& peer) {
  sockaddr_in from{};
  int length = sizeof from;
  const SOCKET s = ::accept(Sock(listener), reinterpret_cast<sockaddr*>(&from), &length);
  if (s == INVALID_SOCKET) return kNoSimHandle;
  // Prepare sets non-blocking mode and clears inheritance on the accepted socket as well.
  Prepare(s);
  const BOOL yes = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
  const uint32_t a = ntohl(from.sin_addr.s_addr);
  peer = std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
         std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF) + ":" +
         std::to_string(ntohs(from.sin_port));
  return static_cast<TSimHandle>(s);
}

long ReadSimLine(TSimHandle handle, bool, uint8_t* buffer, size_t size) {
  // The size is cast to int, the length type recv takes.
  return IoResult(::recv(Sock(handle), reinterpret_cast<char*>(buffer), static_cast<int>(size), 0));
}

long WriteSimLine(TSimHandle handle, bool, const uint8_t* data, size_t size) {
  return IoResult(::send(Sock(handle), reinterpret_cast<const char*>(data), static_cast<int>(size), 0));
}

bool WaitSimWritable(TSimHandle handle, int timeoutMs) {
  // POLLWRNORM asks WSAPoll for room to write.
  WSAPOLLFD p{Sock(handle), POLLWRNORM, 0};
  return ::WSAPoll(&p, 1, timeoutMs) > 0;
}

void CloseSimHandle(TSimHandle handle, bool) {
  if (handle != kNoSimHandle) ::closesocket(Sock(handle));
}

bool WaitSimReadable(const std::vector<TSimHandle>& handles, int timeoutMs, std::vector<bool>& ready) {
  std::vector<WSAPOLLFD> fds;
  for (TSimHandle handle : handles) fds.push_back({Sock(handle), POLLRDNORM, 0});
  ready.assign(handles.size(), false);
  // Any failure of WSAPoll returns false.
  if (::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeoutMs) == SOCKET_ERROR) return false;
  // Any revents bit, error or hang-up included, marks the handle ready.
  for (size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i].revents != 0;
  return true;
}

// Always fails with a message, so a pseudo-terminal is never opened here.
bool OpenSimPty(TSimHandle&, TSimHandle&, std::string&, std::string& error) {
  error = "pseudo-terminals are served on Linux only";
  return false;
}

// Always null: no serial device is served on Windows.
std::unique_ptr<ISerialPort> NewSimSerialPort() { return nullptr; }

// Always kNoSimHandle, matching the null port.
TSimHandle SimSerialHandle(const ISerialPort&) { return kNoSimHandle; }
