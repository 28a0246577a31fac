#pragma once
// The operating system's serial port, as small as the serial channel needs it. The termios
// implementation drives real ports and pseudo-terminals, the Win32 one COM ports; tests substitute a scripted
// port (modem dialogues, handshake lines) through SetSerialPortFactory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TModemLines {
  bool CTS = false;
  bool DSR = false;
  bool DCD = false;  // the modem's carrier
};

struct TSerialIoResult {
  enum class TKind {
    Done,      // the operation ended normally; `count` bytes moved (a read: 0 if none arrived)
    TimedOut,  // a write's time limit ran out; `count` bytes went out
    NotOpen,   // no port
    Failed,    // the OS reported an error
  };
  TKind Kind = TKind::Done;
  size_t Count = 0;
};

class ISerialPort {
 public:
  // NoPermission: the port is there but the user may not open it.
  enum class TOpenResult { Ok, Busy, NotFound, Failed, NoPermission };

  virtual ~ISerialPort() = default;

  // Opens `path` for reading and writing, exclusively (another program's open of the same port is
  // refused while we hold it, and we refuse a port someone else holds: Busy).
  virtual TOpenResult Open(const std::string& path) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Line settings: the baud rate, 8 data bits, no parity, 1 stop bit, raw 8-bit transfer, no
  // hardware or software flow control. Leaves RTS and DTR as they are. False when the port
  // refuses the settings (or the rate).
  virtual bool Configure(uint32_t baudRate) = 0;

  virtual bool SetRTS(bool on) = 0;
  virtual bool SetDTR(bool on) = 0;
  // All off when the port has no handshake lines (a pseudo-terminal).
  virtual TModemLines ModemLines() = 0;

  // Discards everything waiting in the input and output buffers.
  virtual void Purge() = 0;
  // Aborts a pending read or write of another thread, if any.
  virtual void CancelIo() = 0;

  // Waits up to timeoutMs for the first byte, then keeps reading until `count` bytes are in or no
  // byte follows within gapMs of the previous one (or timeoutMs has passed in all). A read that
  // times out with nothing is Done with Count 0.
  virtual TSerialIoResult Read(uint8_t* buffer, size_t count, int timeoutMs, int gapMs) = 0;
  // Hands all `count` bytes to the port within timeoutMs (TimedOut otherwise).
  virtual TSerialIoResult Write(const uint8_t* data, size_t count, int timeoutMs) = 0;
};

// Creates the port object of every new serial channel; tests install a factory of scripted ports.
using TSerialPortFactory = std::function<std::unique_ptr<ISerialPort>()>;
std::unique_ptr<ISerialPort> NewSerialPort();
void SetSerialPortFactory(TSerialPortFactory factory);  // empty restores the system's port
// The system's own port (termios, or Win32), whatever factory is installed.
std::unique_ptr<ISerialPort> NewSystemSerialPort();

// The device path of a port name: a name with a '/' is a path already, any other is under /dev
// (Windows: a name with a '\' or '/' is a path, any other is "\\.\" and the name).
std::string SerialPortPath(const std::string& portName);
