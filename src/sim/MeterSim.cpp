/*
 * Runs the simulator's single serving thread. Run polls the wake handle, the listeners and every
 * line; Accept adds TCP lines; ReadLine appends arrived bytes to a line's Rx; Process peels modem
 * commands, optical speed codes, noise and whole frames off Rx. HandleFrame picks the engine by
 * address and type code, applies a snapshot of the faults, builds and spoils the reply, and Send
 * paces it out, copying it to every other open TCP line when several meters share a bus. Lines and
 * listeners added from other threads enter under mutex_, and closed lines are erased only at the
 * top of Run's loop, so the raw TLine pointers of one pass stay valid through it.
 */
#include "sim/MeterSim.h"

#include <algorithm>
#include <map>
#include <optional>

#include "sim/ModemFront.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The longest request a meter takes: the largest block written.
constexpr size_t kMaxRequestPayload = 5877;
// How long WriteAll waits for a blocked line to become writable before it gives that line up.
constexpr int kWriteWaitMs = 2000;
// Put in front of a reply by the StrayBytes fault.
constexpr uint8_t kNoiseByte = 0xFF;

// The rate an optical head's speed code selects; 0 for a byte that is no speed code.
uint32_t OpticalCodeRate(uint8_t code) {
  switch (code) {
    case 26:
      return 2400;
    case 22:
      return 9600;
    case 19:
      return 19200;
    case 17:
      return 57600;
    case 16:
      return 115200;
    default:
      return 0;
  }
}

// Flips one bit in the header byte the field maps to; None leaves the frame untouched, checksum
// included.
void SpoilHeader(TDevByteArray& frame, TSimHeaderField field) {
  switch (field) {
    case TSimHeaderField::None:
      return;
    case TSimHeaderField::Word0:
      frame[0] ^= 0x01;
      break;
    case TSimHeaderField::Module:
      frame[6] ^= 0x40;
      break;
    case TSimHeaderField::Command:
      frame[7] ^= 0x40;
      break;
    case TSimHeaderField::Address:
      frame[8] ^= 0x01;
      break;
    case TSimHeaderField::TypeCode:
      frame[10] ^= 0x01;
      break;
  }
  // The checksum covers every byte but the last, so recomputing it leaves a frame that passes the
  // checksum test and is wrong only in the chosen field.
  frame.back() = LumChecksum(frame.data(), frame.size() - 1);
}

// The empty name of the default case is never shown, since HandleFrame asks for a name only when
// WrongHeader is not None.
const char* FieldName(TSimHeaderField field) {
  switch (field) {
    case TSimHeaderField::Word0:
      return "word 0";
    case TSimHeaderField::Module:
      return "module";
    case TSimHeaderField::Command:
      return "command";
    case TSimHeaderField::Address:
      return "address";
    case TSimHeaderField::TypeCode:
      return "type code";
    default:
      return "";
  }
}

}  // namespace

// Per-line state, owned by lines_; CloseLine marks it Closed and Run erases it on its next pass.
struct TMeterSim::TLine {
  bool Tcp = false;
  std::string Name;
  TSimHandle Fd = kNoSimHandle;
  TSimHandle HoldFd = kNoSimHandle;          // our own handle on a pseudo-terminal's far end
  std::unique_ptr<ISerialPort> Port;         // a serial device
  std::map<uint16_t, TSimSession> Sessions;  // by meter address
  TDevByteArray Rx;
  SteadyClock::time_point LastRx{};
  std::optional<TModemFront> Modem;
  bool OpticalSwitched = false;
  uint32_t Rate = 0;  // pacing rate; 0: none
  int Answered = 0;   // replies of this connection (or call) for the drop fault
  bool Deaf = false;  // a direct serial line after the drop fault
  uint64_t FaultsGeneration = 0;
  bool Closed = false;
};

// Every meter's engine loads its state; only the first failure is kept in error_, prefixed with
// the meter's address when several meters were configured. bus_ is set when there is more than one
// meter.
TMeterSim::TMeterSim(const TMeterSimOptions& options, IClock& clock)
    : options_(options), clock_(clock), bus_(options.Meters.size() > 1), log_(clock) {
  faults_ = options.Faults;
  for (const TMeterSimOptions& meter : SimMeterOptions(options)) {
    engines_.push_back(std::make_unique<TMeterEngine>(meter, clock));
    std::string error;
    if (!engines_.back()->LoadState(error) && ok_) {
      ok_ = false;
      error_ = options.Meters.empty() ? error : "meter " + std::to_string(meter.Address) + ": " + error;
    }
  }
}

