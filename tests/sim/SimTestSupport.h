#pragma once
// Reaching the stand-in meter from its tests: the configurator's device object over TCP or a
// serial line, a raw socket for byte-level checks, and request frames built by hand.
#include <chrono>
#include <memory>
#include <string>

#include "core/channels/ChannelParams.h"
#include "core/lum/Vorn.h"
#include "sim/MeterSim.h"

// Waits for replies that come, and for replies that must not come.
inline constexpr int kAnswerTimeoutMs = 2000;
inline constexpr int kNoAnswerTimeoutMs = 250;

TMeterSimOptions QuickOptions();  // default options with a short frame gap

std::unique_ptr<TVorn> TcpClient(uint16_t port, IClock& clock, uint16_t address = 1, uint8_t typeCode = 10,
                                 int timeoutMs = kAnswerTimeoutMs);
std::unique_ptr<TVorn> SerialClient(const std::string& path, IClock& clock,
                                    TSerialMode mode = TSerialMode::Direct, uint32_t baud = 9600,
                                    int timeoutMs = kAnswerTimeoutMs);

TLumRequestFields SimFields(uint8_t module, uint8_t code, uint8_t interval = 1, uint16_t length = 0);
// One read of `size` bytes into `out`.
bool ReadFrom(TVorn& device, uint8_t module, uint8_t code, uint8_t interval, size_t size, TDevByteArray& out);
bool WriteTo(TVorn& device, uint8_t module, uint8_t code, uint8_t interval, const TDevByteArray& data);

// A request frame as the configurator sends it.
TDevByteArray SimRequest(uint8_t module, uint8_t code, bool write, const TDevByteArray& payload = {},
                         uint16_t address = 1, uint16_t typeCode = 10, uint8_t interval = 1);

// A plain loopback connection.
class TRawConnection {
 public:
  explicit TRawConnection(uint16_t port);
  ~TRawConnection();
  bool Connected() const { return fd_ >= 0; }
  void Send(const TDevByteArray& bytes);
  // What arrives until `count` bytes are in or nothing comes for timeoutMs.
  TDevByteArray Receive(size_t count, int timeoutMs = kAnswerTimeoutMs);

 private:
  int fd_ = -1;
};
