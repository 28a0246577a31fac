/*
 * Encodes and decodes Lum frames byte by byte. It moves header fields to and from their fixed
 * little-endian offsets, computes the frame checksum, builds a whole frame and finds a frame at
 * the start of a buffer. Parsing decodes the header first, because the frame's total size comes
 * from its Length field.
 */
#include "core/lum/LumFrame.h"

#include <algorithm>

namespace {
// The low byte comes first; for example, 0x1234 is stored as 34 12.
void PutWord(uint8_t* p, uint16_t w) {
  p[0] = static_cast<uint8_t>(w);
  p[1] = static_cast<uint8_t>(w >> 8);
}
uint16_t GetWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

uint8_t LumChecksum(const uint8_t* data, size_t size) {
  uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i) {
    sum ^= data[i];
    // After each byte is folded in, the sum shifts right one bit and takes the fixed xor only when
    // the bit shifted out was 1.
    sum = (sum & 1) ? static_cast<uint8_t>((sum >> 1) ^ 0x9E) : static_cast<uint8_t>(sum >> 1);
  }
  return sum ^ 0xEB;
}

void EncodeLumHeader(const TLumHeader& h, uint8_t* out) {
  PutWord(out + 0, h.Word0);
  PutWord(out + 2, h.Word2);
  PutWord(out + 4, h.Length);
  out[6] = h.Module;
  out[7] = h.Command;
  PutWord(out + 8, h.DeviceAddress);
  PutWord(out + 10, h.DeviceTypeCode);
  out[12] = h.Interval;
  out[13] = h.FixedByte;
  // The six time-field bytes fill offsets 14 to 19, just before the word at 20.
  std::copy(h.TimeField.begin(), h.TimeField.end(), out + 14);
  PutWord(out + 20, h.FixedWord);
  out[22] = h.Status;
  out[23] = h.Byte23;
}

TLumHeader DecodeLumHeader(const uint8_t* p) {
  TLumHeader h;
  h.Word0 = GetWord(p + 0);
  h.Word2 = GetWord(p + 2);
  h.Length = GetWord(p + 4);
  h.Module = p[6];
  h.Command = p[7];
  h.DeviceAddress = GetWord(p + 8);
  h.DeviceTypeCode = GetWord(p + 10);
  h.Interval = p[12];
  h.FixedByte = p[13];
  std::copy(p + 14, p + 20, h.TimeField.begin());
  h.FixedWord = GetWord(p + 20);
  h.Status = p[22];
  h.Byte23 = p[23];
  return h;
}

TDevByteArray BuildLumFrame(const TLumHeader& header, const uint8_t* payload, size_t size) {
  // The one extra byte holds the checksum; a 16-byte payload gives a 41-byte frame. With size 0
  // the copy is skipped, so payload may be null.
  TDevByteArray frame(kLumHeaderSize + size + 1);
  EncodeLumHeader(header, frame.data());
  if (size) std::copy(payload, payload + size, frame.begin() + kLumHeaderSize);
  frame.back() = LumChecksum(frame.data(), frame.size() - 1);
  return frame;
}

// Every request field is kept, including interval and time field; only the length and status
// change.
TLumHeader LumReplyHeader(const TLumHeader& request, uint8_t status, uint16_t payloadLength) {
  TLumHeader reply = request;
  reply.Length = payloadLength;
  reply.Status = status;
  return reply;
}

bool MatchLumHeader(const uint8_t* received, const uint8_t* request) {
  return GetWord(received) == GetWord(request) && received[6] == request[6] && received[7] == request[7] &&
         GetWord(received + 8) == GetWord(request + 8) && GetWord(received + 10) == GetWord(request + 10);
}

TLumFrameParse ParseLumFrame(const uint8_t* data, size_t size) {
  TLumFrameParse r;
  // With fewer than 24 bytes the result stays Incomplete with Needed at the 25-byte minimum.
  if (size < kLumHeaderSize) return r;
  r.Header = DecodeLumHeader(data);
  // The total comes from the header's length; for example, Length 196 needs 24 + 196 + 1 = 221
  // bytes. Bytes past the frame are left for the caller.
  r.Needed = kLumHeaderSize + r.Header.Length + 1;
  if (size < r.Needed) return r;
  r.FrameSize = r.Needed;
  r.Payload = data + kLumHeaderSize;
  r.Kind = LumChecksum(data, r.FrameSize - 1) == data[r.FrameSize - 1] ? TLumFrameParse::TKind::Complete
                                                                       : TLumFrameParse::TKind::BadChecksum;
  return r;
}
