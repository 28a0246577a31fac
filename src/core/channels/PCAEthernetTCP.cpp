/*
 * Carries channel bytes over an IPv4 TCP connection to the meter. The constructor checks the
 * record's type, parses the dotted address and creates the socket. Open connects it non-blocking
 * within the connect timeout, Close shuts it down and discards it, and the next Open creates a
 * fresh one. DoRead and DoWrite pass the socket's status on to the base Read and Write, and set
 * lost_ when the peer closes or the socket breaks; LinkLost reports that until the next Open.
 */
#include "core/channels/PCAEthernetTCP.h"

#include <chrono>

#include "core/common/IPv4Text.h"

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
  // A channel whose socket could not be created still exists, and Open tries to create the socket
  // again.
  SetLastError(CreateSocket() ? pceOK : pceSocketCreateFailed);
}

TPCAEthernetTCP::~TPCAEthernetTCP() = default;

bool TPCAEthernetTCP::CreateSocket() {
  connected_ = false;
  return socket_.Create();
}

void TPCAEthernetTCP::CloseSocket() {
  socket_.Close();
  connected_ = false;
}

int TPCAEthernetTCP::Open() {
  // A channel built from a bad address never got a socket and keeps failing here with 21.
  if (!ip_) {
    SetLastError(pceInvalidAddress);
    return -1;
  }
  SetLastError(pceOK);
  lost_ = false;
  if (connected_) CloseSocket();  // a second Open starts over on a fresh connection
  if (!socket_.Valid() && !CreateSocket()) {
    SetLastError(pceSocketCreateFailed);
    return -1;
  }
  Clock().SleepFor(std::chrono::milliseconds(50));

  // Non-blocking from the start, so that the connect is bounded by its own time limit.
  int err = 0;
  // The first octet is the least significant byte of the address read.
  const uint32_t ip = *ip_;
  const bool ok =
      socket_.Connect((ip & 0xFFu) << 24 | (ip >> 8 & 0xFFu) << 16 | (ip >> 16 & 0xFFu) << 8 | ip >> 24,
                      port_, connectTimeoutMs_, err);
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
  // Without a valid socket there is nothing to shut down, so Close on a closed channel still
  // returns 0.
  if (socket_.Valid()) {
    socket_.Shutdown();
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
  // Only the endpoint this channel was built from is accepted; nothing here changes address_ or
  // port_.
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

TPCACustom::TIoOutcome TPCAEthernetTCP::DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  // A read before a successful Open, or after Close, fails to start, and the base Read reports 22.
  if (!socket_.Valid() || !connected_) return TIoOutcome::StartFailed;
  if (count == 0) return TIoOutcome::Done;
  switch (socket_.Receive(buffer, count, timeoutMs, got)) {
    case TTcpSocket::TStatus::Done:
      return TIoOutcome::Done;
    case TTcpSocket::TStatus::TimedOut:
      return TIoOutcome::TimedOut;
    case TTcpSocket::TStatus::Closed:
      // Closed becomes end of stream (code 19) and Broken a start failure (code 22); both mark the
      // link lost.
      lost_ = true;
      return TIoOutcome::EndOfStream;
    case TTcpSocket::TStatus::Broken:
      lost_ = true;
      return TIoOutcome::StartFailed;
    case TTcpSocket::TStatus::Failed:
      break;
  }
  return TIoOutcome::Failed;
}

TPCACustom::TIoOutcome TPCAEthernetTCP::DoWrite(const uint8_t* data, size_t count, int waitMs,
                                                size_t& written) {
  written = 0;
  if (!socket_.Valid() || !connected_) return TIoOutcome::StartFailed;
  switch (socket_.Send(data, count, waitMs, written)) {
    case TTcpSocket::TStatus::Done:
      return TIoOutcome::Done;
    case TTcpSocket::TStatus::TimedOut:
      return TIoOutcome::TimedOut;
    case TTcpSocket::TStatus::Broken:
    case TTcpSocket::TStatus::Closed:
      lost_ = true;
      // A link that broke before any byte went out gives 22. After some bytes it gives 12, and the
      // partial count is still recorded.
      return written == 0 ? TIoOutcome::StartFailed : TIoOutcome::Failed;
    case TTcpSocket::TStatus::Failed:
      break;
  }
  return TIoOutcome::Failed;
}
