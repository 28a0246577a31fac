#pragma once
// A meter on loopback TCP for the exchange tests: it keeps one data block per command, answers
// reads with it and stores what writes bring, lifts passwords, and can be told to answer the next
// requests of a command with given statuses or not at all. Every request is recorded with the
// time of the test's clock.
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "core/common/Clock.h"
#include "tests/support/LumPeer.h"

class TFakeMeter {
 public:
  struct TRequest {
    TLumHeader Header;
    TDevByteArray Payload;
    IClock::TimePoint At;
    uint8_t Code() const { return Header.Code(); }
    bool IsWrite() const { return Header.IsWrite(); }
  };

  explicit TFakeMeter(IClock& clock);

  uint16_t Port() const { return peer_.Port(); }

  // The block a read of (module, code) returns; a write of that code replaces it.
  void SetBlock(uint8_t module, uint8_t code, TDevByteArray block);
  TDevByteArray Block(uint8_t module, uint8_t code) const;
  // The system data with this version text ("05.00") and modification ("1A").
  void SetSystemData(const std::string& version, const std::string& modification = "1A");

  // The next requests of (code, direction) are answered with these statuses, one each (a read
  // answered 0 or 26 carries its block); then as usual.
  void QueueStatuses(uint8_t code, bool write, std::vector<uint8_t> statuses);
  // Requests of this code get no answer at all.
  void SetSilent(uint8_t code, bool silent);
  // The next `times` requests of this code end the connection instead of an answer.
  void CloseOn(uint8_t code, int times);
  // The passwords the meter accepts for levels 1 and 2.
  void SetPasswords(std::string level1, std::string level2);

  std::vector<TRequest> Requests() const;
  // Waits (a little while at most) until n requests have arrived.
  bool WaitForRequests(size_t n) const { return peer_.WaitForRequests(n); }
  // The codes requested, writes with the write bit.
  std::vector<int> Commands() const;
  // The payloads written with code `code`.
  std::vector<TDevByteArray> Written(uint8_t code) const;

 private:
  TPeerAnswer Handle(const TDevByteArray& request);

  IClock& clock_;
  mutable std::mutex mutex_;
  std::map<std::pair<int, int>, TDevByteArray> blocks_;
  std::map<std::pair<int, bool>, std::vector<uint8_t>> queued_;
  std::map<int, bool> silent_;
  std::map<int, int> closeOn_;
  std::string passwords_[2] = {"", ""};
  std::vector<TRequest> requests_;
  TLumPeer peer_;  // last: its thread stops before the state above goes
};
