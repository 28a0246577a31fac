#pragma once
// The Lum frame: a 24-byte header, a payload of L bytes and one checksum byte (L + 25 bytes in
// all; little-endian fields). Pure byte work with no I/O, shared by the device object (requests
// out, replies in) and by a stand-in meter (requests in, replies out).
//
//   0  word   0                     12 byte  interval code (5 day, 6 month, otherwise 1)
//   2  word   0                     13 byte  fixed byte 1
//   4  word   payload length L      14 6     fixed time field 00 00 00 01 01 07
//   6  byte   module number         20 word  fixed word 1
//   7  byte   command, bit 7 write  22 byte  status (replies; 0 no error)
//   8  word   device address        23 byte  0
//  10  word   device type code      24 L     payload, then the checksum of all bytes before it
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using TDevByteArray = std::vector<uint8_t>;

constexpr size_t kLumHeaderSize = 24;
constexpr size_t kLumMinFrameSize = kLumHeaderSize + 1;  // a frame without payload
constexpr uint8_t kLumWriteBit = 0x80;

using TLumTimeField = std::array<uint8_t, 6>;
inline constexpr TLumTimeField kLumDefaultTimeField{0, 0, 0, 1, 1, 7};

// The header fields that a command supplies for its requests.
struct TLumRequestFields {
  uint16_t Length = 0;  // payload length (0 for reads)
  uint8_t Module = 10;
  uint8_t Command = 0;  // the code; the device adds the write bit for writes
  uint8_t Interval = 1;
  uint8_t FixedByte = 1;
  TLumTimeField TimeField = kLumDefaultTimeField;
  uint16_t FixedWord = 1;

  bool operator==(const TLumRequestFields&) const = default;
};

// Every field of a header.
struct TLumHeader {
  uint16_t Word0 = 0;
  uint16_t Word2 = 0;
  uint16_t Length = 0;
  uint8_t Module = 10;
  uint8_t Command = 0;  // with the write bit
  uint16_t DeviceAddress = 0;
  uint16_t DeviceTypeCode = 0;
  uint8_t Interval = 1;
  uint8_t FixedByte = 1;
  TLumTimeField TimeField = kLumDefaultTimeField;
  uint16_t FixedWord = 1;
  uint8_t Status = 0;
  uint8_t Byte23 = 0;

  bool IsWrite() const { return Command & kLumWriteBit; }
  uint8_t Code() const { return Command & static_cast<uint8_t>(~kLumWriteBit); }
  bool operator==(const TLumHeader&) const = default;
};

// The checksum of `size` bytes: an 8-bit shift-and-xor over the bytes, finished with xor 0xEB
// (so no bytes, and any run of zero bytes, give 0xEB).
uint8_t LumChecksum(const uint8_t* data, size_t size);
inline uint8_t LumChecksum(const TDevByteArray& bytes) { return LumChecksum(bytes.data(), bytes.size()); }

// 24 header bytes to and from fields.
void EncodeLumHeader(const TLumHeader& header, uint8_t* out);
TLumHeader DecodeLumHeader(const uint8_t* bytes);

// A complete frame: the header exactly as given (its Length is not adjusted), the payload and the
// checksum.
TDevByteArray BuildLumFrame(const TLumHeader& header, const uint8_t* payload, size_t size);
inline TDevByteArray BuildLumFrame(const TLumHeader& header, const TDevByteArray& payload = {}) {
  return BuildLumFrame(header, payload.data(), payload.size());
}

// The reply a meter gives to `request`: the fields that the device compares copied from it, the
// given status and payload, the length set from the payload.
TLumHeader LumReplyHeader(const TLumHeader& request, uint8_t status, uint16_t payloadLength);

// Whether the words at offsets 0, 8 and 10 and the bytes at 6 and 7 of two headers agree (what
// identifies a reply to a request); both need at least 12 bytes.
bool MatchLumHeader(const uint8_t* received, const uint8_t* request);

// Finding one frame at the start of a byte buffer.
struct TLumFrameParse {
  enum class TKind {
    Incomplete,   // fewer bytes than the frame needs; Needed says how many in all
    Complete,     // a whole frame of FrameSize bytes with a matching checksum
    BadChecksum,  // a whole frame of FrameSize bytes whose last byte is not its checksum
  };
  TKind Kind = TKind::Incomplete;
  size_t Needed = kLumMinFrameSize;
  size_t FrameSize = 0;
  TLumHeader Header;
  const uint8_t* Payload = nullptr;  // Header.Length bytes inside the buffer
};
TLumFrameParse ParseLumFrame(const uint8_t* data, size_t size);
inline TLumFrameParse ParseLumFrame(const TDevByteArray& bytes) {
  return ParseLumFrame(bytes.data(), bytes.size());
}
