#pragma once
// The modem in front of the meter on a serial line. Until a call is up it speaks its command
// language and the meter hears nothing; while connected, bytes pass to the meter until the escape
// that ends the call. Pure text work: the line code feeds bytes in and writes the answers out.
//
// Phone modem (AT commands): echo (E) and numeric result codes (V0: 0 OK, 1 CONNECT) as set;
// ATD... connects, ATH hangs up, any other AT command is OK; what does not begin with "AT" is
// not a command and gets no answer. "+++" at
// the start of the data ends the call (the configurator then drops DTR, which a pseudo-terminal
// cannot carry, so the escape itself hangs up).
// Radio modem: prompt "cmd:" after every command line; "c NUMBER" connects. In a call, 03 03 03
// returns to the prompt with the link still up; "D" then drops it.
//
// Lines: CTS and DSR are on (a modem is attached and powered), DCD follows the call.
#include <cstdint>
#include <string>

#include "core/lum/LumFrame.h"
#include "sim/SimOptions.h"

class TModemFront {
 public:
  explicit TModemFront(TSimModem kind) : kind_(kind) {}

  // Whether bytes pass to the meter now.
  bool Passing() const { return connected_ && !commandMode_; }
  // The carrier (DCD).
  bool Carrier() const { return connected_; }

  // Takes bytes in command mode; returns what the modem answers (echo included). `events`
  // receives one line per command, for the log.
  std::string TakeCommandBytes(const uint8_t* data, size_t size, std::string& events);
  // In a call: when `rx` begins with the escape sequence, removes it, leaves the call or the
  // data mode, and returns true with the answer in `reply`. A partial escape waits for more.
  bool TakeEscape(TDevByteArray& rx, std::string& reply, std::string& events);
  // Whether `rx` could still grow into the escape sequence (do not read it as a frame yet).
  bool MayBeEscape(const TDevByteArray& rx) const;

  // The call ends from the meter's side (a dropped connection).
  void DropCall() {
    connected_ = false;
    commandMode_ = true;
  }

 private:
  std::string Result(int numeric, const char* verbose) const;
  std::string PhoneLine(const std::string& line, std::string& events);
  std::string RadioLine(const std::string& line, std::string& events);
  std::string Escape() const { return kind_ == TSimModem::Phone ? "+++" : "\x03\x03\x03"; }

  TSimModem kind_;
  bool connected_ = false;
  bool commandMode_ = true;
  bool echo_ = true;
  bool verbose_ = true;
  std::string line_;
};
