#include "core/channels/PCAEthernetTCP.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/channels/PollWait.h"
#include "core/common/IPv4Text.h"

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
    default:
      return "ошибка соединения (код " + std::to_string(err) + ")";
  }
}

TPCAEthernetTCP::TPCAEthernetTCP(const TChannelParams& params, IClock& clock) : TPCACustom(clock) {
  if (params.ChannelType != TChannelType::Tcp) {
    SetLastError(pceInvalidPCAType);
    return;
  }
  address_ = params.IPAddress;
  port_ = params.Port;
  ip_ = ParseMeterHostAddress(address_);
  if (!ip_) {
    SetLastError(pceInvalidAddress);
    // Names are not looked up: the address must be written as four numbers.
    SetLastErrorDetail(address_ + ":" + std::to_string(port_) +
                       ": узел не найден (адрес не является IPv4-адресом вида 192.168.0.7)");
    return;
  }
  SetLastError(CreateSocket() ? pceOK : pceSocketCreateFailed);
}

TPCAEthernetTCP::~TPCAEthernetTCP() {
  if (socket_ >= 0) ::close(socket_);
}

bool TPCAEthernetTCP::CreateSocket() {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  connected_ = false;
  return socket_ >= 0;
}

void TPCAEthernetTCP::CloseSocket() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  connected_ = false;
}

int TPCAEthernetTCP::Open() {
  if (!ip_) {
    SetLastError(pceInvalidAddress);
    return -1;
  }
  SetLastError(pceOK);
  lost_ = false;
  if (connected_) CloseSocket();  // a second Open starts over on a fresh connection
  if (socket_ < 0 && !CreateSocket()) {
    SetLastError(pceSocketCreateFailed);
    return -1;
  }
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = htons(port_);
  // The first octet is the least significant byte of the address read.
  const uint32_t ip = *ip_;
  endpoint.sin_addr.s_addr =
      htonl((ip & 0xFFu) << 24 | (ip >> 8 & 0xFFu) << 16 | (ip >> 16 & 0xFFu) << 8 | ip >> 24);
  Clock().SleepFor(std::chrono::milliseconds(50));

  // Non-blocking from the start, so that the connect is bounded by its own time limit.
  const int flags = ::fcntl(socket_, F_GETFL, 0);
  ::fcntl(socket_, F_SETFL, flags | O_NONBLOCK);
  bool ok = ::connect(socket_, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0;
  int err = ok ? 0 : errno;
  if (!ok && err == EINPROGRESS) {
    err = ETIMEDOUT;
    if (PollWait(socket_, POLLOUT, connectTimeoutMs_) > 0) {
      socklen_t len = sizeof err;
      if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
      ok = err == 0;
    }
  }
  if (!ok) {
    // A socket whose connect failed cannot connect again: the next Open builds a fresh one.
    CloseSocket();
    SetLastError(pceServerNotFound);
    SetLastErrorDetail(address_ + ":" + std::to_string(port_) + ": " + ConnectFailureCause(err));
    return -1;
  }
  connected_ = true;
  Clock().SleepFor(std::chrono::milliseconds(500));
  return 0;
}

int TPCAEthernetTCP::Close() {
  if (socket_ >= 0) {
    ::shutdown(socket_, SHUT_RDWR);
    CloseSocket();
  }
  SetLastError(pceOK);
  return 0;
}

bool TPCAEthernetTCP::SameParams(const TChannelParams& params) const {
  return params.ChannelType == TChannelType::Tcp && params.IPAddress == address_ && params.Port == port_;
}

bool TPCAEthernetTCP::ParamsDiffer(const TChannelParams& params) const { return !SameParams(params); }

int TPCAEthernetTCP::GetParams(TChannelParams& params) {
  params = TChannelParams{};
  params.ChannelType = TChannelType::Tcp;
  params.IPAddress = address_;
  params.Port = port_;
  SetLastError(pceOK);
  return 0;
}

int TPCAEthernetTCP::SetParams(const TChannelParams& params) {
  if (params.ChannelType != TChannelType::Tcp) {
    SetLastError(pceInvalidPCAType);
    return -1;
  }
  if (!SameParams(params)) {
    SetLastError(pceInvalidIPAndPort);
    return -1;
  }
  SetLastError(pceOK);
  return 0;
}

void TPCAEthernetTCP::CancelIo() {
  // Reads and writes run on the caller's thread under poll; nothing is left pending to cancel.
}

namespace {
bool LinkBroken(int err) {
  return err == ECONNRESET || err == ENOTCONN || err == EPIPE || err == EBADF || err == ECONNABORTED ||
         err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH;
}
}  // namespace

TPCACustom::TIoOutcome TPCAEthernetTCP::DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  if (socket_ < 0 || !connected_) return TIoOutcome::StartFailed;
  if (count == 0) return TIoOutcome::Done;
  const auto deadline = TPollDeadline(timeoutMs);
  while (true) {
    const ssize_t n = ::recv(socket_, buffer, count, MSG_DONTWAIT);
    if (n > 0) {
      got = static_cast<size_t>(n);
      return TIoOutcome::Done;
    }
    if (n == 0) {
      lost_ = true;
      return TIoOutcome::EndOfStream;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      if (!LinkBroken(errno)) return TIoOutcome::Failed;
      lost_ = true;
      return TIoOutcome::StartFailed;
    }
    const int r = PollWait(socket_, POLLIN, deadline.RemainingMs());
    if (r == 0) return TIoOutcome::TimedOut;
    if (r < 0) return TIoOutcome::Failed;
  }
}

TPCACustom::TIoOutcome TPCAEthernetTCP::DoWrite(const uint8_t* data, size_t count, int waitMs,
                                                size_t& written) {
  written = 0;
  if (socket_ < 0 || !connected_) return TIoOutcome::StartFailed;
  const auto deadline = TPollDeadline(waitMs);
  while (written < count) {
    const ssize_t n = ::send(socket_, data + written, count - written, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (!LinkBroken(errno)) return TIoOutcome::Failed;
      lost_ = true;
      return written == 0 ? TIoOutcome::StartFailed : TIoOutcome::Failed;
    }
    const int r = PollWait(socket_, POLLOUT, deadline.RemainingMs());
    if (r == 0) return TIoOutcome::TimedOut;
    if (r < 0) return TIoOutcome::Failed;
  }
  return TIoOutcome::Done;
}