// The first engine with that address, whatever its model.
TMeterEngine* TMeterSim::Meter(uint16_t address) {
  for (auto& engine : engines_)
    if (engine->Address() == address) return engine.get();
  return nullptr;
}

// Address and type code must both match, so a frame for another model at the same address finds no
// engine and gets no reply.
TMeterEngine* TMeterSim::Addressed(const TLumHeader& request) {
  for (auto& engine : engines_)
    if (engine->Address() == request.DeviceAddress &&
        SimDeviceTypeCode(engine->Model()) == request.DeviceTypeCode)
      return engine.get();
  return nullptr;
}

TMeterSim::~TMeterSim() { Stop(); }

std::string TMeterSim::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void TMeterSim::SetError(std::string error) {
  std::lock_guard lock(mutex_);
  error_ = std::move(error);
}

// The generation bump makes Run reset every line's reply count and deaf flag on its next pass;
// Wake makes the poll return so that happens even when no byte arrives.
void TMeterSim::SetFaults(const TSimFaults& faults) {
  {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    ++faultsGeneration_;
  }
  Wake();
}

TSimFaults TMeterSim::Faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

// CTS and DSR are always on; DCD follows carrier_, which HandleModem and Drop set. It is one flag
// for all lines, so the last modem line to change it decides.
TModemLines TMeterSim::ModemLines() const { return {true, true, carrier_.load()}; }

// The thread starts at most once, on the first listener or line, and never after Stop; if the wake
// pair cannot open, no thread starts.
void TMeterSim::EnsureRunning() {
  if (thread_.joinable() || stop_) return;
  if (!OpenSimWake(wake_)) return;
  thread_ = std::thread([this] { Run(); });
}

// Does nothing before the wake pair exists.
void TMeterSim::Wake() {
  if (wake_[1] != kNoSimHandle) SignalSimWake(wake_[1]);
}

uint16_t TMeterSim::ListenTcp(uint16_t port, const std::string& host) {
  if (!ok_ || stop_) return 0;
  uint16_t bound = 0;
  std::string error;
  const TSimHandle listener = ListenSimTcp(host, port, bound, error);
  if (listener == kNoSimHandle) {
    SetError(error);
    return 0;
  }
  {
    std::lock_guard lock(mutex_);
    listeners_.push_back(listener);
  }
  EnsureRunning();
  Wake();
  log_.Event("listening on tcp " + host + ":" + std::to_string(bound));
  return bound;
}

// Without an optical head the line is paced at the options' baud from the start; with one, pacing
// stays off until HandleOptical sees a speed code.
std::string TMeterSim::OpenPty() {
  if (!ok_ || stop_) return {};
  TSimHandle master = kNoSimHandle, hold = kNoSimHandle;
  std::string name, error;
  if (!OpenSimPty(master, hold, name, error)) {
    SetError(error);
    return {};
  }
  auto line = std::make_unique<TLine>();
  line->Name = name;
  line->Fd = master;
  line->HoldFd = hold;
  line->Rate = options_.Optical ? 0 : options_.Baud;
  if (options_.Modem != TSimModem::None) line->Modem.emplace(options_.Modem);
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  EnsureRunning();
  Wake();
  log_.Event("listening on " + name);
  return name;
}

bool TMeterSim::OpenSerial(const std::string& path) {
  if (!ok_ || stop_) return false;
  std::unique_ptr<ISerialPort> port = NewSimSerialPort();
  if (!port) {
    SetError("serial devices are served on Linux only");
    return false;
  }
  switch (port->Open(path)) {
    case ISerialPort::TOpenResult::Ok:
      break;
    case ISerialPort::TOpenResult::Busy:
      SetError("serial device " + path + " is busy");
      return false;
    case ISerialPort::TOpenResult::NotFound:
      SetError("no serial device " + path);
      return false;
    default:
      SetError("cannot open serial device " + path);
      return false;
  }
  // The device itself needs a real rate: optical heads start at 9600 until a speed code
  // reconfigures it, and Baud 0 also opens at 9600 while the line's pacing rate stays 0.
  const uint32_t rate = options_.Optical || !options_.Baud ? 9600 : options_.Baud;
  if (!port->Configure(rate)) {
    SetError("serial device " + path + " refuses " + std::to_string(rate) + " baud");
    return false;
  }
  auto line = std::make_unique<TLine>();
  line->Name = path;
  line->Fd = SimSerialHandle(*port);
  line->Port = std::move(port);
  line->Rate = options_.Optical ? 0 : options_.Baud;
  if (options_.Modem != TSimModem::None) line->Modem.emplace(options_.Modem);
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  EnsureRunning();
  Wake();
  log_.Event("listening on " + path);
  return true;
}

