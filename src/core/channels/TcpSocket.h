#pragma once
// The system's TCP socket (IPv4), as small as the TCP channel needs it: non-blocking from its
// creation, every wait bounded by the caller's time limit, not handed to child processes.
#include <cstddef>
#include <cstdint>
#include <string>

// Why a connect failed, for the user, from the system's error number (refused, timed out, host
// not reachable...).
std::string ConnectFailureCause(int err);

class TTcpSocket {
 public:
  enum class TStatus {
    Done,      // some bytes moved
    TimedOut,  // nothing within the time limit
    Closed,    // the peer closed the connection (a read of nothing)
    Broken,    // the connection is gone (reset, aborted, not connected)
    Failed,    // any other error of the system
  };

  TTcpSocket() = default;
  ~TTcpSocket() { Close(); }
  TTcpSocket(const TTcpSocket&) = delete;
  TTcpSocket& operator=(const TTcpSocket&) = delete;

  // A fresh socket (closing one held before); false when the system gives none.
  bool Create();
  bool Valid() const { return handle_ != -1; }
  // The system's handle, -1 when none.
  intptr_t Handle() const { return handle_; }
  // Closes without a shutdown.
  void Close();
  // Shuts the connection down in both directions (the socket stays until Close).
  void Shutdown();

  // Connects to the IPv4 address (its first octet in the most significant byte) within
  // timeoutMs; on failure `err` gets the system's error number for ConnectFailureCause.
  bool Connect(uint32_t address, uint16_t port, int timeoutMs, int& err);
  // Waits up to timeoutMs for bytes and takes what has arrived, at most `count`.
  TStatus Receive(uint8_t* buffer, size_t count, int timeoutMs, size_t& got);
  // Hands bytes to the system within timeoutMs; `sent` counts them, all of them on Done.
  TStatus Send(const uint8_t* data, size_t count, int timeoutMs, size_t& sent);

 private:
  intptr_t handle_ = -1;
};
