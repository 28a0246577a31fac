#pragma once
// The meter itself, without a line: it takes one request (header and payload) and gives the reply
// a meter would give, keeping its blocks, passwords, work mode and clock. No I/O but the state
// file. Safe to call from several threads.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/common/Clock.h"
#include "core/lum/LumFrame.h"
#include "sim/FactoryBlocks.h"
#include "sim/SimCommandTable.h"
#include "sim/SimOptions.h"

// What one line or connection has lifted; a new connection starts with nothing.
struct TSimSession {
  int Level = 0;  // 0 nothing, 1 first level, 2 second (which opens the first too)
};

struct TSimReply {
  bool ForUs = false;  // false: another meter's frame, left unanswered
  uint8_t Status = 0;
  TDevByteArray Payload;
  std::string Note;        // what the meter made of it, for the log
  bool Restarted = false;  // the meter (or its interfaces) restarted after answering
};

class TMeterEngine {
 public:
  TMeterEngine(const TMeterSimOptions& options, IClock& clock);

  // Loads the state file of the options, if it exists; false with a message when it cannot be
  // used (the meter then keeps its factory contents).
  bool LoadState(std::string& error);

  TSimReply Handle(const TLumHeader& request, const uint8_t* payload, TSimSession& session);

  // Who the meter is: the device address and the model it answers to.
  uint16_t Address() const { return options_.Address; }
  TSimModel Model() const { return options_.Model; }

  // What a read of the command would give now (computed blocks included); empty when the meter
  // has no such readable block.
  TDevByteArray ReadBlock(uint8_t module, uint8_t code, uint8_t interval = 1) const;
  // The kept block, as written.
  std::optional<TDevByteArray> Block(TSimBlockKey key) const;
  // Replaces a kept block (same size only); false otherwise.
  bool SetBlock(TSimBlockKey key, const TDevByteArray& bytes);

  std::string Password(int level) const;
  uint8_t WorkMode() const;
  // The meter's clock as a date-time value.
  double MeterNow() const;
  // The last failure to save the state file (empty when the last save went well).
  std::string SaveError() const;

 private:
  double MeterNowLocked() const;
  TDevByteArray ReadLocked(const TSimCommandSpec& cmd, uint8_t interval) const;
  TSimReply Lift(const TLumHeader& request, const uint8_t* payload, TSimSession& session);
  // The status of a write; changes what it changes.
  uint8_t WriteLocked(const TSimCommandSpec& cmd, uint8_t interval, const TDevByteArray& data,
                      TSimReply& reply);
  uint8_t WriteWorkMode(uint8_t mode, TSimReply& reply);
  void SaveLocked();
  std::string StateText() const;
  bool ParseState(const std::string& text, std::string& error);

  const TMeterSimOptions options_;
  const TSimIdentity identity_;
  IClock& clock_;
  mutable std::mutex mutex_;
  std::map<TSimBlockKey, TDevByteArray> blocks_;
  std::string passwords_[2];
  // Passwords set over the line are kept in the state file; until then the options' hold.
  bool passwordSet_[2] = {false, false};
  int64_t clockOffsetSeconds_ = 0;  // meter time = computer's UTC time + this
  double startTime_ = 0;
  std::string saveError_;
};

// A password frame's payload: the characters, then one zero byte. False when it is not that.
bool ParseSimPasswordPayload(const uint8_t* payload, size_t size, std::string& password);
