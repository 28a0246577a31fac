/*
 * Drives a serial channel over an ISerialPort in one of four modes: direct line, phone modem,
 * radio modem or optical head. The constructor opens and configures the port and leaves the
 * outcome as the last error. Open then runs the mode's connection step, and Close hangs up or
 * drops the lines. Write and Read refuse in the modem modes while DCD is down, then pass on to the
 * base class. ComPortNamesInOrder picks and orders COM device names.
 */
#include "core/channels/PCAComPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/channels/SerialPortProblems.h"
#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"

namespace {
constexpr uint32_t kOpticalSwitchBaudRate = 9600;
}

// Maps the configured speed to the single byte that OpenOpticalHead sends to the head at 9600
// baud. Any speed not listed gets the default byte.
uint8_t OpticalSpeedCode(uint32_t baudRate) {
  switch (baudRate) {
    case 2400:
      return 26;
    case 19200:
      return 19;
    case 57600:
      return 17;
    case 115200:
      return 16;
    default:
      return 22;
  }
}

// A reply passes when its first character and length match one of the shapes, or when "OK" appears
// anywhere in it. For example, "0\r" (length 2, starting with '0') passes, but a lone "0" does
// not.
bool PhoneModemAnswered(const std::string& reply) {
  const size_t n = reply.size();
  if (n > 0) {
    const char c = reply[0];
    if ((c == 'O' && n > 2) || (c == 'A' && n > 5) || (c == '\r' && n > 3) || (c == '0' && n > 1))
      return true;
  }
  return reply.find("OK") != std::string::npos;
}

// Looser than PhoneModemAnswered: a single "0" is enough, and a reply starting with 'A' needs five
// characters instead of six. A reply starting with 'O' passes only through the "OK" search.
bool PhoneModemInitAccepted(const std::string& reply) {
  const size_t n = reply.size();
  if (n > 0) {
    const char c = reply[0];
    if ((c == 'A' && n >= 5) || (c == '\r' && n > 3) || (c == '0' && n >= 1)) return true;
  }
  return reply.find("OK") != std::string::npos;
}

TPCAComPort::TPCAComPort(const TChannelParams& params, IClock& clock, std::unique_ptr<ISerialPort> port)
    : TPCACustom(clock) {
  // On a wrong type, port_ stays null. Write, Read, LineState and CancelIo all test port_ before
  // touching it.
  if (params.ChannelType != TChannelType::Serial) {
    SetLastError(pceInvalidPCAType);
    return;
  }
  params_ = params;
  params_.IPAddress.clear();
  params_.Port = 0;
  port_ = port ? std::move(port) : NewSerialPort();

  const std::string path = SerialPortPath(params_.PortName);
  const ISerialPort::TOpenResult opened = port_->Open(path);
  switch (opened) {
    case ISerialPort::TOpenResult::Ok:
      break;
    case ISerialPort::TOpenResult::Busy:
      SetLastError(pcePortBusy);
      SetLastErrorDetail(SerialOpenProblemText(path, opened));
      return;
    case ISerialPort::TOpenResult::NoPermission:
      // Not busy: the port is free, but not to this user.
      SetLastError(pcePortInitFailed);
      SetLastErrorDetail(SerialOpenProblemText(path, opened));
      return;
    default:
      SetLastError(pceComPortNotFound);
      SetLastErrorDetail(SerialOpenProblemText(path, opened));
      return;
  }
  // A port that opened but refuses the speed is closed again, so the error set here remains the
  // construction outcome.
  if (!port_->Configure(params_.BaudRate)) {
    SetLastError(pcePortInitFailed);
    SetLastErrorDetail(path + ": не удалось установить скорость " + std::to_string(params_.BaudRate) +
                       " бод");
    port_->Close();
    return;
  }
  // The optical head's lines are driven on by its line settings; the other modes control them
  // explicitly and start with both off.
  SetLines(params_.SerialMode == TSerialMode::OpticalHead);
  ApplyTimeouts();
  // In the modem modes both lines are raised and CTS must be up. Without CTS the modem is taken as
  // absent and the port is closed.
  if (ModemMode()) {
    SetLines(true);
    if (!port_->ModemLines().CTS) {
      SetLastError(pceModemNotFound);
      port_->Close();
      return;
    }
  }
  SetLastError(pceOK);
  Pause(250);
}

TPCAComPort::~TPCAComPort() {
  if (PortOpen()) {
    Close();
    port_->Close();
  }
}

bool TPCAComPort::ModemMode() const {
  return params_.SerialMode == TSerialMode::PhoneModem || params_.SerialMode == TSerialMode::RadioModem;
}

