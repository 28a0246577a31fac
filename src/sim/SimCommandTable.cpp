#include "sim/SimCommandTable.h"

#include <array>

namespace {

using K = TSimBlockKind;

constexpr TSimCommandSpec RW(uint8_t code, uint16_t size, K kind = K::Stored) {
  return {10, code, size, size, {4, 0}, false, kind};
}
constexpr TSimCommandSpec R(uint8_t code, uint16_t size, K kind = K::Stored) {
  return {10, code, size, 0, {4, 0}, false, kind};
}
constexpr TSimCommandSpec W(uint8_t code, uint16_t size, K kind) {
  return {10, code, 0, size, {4, 0}, false, kind};
}

constexpr std::array kTable = {
    RW(1, 12),                 // start and stop date-times
    R(2, 105, K::SystemData),  // system data
    RW(3, 464),                // archiving flags
    TSimCommandSpec{10, 4, 112, 112, {4, 0}, false, K::Calibration},
    W(6, 9, K::PasswordSet),  // first-level password
    RW(7, 1520),              // display groups
    RW(8, 3),                 // indicator
    RW(9, 20),                // ports
    RW(10, 1, K::WorkMode),   // work mode
    RW(11, 8),                // impulse output kinds
    RW(12, 32),               // energy impulses
    RW(13, 2080),             // alarm logic
    RW(14, 240),              // deviation recorder
    RW(15, 551),              // measurement settings
    RW(16, 4),                // averaging intervals
    RW(17, 768),              // day patterns
    RW(18, 112),              // weeks
    RW(19, 60),               // seasons
    RW(20, 256),              // special days
    RW(21, 192),              // maximum-load zones
    TSimCommandSpec{10, 22, 0, 16, {4, 0}, true, K::MaxPowerReset},
    RW(23, 2),   // time correction
    RW(24, 54),  // IEC link settings
    RW(25, 150),
    RW(26, 720),
    RW(27, 5440),
    RW(28, 5877),
    RW(29, 610),
    RW(30, 54),
    RW(31, 54),
    RW(32, 2753),
    RW(33, 56),
    RW(34, 42),   // IEC lists
    RW(35, 384),  // web pages
    RW(36, 12),   // additional port settings
    RW(37, 164),  // PPP
    RW(38, 2),    // Modbus
    RW(39, 12),
    RW(40, 12),                // IEC flicker lists
    RW(41, 14),                // extra calculation settings
    RW(42, 2),                 // Orbis address
    W(45, 9, K::PasswordSet),  // second-level password
    RW(46, 1),                 // contrast until switched off
    RW(47, 4),                 // meter constant
    TSimCommandSpec{10, 48, 27, 15, {4, 0}, false, K::SeasonTime},
    RW(49, 3),               // starts of day, week, month
    RW(50, 7, K::DateTime),  // date, time, time zone
    RW(51, 12),              // Ethernet
    RW(52, 5440),
    RW(54, 2753),
    RW(56, 5877),
    RW(57, 610),
    RW(58, 80),  // IEC lists
    R(59, 1),    // calibration prohibited
    RW(60, 9),   // NTP
    RW(61, 4000),
    RW(62, 4000),  // archiving flags 1 s - 2 h
    R(64, 2, K::Temperature),
    W(65, 2, K::Restart),  // restart the meter
    W(66, 2, K::Restart),  // restart the interfaces
    TSimCommandSpec{10, 67, 64, 0, {6, 40}, false, K::ModificationFull},
    TSimCommandSpec{0, 1, 10, 0, {5, 13}, false, K::ModificationExt},
    TSimCommandSpec{1, 7, 196, 0, {4, 0}, true, K::MaxPower},
};

}  // namespace

std::span<const TSimCommandSpec> SimCommandTable() { return kTable; }

const TSimCommandSpec* FindSimCommand(uint8_t module, uint8_t code) {
  for (const TSimCommandSpec& cmd : kTable)
    if (cmd.Module == module && cmd.Code == code) return &cmd;
  return nullptr;
}
