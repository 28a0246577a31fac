/*
 * Implements the single-value verifiers: range checks for floats (including whether the value fits
 * its scaled transmission word), date-times in two encodings, and fixed-set checks for bytes,
 * averaging intervals, passwords and web-page text. Each DoVerify returns true to accept, or fills
 * message with a Russian text naming the parameter and the allowed range or values. Bound setters
 * throw through ThrowSetterError, which carries the parameter index. Shared helpers format the
 * range messages and build date-time bounds from calendar fields.
 */
#include "core/verify/SimpleVerifiers.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/lum/LumCodecs.h"
#include "core/lum/PasswordRule.h"

namespace {

// "dd.mm.yyyy hh:mm:ss" of a date-time value. A value that is no date of years 1..9999 (a damaged
// file can hold any eight bytes) is shown as the number it is.
std::string DateTimeText(double value) {
  constexpr double kFirstDay = -693593.0;  // 01.01.0001
  constexpr double kEndDay = 2958466.0;    // 01.01.10000
  // The negated comparison also sends NaN to the numeric form, since every comparison with NaN is
  // false.
  if (!(value > kFirstDay && value < kEndDay)) return FloatToStr(value);
  const TDateTimeFields f = DecodeDateTime(value);
  return Format("%.2d.%.2d.%.4d %.2d:%.2d:%.2d", {f.Day, f.Month, f.Year, f.Hour, f.Minute, f.Second});
}

std::string RawDeviceDateTimeText(const uint8_t* b) {
  // Raw bytes are shown unchecked so that an invalid value can still be displayed; for example,
  // 31, 2, 24, 25, 0, 0 gives "31.02.2024 25:00:00".
  return Format("%.2d.%.2d.%.4d %.2d:%.2d:%.2d", {b[0], b[1], 2000 + b[2], b[3], b[4], b[5]});
}

}  // namespace

void ThrowSetterError(const char* operation, int index) {
  // This always throws.
  throw Exception(Format("%s. Ошибочные входные данные. Параметр с индексом %d.", {operation, index}));
}

std::string IntRangeMessage(const std::string& name, int64_t value, int64_t minimum, int64_t maximum) {
  return Format("Параметр \"%s\". Значение = %d. Допустимый диапазон: от %d до %d.",
                {name, value, minimum, maximum});
}

std::string FloatRangeMessage(const std::string& name, double value, double minimum, double maximum) {
  return Format("Параметр \"%s\". Значение = %f. Допустимый диапазон: от %f до %f.",
                {name, value, minimum, maximum});
}

double VerifierDateTime(int year, int month, int day, int hour, int minute, int second) {
  double value = 0;
  // Fields that do not encode throw instead of yielding a bound of 0.
  if (!TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value))
    throw Exception("VerifierDateTime. Ошибочные входные данные.");
  return value;
}

// --- Float ---