// The exchange makes a second call return at once. The thread is joined before any handle is
// closed, so nothing is closed under a running poll.
void TMeterSim::Stop() {
  if (stop_.exchange(true)) return;
  Wake();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  for (TSimHandle listener : listeners_) CloseSimHandle(listener, true);
  listeners_.clear();
  for (auto& line : lines_) CloseLine(*line);
  lines_.clear();
  for (TSimHandle& end : wake_) {
    CloseSimHandle(end, true);
    end = kNoSimHandle;
  }
}

// Idempotent through Closed. A serial device is closed by its port object, any other line by its
// handle; the line stays in lines_ until Run erases it.
void TMeterSim::CloseLine(TLine& line) {
  if (line.Closed) return;
  line.Closed = true;
  if (line.Port) {
    line.Port->Close();
  } else {
    CloseSimHandle(line.Fd, line.Tcp);
  }
  CloseSimHandle(line.HoldFd, false);
  line.Fd = line.HoldFd = kNoSimHandle;
}

// Each pass snapshots the listeners and lines under the lock, then polls without it. In ready,
// index 0 is the wake handle, 1 through the listener count are the listeners, and the lines follow
// in snapshot order.
void TMeterSim::Run() {
  std::vector<TSimHandle> handles;
  std::vector<bool> ready;
  std::vector<TLine*> polled;
  while (!stop_) {
    std::vector<TSimHandle> listeners;
    std::vector<TLine*> lines;
    {
      std::lock_guard lock(mutex_);
      // Closed lines are erased only here, before the snapshot, so no pointer used later in this
      // pass can dangle.
      lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [](auto& l) { return l->Closed; }),
                   lines_.end());
      listeners = listeners_;
      for (auto& l : lines_) lines.push_back(l.get());
    }
    bool pending = false;
    for (TLine* line : lines) pending = pending || !line->Rx.empty();

    handles.clear();
    polled.clear();
    handles.push_back(wake_[0]);
    handles.insert(handles.end(), listeners.begin(), listeners.end());
    for (TLine* line : lines) {
      handles.push_back(line->Fd);
      polled.push_back(line);
    }
    // While any line holds a partial frame, the poll returns every 10 ms so the silence check
    // below can run; otherwise it waits until a byte or a wake arrives.
    const int timeout = pending ? 10 : -1;
    if (!WaitSimReadable(handles, timeout, ready)) break;
    if (stop_) break;
    if (ready[0]) DrainSimWake(wake_[0]);
    // Accepted connections are not in this pass's snapshot; they are polled from the next pass on.
    for (size_t i = 0; i < listeners.size(); ++i)
      if (ready[1 + i]) Accept(listeners[i]);
    // New faults give every line a fresh count (and a deaf line its hearing back), before any
    // byte that came with them is looked at.
    uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      generation = faultsGeneration_;
    }
    for (TLine* line : lines) {
      if (line->FaultsGeneration != generation) {
        line->FaultsGeneration = generation;
        line->Answered = 0;
        line->Deaf = false;
      }
    }
    for (size_t i = 0; i < polled.size() && !stop_; ++i) {
      TLine& line = *polled[i];
      if (ready[1 + listeners.size() + i]) ReadLine(line);
      if (line.Closed) continue;
      Process(line);
      // Silence is measured from the last read on the steady clock, not clock_, so a fake clock
      // never ages a partial frame; every new chunk restarts the gap.
      if (!line.Rx.empty() &&
          SteadyClock::now() - line.LastRx > std::chrono::milliseconds(options_.FrameGapMs)) {
        log_.Ignored(line.Rx, "unfinished frame dropped after silence", false, false);
        line.Rx.clear();
      }
    }
  }
}

// Takes every pending connection until the accept reports none. TCP lines get no modem or optical
// handling but are paced at the options' baud, and start at the current fault generation so Run
// does not reset them.
void TMeterSim::Accept(TSimHandle listener) {
  while (true) {
    std::string peer;
    const TSimHandle connection = AcceptSimTcp(listener, peer);
    if (connection == kNoSimHandle) return;
    auto line = std::make_unique<TLine>();
    line->Tcp = true;
    line->Name = peer;
    line->Fd = connection;
    line->Rate = options_.Baud;
    {
      std::lock_guard lock(mutex_);
      line->FaultsGeneration = faultsGeneration_;
      lines_.push_back(std::move(line));
    }
    log_.Connection();
    log_.Event("connection from " + peer);
  }
}

