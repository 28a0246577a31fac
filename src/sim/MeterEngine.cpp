/*
 * Answers requests as the meter: it checks the address and device type, lifts password levels per
 * session, and reads blocks that are either built for each read from the identity and clock or
 * taken from the map of kept blocks. Writes are checked and stored in that map. The meter's clock
 * is the computer's wall clock plus an offset in seconds, which starts at the local UTC offset and
 * is replaced by each date-time write. One mutex guards the blocks, passwords, offset and start
 * time, and methods ending in Locked expect it to be held. Writes that change kept data save the
 * state file; LoadState reads it back all or nothing.
 */
#include "sim/MeterEngine.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <sstream>

#include "core/common/FileIO.h"
#include "core/lum/LumCodecs.h"
#include "core/lum/LumStatus.h"
#include "core/lum/PasswordRule.h"

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 on the date-time scale
constexpr char kStateHeader[] = "lum-meter-sim state 1";

// The meter's status codes it answers with.
enum : uint8_t {
  stOK = 0,
  stBadCommand = 2,
  stBusy = 7,
  stCalibrationOnly = 11,
  stPasswordNotLifted = 15,
  stBadData = 16,
  stWrongPassword = 17,
  stAlreadyRunning = 19,
  stBadModule = 20,
  stNotInThisVersion = 21,
  stBadInterval = 22,
  stBadModeChange = 27,
};

double WallToDateTime(IClock::WallTime wall) {
  const double seconds = std::chrono::duration<double>(wall.time_since_epoch()).count();
  return kUnixEpochDays + seconds / 86400.0;
}

// The computer's offset from UTC, so that a new meter shows the local time: the local and the
// universal calendar time of one moment, told apart.
int64_t LocalUtcOffsetSeconds() {
  // Breaks one instant into local and UTC calendar fields, turns each back into seconds as if both
  // were UTC, and subtracts. For example, local 14:00 against UTC 12:00 on the same day gives
  // 7200; the day count keeps this right when the two fall on different dates.
  const time_t now = ::time(nullptr);
  tm local{}, utc{};
  ::localtime_r(&now, &local);
  ::gmtime_r(&now, &utc);
  const auto seconds = [](const tm& t) {
    using namespace std::chrono;
    const sys_days day{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday};
    return static_cast<int64_t>(day.time_since_epoch().count()) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 +
           t.tm_sec;
  };
  return seconds(local) - seconds(utc);
}

