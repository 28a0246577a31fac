/*
 * Fakes the meter for the exchange tests. The setters fill maps of blocks, status queues, silence
 * flags and close counts, all under one mutex. Handle is called by the peer for each incoming
 * frame and records the request first. It then tries, in this order, silence, closing the
 * connection, a password check and a queued status. Last, a write stores its payload, or a read
 * returns the block.
 */
#include "tests/core/exchange/FakeMeter.h"

#include <cstring>

TFakeMeter::TFakeMeter(IClock& clock)
    : clock_(clock), peer_([this](const TDevByteArray& request) { return Handle(request); }) {}

void TFakeMeter::SetBlock(uint8_t module, uint8_t code, TDevByteArray block) {
  std::lock_guard lock(mutex_);
  blocks_[{module, code}] = std::move(block);
}

// Uses find, so an unset block reads as empty and no entry is added to the map.
TDevByteArray TFakeMeter::Block(uint8_t module, uint8_t code) const {
  std::lock_guard lock(mutex_);
  auto it = blocks_.find({module, code});
  return it == blocks_.end() ? TDevByteArray{} : it->second;
}

void TFakeMeter::SetSystemData(const std::string& version, const std::string& modification) {
  TDevByteArray block(105, 0);
  const uint8_t start[6] = {15, 3, 24, 8, 30, 0};
  std::memcpy(&block[6], start, 6);
  // The version is cut to 5 bytes, and any bytes it leaves unfilled stay zero.
  std::memcpy(&block[30], version.data(), std::min<size_t>(5, version.size()));
  std::memcpy(&block[35], "01.07", 5);
  std::memcpy(&block[40], "12:34:56", 8);
  std::memcpy(&block[48], "Mar 15 2024", 11);
  std::memcpy(&block[59], "Mar 2024", 8);
  std::memcpy(&block[79], modification.data(), std::min<size_t>(2, modification.size()));
  // Goes through SetBlock instead of writing blocks_ directly, because SetBlock takes the mutex
  // itself and this function holds no lock.
  SetBlock(10, 2, block);
}

void TFakeMeter::QueueStatuses(uint8_t code, bool write, std::vector<uint8_t> statuses) {
  std::lock_guard lock(mutex_);
  auto& queue = queued_[{code, write}];
  // Appends, so a second call queues its statuses after those still waiting.
  queue.insert(queue.end(), statuses.begin(), statuses.end());
}

void TFakeMeter::SetSilent(uint8_t code, bool silent) {
  std::lock_guard lock(mutex_);
  silent_[code] = silent;
}

void TFakeMeter::CloseOn(uint8_t code, int times) {
  std::lock_guard lock(mutex_);
  closeOn_[code] = times;
}

void TFakeMeter::SetPasswords(std::string level1, std::string level2) {
  std::lock_guard lock(mutex_);
  passwords_[0] = std::move(level1);
  passwords_[1] = std::move(level2);
}

std::vector<TFakeMeter::TRequest> TFakeMeter::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<int> TFakeMeter::Commands() const {
  std::vector<int> codes;
  for (const TRequest& r : Requests()) codes.push_back(r.Header.Command);
  return codes;
}

std::vector<TDevByteArray> TFakeMeter::Written(uint8_t code) const {
  std::vector<TDevByteArray> out;
  for (const TRequest& r : Requests())
    if (r.IsWrite() && r.Code() == code) out.push_back(r.Payload);
  return out;
}

TPeerAnswer TFakeMeter::Handle(const TDevByteArray& frame) {
  const TLumHeader header = DecodeLumHeader(frame.data());
  // The payload is what lies between the header and the frame's final byte.
  TDevByteArray payload(frame.begin() + kLumHeaderSize, frame.end() - 1);
  std::lock_guard lock(mutex_);
  // Recorded before any early return, so silent and closed requests still show in Requests().
  requests_.push_back({header, payload, clock_.Now()});
  const uint8_t code = header.Code();
  // operator[] reads a code that was never configured as not silent and with a close count of
  // zero.
  if (silent_[code]) return {};
  if (closeOn_[code] > 0) {
    --closeOn_[code];
    return {{}, true};
  }

  // Lifting a password: the text, then a zero byte.
  if (header.IsWrite() && (code == 5 || code == 43)) {
    // Drops the trailing zero byte before comparing. Code 5 checks the level 1 password and code
    // 43 the level 2 one, and a mismatch gets status 17.
    const std::string given(payload.begin(), payload.empty() ? payload.end() : payload.end() - 1);
    const bool right = given == passwords_[code == 5 ? 0 : 1];
    return {LumReplyTo(frame, right ? 0 : 17)};
  }

  uint8_t status = 0;
  auto& queue = queued_[{code, header.IsWrite()}];
  if (!queue.empty()) {
    status = queue.front();
    queue.erase(queue.begin());
  }
  if (header.IsWrite()) {
    // A write answered with a nonzero status leaves the stored block unchanged.
    if (status == 0) blocks_[{header.Module, code}] = payload;
    return {LumReplyTo(frame, status)};
  }
  if (status != 0 && status != 26) return {LumReplyTo(frame, status)};
  // operator[] yields an empty block when none was set for this module and code.
  return {LumReplyTo(frame, status, blocks_[{header.Module, code}])};
}