void TElementVerifierFloat::SetBounds(float minimum, float maximum) {
  // Equal bounds are refused too, unlike the integer and date-time setters, which accept minimum
  // == maximum. The negated form also refuses NaN.
  if (!(minimum < maximum)) ThrowSetterError("TElementVerifierFloat.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

bool TElementVerifierFloat::VerifyRange(std::string& message) const {
  const float v = Value();
  // A NaN value fails both comparisons and is refused here.
  if (!(v >= min_ && v <= max_)) {
    message = FloatRangeMessage(Name(), v, min_, max_);
    return false;
  }
  // The word check runs only when SetWireWord was called, and only after the plain bounds have
  // passed.
  if (wire_ && !ScaledWordFits(v, *wire_)) {
    // What can really be sent: the bounds narrowed to the word, shown to the word's precision.
    const double lo = std::max<double>(min_, ScaledWordMinimum(*wire_));
    const double hi = std::min<double>(max_, ScaledWordMaximum(*wire_));
    // A scale of 1000 or more gets three decimals, any smaller scale two.
    const char* text = wire_->Scale >= 1000
                           ? "Параметр \"%s\". Значение = %.3f. Допустимый диапазон: от %.3f до %.3f."
                           : "Параметр \"%s\". Значение = %.2f. Допустимый диапазон: от %.2f до %.2f.";
    message = Format(text, {Name(), static_cast<double>(v), lo, hi});
    return false;
  }
  return true;
}

// --- date-times ---

void TElementVerifierDateTime::SetBounds(double minimum, double maximum) {
  if (minimum > maximum) ThrowSetterError("TElementVerifierDateTime.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

bool TElementVerifierDateTime::DoVerify(std::string& message) {
  const double v = Element().Value();
  // 0.0 means no date and is accepted even when the bounds exclude it.
  if (v == 0.0) return true;
  if (v >= min_ && v <= max_) return true;
  message = Format("Параметр \"%s\". Значение = %s. Допустимый диапазон: от %s до %s.",
                   {Name(), DateTimeText(v), DateTimeText(min_), DateTimeText(max_)});
  return false;
}

void TElementVerifierDeviceDateTime::SetBounds(double minimum, double maximum) {
  if (minimum > maximum) ThrowSetterError("TElementVerifierDeviceDateTime.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

bool TElementVerifierDeviceDateTime::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  // An empty value is accepted before the byte format is checked.
  if (Element().Value().IsEmpty()) return true;
  // The bytes must form a valid date-time before they are decoded; otherwise the message shows
  // them raw.
  if (!IsValidDeviceDateTime(b)) {
    message = Format("Параметр \"%s\". Неверный формат данных. %s не является значением даты/времени.",
                     {Name(), RawDeviceDateTimeText(b)});
    return false;
  }
  const double v = DecodeDeviceDateTime(b);
  if (v >= min_ && v <= max_) return true;
  message = Format("Параметр \"%s\". Значение = %s. Допустимый диапазон: от %s до %s.",
                   {Name(), DateTimeText(v), DateTimeText(min_), DateTimeText(max_)});
  return false;
}

// --- single values ---

bool TElementVerifierMeterConstant::DoVerify(std::string& message) {
  const uint32_t v = Element().Value();
  // The bounds 1000..500000 are inclusive.
  if (v >= Minimum && v <= Maximum) return true;
  message = IntRangeMessage(Name(), v, Minimum, Maximum);
  return false;
}

bool TElementVerifierCurrentEntry::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  // Only these two values are accepted; the message shows the value through %f.
  if (v == 1 || v == 5) return true;
  message = Format("Параметр \"%s\". Значение = %f. Допустимые значения: 1А или 5А",
                   {Name(), static_cast<double>(v)});
  return false;
}

bool TElementVerifierIECMsdIncrementMode::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  if (v == 0 || v == 2) return true;
  message = Format("Параметр \"%s\". Значение = %f. Допустимые значения: 0 или 2.",
                   {Name(), static_cast<double>(v)});
  return false;
}

namespace {

template <size_t N>
bool OneOf(int v, const int (&set)[N]) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

constexpr int kMillisecIntervals[] = {1, 2, 4, 5, 10, 20, 25, 50};
constexpr int kNotMillisecIntervals[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
constexpr int kMinuteIntervals[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 120};

std::string InvalidIntervalMessage(const std::string& name, int value) {
  return Format("Параметр \"%s\". Значение = %d. Является недопустимым.", {name, value});
}

}  // namespace

bool TElementVerifierCalcIntervalsMillisec::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  if (OneOf(v, kMillisecIntervals)) return true;
  message = InvalidIntervalMessage(Name(), v);
  return false;
}

bool TElementVerifierCalcIntervalsNotMillisec::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  if (OneOf(v, kNotMillisecIntervals)) return true;
  message = InvalidIntervalMessage(Name(), v);
  return false;
}

bool TElementVerifierCalcIntervalsSecondMinute::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  // The low seven bits are the count, and bit 7 selects the set. For example, 0xF8 is 120 minutes
  // and is accepted, while 120 without bit 7 is refused because 120 is not in the seconds set. The
  // message shows the whole byte, not the count.
  const int count = v & 0x7F;
  const bool ok = (v & 0x80) != 0 ? OneOf(count, kMinuteIntervals) : OneOf(count, kNotMillisecIntervals);
  if (ok) return true;
  message = InvalidIntervalMessage(Name(), v);
  return false;
}

bool TElementVerifierPassword::DoVerify(std::string& message) {
  // Every byte of the field is checked, including the padding after the password.
  for (uint8_t c : Element().Bytes()) {
    // Zero bytes fill the field after a shorter password.
    if (c != 0 && !IsPasswordCharacter(c)) {
      // The message shows the whole text, not the offending character.
      message = Format("Параметр \"%s\". Строка \"%s\" является недопустимой.", {Name(), Element().Text()});
      return false;
    }
  }
  return true;
}

bool TElementVerifierWebPage::DoVerify(std::string& message) {
  const std::string text = Element().Text();
  // Each forbidden string is one character long, and only its first character is searched. When
  // several are present, the first in the order $, %, <, > is reported.
  for (const char* forbidden : {"$", "%", "<", ">"}) {
    if (text.find(forbidden[0]) != std::string::npos) {
      message = Format(
          "Параметр \"%s\". Описание \"%s\" является недопустимым. Запрещено использование символа \"%s\"",
          {Name(), text, forbidden});
      return false;
    }
  }
  return true;
}