// Two lowercase digits per byte, high nibble first, e.g. {0x0A, 0xFF} gives "0aff"; no bytes give
// an empty string.
std::string Hex(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

// Accepts both cases of hex digits. An odd length or a non-hex character gives false, and out may
// then hold the bytes decoded so far; empty text gives true with out empty.
bool FromHex(const std::string& text, TDevByteArray& out) {
  if (text.size() % 2) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return true;
}

// Lets an all-zero season transition through the date check in WriteLocked.
bool IsZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

// The payload is the password followed by one terminating zero byte, so 1 to 9 bytes carry 0 to 8
// characters. A zero byte inside the text, or text that fails CheckPassword, is refused.
bool ParseSimPasswordPayload(const uint8_t* payload, size_t size, std::string& password) {
  if (size < 1 || size > 9 || payload[size - 1] != 0) return false;
  std::string text(reinterpret_cast<const char*>(payload), size - 1);
  if (CheckPassword(text) != dsOK || text.find('\0') != std::string::npos) return false;
  password = text;
  return true;
}

// The factory blocks get a time zone of the offset rounded to whole hours, e.g. 19800 s is 5.5 h
// and rounds to 6. The passwords from the options are not marked as set, so StateText saves them
// only after a password write.
TMeterEngine::TMeterEngine(const TMeterSimOptions& options, IClock& clock)
    : options_(options),
      identity_{options.Model, options.Address, options.Firmware, options.Content},
      clock_(clock) {
  clockOffsetSeconds_ = LocalUtcOffsetSeconds();
  passwords_[0] = options.Password1;
  passwords_[1] = options.Password2;
  const double now = MeterNowLocked();
  startTime_ = now;
  blocks_ = SimFactoryBlocks(identity_, now, static_cast<int>(std::lround(clockOffsetSeconds_ / 3600.0)));
}

// Adds the offset as a fraction of a day, e.g. 3600 s adds 1/24.
double TMeterEngine::MeterNowLocked() const {
  return WallToDateTime(clock_.WallNow()) + static_cast<double>(clockOffsetSeconds_) / 86400.0;
}

double TMeterEngine::MeterNow() const {
  std::lock_guard lock(mutex_);
  return MeterNowLocked();
}

// Levels other than 1 or 2 give an empty string. This takes mutex_ itself, so it must not be
// called while the lock is held.
std::string TMeterEngine::Password(int level) const {
  std::lock_guard lock(mutex_);
  return level == 1 || level == 2 ? passwords_[level - 1] : std::string();
}

// The work mode is byte 0 of block 10/10/0; at() throws if the block or the byte is missing.
uint8_t TMeterEngine::WorkMode() const {
  std::lock_guard lock(mutex_);
  return blocks_.at({10, 10, 0}).at(0);
}

std::string TMeterEngine::SaveError() const {
  std::lock_guard lock(mutex_);
  return saveError_;
}

std::optional<TDevByteArray> TMeterEngine::Block(TSimBlockKey key) const {
  std::lock_guard lock(mutex_);
  const auto it = blocks_.find(key);
  if (it == blocks_.end()) return std::nullopt;
  return it->second;
}

// Only replaces a block that already exists, and only with the same number of bytes; otherwise it
// returns false and changes nothing. On success the state file is saved.
bool TMeterEngine::SetBlock(TSimBlockKey key, const TDevByteArray& bytes) {
  std::lock_guard lock(mutex_);
  const auto it = blocks_.find(key);
  if (it == blocks_.end() || it->second.size() != bytes.size()) return false;
  it->second = bytes;
  SaveLocked();
  return true;
}

// Checks the command, its readability and the interval before taking the lock, and answers an
// empty array on any failure. Unlike Handle, it applies no password check.
TDevByteArray TMeterEngine::ReadBlock(uint8_t module, uint8_t code, uint8_t interval) const {
  const TSimCommandSpec* cmd = FindSimCommand(module, code);
  if (!cmd || !cmd->ReadSize) return {};
  if (cmd->ByInterval && interval != kSimIntervalDay && interval != kSimIntervalMonth) return {};
  std::lock_guard lock(mutex_);
  return ReadLocked(*cmd, interval);
}

// System data, modification, temperature, date-time and season-time replies are built at the
// moment of reading; every other kind is the kept block for its key, and at() throws if that key
// is missing.
TDevByteArray TMeterEngine::ReadLocked(const TSimCommandSpec& cmd, uint8_t interval) const {
  const double now = MeterNowLocked();
  switch (cmd.Kind) {
    case TSimBlockKind::SystemData:
      return SimSystemDataBlock(identity_, startTime_, now);
    case TSimBlockKind::ModificationExt:
      return SimModificationExtBlock(identity_);
    case TSimBlockKind::ModificationFull:
      return SimModificationFullBlock(identity_);
    case TSimBlockKind::Temperature:
      return SimTemperatureBlock(now);
    case TSimBlockKind::DateTime: {
      // Only the first six bytes of the kept block are overwritten with the current time; the
      // rest, such as the time zone in byte 6, stays as last written.
      TDevByteArray b = blocks_.at({10, 50, 0});
      EncodeDeviceDateTime(now, b.data());
      return b;
    }
    // The reply is 27 bytes: kept bytes 0–2, then the calculated summer transition at 3 and winter
    // transition at 9, then kept bytes 3–14 at 15–26. A 15-byte kept block fills it exactly.
    case TSimBlockKind::SeasonTime: {
      const TDevByteArray& kept = blocks_.at({10, 48, 0});
      const int year = DecodeDateTime(now).Year;
      TDevByteArray b(27, 0);
      std::copy(kept.begin(), kept.begin() + 3, b.begin());
      EncodeDeviceDateTime(SimSummerTransition(year), b.data() + 3);
      EncodeDeviceDateTime(SimWinterTransition(year), b.data() + 9);
      std::copy(kept.begin() + 3, kept.end(), b.begin() + 15);
      return b;
    }
    default:
      return blocks_.at(SimBlockKey(cmd, interval));
  }
}

TSimReply TMeterEngine::Handle(const TLumHeader& request, const uint8_t* payload, TSimSession& session) {
  TSimReply reply;
  // A request for another address or device type is not marked ForUs and carries no status, only a
  // note.
  if (request.DeviceAddress != options_.Address ||
      request.DeviceTypeCode != SimDeviceTypeCode(options_.Model)) {
    reply.Note = "for device " + std::to_string(request.DeviceAddress) + " of type " +
                 std::to_string(request.DeviceTypeCode);
    return reply;
  }
  reply.ForUs = true;
  const uint8_t module = request.Module;
  const uint8_t code = request.Code();
  const bool write = request.IsWrite();

  // Lift runs before the lock below is taken, because Password locks mutex_ itself.
  if (module == 10 && (code == kSimLiftLevel1 || code == kSimLiftLevel2 || code == kSimLiftLevel3))
    return Lift(request, payload, session);

  // The checks run in a fixed order, and the first to fail picks the status. An unknown code in
  // modules 0, 1 or 10 is a bad command, while any other module is a bad module. After that come
  // interval, direction, firmware version and then password level.
  const TSimCommandSpec* cmd = FindSimCommand(module, code);
  auto refuse = [&](uint8_t status, std::string note) {
    reply.Status = status;
    reply.Note = std::move(note);
    return reply;
  };
  if (!cmd)
    return module == 0 || module == 1 || module == 10 ? refuse(stBadCommand, "unknown command")
                                                      : refuse(stBadModule, "unknown module");
  if (cmd->ByInterval && request.Interval != kSimIntervalDay && request.Interval != kSimIntervalMonth)
    return refuse(stBadInterval,
                  "interval " + std::to_string(request.Interval) + " is neither day nor month");
  if (write ? !cmd->WriteSize : !cmd->ReadSize)
    return refuse(stBadCommand, write ? "the command is never written" : "the command is never read");
  if (CompareFirmwareVersions(options_.Firmware, cmd->MinVersion) < 0)
    return refuse(stNotInThisVersion, "needs firmware " + FormatFirmwareVersion(cmd->MinVersion));

  // A write needs level 2 unless protection is None; a read needs level 1 only when protection is
  // All. With None both need 0.
  const int needed = write ? (options_.Protect != TSimProtect::None ? 2 : 0)
                           : (options_.Protect == TSimProtect::All ? 1 : 0);
  if (session.Level < needed)
    return refuse(stPasswordNotLifted, "needs password level " + std::to_string(needed));

  std::lock_guard lock(mutex_);
  if (!write) {
    if (request.Length != 0) return refuse(stBadData, "a read carries data");
    reply.Payload = ReadLocked(*cmd, request.Interval);
    return reply;
  }
  // A password write may be shorter than WriteSize, down to one byte; every other write must be
  // exactly WriteSize bytes.
  const bool sizeOk = cmd->Kind == TSimBlockKind::PasswordSet
                          ? request.Length >= 1 && request.Length <= cmd->WriteSize
                          : request.Length == cmd->WriteSize;
  if (!sizeOk)
    return refuse(stBadData, std::to_string(request.Length) + " bytes written, " +
                                 std::to_string(cmd->WriteSize) + " expected");
  const TDevByteArray data(payload, payload + request.Length);
  reply.Status = WriteLocked(*cmd, request.Interval, data, reply);
  // After a restart the session falls back to level 0, so passwords must be lifted again.
  if (reply.Restarted) session.Level = 0;
  return reply;
}

TSimReply TMeterEngine::Lift(const TLumHeader& request, const uint8_t* payload, TSimSession& session) {
  TSimReply reply;
  reply.ForUs = true;
  std::string password;
  if (!request.IsWrite()) {
    reply.Status = stBadCommand;
    reply.Note = "a password is lifted by a write";
    return reply;
  }
  if (!ParseSimPasswordPayload(payload, request.Length, password)) {
    reply.Status = stBadData;
    reply.Note = "not a password";
    return reply;
  }
  // Any lift code other than level 1 or 2 counts as level 3.
  const int level = request.Code() == kSimLiftLevel1 ? 1 : request.Code() == kSimLiftLevel2 ? 2 : 3;
  // There is no third level in this meter: only the empty password passes, and it opens nothing.
  const std::string expected = level <= 2 ? Password(level) : std::string();
  if (password != expected) {
    reply.Status = stWrongPassword;
    reply.Note = "wrong password of level " + std::to_string(level);
    return reply;
  }
  // The session level only rises: lifting level 1 after level 2 keeps 2, and level 3 never changes
  // it.
  if (level <= 2 && session.Level < level) session.Level = level;
  reply.Note = "level " + std::to_string(level) + " lifted";
  return reply;
}

// Gives the reply status and may add a note. Each error returns before anything is stored or
// saved, and Restart returns before SaveLocked.
uint8_t TMeterEngine::WriteLocked(const TSimCommandSpec& cmd, uint8_t interval, const TDevByteArray& data,
                                  TSimReply& reply) {
  const TSimBlockKey key = SimBlockKey(cmd, interval);
  switch (cmd.Kind) {
    case TSimBlockKind::Stored:
      blocks_[key] = data;
      break;
    case TSimBlockKind::Calibration:
      // Coefficients are accepted only while the kept work mode is 4.
      if (blocks_.at({10, 10, 0}).at(0) != 4) {
        reply.Note = "calibration coefficients need calibration mode";
        return stCalibrationOnly;
      }
      blocks_[key] = data;
      break;
    case TSimBlockKind::WorkMode: {
      const uint8_t status = WriteWorkMode(data[0], reply);
      if (status != stOK) return status;
      break;
    }
    case TSimBlockKind::DateTime: {
      // Byte 6 is the time zone as a signed hour, from -12 to 14.
      const auto zone = static_cast<int8_t>(data[6]);
      if (!IsValidDeviceDateTime(data.data()) || zone < -12 || zone > 14) {
        reply.Note = "not a date, time and time zone";
        return stBadData;
      }
      const double wanted = DecodeDeviceDateTime(data.data());
      // The offset is set so that the meter's time equals the written time right now; e.g. a time
      // one hour ahead of the wall clock gives 3600.
      clockOffsetSeconds_ = std::llround((wanted - WallToDateTime(clock_.WallNow())) * 86400.0);
      blocks_[key] = data;
      reply.Note = "clock set";
      break;
    }
    case TSimBlockKind::SeasonTime: {
      for (size_t at : {size_t{3}, size_t{9}})
        if (!IsZero(data.data() + at, 6) && !IsValidDeviceDateTime(data.data() + at)) {
          reply.Note = "a transition is not a date";
          return stBadData;
        }
      blocks_[key] = data;
      break;
    }
    case TSimBlockKind::MaxPowerReset: {
      // Every flag must be 0 or 1 before any record is touched, so a bad flag leaves every record
      // as it was.
      for (uint8_t flag : data)
        if (flag > 1) {
          reply.Note = "reset flags are 0 or 1";
          return stBadData;
        }
      TDevByteArray& maxima = blocks_.at({1, 7, interval});
      const double now = MeterNowLocked();
      int count = 0;
      for (int i = 0; i < 16; ++i) {
        if (!data[i]) continue;
        // Flags 0–7 address records at 12-byte steps from 0, and flags 8–15 from 98; e.g. flag 9
        // gives 98 + 12 = 110. The record's first 4 bytes are zeroed and an 8-byte time stamp is
        // written at offset 4.
        const size_t record = (i < 8 ? 0 : 98) + 12 * (i % 8);
        std::fill(maxima.begin() + record, maxima.begin() + record + 4, 0);
        EncodeDeviceDateTime8(now, maxima.data() + record + 4);
        ++count;
      }
      reply.Note = std::to_string(count) + " maxima reset";
      break;
    }
    case TSimBlockKind::PasswordSet: {
      std::string password;
      if (!ParseSimPasswordPayload(data.data(), data.size(), password)) {
        reply.Note = "not a password";
        return stBadData;
      }
      // Code 6 sets level 1 and any other code sets level 2; passwordSet_ makes StateText save it.
      passwords_[cmd.Code == 6 ? 0 : 1] = password;
      passwordSet_[cmd.Code == 6 ? 0 : 1] = true;
      reply.Note = std::string("password of level ") + (cmd.Code == 6 ? "1" : "2") + " set";
      break;
    }
    case TSimBlockKind::Restart:
      // Only the two bytes 0x70 0x4C are accepted. Code 65 also restarts the running time kept in
      // startTime_.
      if (data != TDevByteArray{0x70, 0x4C}) {
        reply.Note = "not the restart word";
        return stBadData;
      }
      if (cmd.Code == 65) startTime_ = MeterNowLocked();
      reply.Restarted = true;
      reply.Note = cmd.Code == 65 ? "meter restarted" : "interfaces restarted";
      return stOK;
    default:
      return stBadCommand;
  }
  SaveLocked();
  return stOK;
}

// 0 stop, 1 run, 2 reset the archives, 4 calibration, 5 verification, 6 quality calculation,
// 7 back to factory settings. The two actions leave the meter stopped.
uint8_t TMeterEngine::WriteWorkMode(uint8_t mode, TSimReply& reply) {
  // A reference into the kept block, so each assignment changes the stored mode directly.
  uint8_t& current = blocks_.at({10, 10, 0}).at(0);
  switch (mode) {
    case 0:
    case 4:
    case 5:
    case 6:
      current = mode;
      return stOK;
    case 1:
      // Only run is refused when it is already the mode; the other modes can be set again.
      if (current == 1) {
        reply.Note = "already running";
        return stAlreadyRunning;
      }
      current = 1;
      return stOK;
    case 2: {
      const double now = MeterNowLocked();
      // Both the day and the month maxima are cleared, and every record is stamped with the
      // current time at offset 4, the same layout used for MaxPowerReset.
      for (uint8_t interval : {kSimIntervalDay, kSimIntervalMonth}) {
        TDevByteArray& maxima = blocks_.at({1, 7, interval});
        std::fill(maxima.begin(), maxima.end(), 0);
        for (int i = 0; i < 16; ++i)
          EncodeDeviceDateTime8(now, maxima.data() + (i < 8 ? 0 : 98) + 12 * (i % 8) + 4);
      }
      blocks_.at({10, 10, 0}).at(0) = 0;
      reply.Note = "archives reset";
      return stOK;
    }
    case 7: {
      // Everything back to the factory but the clock and the passwords.
      const TDevByteArray clock = blocks_.at({10, 50, 0});
      // The rebuild takes its time zone from byte 6 of the kept clock block, not from the
      // computer. The passwords are separate members and are not touched.
      blocks_ = SimFactoryBlocks(identity_, MeterNowLocked(), static_cast<int8_t>(clock[6]));
      blocks_[{10, 50, 0}] = clock;
      blocks_.at({10, 10, 0}).at(0) = 0;
      reply.Note = "factory settings restored";
      return stOK;
    }
    default:
      reply.Note = "no work mode " + std::to_string(mode);
      return stBadModeChange;
  }
}

// ---- the state file ----

std::string TMeterEngine::StateText() const {
  // Writes the header, the offset, a hex line for each password that was set by a write, and every
  // block in key order as decimal module, code and interval followed by hex.
  std::ostringstream out;
  out << kStateHeader << "\n";
  out << "clock-offset " << clockOffsetSeconds_ << "\n";
  for (int level = 1; level <= 2; ++level) {
    if (!passwordSet_[level - 1]) continue;
    const std::string& p = passwords_[level - 1];
    out << "password" << level << " " << Hex(reinterpret_cast<const uint8_t*>(p.data()), p.size()) << "\n";
  }
  for (const auto& [key, bytes] : blocks_)
    out << "block " << int(key.Module) << " " << int(key.Code) << " " << int(key.Interval) << " "
        << Hex(bytes.data(), bytes.size()) << "\n";
  return out.str();
}

void TMeterEngine::SaveLocked() {
  // Without a state file nothing is saved. A failure does not undo the change: it is kept in
  // saveError_ until the next successful save clears it.
  if (options_.StateFile.empty()) return;
  std::string error;
  if (WriteFileReplacing(options_.StateFile, StateText(), &error))
    saveError_.clear();
  else
    saveError_ = "cannot save the state file " + options_.StateFile + ": " + error;
}

bool TMeterEngine::LoadState(std::string& error) {
  // No path, or no file yet, leaves the factory contents and counts as success. The file is read
  // before the lock is taken and parsed under it.
  if (options_.StateFile.empty()) return true;
  if (!FileExists(options_.StateFile)) return true;
  std::string text, problem;
  if (!ReadFileBytes(options_.StateFile, text, &problem)) {
    error = "cannot read the state file " + options_.StateFile + ": " + problem;
    return false;
  }
  std::lock_guard lock(mutex_);
  if (!ParseState(text, problem)) {
    error = "state file " + options_.StateFile + ": " + problem;
    return false;
  }
  return true;
}

// All or nothing: the meter keeps its factory contents unless the whole file is good.
bool TMeterEngine::ParseState(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kStateHeader) {
    error = "not a lum-meter-sim state file";
    return false;
  }
  auto blocks = blocks_;
  int64_t offset = clockOffsetSeconds_;
  std::string passwords[2] = {passwords_[0], passwords_[1]};
  bool passwordSet[2] = {passwordSet_[0], passwordSet_[1]};
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (name == "clock-offset") {
      if (!(fields >> offset)) return fail("bad clock offset");
    } else if (name == "password1" || name == "password2") {
      std::string hex;
      fields >> hex;
      TDevByteArray bytes;
      if (!FromHex(hex, bytes)) return fail("bad password");
      std::string p(bytes.begin(), bytes.end());
      // Passwords read from the file must pass the same CheckPassword as written ones.
      if (CheckPassword(p) != dsOK) return fail("bad password");
      passwords[name == "password1" ? 0 : 1] = p;
      passwordSet[name == "password1" ? 0 : 1] = true;
    } else if (name == "block") {
      int module = -1, code = -1, interval = -1;
      std::string hex;
      if (!(fields >> module >> code >> interval >> hex)) return fail("bad block line");
      const TSimBlockKey key{static_cast<uint8_t>(module), static_cast<uint8_t>(code),
                             static_cast<uint8_t>(interval)};
      const auto it = blocks.find(key);
      // The range check rejects values that the casts above would wrap, e.g. module 266 would
      // become 10. Only keys that already exist are accepted, so the file cannot add blocks.
      if (module < 0 || module > 255 || code < 0 || code > 255 || interval < 0 || interval > 255 ||
          it == blocks.end())
        return fail("no such block");
      TDevByteArray bytes;
      // Each block must keep exactly the size of the block it replaces.
      if (!FromHex(hex, bytes) || bytes.size() != it->second.size())
        return fail("block " + std::to_string(module) + "/" + std::to_string(code) + " has the wrong size");
      it->second = std::move(bytes);
    } else {
      return fail("unknown entry \"" + name + "\"");
    }
  }
  blocks_ = std::move(blocks);
  clockOffsetSeconds_ = offset;
  for (int i = 0; i < 2; ++i) {
    passwords_[i] = passwords[i];
    passwordSet_[i] = passwordSet[i];
  }
  return true;
}
