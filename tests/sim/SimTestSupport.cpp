/*
 * Builds the clients and frames the tests use to talk to the meter simulator. TcpClient and
 * SerialClient fill in channel parameters and hand them to one shared helper, which creates the
 * configurator's TVorn device and sets its address, type code and both timeouts. Only the TCP
 * client opens its channel before returning. ReadFrom and WriteTo wrap the device's read and write
 * commands in request fields from SimFields. SimRequest builds a raw frame by hand, and
 * TRawConnection sends and receives bytes over a plain loopback socket.
 */
#include "tests/sim/SimTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TMeterSimOptions QuickOptions() {
  TMeterSimOptions o;
  // Only the frame gap differs from the default options.
  o.FrameGapMs = 100;
  return o;
}

namespace {
std::unique_ptr<TVorn> Client(const TChannelParams& params, IClock& clock, uint16_t address, uint8_t typeCode,
                              int timeoutMs) {
  auto device = std::make_unique<TVorn>(params, clock);
  device->SetDeviceAddress(address);
  device->SetDeviceTypeCode(typeCode);
  // The one timeout value is passed for both timeouts that OverrideTimeouts takes.
  device->OverrideTimeouts(timeoutMs, timeoutMs);
  return device;
}
}  // namespace

std::unique_ptr<TVorn> TcpClient(uint16_t port, IClock& clock, uint16_t address, uint8_t typeCode,
                                 int timeoutMs) {
  TChannelParams params;
  params.ChannelType = TChannelType::Tcp;
  params.IPAddress = "127.0.0.1";
  params.Port = port;
  auto device = Client(params, clock, address, typeCode, timeoutMs);
  // The TCP channel is opened here, so the connection exists on return; SerialClient returns its
  // device without opening it.
  device->Channel()->Open();
  return device;
}

std::unique_ptr<TVorn> SerialClient(const std::string& path, IClock& clock, TSerialMode mode, uint32_t baud,
                                    int timeoutMs) {
  TChannelParams params;
  params.ChannelType = TChannelType::Serial;
  params.PortName = path;
  params.BaudRate = baud;
  params.SerialMode = mode;
  // Serial clients always use address 1 and type code 10, whatever the meter under test is set to.
  return Client(params, clock, 1, 10, timeoutMs);
}

TLumRequestFields SimFields(uint8_t module, uint8_t code, uint8_t interval, uint16_t length) {
  TLumRequestFields f;
  f.Module = module;
  f.Command = code;
  f.Interval = interval;
  f.Length = length;
  return f;
}

bool ReadFrom(TVorn& device, uint8_t module, uint8_t code, uint8_t interval, size_t size,
              TDevByteArray& out) {
  // The output buffer is sized to the expected reply before the call; the request's length field
  // is left at 0 for a read.
  int expected = static_cast<int>(size);
  out.assign(size, 0);
  return device.ReadCommand(SimFields(module, code, interval), expected, out);
}

bool WriteTo(TVorn& device, uint8_t module, uint8_t code, uint8_t interval, const TDevByteArray& data) {
  // The request's length field carries the payload size, narrowed to 16 bits.
  return device.WriteCommand(SimFields(module, code, interval, static_cast<uint16_t>(data.size())),
                             data.data(), data.size());
}

TDevByteArray SimRequest(uint8_t module, uint8_t code, bool write, const TDevByteArray& payload,
                         uint16_t address, uint16_t typeCode, uint8_t interval) {
  TLumHeader h;
  h.Length = static_cast<uint16_t>(payload.size());
  h.Module = module;
  // A write ORs kLumWriteBit into the command code; a read sends the code unchanged.
  h.Command = static_cast<uint8_t>(code | (write ? kLumWriteBit : 0));
  h.DeviceAddress = address;
  h.DeviceTypeCode = typeCode;
  h.Interval = interval;
  return BuildLumFrame(h, payload);
}

TRawConnection::TRawConnection(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  // On a failed connect the socket is closed and fd_ is set back to -1, which Connected reports as
  // false.
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

TRawConnection::~TRawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

void TRawConnection::Send(const TDevByteArray& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE; on an error or a zero result Send
    // returns quietly, so only part of the bytes may have gone out.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

TDevByteArray TRawConnection::Receive(size_t count, int timeoutMs) {
  TDevByteArray got;
  while (got.size() < count) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    uint8_t chunk[8192];
    // Each recv asks for no more than is still missing, so no bytes beyond count are taken off the
    // socket.
    const ssize_t n = ::recv(fd_, chunk, std::min(sizeof chunk, count - got.size()), 0);
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}
