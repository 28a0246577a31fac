/*
 * Checks the frame layer of the meter protocol: the one-byte checksum, header encoding and
 * decoding with little-endian words, how a device object assembles a read request, how a byte
 * stream splits into whole, partial or corrupt frames, and which header bytes tie a reply to its
 * request. A frame is the encoded header, then the payload, then one checksum byte. The 25-byte
 * worked example has its checksum over the first 24 bytes, and a corrupted payload byte fails the
 * check, so the checksum covers the payload too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lum/LumFrame.h"
#include "core/lum/Vorn.h"

namespace {

// Each int is cut to its low eight bits, so byte tables can be written as plain int literals.
TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// The last byte, 0xB1, is the checksum of the 24 bytes before it, which KnownAnswers checks
// directly.
const TDevByteArray kWorkedExample =
    Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x02, 0x01, 0x00, 0x0A, 0x00, 0x01,
           0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x07, 0x01, 0x00, 0x00, 0x00, 0xB1});

TEST(LumChecksum, KnownAnswers) {
  const std::string abc = "abc";
  EXPECT_EQ(LumChecksum(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()), 0x77);
  // An empty input and a run of 100 zero bytes both give 0xEB, so zero bytes leave the running
  // value unchanged.
  EXPECT_EQ(LumChecksum(nullptr, 0), 0xEB);
  EXPECT_EQ(LumChecksum(TDevByteArray(100, 0)), 0xEB);
  EXPECT_EQ(LumChecksum(kWorkedExample.data(), 24), 0xB1);
}

TEST(LumFrame, DeviceBuildsTheWorkedExampleReadRequest) {
  // The device gets no connection object; building a header needs only its address and type code.
  TVorn device(std::unique_ptr<TPCACustom>{});
  device.SetDeviceAddress(1);
  device.SetDeviceTypeCode(10);
  TLumRequestFields fields;
  fields.Command = 2;
  // With address 1, type code 10 and command 2 and every other request field at its default, the
  // whole frame, checksum included, must equal the worked example.
  EXPECT_EQ(device.BuildHeader(fields), kWorkedExample);
}

TEST(LumFrame, HeaderFieldsRoundTripLittleEndian) {
  TLumHeader h;
  h.Word0 = 0x0102;
  h.Word2 = 0x0304;
  h.Length = 0x0506;
  h.Module = 1;
  h.Command = 7 | kLumWriteBit;
  h.DeviceAddress = 0xA1B2;
  h.DeviceTypeCode = 11;
  h.Interval = 6;
  h.FixedByte = 9;
  h.TimeField = {1, 2, 3, 4, 5, 6};
  h.FixedWord = 0x0708;
  h.Status = 26;
  h.Byte23 = 0x55;
  uint8_t raw[kLumHeaderSize];
  EncodeLumHeader(h, raw);
  // Words go low byte first: Word0 0x0102 appears as 0x02 then 0x01, DeviceAddress 0xA1B2 as 0xB2
  // at 8 and 0xA1 at 9, and FixedWord's high byte 0x07 lands at 21.
  EXPECT_EQ(raw[0], 0x02);
  EXPECT_EQ(raw[1], 0x01);
  EXPECT_EQ(raw[4], 0x06);
  EXPECT_EQ(raw[8], 0xB2);
  EXPECT_EQ(raw[9], 0xA1);
  EXPECT_EQ(raw[21], 0x07);
  EXPECT_EQ(raw[22], 26);
  // Decoding must give back every field, so no field is lost or overlapped by another in the
  // encoding.
  EXPECT_EQ(DecodeLumHeader(raw), h);
  // The write bit travels inside Command; Code() strips it and leaves 7.
  EXPECT_TRUE(h.IsWrite());
  EXPECT_EQ(h.Code(), 7);
}

TEST(LumFrame, ParseFindsCompleteIncompleteAndCorruptFrames) {
  TLumHeader h;
  h.Command = 9;
  h.Length = 3;
  const TDevByteArray frame = BuildLumFrame(h, Bytes({1, 2, 3}));
  ASSERT_EQ(frame.size(), 28u);

  // Ten bytes do not yet hold a whole header; only the kind is asserted.
  TLumFrameParse p = ParseLumFrame(frame.data(), 10);
  EXPECT_EQ(p.Kind, TLumFrameParse::TKind::Incomplete);
  // One byte short of the 28: the header is readable, so the parser can report the full size it
  // needs.
  p = ParseLumFrame(frame.data(), 27);
  EXPECT_EQ(p.Kind, TLumFrameParse::TKind::Incomplete);
  EXPECT_EQ(p.Needed, 28u);

  TDevByteArray twoFrames = frame;
  twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
  // Only the first of two back-to-back frames is taken; FrameSize tells the caller where the
  // second starts, and Payload points into the buffer after the header.
  p = ParseLumFrame(twoFrames);
  EXPECT_EQ(p.Kind, TLumFrameParse::TKind::Complete);
  EXPECT_EQ(p.FrameSize, 28u);
  EXPECT_EQ(p.Header.Command, 9);
  EXPECT_EQ(TDevByteArray(p.Payload, p.Payload + 3), Bytes({1, 2, 3}));

  TDevByteArray corrupt = frame;
  corrupt[25] ^= 0x40;
  EXPECT_EQ(ParseLumFrame(corrupt).Kind, TLumFrameParse::TKind::BadChecksum);
}

TEST(LumFrame, ReplyHeaderAnswersItsRequest) {
  TLumHeader request;
  request.Module = 10;
  request.Command = 15 | kLumWriteBit;
  request.DeviceAddress = 300;
  request.DeviceTypeCode = 11;
  uint8_t req[kLumHeaderSize], rep[kLumHeaderSize];
  EncodeLumHeader(request, req);
  // The reply gets status 7 and length 12 but keeps the request's identifying bytes, so it still
  // matches.
  EncodeLumHeader(LumReplyHeader(request, 7, 12), rep);
  EXPECT_TRUE(MatchLumHeader(rep, req));
  EXPECT_EQ(DecodeLumHeader(rep).Length, 12);
  EXPECT_EQ(DecodeLumHeader(rep).Status, 7);
}

// Only the words at 0, 8, 10 and the bytes at 6, 7 identify a reply.
TEST(LumFrame, MatchComparesOnlyTheIdentifyingFields) {
  uint8_t request[kLumHeaderSize];
  TLumHeader h;
  h.Command = 2;
  h.DeviceAddress = 1;
  h.DeviceTypeCode = 10;
  EncodeLumHeader(h, request);
  struct TCase {
    int offset;
    bool matches;
  };
  // Each case flips the top bit of one byte in a copy of the request; bytes 0-1 and 6-11 must
  // break the match, the others must not.
  for (const TCase c : {TCase{0, false},
                        {1, false},
                        {2, true},
                        {3, true},
                        {4, true},
                        {5, true},
                        {6, false},
                        {7, false},
                        {8, false},
                        {9, false},
                        {10, false},
                        {11, false},
                        {12, true},
                        {13, true},
                        {14, true},
                        {20, true},
                        {22, true},
                        {23, true}}) {
    uint8_t received[kLumHeaderSize];
    std::copy(request, request + kLumHeaderSize, received);
    received[c.offset] ^= 0x80;
    EXPECT_EQ(MatchLumHeader(received, request), c.matches) << "offset " << c.offset;
  }
}

}  // namespace