bool TPCAComPort::CarrierOrDirect() { return !ModemMode() || port_->ModemLines().DCD; }

void TPCAComPort::ApplyTimeouts() {
  switch (params_.SerialMode) {
    case TSerialMode::PhoneModem:
      gapMs_ = kGapPhoneModemMs;
      break;
    case TSerialMode::RadioModem:
      gapMs_ = kGapRadioModemMs;
      break;
    default:
      gapMs_ = kGapDirectMs;
      break;
  }
}

bool TPCAComPort::ApplyBaudRate(uint32_t baudRate) { return port_->Configure(baudRate); }

void TPCAComPort::SetLines(bool on) {
  port_->SetDTR(on);
  port_->SetRTS(on);
}

void TPCAComPort::Pause(int ms) { Clock().SleepFor(std::chrono::milliseconds(ms)); }

// Powers an interface that draws its supply from the handshake lines; both lines end on.
void TPCAComPort::LineSupplyPulse() {
  port_->SetRTS(true);
  Pause(5);
  port_->SetDTR(true);
  Pause(25);
  port_->SetRTS(false);
  Pause(5);
  port_->SetDTR(false);
  Pause(25);
  port_->SetRTS(true);
  Pause(5);
  port_->SetDTR(true);
  Pause(10);
}

// The text is converted from UTF-8 to CP1251, and whatever arrives within timeoutMs, up to
// kReplyCapacity bytes, is returned. The base Write and Read are called directly because this
// class's overrides refuse while DCD is down, and the modem is talked to before a carrier exists.
std::string TPCAComPort::Converse(const std::string& text, int timeoutMs) {
  const std::string bytes = Utf8ToCp1251(text);
  size_t done = 0;
  TPCACustom::Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), done);
  uint8_t reply[kReplyCapacity + 1] = {};
  size_t got = 0;
  TPCACustom::Read(reply, kReplyCapacity, timeoutMs, got);
  // The extra byte in reply keeps this terminator in range when got equals kReplyCapacity. The
  // string also ends at the first zero byte received.
  reply[got] = 0;
  return std::string(reinterpret_cast<const char*>(reply));
}

int TPCAComPort::Open() {
  if (!PortOpen()) {
    // The construction failure stays the reason.
    if (LastError() == pceOK) SetLastError(pceInvalidHandle);
    return -1;
  }
  SetLastError(pceOK);
  switch (params_.SerialMode) {
    case TSerialMode::Direct:
      if (params_.LineSupply) LineSupplyPulse();
      ApplyTimeouts();
      SetLastError(pceOK);
      return 0;
    case TSerialMode::PhoneModem:
      return OpenPhoneModem();
    case TSerialMode::RadioModem:
      return OpenRadioModem();
    case TSerialMode::OpticalHead:
      return OpenOpticalHead();
  }
  SetLastError(pceNotImplemented);
  return -1;
}

int TPCAComPort::OpenPhoneModem() {
  // With CTS missing there is no modem. With DCD already up, a call is still connected, so nothing
  // is dialled.
  const TModemLines lines = port_->ModemLines();
  if (!lines.CTS) {
    SetLastError(pceModemNotFound);
    return -1;
  }
  if (lines.DCD) {
    SetLastError(pceOK);
    return 0;
  }
  // The fixed setup command must get an answer that PhoneModemAnswered accepts within 2.5 s. A
  // user init string, when set, must get one that PhoneModemInitAccepted accepts.
  if (!PhoneModemAnswered(Converse("ATV0E0Q0&C1&D2\r", 2500))) {
    SetLastError(pceModemInitFailed);
    return -1;
  }
  if (!params_.ModemInit.empty() && !PhoneModemInitAccepted(Converse(params_.ModemInit + "\r", 2500))) {
    SetLastError(pceModemInitFailed);
    return -1;
  }
  // The reply to the dial is ignored; only DCD after a wait of up to 45 s decides success.
  // ToneDial chooses the prefix, and without DialNumber a bare dial is sent.
  if (params_.DialNumber)
    Converse((params_.ToneDial ? "ATdt" : "ATdp") + params_.PhoneNumber + "\r", 45000);
  else
    Converse("ATd\r", 45000);
  if (port_->ModemLines().DCD) {
    SetLastError(pceOK);
    return 0;
  }
  HangUpPhone();
  SetLastError(pceModemConnectFailed);
  return -1;
}

