#pragma once
// The value forms of the meter's data blocks: its date and time in six or eight bytes, a BCD byte
// and the duration byte. Date-time values are the program's TDateTime doubles: days since
// 1899-12-30, the fraction being the time of day.
#include <cstdint>

#include "core/params/ElementStorage.h"

struct TDateTimeFields {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  bool operator==(const TDateTimeFields&) const = default;
};

// Whether the fields name a real calendar day (years 1 .. 9999) and time of day.
bool IsValidDateTimeFields(const TDateTimeFields& f);
// False (and `value` untouched) for invalid fields.
bool TryEncodeDateTime(const TDateTimeFields& f, double& value);
// The calendar fields of a date-time value, rounded to the millisecond.
TDateTimeFields DecodeDateTime(double value);

// Six bytes: day, month, year - 2000, hour, minute, second.
void EncodeDeviceDateTime(double value, uint8_t* out);
// Whether six bytes form a valid date and time.
bool IsValidDeviceDateTime(const uint8_t* bytes);
// The date-time with milliseconds 0; 0 (the zero date-time) when the bytes are not valid.
double DecodeDeviceDateTime(const uint8_t* bytes);
// The same through the storage's six-byte value.
TDeviceDateTimeValue ToDeviceDateTime(double value);
double FromDeviceDateTime(const TDeviceDateTimeValue& v);

// Eight bytes: the six above, then milliseconds as a 16-bit word. Milliseconds above 1000 are
// taken as 0; any invalid field makes the decoded value 0.
void EncodeDeviceDateTime8(double value, uint8_t* out);
double DecodeDeviceDateTime8(const uint8_t* bytes);

// Two decimal digits in one byte: high nibble tens, low nibble units.
uint8_t DecodeBcd(uint8_t b);
uint8_t EncodeBcd(uint8_t value);  // value 0 .. 99

// Bit 7 clear: the low 7 bits count seconds; bit 7 set: they count minutes.
uint32_t DecodeDurationByte(uint8_t b);
// Up to 60 s as seconds, above as whole minutes (at most 127 minutes: longer durations are held
// at the largest the byte can say rather than wrapped).
uint8_t EncodeDurationByte(uint32_t seconds);
