#pragma once
// The device status and its texts, and the display names of the Lum commands, for the work log.
#include <cstdint>
#include <string>

// The device object's status byte read as a signed 8-bit value: 0 success, 1 .. 28 and 100 the
// meter's own codes from a reply header, negative values outcomes of this side.
enum TDeviceStatus : int {
  dsOK = 0,
  dsDeviceBusy = 7,          // the exchange waits and retries
  dsPasswordNotLifted = 15,  // the exchange lifts a password and retries
  dsWrongPassword = 17,
  dsCurrentPeriodData = 26,      // counts as success
  dsDeviceLogicViolation = 100,  // set by the exchange after a third password for one command
  dsReadError = -1,              // reply incomplete, wrong length, data on a write, bad checksum
  dsWriteError = -2,             // the channel wrote fewer bytes than the frame holds
  dsNoAnswer = -3,               // nothing arrived while a reply header was awaited
  dsNoHeader = -4,               // bytes arrived but no matching reply header
  dsPasswordTooLong = -5,
  dsPasswordInvalidChars = -6,
  dsReadArgumentsInvalid = -7,  // expected length and buffer do not go together
  dsPasswordCancelled = -8,     // set by the exchange when the user cancels password entry
};

// Longest password the meter takes.
constexpr int kMaxPasswordLength = 8;

// The text of `status` (signed). Status -1 carries ". Ожидалось, байт: %d, Прочитано, байт: %d"
// when either count is not 0, and a note when the reply's checksum was wrong.
std::string LumStatusText(int status, int expectedBytes = 0, int receivedBytes = 0,
                          bool checksumWrong = false);

// The display name of a command (code without the write bit), followed by " [module, code]".
std::string LumCommandName(uint8_t module, uint8_t code, uint8_t interval);