int TPCAComPort::OpenRadioModem() {
  const TModemLines lines = port_->ModemLines();
  if (!lines.CTS) {
    SetLastError(pceModemNotFound);
    return -1;
  }
  if (lines.DCD) {
    SetLastError(pceOK);
    return 0;
  }
  // The radio modem's init reply must contain "cmd:" within 5 s. After the call command, as with
  // the phone modem, only DCD counts, and a failed call is hung up.
  if (!params_.ModemInit.empty() &&
      Converse(params_.ModemInit + "\r", 5000).find("cmd:") == std::string::npos) {
    SetLastError(pceModemInitFailed);
    return -1;
  }
  Converse("c " + params_.RadioCallNumber + "\r", 45000);
  if (port_->ModemLines().DCD) {
    SetLastError(pceOK);
    return 0;
  }
  HangUpRadio();
  SetLastError(pceModemConnectFailed);
  return -1;
}

int TPCAComPort::OpenOpticalHead() {
  // Powers the head, then switches speed at 9600 baud. RTS drops, the speed byte goes out between
  // 100 ms pauses, RTS returns, and the port moves to the configured speed. No reply is read, so
  // this always returns 0.
  LineSupplyPulse();
  ApplyBaudRate(kOpticalSwitchBaudRate);
  port_->SetRTS(false);
  Pause(100);
  const uint8_t code = OpticalSpeedCode(params_.BaudRate);
  size_t written = 0;
  TPCACustom::Write(&code, 1, written);
  Pause(100);
  port_->SetRTS(true);
  Pause(100);
  ApplyBaudRate(params_.BaudRate);
  SetLastError(pceOK);
  return 0;
}

void TPCAComPort::HangUpPhone() {
  Converse("+++", 1000);
  port_->SetDTR(false);
  port_->SetRTS(false);
}

void TPCAComPort::HangUpRadio() {
  Converse("\x03\x03\x03", 1000);
  Converse("D\r", 1000);
  port_->SetDTR(false);
  port_->SetRTS(false);
}

int TPCAComPort::Close() {
  if (!PortOpen()) {
    SetLastError(pceOK);
    return 0;
  }
  // Modems hang up; direct and optical lines drop both lines and wait 250 ms. The port itself
  // stays open, and the destructor is what closes it.
  switch (params_.SerialMode) {
    case TSerialMode::PhoneModem:
      HangUpPhone();
      break;
    case TSerialMode::RadioModem:
      HangUpRadio();
      break;
    case TSerialMode::Direct:
    case TSerialMode::OpticalHead:
      SetLines(false);
      Pause(250);
      break;
    default:
      SetLastError(pceNotImplemented);
      return -1;
  }
  SetLastError(pceOK);
  return 0;
}

bool TPCAComPort::SameParams(const TChannelParams& params) const {
  return params.ChannelType == TChannelType::Serial && params.PortName == params_.PortName;
}

// Answers only for the same port. It is true when the speed or the mode changes, or when a setting
// the mode connects with changes. For example, a new phone number counts only while DialNumber is
// set.
bool TPCAComPort::ParamsDiffer(const TChannelParams& params) const {
  if (!SameParams(params)) return false;
  if (params.BaudRate != params_.BaudRate || params.SerialMode != params_.SerialMode) return true;
  switch (params.SerialMode) {
    case TSerialMode::PhoneModem:
      return params.DialNumber != params_.DialNumber ||
             (params.DialNumber && params.PhoneNumber != params_.PhoneNumber);
    case TSerialMode::RadioModem:
      return params.RadioCallNumber != params_.RadioCallNumber;
    default:
      return false;
  }
}

int TPCAComPort::GetParams(TChannelParams& params) {
  params = params_;
  params.ChannelType = TChannelType::Serial;
  SetLastError(pceOK);
  return 0;
}

int TPCAComPort::SetParams(const TChannelParams& params) {
  if (params.ChannelType != TChannelType::Serial) {
    SetLastError(pceInvalidPCAType);
    return -1;
  }
  // The port name cannot change on a live channel; another port needs a new channel.
  if (params.PortName != params_.PortName) {
    SetLastError(pceInvalidPortName);
    return -1;
  }
  // On an open port, the changes take effect at once. A new speed is configured, and the optical
  // head also drops its lines. A mode change drops the lines and raises them again only for a
  // direct line with supply. A changed dial number or radio call drops both lines.
  if (PortOpen()) {
    if (params.BaudRate != params_.BaudRate) {
      ApplyBaudRate(params.BaudRate);
      if (params_.SerialMode == TSerialMode::OpticalHead) SetLines(false);
    }
    if (params.SerialMode != params_.SerialMode) {
      SetLines(false);
      if (params.SerialMode == TSerialMode::Direct) SetLines(params.LineSupply);
    } else if (params.SerialMode == TSerialMode::Direct) {
      SetLines(params.LineSupply);
    } else if (params.SerialMode == TSerialMode::PhoneModem) {
      if (params.DialNumber && params.PhoneNumber != params_.PhoneNumber) SetLines(false);
    } else if (params.SerialMode == TSerialMode::RadioModem) {
      if (params.RadioCallNumber != params_.RadioCallNumber) SetLines(false);
    }
  }
  params_ = params;
  params_.IPAddress.clear();
  params_.Port = 0;
  SetLastError(pceOK);
  return 0;
}