// Reads until the line would block. A zero or failed read closes only a TCP line; a serial device
// or pseudo-terminal stays in service.
void TMeterSim::ReadLine(TLine& line) {
  uint8_t chunk[8192];
  while (true) {
    const long n = ReadSimLine(line.Fd, line.Tcp, chunk, sizeof chunk);
    if (n > 0) {
      line.Rx.insert(line.Rx.end(), chunk, chunk + n);
      line.LastRx = SteadyClock::now();
      log_.BytesIn(static_cast<size_t>(n));
      continue;
    }
    if (n == kSimLineWouldBlock) return;
    // The end of a connection. A terminal we hold open does not end; an error there is passed.
    if (line.Tcp) {
      log_.Event("connection " + line.Name + " closed");
      CloseLine(line);
    }
    return;
  }
}

// The order matters: modem command mode, then escape detection, then optical speed codes, then
// framing. Each step that consumes bytes restarts the loop, and a step that must wait for more
// returns.
void TMeterSim::Process(TLine& line) {
  while (!line.Rx.empty() && !line.Closed && !stop_) {
    if (line.Modem && HandleModem(line)) continue;
    if (line.Modem && !line.Modem->Passing()) return;
    if (line.Modem && line.Modem->MayBeEscape(line.Rx)) return;  // wait for the rest of it
    if (options_.Optical && HandleOptical(line)) continue;
    if (options_.Optical && !line.OpticalSwitched) {
      log_.Ignored(line.Rx, "optical head not switched yet (no speed code)", false, false);
      line.Rx.clear();
      return;
    }

    // Every request begins with four zero bytes; anything before them is noise.
    size_t start = 0;
    while (start < line.Rx.size()) {
      size_t zeros = 0;
      while (zeros < 4 && start + zeros < line.Rx.size() && line.Rx[start + zeros] == 0) ++zeros;
      if (zeros == 4 || start + zeros == line.Rx.size()) break;
      ++start;
    }
    if (start > 0) {
      log_.Ignored(TDevByteArray(line.Rx.begin(), line.Rx.begin() + start), "noise", false, false);
      line.Rx.erase(line.Rx.begin(), line.Rx.begin() + start);
      continue;
    }
    const TLumFrameParse parse = ParseLumFrame(line.Rx);
    if (parse.Kind == TLumFrameParse::TKind::Incomplete) {
      // A complete header announcing more than any request can carry is taken as a false start;
      // dropping one byte lets the zero scan find the next one.
      if (line.Rx.size() >= kLumHeaderSize && parse.Header.Length > kMaxRequestPayload) {
        log_.Ignored({line.Rx.begin(), line.Rx.begin() + 1}, "no request is that long", false, false);
        line.Rx.erase(line.Rx.begin());
        continue;
      }
      return;
    }
    // The frame leaves Rx before the checksum test, so a damaged frame is consumed whole instead
    // of being rescanned.
    const TDevByteArray frame(line.Rx.begin(), line.Rx.begin() + parse.FrameSize);
    line.Rx.erase(line.Rx.begin(), line.Rx.begin() + parse.FrameSize);
    if (parse.Kind == TLumFrameParse::TKind::BadChecksum) {
      log_.Ignored(frame, "bad checksum", true, false);
      continue;
    }
    HandleFrame(line, frame);
  }
}

// In command mode every byte goes to the modem; while passing, only an escape is taken, and false
// hands the bytes on as data. A carrier change in either direction clears the line's lifted levels
// and its reply count.
bool TMeterSim::HandleModem(TLine& line) {
  TModemFront& modem = *line.Modem;
  std::string answer, events;
  const bool wasCarrier = modem.Carrier();
  if (!modem.Passing()) {
    answer = modem.TakeCommandBytes(line.Rx.data(), line.Rx.size(), events);
    line.Rx.clear();
  } else if (!modem.TakeEscape(line.Rx, answer, events)) {
    return false;
  }
  carrier_ = modem.Carrier();
  if (modem.Carrier() != wasCarrier) {
    line.Sessions.clear();
    line.Answered = 0;
  }
  size_t from = 0;
  while (from < events.size()) {
    const size_t end = events.find('\n', from);
    log_.Event(events.substr(from, end - from));
    from = end + 1;
  }
  if (!answer.empty()) Send(line, TDevByteArray(answer.begin(), answer.end()));
  return true;
}

