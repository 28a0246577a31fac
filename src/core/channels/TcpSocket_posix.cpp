/*
 * Drives the TCP channel's IPv4 socket on POSIX. Create opens it non-blocking and close-on-exec.
 * Connect starts a connect and waits for the socket to become writable. Receive and Send retry
 * non-blocking calls around PollWait, each fixing one deadline when it starts, so retries after
 * EINTR or an empty wake-up all draw on the same time limit. System error numbers are sorted into
 * the caller's statuses: LinkBroken picks those that mean the connection is gone.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "core/channels/PollWait.h"
#include "core/channels/TcpSocket.h"

namespace {

// True for the error numbers that mean the connection itself is lost or cannot be reached,
// reported as Broken; any other error becomes Failed.
bool LinkBroken(int err) {
  return err == ECONNRESET || err == ENOTCONN || err == EPIPE || err == EBADF || err == ECONNABORTED ||
         err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH;
}

}  // namespace

std::string ConnectFailureCause(int err) {
  switch (err) {
    case ECONNREFUSED:
      return "соединение отклонено (порт закрыт)";
    case ETIMEDOUT:
      return "время ожидания соединения истекло";
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return "узел не найден (недоступен)";
    case ENETUNREACH:
      return "сеть недоступна";
    case ECONNRESET:
      return "соединение сброшено";
    case EADDRNOTAVAIL:
      return "адрес недоступен";
    // Any unlisted number, such as EBADF from a Connect without a socket, is shown by its value
    // inside the general phrase.
    default:
      return "ошибка соединения (код " + std::to_string(err) + ")";
  }
}

bool TTcpSocket::Create() {
  Close();
  // SOCK_NONBLOCK makes connect return at once, so Connect can bound its wait; SOCK_CLOEXEC keeps
  // the descriptor from child processes.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

void TTcpSocket::Close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

void TTcpSocket::Shutdown() {
  if (handle_ >= 0) ::shutdown(static_cast<int>(handle_), SHUT_RDWR);
}

bool TTcpSocket::Connect(uint32_t address, uint16_t port, int timeoutMs, int& err) {
  const int fd = static_cast<int>(handle_);
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = htons(port);
  endpoint.sin_addr.s_addr = htonl(address);
  if (fd < 0) {
    err = EBADF;
    return false;
  }
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0;
  err = ok ? 0 : errno;
  // A connect still under way: err is preset to ETIMEDOUT so it stands when the wait ends without
  // writability or fails. When the socket is writable, SO_ERROR holds the connect's own outcome, 0
  // meaning connected.
  if (!ok && err == EINPROGRESS) {
    err = ETIMEDOUT;
    if (PollWait(fd, POLLOUT, timeoutMs) > 0) {
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      ok = err == 0;
    }
  }
  return ok;
}

TTcpSocket::TStatus TTcpSocket::Receive(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  const int fd = static_cast<int>(handle_);
  const TPollDeadline deadline(timeoutMs);
  while (true) {
    // MSG_DONTWAIT keeps recv from blocking; it returns as soon as any bytes are there, even fewer
    // than count.
    const ssize_t n = ::recv(fd, buffer, count, MSG_DONTWAIT);
    if (n > 0) {
      got = static_cast<size_t>(n);
      return TStatus::Done;
    }
    if (n == 0) return TStatus::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return LinkBroken(errno) ? TStatus::Broken : TStatus::Failed;
    // Only "nothing available" leads here; each pass waits just the time left, and a poll timeout
    // ends the call as TimedOut with got at 0.
    const int r = PollWait(fd, POLLIN, deadline.RemainingMs());
    if (r == 0) return TStatus::TimedOut;
    if (r < 0) return TStatus::Failed;
  }
}

TTcpSocket::TStatus TTcpSocket::Send(const uint8_t* data, size_t count, int timeoutMs, size_t& sent) {
  sent = 0;
  const int fd = static_cast<int>(handle_);
  const TPollDeadline deadline(timeoutMs);
  while (sent < count) {
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE (Broken) instead of a SIGPIPE, whose
    // default action ends the process.
    const ssize_t n = ::send(fd, data + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return LinkBroken(errno) ? TStatus::Broken : TStatus::Failed;
    // A full send buffer waits for room; on TimedOut, sent tells how many bytes already went out.
    const int r = PollWait(fd, POLLOUT, deadline.RemainingMs());
    if (r == 0) return TStatus::TimedOut;
    if (r < 0) return TStatus::Failed;
  }
  return TStatus::Done;
}
