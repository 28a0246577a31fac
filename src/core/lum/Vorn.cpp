/*
 * Carries out the Lum request/reply exchanges with one meter over its channel. ReadCommand,
 * WriteCommand and UnlockPassword each reset the per-operation counts, build a request frame and
 * pass it to Exchange. Exchange writes the frame, reads the reply through ReceiveResponse and
 * ReceiveHeader, and applies the checksum rule for that kind of reply. status_ carries the outcome
 * between these steps, and the public calls test it afterwards to decide success. Headers of
 * requests that got no answer stay in unanswered_, so their late replies can be recognised and
 * skipped in later exchanges; that list and lateRepliesTotal_ outlive a single operation.
 */
#include "core/lum/Vorn.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/lum/PasswordRule.h"

TVorn::TVorn(const TChannelParams& params, IClock& clock) : TCustomVornDevice(params, clock) {}

TVorn::TVorn(std::unique_ptr<TPCACustom> channel) : TCustomVornDevice(std::move(channel)) {}

std::string TVorn::GetErrorText() const {
  return LumStatusText(SignedStatus(), expectedBytes_, receivedBytes_);
}

std::string TVorn::GetCommandName(uint8_t module, uint8_t code, uint8_t interval) const {
  return LumCommandName(module, code, interval);
}

TDevByteArray TVorn::BuildHeader(const TLumRequestFields& fields) const {
  TLumHeader h;
  h.Length = fields.Length;
  h.Module = fields.Module;
  h.Command = fields.Command;
  // Address and type code come from the device object, not from `fields`, so every request of this
  // object carries the same ones.
  h.DeviceAddress = DeviceAddress();
  h.DeviceTypeCode = DeviceTypeCode();
  h.Interval = fields.Interval;
  h.FixedByte = fields.FixedByte;
  h.TimeField = fields.TimeField;
  h.FixedWord = fields.FixedWord;
  return BuildLumFrame(h);
}

int TVorn::GetTimeout(int phase) {
  // Any phase other than 0 gets the second value.
  auto pick = [phase](int p0, int p1) { return phase == 0 ? p0 : p1; };
  // An override beats every channel-derived value, including the no-channel case.
  if (timeoutOverride_) return pick(timeoutOverride_->first, timeoutOverride_->second);
  TPCACustom* channel = Channel();
  if (!channel) return pick(1000, 5000);
  TChannelParams params;
  if (channel->GetParams(params) != 0) return pick(15000, 30000);
  if (params.ChannelType == TChannelType::Tcp) return pick(3000, 5000);
  if (params.ChannelType == TChannelType::Serial) {
    switch (params.SerialMode) {
      case TSerialMode::Direct:
      case TSerialMode::OpticalHead:
        return pick(1000, 5000);
      case TSerialMode::PhoneModem:
        return pick(2000, 10000);
      case TSerialMode::RadioModem:
        return pick(15000, 30000);
    }
  }
  // Reached for channel kinds other than TCP and serial, and for a serial mode the switch does not
  // list.
  return pick(15000, 30000);
}

// lateRepliesTotal_ is left alone: it counts over the device's lifetime.
void TVorn::ResetCounts() {
  expectedBytes_ = 0;
  receivedBytes_ = 0;
  checksumWrong_ = false;
  checksumAccepted_ = false;
  lateReplies_ = 0;
}

bool TVorn::WriteFrame(const TDevByteArray& frame) {
  size_t written = 0;
  TPCACustom* channel = Channel();
  if (!channel || channel->Write(frame.data(), frame.size(), written) != 0 || written < frame.size()) {
    status_ = static_cast<uint8_t>(dsWriteError);
    return false;
  }
  return true;
}

// A read that fails or returns no bytes ends the loop; `got` then tells how much did arrive, which
// callers use to tell no answer (0) from a cut-short reply.
bool TVorn::ReadExactly(uint8_t* into, size_t count, int timeoutMs, size_t& got) {
  got = 0;
  TPCACustom* channel = Channel();
  while (got < count) {
    size_t n = 0;
    if (!channel || channel->Read(into + got, count - got, timeoutMs, n) != 0 || n == 0) return false;
    got += n;
  }
  return true;
}

bool TVorn::TakeUnanswered(const uint8_t* received) {
  for (auto it = unanswered_.begin(); it != unanswered_.end(); ++it) {
    if (MatchHeader(received, it->data())) {
      unanswered_.erase(it);
      return true;
    }
  }
  return false;
}

