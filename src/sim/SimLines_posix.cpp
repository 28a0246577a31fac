/*
 * Implements the line functions of SimLines.h on POSIX with plain descriptors. A non-blocking pipe
 * serves as the wake-up, IPv4 TCP sockets as listeners and connections, and poll as the wait. Read
 * and write results pass through IoResult, which folds errno into the shared would-block and
 * failed codes. Pseudo-terminals come from posix_openpt, and a serial device is a
 * TTermiosSerialPort whose descriptor the serving thread waits on.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/channels/PollWait.h"
#include "core/channels/TermiosSerialPort.h"
#include "sim/SimLines.h"

namespace {

int Fd(TSimHandle handle) { return static_cast<int>(handle); }

// Adds O_NONBLOCK to the existing flags rather than replacing them.
void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

long IoResult(ssize_t n) {
  if (n >= 0) return static_cast<long>(n);
  // EINTR is reported as would-block, so an interrupted call is just tried again later; a zero
  // read passes through as kSimLineEnded.
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kSimLineWouldBlock : kSimLineFailed;
}

}  // namespace

bool OpenSimWake(TSimHandle wake[2]) {
  int fds[2];
  // Both ends are non-blocking, so a full pipe makes SignalSimWake drop its byte rather than wait,
  // and DrainSimWake stops once the pipe is empty.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wake[0] = fds[0];
  wake[1] = fds[1];
  return true;
}

void SignalSimWake(TSimHandle writeEnd) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(Fd(writeEnd), &c, 1);
}

void DrainSimWake(TSimHandle readEnd) {
  char drain[64];
  // Reads until the pipe is empty, so many signals collapse into one wake-up.
  while (::read(Fd(readEnd), drain, sizeof drain) > 0) {
  }
}

TSimHandle ListenSimTcp(const std::string& host, uint16_t port, uint16_t& bound, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Only the first IPv4 result is used, and its port is replaced by the one asked for.
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    error = "cannot resolve host \"" + host + "\"";
    return kNoSimHandle;
  }
  sockaddr_in address = *reinterpret_cast<sockaddr_in*>(found->ai_addr);
  ::freeaddrinfo(found);
  address.sin_port = htons(port);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return kNoSimHandle;
  }
  // getsockname reports the port the system chose when 0 was asked for.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  bound = ntohs(address.sin_port);
  return fd;
}

TSimHandle AcceptSimTcp(TSimHandle listener, std::string& peer) {
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const int fd =
      ::accept4(Fd(listener), reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return kNoSimHandle;
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
  peer = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
  return fd;
}

long ReadSimLine(TSimHandle handle, bool, uint8_t* buffer, size_t size) {
  return IoResult(::read(Fd(handle), buffer, size));
}

long WriteSimLine(TSimHandle handle, bool tcp, const uint8_t* data, size_t size) {
  // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE;
  // pseudo-terminals and serial devices use plain write.
  return IoResult(tcp ? ::send(Fd(handle), data, size, MSG_NOSIGNAL) : ::write(Fd(handle), data, size));
}

bool WaitSimWritable(TSimHandle handle, int timeoutMs) {
  return PollWait(Fd(handle), POLLOUT, timeoutMs) > 0;
}

void CloseSimHandle(TSimHandle handle, bool) {
  if (handle != kNoSimHandle) ::close(Fd(handle));
}

bool WaitSimReadable(const std::vector<TSimHandle>& handles, int timeoutMs, std::vector<bool>& ready) {
  std::vector<pollfd> fds;
  for (TSimHandle handle : handles) fds.push_back({Fd(handle), POLLIN, 0});
  ready.assign(handles.size(), false);
  // A poll interrupted by a signal counts as success with no handle ready; any other failure
  // returns false.
  if (::poll(fds.data(), fds.size(), timeoutMs) < 0) return errno == EINTR;
  // Any revents bit counts, so hang-up and error also mark a handle ready, and the next read
  // reports them.
  for (size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i].revents != 0;
  return true;
}

bool OpenSimPty(TSimHandle& master, TSimHandle& hold, std::string& path, std::string& error) {
  const int far = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[256] = {};
  if (far < 0 || ::grantpt(far) != 0 || ::unlockpt(far) != 0 || ::ptsname_r(far, name, sizeof name) != 0) {
    error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    if (far >= 0) ::close(far);
    return false;
  }
  // Our own descriptor of the far end keeps the pair alive (no hang-up) between the
  // configurator's opens, and lets us make it raw before anyone reads from it.
  const int held = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (held < 0) {
    error = std::string("cannot open ") + name + ": " + std::strerror(errno);
    ::close(far);
    return false;
  }
  // cfmakeraw turns off line buffering, echo and character translation on the pair.
  termios t{};
  ::tcgetattr(held, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(held, TCSANOW, &t);
  // Only the master still needs O_NONBLOCK; the held end was opened with it.
  SetNonBlocking(far);
  master = far;
  hold = held;
  path = name;
  return true;
}

std::unique_ptr<ISerialPort> NewSimSerialPort() { return std::make_unique<TTermiosSerialPort>(); }

TSimHandle SimSerialHandle(const ISerialPort& port) {
  // The port must come from NewSimSerialPort, since the cast takes it as a TTermiosSerialPort.
  return static_cast<const TTermiosSerialPort&>(port).Descriptor();
}
