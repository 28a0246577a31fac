#pragma once
// The channel over a TCP connection (IPv4). The socket exists from construction (unless the
// address is invalid) and is connected only between Open and Close; Close drops the socket and
// the next Open connects a fresh one.
#include <optional>
#include <string>

#include "core/channels/PCACustom.h"
#include "core/channels/TcpSocket.h"

class TPCAEthernetTCP : public TPCACustom {
 public:
  // The longest a connect may take; the time the device object waits for a reply header on TCP.
  static constexpr int kDefaultConnectTimeoutMs = 3000;

  // A record of another type gives error 4; an address that is not dotted IPv4 gives error 21
  // and no socket; a socket that cannot be created gives error 18.
  explicit TPCAEthernetTCP(const TChannelParams& params, IClock& clock = DefaultClock());
  ~TPCAEthernetTCP() override;

  // Connects within ConnectTimeoutMs(): 21 invalid address, 18 no socket, 19 refused, unreachable
  // or timed out. Pauses 50 ms before the connect and 500 ms after it.
  int Open() override;
  int Close() override;
  bool SameParams(const TChannelParams& params) const override;
  bool ParamsDiffer(const TChannelParams& params) const override;
  int GetParams(TChannelParams& params) override;
  // An existing channel never changes its endpoint: 4 for another type, 20 for another address
  // or port, 0 for the same.
  int SetParams(const TChannelParams& params) override;
  void CancelIo() override;
  // True once the peer has closed the connection or the socket reported it broken, until the
  // next Open.
  bool LinkLost() const override { return lost_ || TPCACustom::LinkLost(); }

  int ConnectTimeoutMs() const { return connectTimeoutMs_; }
  void SetConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }
  // The socket's handle, -1 when none (for tests).
  intptr_t Socket() const { return socket_.Handle(); }

 protected:
  TIoOutcome DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) override;
  TIoOutcome DoWrite(const uint8_t* data, size_t count, int waitMs, size_t& written) override;

 private:
  bool CreateSocket();
  void CloseSocket();

  std::string address_;
  std::optional<uint32_t> ip_;  // as read from address_, the first octet in the least significant byte
  uint16_t port_ = 0;
  bool connected_ = false;
  bool lost_ = false;
  TTcpSocket socket_;
  int connectTimeoutMs_ = kDefaultConnectTimeoutMs;
};
