#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "core/channels/PollWait.h"
#include "core/channels/TermiosSerialPort.h"

namespace {

speed_t SpeedOf(uint32_t baudRate) {
  switch (baudRate) {
    case 50:
      return B50;
    case 75:
      return B75;
    case 110:
      return B110;
    case 134:
      return B134;
    case 150:
      return B150;
    case 200:
      return B200;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 1800:
      return B1800;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    case 500000:
      return B500000;
    case 576000:
      return B576000;
    case 921600:
      return B921600;
    case 1000000:
      return B1000000;
    case 1152000:
      return B1152000;
    case 1500000:
      return B1500000;
    case 2000000:
      return B2000000;
    default:
      return B0;
  }
}

}  // namespace

std::unique_ptr<ISerialPort> NewSystemSerialPort() { return std::make_unique<TTermiosSerialPort>(); }

std::string SerialPortPath(const std::string& portName) {
  if (portName.find('/') != std::string::npos) return portName;
  return "/dev/" + portName;
}

TTermiosSerialPort::~TTermiosSerialPort() { Close(); }

ISerialPort::TOpenResult TTermiosSerialPort::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      case EBUSY:
        return TOpenResult::Busy;
      case EACCES:
      case EPERM:
        return TOpenResult::NoPermission;
      case ENOENT:
      case ENXIO:
      case ENODEV:
      case ENOTDIR:
        return TOpenResult::NotFound;
      default:
        return TOpenResult::Failed;
    }
  }
  // Another program of ours (or any that locks) holding the port: busy.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? TOpenResult::Busy : TOpenResult::Failed;
  }
  ::ioctl(fd, TIOCEXCL);  // later opens by others fail with EBUSY
  fd_ = fd;
  return TOpenResult::Ok;
}

void TTermiosSerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

bool TTermiosSerialPort::Configure(uint32_t baudRate) {
  if (fd_ < 0) return false;
  const speed_t speed = SpeedOf(baudRate);
  if (speed == B0) return false;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0) return false;
  // Let what is queued go out at the old rate before the rate changes.
  return ::tcsetattr(fd_, TCSADRAIN, &t) == 0;
}

bool TTermiosSerialPort::SetLine(int bit, bool on) {
  if (fd_ < 0) return false;
  return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool TTermiosSerialPort::SetRTS(bool on) { return SetLine(TIOCM_RTS, on); }

bool TTermiosSerialPort::SetDTR(bool on) { return SetLine(TIOCM_DTR, on); }

TModemLines TTermiosSerialPort::ModemLines() {
  TModemLines lines;
  int bits = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &bits) != 0) return lines;
  lines.CTS = bits & TIOCM_CTS;
  lines.DSR = bits & TIOCM_DSR;
  lines.DCD = bits & TIOCM_CD;
  return lines;
}

void TTermiosSerialPort::Purge() {
  if (fd_ < 0) return;
  ::tcflush(fd_, TCIFLUSH);
  // A write ends only when its bytes have left, so output waits here only after a write that ran
  // out of time. Flushing an empty queue is not harmless: on a pseudo-terminal it also drops bytes
  // already sent but not yet taken in by the other side.
  int queued = 0;
  if (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) ::tcflush(fd_, TCOFLUSH);
}

void TTermiosSerialPort::CancelIo() {
  // Reads and writes are bounded waits on the calling thread; nothing runs in the background.
}

TSerialIoResult TTermiosSerialPort::Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) {
  TSerialIoResult result;
  if (fd_ < 0) return {TSerialIoResult::TKind::NotOpen, 0};
  const TPollDeadline deadline(timeoutMs);
  bool polledReady = false;
  while (result.Count < count) {
    const ssize_t n = ::read(fd_, buffer + result.Count, count - result.Count);
    if (n > 0) {
      result.Count += static_cast<size_t>(n);
      polledReady = false;
      continue;
    }
    // Ready but nothing to read: the other end hung up.
    if (n == 0 && polledReady) {
      if (result.Count == 0) result.Kind = TSerialIoResult::TKind::Failed;
      return result;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (result.Count > 0) break;  // hand over what came before the failure
      result.Kind = TSerialIoResult::TKind::Failed;
      return result;
    }
    if (n == 0 && result.Count > 0) break;
    int wait = deadline.RemainingMs();
    if (result.Count > 0 && gapMs < wait) wait = gapMs;
    if (wait <= 0) break;
    const int r = PollWait(fd_, POLLIN, wait);
    if (r == 0) break;
    polledReady = r > 0;
    if (r < 0) {
      if (result.Count > 0) break;
      result.Kind = TSerialIoResult::TKind::Failed;
      return result;
    }
  }
  return result;
}

TSerialIoResult TTermiosSerialPort::Write(const uint8_t* data, size_t count, int timeoutMs) {
  TSerialIoResult result;
  if (fd_ < 0) return {TSerialIoResult::TKind::NotOpen, 0};
  const TPollDeadline deadline(timeoutMs);
  while (result.Count < count) {
    const ssize_t n = ::write(fd_, data + result.Count, count - result.Count);
    if (n > 0) {
      result.Count += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      result.Kind = TSerialIoResult::TKind::Failed;
      return result;
    }
    const int r = PollWait(fd_, POLLOUT, deadline.RemainingMs());
    if (r == 0) {
      result.Kind = TSerialIoResult::TKind::TimedOut;
      return result;
    }
    if (r < 0) {
      result.Kind = TSerialIoResult::TKind::Failed;
      return result;
    }
  }
  // The write ends when the bytes have left the port (a purge before the next write must not
  // discard them), within the same limit.
  while (true) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
    if (deadline.RemainingMs() <= 0) {
      result.Kind = TSerialIoResult::TKind::TimedOut;
      break;
    }
    const timespec step{0, 1'000'000};
    ::nanosleep(&step, nullptr);
  }
  return result;
}