// Looks only at the first byte, on every pass and also after switching, so a later speed code at
// the front switches again and clears the sessions. The device is reconfigured to the code's rate;
// pacing follows it only when the options give a baud.
bool TMeterSim::HandleOptical(TLine& line) {
  const uint8_t code = line.Rx.front();
  const uint32_t rate = OpticalCodeRate(code);
  if (!rate) return false;
  line.Rx.erase(line.Rx.begin());
  line.OpticalSwitched = true;
  line.Sessions.clear();
  line.Rate = options_.Baud ? rate : 0;
  if (line.Port) line.Port->Configure(rate);
  log_.Event("optical head: speed code " + std::to_string(code) + ", " + std::to_string(rate) + " baud");
  return true;
}

void TMeterSim::HandleFrame(TLine& line, const TDevByteArray& frame) {
  const TLumHeader request = DecodeLumHeader(frame.data());
  TMeterEngine* const engine = Addressed(request);
  if (engine == nullptr) {
    log_.Ignored(frame,
                 "for device " + std::to_string(request.DeviceAddress) + " of type " +
                     std::to_string(request.DeviceTypeCode),
                 false, true);
    return;
  }
  log_.Received(frame);

  TSimFaults faults;
  bool busy = false;
  bool badChecksum = false;
  {
    std::lock_guard lock(mutex_);
    faults = faults_;
    if (faults_.Busy > 0) {
      --faults_.Busy;
      busy = true;
    }
    if (faults_.BadChecksumNext > 0) {
      --faults_.BadChecksumNext;
      badChecksum = true;
    }
  }
  if (line.Deaf) {
    log_.Event("no reply: the line was dropped");
    return;
  }
  if (faults.Silent) {
    log_.Event("no reply: silent");
    return;
  }

  TSimReply reply;
  const auto forced = std::find_if(faults.CommandStatus.begin(), faults.CommandStatus.end(),
                                   [&](const TSimCommandStatusFault& f) {
                                     return f.Module == request.Module && f.Code == request.Code();
                                   });
  const bool ignored =
      request.IsWrite() &&
      std::find(faults.IgnoredWrites.begin(), faults.IgnoredWrites.end(),
                TSimCommandRef{request.Module, request.Code()}) != faults.IgnoredWrites.end();
  // Busy wins over a forced status, which wins over an ignored write; those three reply with an
  // empty payload and never reach the engine, so the meter's state is unchanged.
  if (busy) {
    reply.Status = 7;
    reply.Note = "busy (fault)";
  } else if (forced != faults.CommandStatus.end()) {
    reply.Status = forced->Status;
    reply.Note = "status " + std::to_string(forced->Status) + " (fault)";
  } else if (ignored) {
    reply.Note = "write acknowledged, not applied (fault)";
  } else {
    // Sessions are keyed by address, so each meter on a bus keeps its own lifted level per line.
    reply = engine->Handle(request, frame.data() + kLumHeaderSize, line.Sessions[request.DeviceAddress]);
  }
  if (const std::string saveError = engine->SaveError(); !saveError.empty()) log_.Event(saveError);

  // The header carries the full payload size, so a truncated reply still announces the bytes it
  // lost.
  const TLumHeader replyHeader =
      LumReplyHeader(request, reply.Status, static_cast<uint16_t>(reply.Payload.size()));
  TDevByteArray bytes = BuildLumFrame(replyHeader, reply.Payload);
  std::string note = reply.Note;
  auto addNote = [&note](const std::string& more) { note += (note.empty() ? "" : "; ") + more; };
  if (faults.WrongHeader != TSimHeaderField::None) {
    SpoilHeader(bytes, faults.WrongHeader);
    addNote(std::string("wrong ") + FieldName(faults.WrongHeader) + " (fault)");
  }
  // Bytes are cut from the end of the whole frame, checksum included, and never more than the
  // payload size. Example: TruncateBytes 10 on a 4-byte payload cuts 4 bytes, the checksum and the
  // last 3 payload bytes; the flip below then hits a payload byte.
  if (faults.TruncateBytes > 0 && !reply.Payload.empty()) {
    const size_t cut = std::min<size_t>(faults.TruncateBytes, reply.Payload.size());
    bytes.resize(bytes.size() - cut);
    addNote(std::to_string(cut) + " bytes cut (fault)");
  }
  if (faults.BadChecksum || badChecksum) {
    bytes.back() ^= 0xFF;
    addNote("bad checksum (fault)");
  }
  if (faults.StrayBytes > 0) {
    bytes.insert(bytes.begin(), static_cast<size_t>(faults.StrayBytes), kNoiseByte);
    addNote(std::to_string(faults.StrayBytes) + " stray bytes first (fault)");
  }
  // Stop ends the latency wait and the reply is not sent.
  if (options_.LatencyMs > 0 &&
      !clock_.SleepUnless(std::chrono::milliseconds(options_.LatencyMs), [this] { return stop_.load(); }))
    return;
  log_.Sent(bytes, replyHeader, note);
  if (!Send(line, bytes)) return;
  // Only replies the line fully took are counted.
  ++line.Answered;
  // droppedOnce_ is shared by all lines and set on every drop, so with DropOnce no line is dropped
  // again after the first drop anywhere.
  if (faults.DropAfter > 0 && line.Answered >= faults.DropAfter && !(faults.DropOnce && droppedOnce_)) {
    droppedOnce_ = true;
    Drop(line, line.Answered);
  }
}

