/*
 * Converts between TDateTime doubles, calendar fields and the meter's byte forms. Conversions go
 * through TDateTimeFields. The double splits into a day number and milliseconds of the day. The
 * day number passes through the civil-day arithmetic, shifted by the 1970 epoch offset. The
 * six-byte and eight-byte device forms are built from or turned into those fields. Invalid device
 * fields decode to 0.
 */
#include "core/lum/LumCodecs.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 counted from 1899-12-30

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at the end of the year. Example: 1970-01-01 gives
  // y = 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388 + 135080 - 719468 =
  // 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. It works in 400-year eras of 146097 days and in years that start
// in March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Bytes are in device order (day, month, year - 2000, hour, minute, second), with milliseconds 0.
TDateTimeFields DeviceFields(const uint8_t* b) { return {2000 + b[2], b[1], b[0], b[3], b[4], b[5], 0}; }

}  // namespace

bool IsValidDateTimeFields(const TDateTimeFields& f) {
  return f.Year >= 1 && f.Year <= 9999 && f.Month >= 1 && f.Month <= 12 && f.Day >= 1 &&
         f.Day <= DaysInMonth(f.Year, f.Month) && f.Hour >= 0 && f.Hour < 24 && f.Minute >= 0 &&
         f.Minute < 60 && f.Second >= 0 && f.Second < 60 && f.Millisecond >= 0 && f.Millisecond < 1000;
}

bool TryEncodeDateTime(const TDateTimeFields& f, double& value) {
  if (!IsValidDateTimeFields(f)) return false;
  // Example: 1970-01-01 12:00 gives 0 + 25569 days plus 43200000 / 86400000, which is 25569.5.
  const double days = static_cast<double>(DaysFromCivil(f.Year, f.Month, f.Day) + kUnixEpochDays);
  const double time = ((f.Hour * 60.0 + f.Minute) * 60.0 + f.Second) * 1000.0 + f.Millisecond;
  // Before 1899-12-30 the time of day still counts forward from the day's start, as a positive
  // fraction of a negative day number.
  value = days >= 0 ? days + time / kMsPerDay : days - time / kMsPerDay;
  return true;
}

TDateTimeFields DecodeDateTime(double value) {
  int64_t days;
  int64_t ms;
  if (value >= 0) {
    // The whole value is rounded to milliseconds first, so a fraction a hair below the next day
    // rolls over into that day at 00:00:00.000.
    const int64_t total = std::llround(value * kMsPerDay);
    days = total / kMsPerDay;
    ms = total % kMsPerDay;
  } else {
    // Negative values take the truncated day and the absolute fraction. For example, -1.5 gives
    // day -1 at 12:00. A value between -1 and 0 gives day 0, the same day as its positive mirror.
    days = static_cast<int64_t>(std::trunc(value));
    ms = std::llround(std::fabs(value - std::trunc(value)) * kMsPerDay);
    // This keeps rounding from producing 24:00 within the same negative day.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;
  }
  TDateTimeFields f;
  CivilFromDays(days - kUnixEpochDays, f.Year, f.Month, f.Day);
  f.Millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  f.Second = static_cast<int>(ms % 60);
  ms /= 60;
  f.Minute = static_cast<int>(ms % 60);
  f.Hour = static_cast<int>(ms / 60);
  return f;
}

void EncodeDeviceDateTime(double value, uint8_t* out) {
  // Milliseconds are dropped here. Rounding to the millisecond happens in DecodeDateTime, not to
  // the second.
  const TDateTimeFields f = DecodeDateTime(value);
  out[0] = static_cast<uint8_t>(f.Day);
  out[1] = static_cast<uint8_t>(f.Month);
  out[2] = static_cast<uint8_t>(f.Year - 2000);
  out[3] = static_cast<uint8_t>(f.Hour);
  out[4] = static_cast<uint8_t>(f.Minute);
  out[5] = static_cast<uint8_t>(f.Second);
}

bool IsValidDeviceDateTime(const uint8_t* bytes) { return IsValidDateTimeFields(DeviceFields(bytes)); }

double DecodeDeviceDateTime(const uint8_t* bytes) {
  double value = 0;
  // The return value is ignored on purpose: invalid bytes leave `value` at its initial 0.
  TryEncodeDateTime(DeviceFields(bytes), value);
  return value;
}

TDeviceDateTimeValue ToDeviceDateTime(double value) {
  uint8_t b[6];
  EncodeDeviceDateTime(value, b);
  return {b[0], b[1], b[2], b[3], b[4], b[5]};
}

double FromDeviceDateTime(const TDeviceDateTimeValue& v) {
  const uint8_t b[6] = {v.Day, v.Month, v.Year, v.Hour, v.Minute, v.Second};
  return DecodeDeviceDateTime(b);
}

void EncodeDeviceDateTime8(double value, uint8_t* out) {
  EncodeDeviceDateTime(value, out);
  const int ms = DecodeDateTime(value).Millisecond;
  // The milliseconds are written low byte first, then high byte. Example: 500 ms gives the bytes
  // 0xF4 and 0x01.
  out[6] = static_cast<uint8_t>(ms);
  out[7] = static_cast<uint8_t>(ms >> 8);
}

double DecodeDeviceDateTime8(const uint8_t* bytes) {
  TDateTimeFields f = DeviceFields(bytes);
  f.Millisecond = bytes[6] | (bytes[7] << 8);
  if (f.Millisecond > 1000) f.Millisecond = 0;
  double value = 0;
  TryEncodeDateTime(f, value);
  return value;
}

uint8_t DecodeBcd(uint8_t b) { return static_cast<uint8_t>((b >> 4) * 10 + (b & 0x0F)); }

// Only the last two decimal digits are kept. Example: 123 gives 0x23.
uint8_t EncodeBcd(uint8_t value) { return static_cast<uint8_t>(((value / 10 % 10) << 4) | (value % 10)); }

uint32_t DecodeDurationByte(uint8_t b) {
  const uint32_t n = b & 0x7F;
  return (b & 0x80) ? n * 60 : n;
}

uint8_t EncodeDurationByte(uint32_t seconds) {
  // Up to 60, the plain value fits in bit 7 clear. Above 60, the remainder below a whole minute is
  // dropped. Example: 150 s gives 2 minutes, which is 0x82 and decodes as 120 s.
  if (seconds <= 60) return static_cast<uint8_t>(seconds);
  const uint32_t minutes = seconds / 60;
  return static_cast<uint8_t>(0x80 | (minutes > 0x7F ? 0x7F : minutes));
}
