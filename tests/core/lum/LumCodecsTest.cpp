/*
 * Covers the lum byte codecs. A date-time is a day number counted from 1899-12-30 with the time as
 * a fraction of the day. The tests also cover the six- and eight-byte device date-time fields, BCD
 * bytes and the one-byte duration. At builds a day number from calendar fields and fails the test
 * if they are rejected, so the expected values can be written as calendar dates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/lum/LumCodecs.h"

namespace {

double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  // If encoding fails, the -1 comes back together with the failed expectation.
  double v = -1;
  EXPECT_TRUE(TryEncodeDateTime({y, mo, d, h, mi, s, ms}, v));
  return v;
}

TEST(DateTime, KnownDayNumbersAndRoundTrip) {
  EXPECT_DOUBLE_EQ(At(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(At(1900, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(At(2000, 1, 1), 36526.0);
  EXPECT_DOUBLE_EQ(At(2000, 1, 1, 12), 36526.5);
  // Before day zero the time part counts away from zero, so 06:00 on day -1 is -1.25, not -0.75.
  EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);
  for (const TDateTimeFields f :
       {TDateTimeFields{2024, 2, 29, 23, 59, 59, 999}, TDateTimeFields{2000, 3, 1, 0, 0, 0, 1},
        TDateTimeFields{2255, 12, 31, 13, 14, 15, 500}, TDateTimeFields{1899, 12, 29, 6, 0, 0, 0}}) {
    double v = 0;
    ASSERT_TRUE(TryEncodeDateTime(f, v));
    EXPECT_EQ(DecodeDateTime(v), f);
  }
  double v = 0;
  // 2023 is not a leap year, and hour 24 is out of range, so both are rejected.
  EXPECT_FALSE(TryEncodeDateTime({2023, 2, 29, 0, 0, 0, 0}, v));
  EXPECT_FALSE(TryEncodeDateTime({2024, 1, 1, 24, 0, 0, 0}, v));
}

TEST(DeviceDateTime, SixBytes) {
  uint8_t b[6];
  EncodeDeviceDateTime(At(2024, 3, 15, 10, 20, 30, 700), b);
  // The six bytes are day, month, year minus 2000, hour, minute and second. The 700 ms cannot be
  // carried and are dropped.
  EXPECT_EQ(std::vector<uint8_t>(b, b + 6), (std::vector<uint8_t>{15, 3, 24, 10, 20, 30}));
  EXPECT_DOUBLE_EQ(DecodeDeviceDateTime(b), At(2024, 3, 15, 10, 20, 30));  // milliseconds 0

  struct TCase {
    std::vector<uint8_t> bytes;
    bool valid;
  };
  // The year byte runs from 0 to 255, covering 2000 to 2255. Each field is checked on its own, and
  // so are the month lengths, including 29 February only in leap years.
  for (const TCase& c : std::vector<TCase>{{{29, 2, 24, 0, 0, 0}, true},
                                           {{29, 2, 23, 0, 0, 0}, false},
                                           {{31, 4, 24, 0, 0, 0}, false},
                                           {{0, 1, 24, 0, 0, 0}, false},
                                           {{1, 13, 24, 0, 0, 0}, false},
                                           {{1, 1, 255, 23, 59, 59}, true},
                                           {{1, 1, 0, 24, 0, 0}, false},
                                           {{1, 1, 0, 0, 60, 0}, false},
                                           {{1, 1, 0, 0, 0, 60}, false},
                                           {{0, 0, 0, 0, 0, 0}, false}}) {
    EXPECT_EQ(IsValidDeviceDateTime(c.bytes.data()), c.valid);
    if (!c.valid) {
      // Any field that fails validation decodes to the zero date-time, day number 0.0.
      EXPECT_EQ(DecodeDeviceDateTime(c.bytes.data()), 0.0);
    }
  }
  const TDeviceDateTimeValue value = ToDeviceDateTime(At(2031, 12, 31, 23, 59, 58));
  // 2031 is stored as year byte 31.
  EXPECT_EQ(value, (TDeviceDateTimeValue{31, 12, 31, 23, 59, 58}));
  EXPECT_DOUBLE_EQ(FromDeviceDateTime(value), At(2031, 12, 31, 23, 59, 58));
}

TEST(DeviceDateTime, EightBytesWithMilliseconds) {
  uint8_t b[8];
  EncodeDeviceDateTime8(At(2024, 3, 15, 10, 20, 30, 765), b);
  // The last two bytes carry the milliseconds little-endian: 765 is 0x02FD.
  EXPECT_EQ(std::vector<uint8_t>(b, b + 8), (std::vector<uint8_t>{15, 3, 24, 10, 20, 30, 0xFD, 0x02}));
  EXPECT_DOUBLE_EQ(DecodeDeviceDateTime8(b), At(2024, 3, 15, 10, 20, 30, 765));

  b[6] = 0xE9;  // 1001 ms: taken as 0
  b[7] = 0x03;
  EXPECT_DOUBLE_EQ(DecodeDeviceDateTime8(b), At(2024, 3, 15, 10, 20, 30, 0));
  b[6] = 0xE8;  // 1000 ms is no valid field: the zero date-time
  EXPECT_EQ(DecodeDeviceDateTime8(b), 0.0);
  const uint8_t bad[8] = {31, 2, 24, 0, 0, 0, 0, 0};
  EXPECT_EQ(DecodeDeviceDateTime8(bad), 0.0);
}

TEST(ByteCodecs, BcdAndDuration) {
  EXPECT_EQ(DecodeBcd(0x59), 59);
  EXPECT_EQ(DecodeBcd(0x00), 0);
  // Each decimal digit takes one nibble: 47 becomes 0x47.
  EXPECT_EQ(EncodeBcd(47), 0x47);
  EXPECT_EQ(EncodeBcd(9), 0x09);

  struct TCase {
    uint32_t seconds;
    uint8_t byte;
    uint32_t decoded;
  };
  // Up to 60 seconds the byte is the count of seconds. Above that, bit 7 is set and the low seven
  // bits count whole minutes, rounded down, so 119 s becomes 0x81, which reads back as 60 s. The
  // count stops at 127 minutes, 0xFF.
  for (const TCase c : {TCase{0, 0x00, 0},
                        {45, 45, 45},
                        {60, 60, 60},
                        {61, 0x81, 60},
                        {119, 0x81, 60},
                        {120, 0x82, 120},
                        {3600, 0x80 | 60, 3600},
                        {127 * 60, 0xFF, 127 * 60},
                        {200 * 60, 0xFF, 127 * 60}}) {
    EXPECT_EQ(EncodeDurationByte(c.seconds), c.byte) << c.seconds;
    EXPECT_EQ(DecodeDurationByte(c.byte), c.decoded) << c.seconds;
  }
  // With bit 7 clear, any byte up to 0x7F reads back as that many seconds, even above 60.
  EXPECT_EQ(DecodeDurationByte(0x7F), 127u);  // bit 7 clear: up to 127 seconds
}

}  // namespace
