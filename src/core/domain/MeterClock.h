#pragma once
// The meter's clock against the computer's: how far apart they are in words, as the date-time
// section and the commissioning report both say it, and the time zone of an offset from UTC.
#include <cstdint>
#include <string>

// The amount of `seconds` whichever its sign, every unit below the largest written with two digits:
// "3 с", "1 мин 05 с", "1 ч 02 мин 05 с", "1 сут 0 ч 01 мин 00 с".
std::string ClockOffsetAmount(int64_t seconds);
// The date-time section's line on the meter's clock (`seconds` ahead of the computer's, negative:
// behind): "Часы прибора спешат на 5 с относительно часов компьютера", "Часы прибора отстают на
// 1 ч 00 мин 00 с от часов компьютера", "Часы прибора совпадают с часами компьютера".
std::string ClockOffsetSentence(int64_t seconds);

// The whole hours east of GMT nearest to an offset from UTC in seconds, a half hour going to the even
// neighbour (+4.5 h is 4, +5.5 h is 6).
int TimeZoneHoursOfOffset(int seconds);