int TPCAComPort::Write(const uint8_t* data, size_t count, size_t& written) {
  written = 0;
  // The port is purged before every write, even one then refused for lost carrier.
  if (port_) port_->Purge();
  if (port_ && !CarrierOrDirect()) {
    SetLastError(pceConnectionLost);
    return -1;
  }
  return TPCACustom::Write(data, count, written);
}

int TPCAComPort::Read(uint8_t* buffer, size_t count, int timeoutMs, size_t& readCount) {
  readCount = 0;
  if (port_ && !CarrierOrDirect()) {
    SetLastError(pceConnectionLost);
    return -1;
  }
  return TPCACustom::Read(buffer, count, timeoutMs, readCount);
}

int TPCAComPort::LineState() {
  SetLastError(pceOK);
  // DSR up gives pceOK and anything else gives pceDeviceUndefined. The answer is the return value,
  // while the last error is always set to pceOK.
  return port_ && port_->ModemLines().DSR ? pceOK : pceDeviceUndefined;
}

void TPCAComPort::CancelIo() {
  if (!port_) return;
  port_->CancelIo();
  port_->Purge();
}

TPCACustom::TIoOutcome TPCAComPort::DoRead(uint8_t* buffer, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  if (!PortOpen()) return TIoOutcome::StartFailed;
  const TSerialIoResult r = port_->Read(buffer, count, timeoutMs, gapMs_);
  got = r.Count;
  switch (r.Kind) {
    case TSerialIoResult::TKind::Done:
      // A read that ends with no bytes is reported as a timeout, never as an empty Done.
      return got > 0 ? TIoOutcome::Done : TIoOutcome::TimedOut;
    case TSerialIoResult::TKind::TimedOut:
      return TIoOutcome::TimedOut;
    case TSerialIoResult::TKind::NotOpen:
      return TIoOutcome::StartFailed;
    case TSerialIoResult::TKind::Failed:
      break;
  }
  got = 0;
  return TIoOutcome::Failed;
}

TPCACustom::TIoOutcome TPCAComPort::DoWrite(const uint8_t* data, size_t count, int waitMs, size_t& written) {
  written = 0;
  if (!PortOpen()) return TIoOutcome::StartFailed;
  const TSerialIoResult r = port_->Write(data, count, waitMs);
  written = r.Count;
  switch (r.Kind) {
    case TSerialIoResult::TKind::Done:
      return TIoOutcome::Done;
    case TSerialIoResult::TKind::TimedOut:
      return TIoOutcome::TimedOut;
    case TSerialIoResult::TKind::NotOpen:
      return TIoOutcome::StartFailed;
    case TSerialIoResult::TKind::Failed:
      break;
  }
  return TIoOutcome::Failed;
}

// The wait grows with length at 20 ms a byte plus 2 s; for example, 100 bytes get 20*100+2000 =
// 4000 ms.
int TPCAComPort::WriteWaitMs(size_t count) const { return static_cast<int>(20 * count + 2000); }

// ---- the ports present ----

std::vector<std::string> ComPortNamesInOrder(const std::vector<std::string>& deviceNames) {
  std::vector<std::pair<unsigned long, std::string>> ports;
  for (const std::string& name : deviceNames) {
    // Keeps only names of 4 to 12 characters that are "COM" in any case followed by a decimal
    // number above zero. For example, "COM10" and "com3" pass, while "COM0" and "COMX" do not. The
    // stable sort keeps the device list's order among equal numbers.
    if (name.size() < 4 || name.size() > 12) continue;
    if ((name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm') continue;
    const std::string digits = name.substr(3);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const unsigned long number = std::stoul(digits);
    if (number > 0) ports.emplace_back(number, name);
  }
  std::stable_sort(ports.begin(), ports.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& port : ports) names.push_back(std::move(port.second));
  return names;
}