// A TCP connection is closed, a modem call loses its carrier and sessions, and a direct line stays
// open but unanswered until the faults are set again.
void TMeterSim::Drop(TLine& line, int frames) {
  const std::string after = " after " + std::to_string(frames) + " frames (fault)";
  if (line.Tcp) {
    log_.Event("connection " + line.Name + " dropped" + after);
    CloseLine(line);
  } else if (line.Modem) {
    line.Modem->DropCall();
    carrier_ = false;
    line.Sessions.clear();
    log_.Event("carrier dropped" + after);
  } else {
    line.Deaf = true;
    log_.Event("line " + line.Name + " gone deaf" + after);
  }
}

// Everything that goes out on a line: paced at the line's rate when it has one, the bytes of each
// slice leaving when a real line would have finished sending them.
bool TMeterSim::Send(TLine& line, const TDevByteArray& bytes) {
  std::vector<TLine*> hearing;
  // Only other TCP connections hear a bus reply; pseudo-terminals and serial devices get only
  // their own.
  if (bus_) {
    std::lock_guard lock(mutex_);
    for (auto& other : lines_)
      if (other.get() != &line && other->Tcp && !other->Closed) hearing.push_back(other.get());
  }
  // The others hear what the line carries; one that cannot take it is closed by WriteAll.
  auto write = [&](const uint8_t* data, size_t size) {
    for (TLine* other : hearing) WriteAll(*other, data, size);
    return WriteAll(line, data, size);
  };
  if (!line.Rate) return write(bytes.data(), bytes.size());
  const IClock::TimePoint start = clock_.Now();
  // At ten bits per byte and fifty slices per second: at 9600 baud a slice is 19 bytes, due
  // 19·10/9600 s, about 19.8 ms after the start; below 500 baud a slice is one byte.
  const size_t slice = std::max<size_t>(1, line.Rate / 10 / 50);  // about 20 ms of bytes
  size_t sent = 0;
  while (sent < bytes.size()) {
    const size_t n = std::min(slice, bytes.size() - sent);
    // Due times count from the start of the reply, so delays do not add up; when writing falls
    // behind there is no wait.
    const auto due = start + std::chrono::nanoseconds(
                                 static_cast<int64_t>((sent + n) * 10 * 1'000'000'000ULL / line.Rate));
    const auto wait = due - clock_.Now();
    if (wait > IClock::Duration::zero() && !clock_.SleepUnless(wait, [this] { return stop_.load(); }))
      return false;
    if (!write(bytes.data() + sent, n)) return false;
    sent += n;
  }
  return true;
}

// A blocked write waits up to kWriteWaitMs for the line; on failure a TCP line is closed, while
// other lines stay open and only this reply is lost. A line already closed returns false for any
// non-empty data.
bool TMeterSim::WriteAll(TLine& line, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size && !line.Closed) {
    const long n = WriteSimLine(line.Fd, line.Tcp, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      log_.BytesOut(static_cast<size_t>(n));
      continue;
    }
    if (n == kSimLineWouldBlock && WaitSimWritable(line.Fd, kWriteWaitMs)) continue;
    log_.Event("cannot write to " + line.Name + (line.Tcp ? "; connection closed" : ""));
    if (line.Tcp) CloseLine(line);
    return false;
  }
  return done == size;
}