int TVorn::ReceiveHeader(const uint8_t* request, TDevByteArray& header) {
  // Preset so that any early return without a more specific status reads as a read error.
  status_ = static_cast<uint8_t>(dsReadError);
  const int timeout = GetTimeout(0);
  TDevByteArray window(kLumMinFrameSize);
  size_t got = 0;
  if (!ReadExactly(window.data(), kLumMinFrameSize, timeout, got)) {
    // Nothing at all is no answer; a header cut short is a read error.
    status_ = static_cast<uint8_t>(got == 0 ? dsNoAnswer : dsReadError);
    return -1;
  }
  size_t k = 0;
  while (true) {
    // The window grows by one byte per skipped byte, so window.data()+k is always its last
    // kLumMinFrameSize bytes.
    const uint8_t* candidate = window.data() + k;
    if (MatchHeader(candidate, request)) {
      status_ = candidate[22];
      header.assign(candidate, candidate + kLumMinFrameSize);
      // Payload length is little-endian in bytes 4 and 5: 0x10, 0x01 gives 272.
      return candidate[4] | (candidate[5] << 8);
    }
    if (TakeUnanswered(candidate)) {
      // A slow meter's answer to a request given up on: skipped whole (its payload could hold
      // anything), and the wait for this request's answer begins again.
      ++lateReplies_;
      ++lateRepliesTotal_;
      const size_t rest = static_cast<size_t>(candidate[4] | (candidate[5] << 8));
      TDevByteArray skipped(rest);
      if (rest > 0 && !ReadExactly(skipped.data(), rest, GetTimeout(1), got)) return -1;
      window.assign(kLumMinFrameSize, 0);
      // The skip budget of kMaxResyncSkip starts again after each late reply.
      k = 0;
      if (!ReadExactly(window.data(), kLumMinFrameSize, timeout, got)) {
        status_ = static_cast<uint8_t>(got == 0 ? dsNoAnswer : dsReadError);
        return -1;
      }
      continue;
    }
    status_ = static_cast<uint8_t>(dsNoHeader);
    // Leaving here, or on a failed one-byte read below, keeps dsNoHeader, since bytes did arrive.
    if (k >= kMaxResyncSkip || (stopRequested_ && stopRequested_())) return -1;
    window.push_back(0);
    if (!ReadExactly(&window.back(), 1, timeout, got)) return -1;
    ++k;
  }
}

int TVorn::ReceiveResponse(const uint8_t* request) {
  status_ = static_cast<uint8_t>(dsOK);
  reply_.clear();
  TDevByteArray header;
  const int length = ReceiveHeader(request, header);
  if (length < 0) return 0;
  reply_ = std::move(header);
  // The reply is the matched header followed by `length` more bytes; its last byte is the checksum
  // over everything before it.
  reply_.resize(kLumMinFrameSize + length);
  size_t got = 0;
  if (length > 0 && !ReadExactly(reply_.data() + kLumMinFrameSize, length, GetTimeout(1), got)) {
    // A partial payload is kept, trimmed to what arrived.
    reply_.resize(kLumMinFrameSize + got);
    status_ = static_cast<uint8_t>(dsReadError);
    return 0;
  }
  if (LumChecksum(reply_.data(), reply_.size() - 1) != reply_.back()) {
    // reply_ keeps the whole frame so Exchange can still take it.
    checksumWrong_ = true;
    status_ = static_cast<uint8_t>(dsReadError);
    return 0;
  }
  return length;
}

int TVorn::SendRequest(const TDevByteArray& header) {
  return Exchange(header, header.data(), TReplyUse::Data);
}

int TVorn::Exchange(const TDevByteArray& frame, const uint8_t* request, TReplyUse use) {
  status_ = static_cast<uint8_t>(dsOK);
  reply_.clear();
  if (!WriteFrame(frame)) return 0;
  int n = ReceiveResponse(request);
  if (checksumWrong_ && use == TReplyUse::Data) {
    // Most often line noise: the data is asked for once more. A meter whose firmware computes the
    // checksum its own way gets its second reply taken, whether or not it equals the first (what
    // it measures changes between two requests).
    checksumWrong_ = false;
    status_ = static_cast<uint8_t>(dsOK);
    reply_.clear();
    if (!WriteFrame(frame)) return 0;
    n = ReceiveResponse(request);
  }
  if (SignedStatus() == dsNoAnswer || SignedStatus() == dsNoHeader) {
    // Its answer may still come, late.
    if (unanswered_.size() == kMaxUnanswered) unanswered_.erase(unanswered_.begin());
    // Only the first kLumMinFrameSize bytes of the request are kept, enough for MatchHeader.
    unanswered_.emplace_back(request, request + kLumMinFrameSize);
  }
  // Reached with checksumWrong_ set only for the second reply of a read, or the only reply of an
  // acknowledgement: either one is taken as it came.
  if (!checksumWrong_) return n;
  checksumWrong_ = false;
  checksumAccepted_ = true;
  // The meter's own status from the header replaces the dsReadError that ReceiveResponse set.
  status_ = reply_[22];
  return static_cast<int>(reply_.size()) - static_cast<int>(kLumMinFrameSize);
}

