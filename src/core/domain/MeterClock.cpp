/*
 * Turns a clock difference in seconds into Russian text and rounds an offset from UTC to whole
 * hours. The sentence picks its wording from the sign, and the amount builder takes the magnitude
 * itself.
 */
#include "core/domain/MeterClock.h"

#include <cmath>

std::string ClockOffsetAmount(int64_t seconds) {
  const int64_t a = seconds < 0 ? -seconds : seconds;
  // 90065 seconds splits into 1 day, 1 hour, 1 minute and 5 seconds, giving "1 сут 1 ч 01 мин 05
  // с".
  const int64_t d = a / 86400, h = a / 3600 % 24, m = a / 60 % 60, s = a % 60;
  auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  if (d > 0)
    return std::to_string(d) + " сут " + std::to_string(h) + " ч " + two(m) + " мин " + two(s) + " с";
  if (h > 0) return std::to_string(h) + " ч " + two(m) + " мин " + two(s) + " с";
  if (m > 0) return std::to_string(m) + " мин " + two(s) + " с";
  return std::to_string(s) + " с";
}

std::string ClockOffsetSentence(int64_t seconds) {
  if (seconds == 0) return "Часы прибора совпадают с часами компьютера";
  if (seconds > 0)
    return "Часы прибора спешат на " + ClockOffsetAmount(seconds) + " относительно часов компьютера";
  return "Часы прибора отстают на " + ClockOffsetAmount(seconds) + " от часов компьютера";
}

int TimeZoneHoursOfOffset(int seconds) {
  const double hours = seconds / 3600.0;
  // Floor rather than truncation keeps negative offsets right: −4.5 hours gives below −5 and
  // fraction 0.5.
  const double below = std::floor(hours);
  const double fraction = hours - below;
  if (fraction > 0.5) return static_cast<int>(below) + 1;
  if (fraction < 0.5) return static_cast<int>(below);
  // In C++ the remainder of −5 by 2 is −1, so −4.5 hours goes to −4; 5.5 hours, with below 5, goes
  // to 6.
  const int even = static_cast<int>(below);
  return even % 2 == 0 ? even : even + 1;
}
