#pragma once
// What the stand-in meter knows of each command it answers: the block a (module, code) pair
// addresses, its size in each direction, the lowest firmware that has it, and how the meter treats
// it. Kept as data, apart from the configurator's command classes: the meter side must not lean on
// the side it is there to test.
#include <compare>
#include <cstdint>
#include <span>

#include "core/lum/FirmwareVersion.h"

// How the meter treats a block beyond keeping it.
enum class TSimBlockKind : uint8_t {
  Stored,            // kept as written, read back as kept
  SystemData,        // identity and start time, built from the options
  ModificationExt,   // constructive design character
  ModificationFull,  // the full modification text
  DateTime,          // the running clock and the time zone
  SeasonTime,        // 15 bytes written; 27 read, with the transitions the meter calculates
  Temperature,       // inside the case
  WorkMode,          // the work mode and its actions
  Calibration,       // written only in calibration mode
  MaxPower,          // read per interval (day, month)
  MaxPowerReset,     // flags that reset chosen maxima of one interval
  PasswordSet,       // sets the password of level 1 (code 6) or 2 (code 45)
  Restart,           // code 65 the meter, code 66 its interfaces
};

struct TSimCommandSpec {
  uint8_t Module = 10;
  uint8_t Code = 0;
  uint16_t ReadSize = 0;   // 0: never read
  uint16_t WriteSize = 0;  // 0: never written; for the passwords the longest (1 .. 9 bytes)
  TFirmwareVersion MinVersion{4, 0};
  bool ByInterval = false;  // interval 5 (day) or 6 (month) picks the block
  TSimBlockKind Kind = TSimBlockKind::Stored;
};

constexpr uint8_t kSimIntervalDay = 5;
constexpr uint8_t kSimIntervalMonth = 6;

// Codes that lift a password rather than carry a block.
constexpr uint8_t kSimLiftLevel1 = 5;
constexpr uint8_t kSimLiftLevel2 = 43;
constexpr uint8_t kSimLiftLevel3 = 44;

// Every command of the meter, module 10 first by code, then modules 0 and 1.
std::span<const TSimCommandSpec> SimCommandTable();
// Null for a pair the meter does not know.
const TSimCommandSpec* FindSimCommand(uint8_t module, uint8_t code);

// One block of the meter's memory: interval 0 unless the command is kept per interval.
struct TSimBlockKey {
  uint8_t Module = 10;
  uint8_t Code = 0;
  uint8_t Interval = 0;
  auto operator<=>(const TSimBlockKey&) const = default;
};

// The key of a command's block for a request's interval byte.
inline TSimBlockKey SimBlockKey(const TSimCommandSpec& cmd, uint8_t interval) {
  return {cmd.Module, cmd.Code, cmd.ByInterval ? interval : uint8_t{0}};
}