bool TVorn::ReadCommand(const TLumRequestFields& fields, int& expectedLength, TDevByteArray& buffer) {
  ResetCounts();
  const int expected = expectedLength;
  const bool bufferGiven = !buffer.empty();
  // Valid only as expected > 0 with a buffer, or 0 without one; for example 0 with a non-empty
  // buffer fails here before anything is sent.
  if ((expected == 0) == bufferGiven || expected < 0) {
    status_ = static_cast<uint8_t>(dsReadArgumentsInvalid);
    expectedLength = 0;
    return false;
  }
  TLumRequestFields request = fields;
  request.Length = 0;
  request.Command &= static_cast<uint8_t>(~kLumWriteBit);
  const int n = SendRequest(BuildHeader(request));
  const bool statusOk = SignedStatus() == dsOK || SignedStatus() == dsCurrentPeriodData;
  const bool ok = statusOk && (expected == 0 || n == expected);
  // Written on failure too, so the caller sees what length actually came back.
  expectedLength = n;
  if (ok) {
    // The payload starts after kLumHeaderSize header bytes; assign resizes the buffer to n.
    buffer.assign(reply_.begin() + kLumHeaderSize, reply_.begin() + kLumHeaderSize + n);
    return true;
  }
  // A reply of the wrong length must not leave a status that reads as success.
  if (statusOk) {
    status_ = static_cast<uint8_t>(dsReadError);
    if (expected > 0) {
      expectedBytes_ = expected;
      receivedBytes_ = n;
    }
  }
  return false;
}

bool TVorn::WriteCommand(const TLumRequestFields& fields, const uint8_t* data, size_t length) {
  CheckPreConditions(fields.Length == length && (data || length == 0), "TVorn.WriteCommand");
  status_ = static_cast<uint8_t>(dsOK);
  ResetCounts();
  TLumRequestFields request = fields;
  request.Command |= kLumWriteBit;
  const TDevByteArray header = BuildHeader(request);
  // Only the header proper is kept; the data and a fresh checksum over header and data follow.
  TDevByteArray frame(header.begin(), header.begin() + kLumHeaderSize);
  frame.insert(frame.end(), data, data + length);
  frame.push_back(LumChecksum(frame));
  const int n = Exchange(frame, header.data(), TReplyUse::Acknowledgement);
  // Only status 0 counts here; 26 is not success for a write.
  if (n == 0 && status_ == dsOK) return true;
  if (status_ == dsOK) {
    status_ = static_cast<uint8_t>(dsReadError);
    receivedBytes_ = n;
  }
  return false;
}

bool TVorn::UnlockPassword(int kind, const std::string& password) {
  status_ = static_cast<uint8_t>(dsOK);
  ResetCounts();
  // Checked before `kind`, so a refused password returns false even for a kind that would throw.
  if (const TDeviceStatus refused = CheckPassword(password); refused != dsOK) {
    status_ = static_cast<uint8_t>(refused);
    return false;
  }
  static constexpr uint8_t kCodes[] = {5, 43, 44, 6, 45};
  if (kind < 0 || kind > 4) throw ECaseOutOfBounds("TVorn.UnlockPassword");

  TLumRequestFields fields;
  fields.Module = 10;
  fields.Command = kCodes[kind] | kLumWriteBit;
  // CheckPassword admits only single-byte characters, so the byte count is the character count: at
  // most 8, plus the terminating zero byte.
  fields.Length = static_cast<uint16_t>(password.size() + 1);
  fields.TimeField = defaultTimeField_;
  const TDevByteArray header = BuildHeader(fields);
  TDevByteArray frame(header.begin(), header.begin() + kLumHeaderSize);
  frame.insert(frame.end(), password.begin(), password.end());
  frame.push_back(0);
  frame.push_back(LumChecksum(frame));
  const int n = Exchange(frame, frame.data(), TReplyUse::Acknowledgement);
  if (n == 0 && status_ == dsOK) return true;
  // A reply that carries data is no acknowledgement.
  if (status_ == dsOK) {
    status_ = static_cast<uint8_t>(dsReadError);
    receivedBytes_ = n;
  }
  return false;
}
