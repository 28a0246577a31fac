#pragma once
// A scripted meter on the far end of a byte stream (a loopback TCP connection or a pseudo-terminal
// master), running on its own thread: it collects each request frame with the Lum codec and
// answers with what the test's handler returns.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/lum/LumFrame.h"

struct TPeerAnswer {
  TDevByteArray Bytes;      // sent as they are (stray bytes, a cut frame, nothing)
  bool CloseAfter = false;  // then end the connection
};

// A well-formed reply to `request` with the given status and payload.
TDevByteArray LumReplyTo(const TDevByteArray& request, uint8_t status, const TDevByteArray& payload = {});

class TLumPeer {
 public:
  using THandler = std::function<TPeerAnswer(const TDevByteArray& request)>;

  // Serves the descriptor `fd` (taken over; closed at the end). `skipLeading` bytes received
  // before the first frame are set aside (the optical head's speed code), see Leading().
  TLumPeer(int fd, THandler handler, size_t skipLeading = 0);
  // Listens on 127.0.0.1 on a free port and serves each connection in turn.
  explicit TLumPeer(THandler handler);
  ~TLumPeer();

  uint16_t Port() const { return port_; }
  std::vector<TDevByteArray> Requests() const;
  TDevByteArray Leading() const;
  int Connections() const { return connections_; }
  // Waits (up to about 2 s of polling) until n requests have arrived.
  bool WaitForRequests(size_t n) const;

 private:
  void Serve(int fd);
  void Listen();

  THandler handler_;
  size_t skipLeading_ = 0;
  int fd_ = -1;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<TDevByteArray> requests_;
  TDevByteArray leading_;
  std::thread thread_;
};
