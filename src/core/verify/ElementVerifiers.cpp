/*
 * Checks the stored bytes and values of device parameters and builds the error message for the
 * first problem found. Each verifier method reads its element's storage and returns true when the
 * value is accepted; otherwise it fills `message` and returns false. Group verifiers (limit pairs,
 * up/down sets, IEC measurand limits, Ethernet, ports and the whole schedule) hold pointers to
 * member verifiers. They receive these through setters that throw on null, and they throw if a
 * member is still unset when verified. They run each member's own check first, then test the
 * relations between members. AddGroupMembers lists a group's members in a fixed order, with the
 * host standing in for a missing first member.
 */
#include "core/verify/ElementVerifiers.h"

#include <algorithm>
#include <cstring>

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/common/WeekDays.h"
#include "core/lum/LumCodecs.h"
#include "core/lum/PasswordRule.h"
#include "core/names/MeasuredParams.h"
#include "core/names/NameElements.h"

namespace {

// Wraps the group name of a measurer number in a std::string so it can be passed to Format like
// the other arguments.
std::string MeasurerName(int measurer) { return std::string(MeasuredParamGroupName(measurer)); }

// Little-endian 16-bit read: the bytes 0x34, 0x12 give 0x1234. It reads byte by byte, so `p` needs
// no alignment.
uint16_t Word16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// memcpy copies the four bytes into a float, so `p` needs no alignment. The bytes are taken in the
// host's byte order.
float Single(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

// "dd.mm.yyyy hh:mm:ss" of a date-time value. A value that is no date of years 1..9999 (a damaged
// file can hold any eight bytes) is shown as the number it is.
std::string DateTimeText(double value) {
  // The test is negated so that NaN is also sent to FloatToStr, since every comparison with NaN is
  // false.
  constexpr double kFirstDay = -693593.0;  // 01.01.0001
  constexpr double kEndDay = 2958466.0;    // 01.01.10000
  if (!(value > kFirstDay && value < kEndDay)) return FloatToStr(value);
  const TDateTimeFields f = DecodeDateTime(value);
  // Every field is zero-padded to its width: single-digit days, months and time parts get a
  // leading zero, and the year is padded to four digits.
  return Format("%.2d.%.2d.%.4d %.2d:%.2d:%.2d", {f.Day, f.Month, f.Year, f.Hour, f.Minute, f.Second});
}

// Raw bytes of an invalid date, the year byte plus 2000.
std::string RawDateText(const uint8_t* b) { return Format("%.2d.%.2d.%.4d", {b[0], b[1], 2000 + b[2]}); }

// Shows the six raw bytes of a device date-time in the same layout as DateTimeText, with the year
// byte plus 2000. This lets a value that failed validation still be shown.
std::string RawDeviceDateTimeText(const uint8_t* b) {
  return Format("%.2d.%.2d.%.4d %.2d:%.2d:%.2d", {b[0], b[1], 2000 + b[2], b[3], b[4], b[5]});
}

// The three bytes are day, month and year since 2000. They are tested as that date at midnight, so
// only the date part decides validity.
bool IsValidDate(const uint8_t* b) {
  TDateTimeFields f;
  f.Day = b[0];
  f.Month = b[1];
  f.Year = 2000 + b[2];
  f.Hour = f.Minute = f.Second = f.Millisecond = 0;
  return IsValidDateTimeFields(f);
}

// Turns minutes since midnight into hh:mm: 1439 gives "23:59" and 600 gives "10:00".
std::string TimeText(int minutes) { return Format("%.2d:%.2d", {minutes / 60, minutes % 60}); }

// The measurer and quantity number of one entry of an archiving, display or deviation list.
// Measurer 0 marks an empty entry and allows only number 0; `valid` says which others are accepted
// (with any number). The texts differ by list; both get (entry number, ...).
struct TMeasurerTexts {
  const char* BadMeasurer;  // (name, entry, measurer name)
  const char* BadNumber;    // (name, entry, number, measurer name, 0, maximum)
};

// Sets the maximum to 0 for an empty entry and to 65535 for an accepted measurer, so the number
// check only fails for measurer 0 with a non-zero number. For example, measurer 0 with number 5
// gives the BadNumber text with the range 0..0. An unaccepted measurer fails before its number is
// looked at.
template <class Valid>
bool CheckMeasurer(const std::string& name, int entry, int measurer, int number, Valid valid,
                   const TMeasurerTexts& texts, std::string& message) {
  int maximum;
  if (measurer == 0) {
    maximum = 0;
  } else if (valid(measurer)) {
    maximum = 65535;
  } else {
    message = Format(texts.BadMeasurer, {name, entry, MeasurerName(measurer)});
    return false;
  }
  if (number > maximum) {
    message = Format(texts.BadNumber, {name, entry, number, MeasurerName(measurer), 0, maximum});
    return false;
  }
  return true;
}

// Indexed placeholders let each name and value be passed once while name %0 is used twice in the
// sentence. The first pair is the one whose value must not exceed the second.
constexpr char kRelationText[] =
    "%0:s = %1:f. %2:s = %3:f. Значение параметра %0:s не должно превышать значения параметра %2:s.";

// Both throw helpers put the operation name and the parameter index into the exception text. They
// never return, so callers can use them as the failing branch without a return.
[[noreturn]] void ThrowNotInitialised(const char* operation, int index) {
  throw Exception(
      Format("%s.Не инициализированы необходимые поля объекта-верификатора. Параметр с индексом %d.",
             {operation, index}));
}

[[noreturn]] void ThrowSetterError(const char* operation, int index) {
  throw Exception(Format("%s. Ошибочные входные данные. Параметр с индексом %d.", {operation, index}));
}

}  // namespace

// Exported form of the setter error, used by the SetBounds methods when the bounds are out of
// order.
void ThrowBoundsError(const char* operation, int index) { ThrowSetterError(operation, index); }

// The values are formatted through int64_t, so both signed bytes and full 32-bit unsigned values
// fit without wrapping.
std::string IntRangeMessage(const std::string& name, int64_t value, int64_t minimum, int64_t maximum) {
  return Format("Параметр \"%s\". Значение = %d. Допустимый диапазон: от %d до %d.",
                {name, value, minimum, maximum});
}

std::string FloatRangeMessage(const std::string& name, double value, double minimum, double maximum) {
  return Format("Параметр \"%s\". Значение = %f. Допустимый диапазон: от %f до %f.",
                {name, value, minimum, maximum});
}

// Argument order matters: the lower side's name and value come first, and the text says the lower
// side must not exceed the upper side.
std::string LimitRelationMessage(const std::string& lowerName, double lowerValue,
                                 const std::string& upperName, double upperValue) {
  return Format(kRelationText, {lowerName, lowerValue, upperName, upperValue});
}

// Builds a date-time value from calendar fields for use as a bound. It throws instead of returning
// a value when the fields do not form a valid date-time.
double VerifierDateTime(int year, int month, int day, int hour, int minute, int second) {
  double value = 0;
  if (!TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value))
    throw Exception("VerifierDateTime. Ошибочные входные данные.");
  return value;
}

// --- Float ---

void TElementVerifierFloat::SetBounds(float minimum, float maximum) {
  // The range must be strictly increasing. Equal bounds and NaN both fail because the test is
  // negated.
  if (!(minimum < maximum)) ThrowBoundsError("TElementVerifierFloat.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

// Works in two stages: first the parameter's own bounds, then, only when a wire format is set,
// whether the value fits that scaled word.
bool TElementVerifierFloat::VerifyRange(std::string& message) const {
  const float v = Value();
  // Negated so that a NaN value, for which both comparisons are false, is rejected.
  if (!(v >= min_ && v <= max_)) {
    message = FloatRangeMessage(Name(), v, min_, max_);
    return false;
  }
  if (wire_ && !ScaledWordFits(v, *wire_)) {
    // What can really be sent: the bounds narrowed to the word, shown to the word's precision.
    const double lo = std::max<double>(min_, ScaledWordMinimum(*wire_));
    const double hi = std::min<double>(max_, ScaledWordMaximum(*wire_));
    // A scale of 1000 or more is shown with three decimals, and smaller scales with two.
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
  // Unlike the float bounds, equal minimum and maximum are allowed here, giving a range of a
  // single instant.
  if (minimum > maximum) ThrowBoundsError("TElementVerifierDateTime.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

bool TElementVerifierDateTime::DoVerify(std::string& message) {
  const double v = Element().Value();
  // A zero value counts as unset and passes whatever the bounds are.
  if (v == 0.0) return true;
  if (v >= min_ && v <= max_) return true;
  message = Format("Параметр \"%s\". Значение = %s. Допустимый диапазон: от %s до %s.",
                   {Name(), DateTimeText(v), DateTimeText(min_), DateTimeText(max_)});
  return false;
}

void TElementVerifierDeviceDateTime::SetBounds(double minimum, double maximum) {
  if (minimum > maximum) ThrowBoundsError("TElementVerifierDeviceDateTime.SetBounds", Index);
  min_ = minimum;
  max_ = maximum;
}

bool TElementVerifierDeviceDateTime::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  // An empty value passes before any format check, so blank device fields are not reported as
  // malformed.
  if (Element().Value().IsEmpty()) return true;
  // The raw bytes are validated before decoding, so a damaged field gets a format message showing
  // the raw bytes rather than a decoded number.
  if (!IsValidDeviceDateTime(b)) {
    message = Format("Параметр \"%s\". Неверный формат данных. %s не является значением даты/времени.",
                     {Name(), RawDeviceDateTimeText(b)});
    return false;
  }
  const double v = DecodeDeviceDateTime(b);
  // The range test uses the decoded value, and the message shows that value and the bounds as
  // dd.mm.yyyy hh:mm:ss.
  if (v >= min_ && v <= max_) return true;
  message = Format("Параметр \"%s\". Значение = %s. Допустимый диапазон: от %s до %s.",
                   {Name(), DateTimeText(v), DateTimeText(min_), DateTimeText(max_)});
  return false;
}

// --- single values ---

bool TElementVerifierMeterConstant::DoVerify(std::string& message) {
  const uint32_t v = Element().Value();
  // Minimum and Maximum are inclusive, and the values are compared as unsigned 32-bit numbers.
  if (v >= Minimum && v <= Maximum) return true;
  message = IntRangeMessage(Name(), v, Minimum, Maximum);
  return false;
}

bool TElementVerifierCurrentEntry::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  // Only 1 and 5 are accepted. The message prints the byte with %f, so 3 is shown as a
  // floating-point number.
  if (v == 1 || v == 5) return true;
  message = Format("Параметр \"%s\". Значение = %f. Допустимые значения: 1А или 5А",
                   {Name(), static_cast<double>(v)});
  return false;
}

bool TElementVerifierIECMsdIncrementMode::DoVerify(std::string& message) {
  const uint8_t v = Element().Value();
  // Value 1 is rejected, as is anything above 2.
  if (v == 0 || v == 2) return true;
  message = Format("Параметр \"%s\". Значение = %f. Допустимые значения: 0 или 2.",
                   {Name(), static_cast<double>(v)});
  return false;
}

namespace {

// Linear search of a fixed array. The template deduces the array length, so no size is passed.
template <size_t N>
bool OneOf(int v, const int (&set)[N]) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

// These are the accepted values for each interval kind; the minute list is the same as the list
// below it plus 120.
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
  // The top bit chooses the list and the low seven bits are the count. For example, 0x82 gives
  // count 2, checked against kMinuteIntervals and accepted. 0x78 gives 120, checked against
  // kNotMillisecIntervals, and fails. The message shows the whole byte, top bit included.
  const int count = v & 0x7F;
  const bool ok = (v & 0x80) != 0 ? OneOf(count, kMinuteIntervals) : OneOf(count, kNotMillisecIntervals);
  if (ok) return true;
  message = InvalidIntervalMessage(Name(), v);
  return false;
}

bool TElementVerifierPassword::DoVerify(std::string& message) {
  // Every non-zero byte must pass IsPasswordCharacter. Zero bytes are skipped wherever they occur,
  // not only at the end, and the message shows the whole field as text.
  for (uint8_t c : Element().Bytes()) {
    // Zero bytes fill the field after a shorter password.
    if (c != 0 && !IsPasswordCharacter(c)) {
      message = Format("Параметр \"%s\". Строка \"%s\" является недопустимой.", {Name(), Element().Text()});
      return false;
    }
  }
  return true;
}

bool TElementVerifierWebPage::DoVerify(std::string& message) {
  const std::string text = Element().Text();
  // Only the first character of each literal is searched for. The first forbidden character found,
  // in the order $, %, <, >, is the one reported.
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

// --- records ---

bool TElementVerifierArchivingSeconds::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Архивируемый параметр с индексом %d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Архивируемый параметр с индексом %d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  const uint8_t* b = Element().Bytes().data();
  // Each entry is four bytes: the measurer in byte 0 and the number as a little-endian word in
  // bytes 2..3. Byte 1 is not read.
  const int entries = TElementStorageArchivingSeconds::Size / 4;
  for (int i = 0; i < entries; ++i, b += 4) {
    // Most of the list is empty: an all-zero entry needs no further look.
    if ((b[0] | b[2] | b[3]) == 0) continue;
    // Entry numbers in messages are 1-based, and measurers 1..4 are accepted.
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return m >= 1 && m <= 4; }, kTexts, message))
      return false;
  }
  return true;
}

bool TElementVerifierDisplayOneGroup::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Отображаемый параметр с индексом %d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Отображаемый параметр с индексом %d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  const uint8_t* b = Element().Bytes().data();
  // Forty four-byte entries laid out like the archiving list. No empty-entry shortcut is used;
  // measurer 0 with number 0 passes CheckMeasurer anyway. Measurers 1..12 and 17 are accepted.
  for (int i = 0; i < 40; ++i, b += 4) {
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return (m >= 1 && m <= 12) || m == 17; }, kTexts,
            message))
      return false;
  }
  return true;
}

bool TElementVerifierDeviations::DoVerify(std::string& message) {
  static constexpr TMeasurerTexts kTexts{
      "Параметр \"%s\". Параметр отклонений с индексом №%d. Недопустимый измеритель \"%s\".",
      "Параметр \"%s\". Параметр отклонений с индексом №%d. Номер параметра = %d. Но для измерителя "
      "\"%s\": Допустимый диапазон: от %d до %d."};
  const uint8_t* b = Element().Bytes().data();
  // Twenty 12-byte entries: measurer and number as in the other lists, then the upper-limit float
  // at offset 4 and the lower-limit float at offset 8.
  for (int i = 0; i < 20; ++i, b += 12) {
    if (!CheckMeasurer(
            Name(), i + 1, b[0], Word16(b + 2), [](int m) { return m >= 1 && m <= 4; }, kTexts, message))
      return false;
    const float upper = Single(b + 4);
    const float lower = Single(b + 8);
    // Equal limits pass; only a lower limit strictly above the upper one fails.
    if (upper < lower) {
      message = Format(
          "Параметр \"%s\". Параметр отклонений с индексом №%d. Нижний лимит = %f. Верхний лимит = %f. "
          "Нижний лимит не должен превышать верхний лимит.",
          {Name(), i + 1, lower, upper});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTypes::DoVerify(std::string& message) {
  const auto bytes = Element().Bytes();
  for (int i = 0; i < 8; ++i) {
    // The top bit is masked off, so only the low seven bits must be in 0..2; 0x81 passes as 1.
    const int purpose = bytes[i] & 0x7F;
    if (purpose > 2) {
      message = Format(
          "Параметр \"%s\". Импульсный вход/выход №%d. Идентификатор назначения. Значение = %d. "
          "Допустимый диапазон: от %d до %d.",
          {Name(), i + 1, purpose, 0, 2});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTelemetry::DoVerify(std::string& message) {
  const auto bytes = Element().Bytes();
  for (int i = 0; i < 8; ++i) {
    // Eight four-byte records, of which only the first byte of each is checked, against 0..12.
    const int number = bytes[i * 4];
    if (number > 12) {
      message = Format(
          "Параметр \"%s\". Импульсный вход/выход №%d. Номер параметра. Значение = %d. Допустимый "
          "диапазон: от %d до %d.",
          {Name(), i + 1, number, 0, 12});
      return false;
    }
  }
  return true;
}

bool TElementVerifierImpulseIOTelealarm::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  for (int io = 0; io < 8; ++io) {
    // Eight inputs/outputs with twenty 13-byte entries each, read as one continuous block. `b`
    // advances by 13 for every entry across both loops, so entry e of io starts at (io*20+e)*13.
    for (int e = 0; e < 20; ++e, b += 13) {
      const int measurer = b[0];
      const int number = Word16(b + 2);
      // A number of 65535 marks an unused entry and skips both the measurer check and the limit
      // check.
      if (number == 65535) continue;
      int maximum;
      if (measurer == 0) {
        maximum = 0;
      } else if ((measurer >= 1 && measurer <= 4) || measurer == 24 || measurer == 25) {
        maximum = 65535;
      } else {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Недопустимый "
            "измеритель \"%s\".",
            {Name(), io + 1, e, MeasurerName(measurer)});
        return false;
      }
      if (number > maximum) {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Номер параметра = %d. "
            "Но для измерителя \"%s\": Допустимый диапазон: от %d до %d.",
            {Name(), io + 1, e, number, MeasurerName(measurer), 0, maximum});
        return false;
      }
      // The limits are unaligned floats at offsets 5 and 9 of the entry. Equal values pass.
      const float upper = Single(b + 5);
      const float lower = Single(b + 9);
      if (upper < lower) {
        message = Format(
            "Параметр \"%s\". Импульсный вход/выход №%d. Параметр с индексом %d. Нижняя граница = %f. "
            "Верхняя граница = %f. Нижняя граница не должна превышать верхней границы.",
            {Name(), io + 1, e, lower, upper});
        return false;
      }
    }
  }
  return true;
}

bool TElementVerifierInterfaceOnePort::VerifyOnePort(std::string& message) const {
  const auto b = Element().Bytes();
  struct TField {
    int Offset, Minimum, Maximum;
    const char* Text;
  };
  // Each row holds a byte offset and an inclusive range for port type, equipment, speed and
  // protocol. Byte 3 is not checked, and the first failing row in table order is reported.
  static constexpr TField kFields[] = {
      {0, 0, 2,
       "Параметр \"%s\". Идентификатор типа порта. Значение = %d. Допустимый диапазон: от %d до %d."},
      {1, 0, 2,
       "Параметр \"%s\". Идентификатор оборудования порта. Значение = %d. Допустимый диапазон: от %d до %d."},
      {2, 4, 11,
       "Параметр \"%s\". Идентификатор скорости обмена порта. Значение = %d. Допустимый диапазон: от %d "
       "до %d."},
      {4, 1, 7,
       "Параметр \"%s\". Идентификатор протокола порта. Значение = %d. Допустимый диапазон: от %d до %d."},
  };
  for (const TField& f : kFields) {
    const int v = b[f.Offset];
    if (v < f.Minimum || v > f.Maximum) {
      message = Format(f.Text, {Name(), v, f.Minimum, f.Maximum});
      return false;
    }
  }
  // Protocols 4 and 5 lie inside the 1..7 range but are still refused on these ports; the message
  // names them IEC-104.
  if (b[4] == 4 || b[4] == 5) {
    message =
        Format("Параметр \"%s\". В качестве протокола комм. порта не может быть задан \"МЭК-104\"", {Name()});
    return false;
  }
  // Port type 1 combined with protocol 7 is refused; the message names this as RS-485 in PPP mode.
  if (b[0] == 1 && b[4] == 7) {
    message =
        Format("Параметр \"%s\". Комм. порт типа \"RS-485\" не может работать в режиме \"PPP\"", {Name()});
    return false;
  }
  return true;
}

bool TElementVerifierInterfaceOnePortAdd::DoVerify(std::string& message) {
  const auto b = Element().Bytes();
  struct TField {
    int Minimum, Maximum;
    const char* Text;
  };
  // The rows match bytes 0, 1 and 2 in order: data bits 7..8, parity 0..2 and stop bits 1..2.
  static constexpr TField kFields[] = {
      {7, 8,
       "Параметр \"%s\". Идентификатор количества бит данных. Значение = %d. Допустимый диапазон: от %d до "
       "%d."},
      {0, 2, "Параметр \"%s\". Идентификатор четности. Значение = %d. Допустимый диапазон: от %d до %d."},
      {1, 2,
       "Параметр \"%s\". Идентификатор количества стоповых бит. Значение = %d. Допустимый диапазон: от %d "
       "до %d."},
  };
  for (int i = 0; i < 3; ++i) {
    const TField& f = kFields[i];
    if (b[i] < f.Minimum || b[i] > f.Maximum) {
      message = Format(f.Text, {Name(), static_cast<int>(b[i]), f.Minimum, f.Maximum});
      return false;
    }
  }
  return true;
}

// --- schedule ---

namespace {

// A template of `size` bytes whose first byte is non-zero has every byte in 1..maximum; one whose
// first byte is 0 is all zero. Reports (template number, position, value, minimum, maximum).
bool CheckTemplates(const uint8_t* b, int count, int size, int maximum, const char* text,
                    const std::string& name, std::string& message) {
  // Template t starts at t*size. For example, a day template whose first byte is 5 must have all
  // 48 zone bytes in 1..48, while one starting with 0 must be all zero. So a 0 inside a used
  // template fails, and so does any stray value in an unused one. Template and position numbers in
  // the message are 1-based.
  for (int t = 0; t < count; ++t, b += size) {
    const bool used = b[0] != 0;
    const int lo = used ? 1 : 0;
    const int hi = used ? maximum : 0;
    for (int k = 0; k < size; ++k) {
      if (b[k] < lo || b[k] > hi) {
        message = Format(text, {name, t + 1, k + 1, static_cast<int>(b[k]), lo, hi});
        return false;
      }
    }
  }
  return true;
}

// Layout of the schedule storage: 16 day templates of 48 zone bytes, and 16 week templates of 7
// day references. There are 2 seasons of 30 bytes, of which 27 are week references, and 64 special
// days of 4 bytes.
constexpr int kDayTemplates = 16, kZonesPerDay = 48;
constexpr int kWeekTemplates = 16, kDaysPerWeek = 7;
constexpr int kSeasons = 2, kSeasonSize = 30, kSeasonWeeks = 27;
constexpr int kEspecials = 64;

}  // namespace

bool TElementVerifierScheduleDays::VerifyDays(std::string& message) const {
  // Each zone byte of a used day template must be in 1..48.
  return CheckTemplates(Element().Bytes().data(), kDayTemplates, kZonesPerDay, 48,
                        "Параметр \"%s\". Шаблон дня №%d. Зона №%d. Значение = %d. Допустимый диапазон: от "
                        "%d до %d.",
                        Name(), message);
}

bool TElementVerifierScheduleWeeks::DoVerify(std::string& message) {
  // Each byte of a used week template is a day-template number, so the maximum is the number of
  // day templates.
  return CheckTemplates(Element().Bytes().data(), kWeekTemplates, kDaysPerWeek, kDayTemplates,
                        "Параметр \"%s\". Шаблон недели №%d. Шаблон дня №%d. Значение = %d. Допустимый "
                        "диапазон: от %d до %d.",
                        Name(), message);
}

bool TElementVerifierScheduleSeasons::DoVerify(std::string& message) {
  static constexpr char kRangeText[] =
      "Параметр \"%s\". Сезон №%d. Шаблон недели №%d. Значение = %d. Допустимый диапазон: от %d до %d.";
  const uint8_t* b = Element().Bytes().data();
  // Each 30-byte season holds a three-byte start date (day, month, year since 2000) followed by 27
  // week references.
  for (int s = 0; s < kSeasons; ++s, b += kSeasonSize) {
    const uint8_t* weeks = b + 3;
    int n = 0;
    while (n < kSeasonWeeks && weeks[n] != 0) ++n;
    // The start date is checked only for a season with at least one week, so an empty season may
    // hold any date bytes.
    if (n > 0 && !IsValidDate(b)) {
      message = Format(
          "Параметр \"%s\". Сезон №%d. Неверный формат даты начала сезона. %s не является значением даты.",
          {Name(), s + 1, RawDateText(b)});
      return false;
    }
    for (int k = 0; k < n; ++k) {
      // The references before the terminator are non-zero by construction, so only the upper bound
      // needs testing.
      if (weeks[k] > kWeekTemplates) {
        message = Format(kRangeText, {Name(), s + 1, k + 1, static_cast<int>(weeks[k]), 1, kWeekTemplates});
        return false;
      }
    }
    // The loop can start after n, because weeks[n] is either zero or n equals 27. Every later byte
    // must be zero, so a gap inside the list is refused.
    for (int k = n + 1; k < kSeasonWeeks; ++k) {
      if (weeks[k] != 0) {
        message = Format(kRangeText, {Name(), s + 1, k + 1, static_cast<int>(weeks[k]), 0, 0});
        return false;
      }
    }
  }
  return true;
}

bool TElementVerifierScheduleEspecials::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  for (int i = 0; i < kEspecials; ++i, b += 4) {
    // Byte 3 holds the day template. Zero marks an unused entry, and its date is not checked.
    if (b[3] == 0) continue;
    if (b[3] > kDayTemplates) {
      message = Format("Параметр \"%s\". Особый день №%d. Значение = %d. Допустимый диапазон: от %d до %d.",
                       {Name(), i + 1, static_cast<int>(b[3]), 0, kDayTemplates});
      return false;
    }
    if (!IsValidDate(b)) {
      message = Format(
          "Параметр \"%s\". Особый день №%d. Неверный формат даты особого дня. %s не является значением "
          "даты.",
          {Name(), i + 1, RawDateText(b)});
      return false;
    }
  }
  return true;
}

// --- maximum-load zones ---

bool TElementVerifierMaxLoadZones::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  // (1) every start and end is a time of day.
  for (int z = 0; z < ZoneCount; ++z) {
    const uint8_t* r = b + z * 4;
    if (r[0] > 23 || r[1] > 59) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Неверный формат данных о времени начала зоны. "
          "%s не является значением времени.",
          {Name(), z + 1, Format("%.2d:%.2d", {r[0], r[1]})});
      return false;
    }
    // Times are stored in start_ and end_ as minutes since midnight; the later steps and the
    // message texts read them from there.
    start_[z] = r[0] * 60 + r[1];
    // An end of 24:00 is accepted and stored as 23:59 (1439), so a zone can run to the end of the
    // day while staying within one day's minutes.
    if (r[2] == 24 && r[3] == 0) {
      end_[z] = 23 * 60 + 59;
    } else if (r[2] > 23 || r[3] > 59) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Неверный формат данных о времени окончания "
          "зоны. %s не является значением времени.",
          {Name(), z + 1, Format("%.2d:%.2d", {r[2], r[3]})});
      return false;
    } else {
      end_[z] = r[2] * 60 + r[3];
    }
  }
  // (2) active zones come first, each starting before it ends.
  int active = ZoneCount;
  for (int z = 0; z < ZoneCount; ++z) {
    // At the first inactive zone, any later active zone is an error, so the active zones must form
    // an unbroken run from zone 1.
    if (!Active(z)) {
      for (int later = z + 1; later < ZoneCount; ++later) {
        if (Active(later)) {
          message = Format(
              "Параметр \"%s\". Активная зоны максимальных нагрузок №%d находится после неактивной зоны "
              "максимальных нагрузок №%d",
              {Name(), later + 1, z});
          return false;
        }
      }
      active = z;
      break;
    }
    // Equal start and end also fail, so an active zone from 10:00 to 10:00 is refused.
    if (start_[z] >= end_[z]) {
      message = Format(
          "Параметр \"%s\". Зона максимальных нагрузок №%d. Время начала зоны: %s. Время окончания зоны: %s. "
          "Время начала зоны не должно превышать время окончания зоны.",
          {Name(), z + 1, TimeText(start_[z]), TimeText(end_[z])});
      return false;
    }
  }
  // (3) no two active zones overlap: containment and partial overlap both count, touching does not.
  for (int i = 0; i < active; ++i) {
    // Half-open overlap test. For 08:00 to 10:00 against 10:00 to 12:00, 600 < 600 is false, so
    // touching zones pass. For 08:00 to 10:00 against 09:00 to 11:00, both 540 < 600 and 480 < 660
    // hold, which is a conflict.
    auto conflict = [&](int j) {
      if (start_[j] < end_[i] && start_[i] < end_[j]) {
        message = Format(
            "Параметр \"%s\". Зона максимальных нагрузок №%d (%s - %s) пересекается с зоной максимальных "
            "нагрузок №%d (%s - %s)",
            {Name(), i + 1, TimeText(start_[i]), TimeText(end_[i]), j + 1, TimeText(start_[j]),
             TimeText(end_[j])});
        return true;
      }
      return false;
    };
    // The test is symmetric and lower zones are scanned first, so a reported conflict names the
    // lower-numbered zone first.
    for (int j = 0; j < i; ++j)
      if (conflict(j)) return false;
    for (int j = i + 1; j < active; ++j)
      if (conflict(j)) return false;
  }
  return true;
}

// --- limit pairs and up/down sets ---

void TElementVerifierParamLimAndNorm::SetElementLim(TElementVerifierFloat* element) {
  // Setters refuse null, and the verify methods check again for members that were never set.
  if (element == nullptr) ThrowSetterError("TElementVerifierParamLimAndNorm.SetElementLim", Index);
  lim_ = element;
}

void TElementVerifierParamLimAndNorm::SetElementNorm(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamLimAndNorm.SetElementNorm", Index);
  norm_ = element;
}

bool TElementVerifierParamLimAndNorm::VerifyParamLimAndNorm(std::string& message) const {
  if (lim_ == nullptr || norm_ == nullptr)
    ThrowNotInitialised("TElementVerifierParamLimAndNorm.VerifyParamLimAndNorm", Index);
  // Each value's own range, including any wire fit, is checked before the relation. The relation
  // is therefore only compared between values that each pass alone.
  if (!lim_->VerifyRange(message) || !norm_->VerifyRange(message)) return false;
  const float lim = lim_->Value();
  const float norm = norm_->Value();
  // direction_ decides which side must be larger. When it is set, lim must not be below norm;
  // otherwise norm must not be below lim. Equal values pass either way.
  if (direction_) {
    if (lim < norm) {
      message = LimitRelationMessage(norm_->Name(), norm, lim_->Name(), lim);
      return false;
    }
  } else if (norm < lim) {
    message = LimitRelationMessage(lim_->Name(), lim, norm_->Name(), norm);
    return false;
  }
  return true;
}

void TElementVerifierParamLimAndNorm::AddGroupMembers(TElementVerifiersList& list) {
  // The host stands in when lim_ is unset, so the list still gets an entry at the group's first
  // position.
  list.Add(lim_ != nullptr ? lim_ : this);
  list.Add(norm_);
}

void TElementVerifierParamUpAndDown::SetElementDown(TElementVerifierParamLimAndNorm* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamUpAndDown.SetElementDown", Index);
  down_ = element;
}

void TElementVerifierParamUpAndDown::SetElementUp(TElementVerifierParamLimAndNorm* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamUpAndDown.SetElementUp", Index);
  up_ = element;
}

bool TElementVerifierParamUpAndDown::DoVerify(std::string& message) {
  // Both pairs and both of their normal elements must be set. The lim elements are checked inside
  // VerifyParamLimAndNorm.
  if (down_ == nullptr || up_ == nullptr || down_->ElementNorm() == nullptr || up_->ElementNorm() == nullptr)
    ThrowNotInitialised("TElementVerifierParamUpAndDown.VerifyParamUpAndDown", Index);
  // The up pair is checked before the down pair, so when both are faulty the up pair is the one
  // reported.
  if (!up_->VerifyParamLimAndNorm(message)) return false;
  if (!down_->VerifyParamLimAndNorm(message)) return false;
  const TElementVerifierFloat* downNorm = down_->ElementNorm();
  const TElementVerifierFloat* upNorm = up_->ElementNorm();
  // Across the two pairs only the normal values are compared: the up normal must not be below the
  // down normal.
  if (upNorm->Value() < downNorm->Value()) {
    message = LimitRelationMessage(downNorm->Name(), downNorm->Value(), upNorm->Name(), upNorm->Value());
    return false;
  }
  return true;
}

void TElementVerifierParamUpAndDown::AddGroupMembers(TElementVerifiersList& list) {
  // Members are listed as down lim, down norm, up lim, up norm. A pair that is unset adds nothing.
  if (down_ != nullptr) {
    list.Add(down_->ElementLim());
    list.Add(down_->ElementNorm());
  }
  if (up_ != nullptr) {
    list.Add(up_->ElementLim());
    list.Add(up_->ElementNorm());
  }
}

// --- IEC measurand limits ---

void TElementVerifierIECMsdLimits::SetEnabled(TElementVerifierBoolean* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetEnabled", Index);
  enabled_ = element;
}

void TElementVerifierIECMsdLimits::SetMode(TElementVerifierByte* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetMode", Index);
  mode_ = element;
}

void TElementVerifierIECMsdLimits::SetDownLimit(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetDownLimit", Index);
  down_ = element;
}

void TElementVerifierIECMsdLimits::SetUpLimit(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetUpLimit", Index);
  up_ = element;
}

bool TElementVerifierIECMsdLimits::DoVerify(std::string& message) {
  if (enabled_ == nullptr || mode_ == nullptr || down_ == nullptr || up_ == nullptr)
    ThrowNotInitialised("TElementVerifierIECMeasurandLimits.VerifyIECMeasurandLimits", Index);
  // The host may be the enabled verifier itself. Skipping it in that case keeps DoVerify from
  // calling itself without end.
  if (enabled_ != this && !enabled_->DoVerify(message)) return false;
  if (!mode_->VerifyRange(message) || !down_->VerifyRange(message) || !up_->VerifyRange(message))
    return false;
  // In mode 2 the limits are not compared, so the lower limit may exceed the upper. In other
  // modes, equal limits pass.
  if (mode_->Element().Value() != 2 && up_->Value() < down_->Value()) {
    message = RelationMessage();
    return false;
  }
  return true;
}

std::string TElementVerifierIECMsdLimits::RelationMessage() const {
  const TDriverElementVerifier* members[] = {enabled_, mode_, down_, up_};
  // All four members must carry IEC name elements, because the message is built from their
  // channel, block, label and attribute texts.
  for (const TDriverElementVerifier* m : members)
    CheckPreConditions(
        m->NamesElement() != nullptr && m->NamesElement()->InheritsFrom(TElementNameIEC::ClassInfo),
        std::string(ClassName()) + ".SetErrorIECMeasurandLimits");
  const auto* heading = static_cast<const TElementNameIEC*>(enabled_->NamesElement());
  const auto* down = static_cast<const TElementNameIEC*>(down_->NamesElement());
  const auto* up = static_cast<const TElementNameIEC*>(up_->NamesElement());
  // The heading comes from the enabled flag's name element and the two attributes from the limits.
  // The result is "channel. block. label. " followed by the relation sentence.
  return heading->Channel().Str() + ". " + heading->Block().Str() + ". " + heading->Label().Str() + ". " +
         LimitRelationMessage(down->Attribute().Str(), down_->Value(), up->Attribute().Str(), up_->Value());
}

void TElementVerifierIECMsdLimits::AddGroupMembers(TElementVerifiersList& list) {
  // The host stands in when enabled_ is unset; the other three members are added as they are.
  list.Add(enabled_ != nullptr ? enabled_ : this);
  list.Add(mode_);
  list.Add(down_);
  list.Add(up_);
}

// --- Ethernet ---

void TElementVerifierInterfaceEthernet::SetIPAddress(TElementVerifierIPAddress* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetIPAddress", Index);
  ip_ = element;
}

void TElementVerifierInterfaceEthernet::SetSubnetMask(TElementVerifierSubnetMask* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetSubnetMask", Index);
  mask_ = element;
}

void TElementVerifierInterfaceEthernet::SetGateway(TElementVerifierIPAddress* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetGateway", Index);
  gateway_ = element;
}

bool TElementVerifierInterfaceEthernet::DoVerify(std::string& message) {
  if (ip_ == nullptr || mask_ == nullptr || gateway_ == nullptr)
    ThrowNotInitialised("TElementVerifierInterfaceEthernet.VerifyInterfaceEthernet", Index);
  // Every address is accepted; the group exists so the three are shown and written together.
  return (ip_ == this || ip_->DoVerify(message)) && mask_->DoVerify(message) && gateway_->DoVerify(message);
}

void TElementVerifierInterfaceEthernet::AddGroupMembers(TElementVerifiersList& list) {
  list.Add(ip_ != nullptr ? ip_ : this);
  list.Add(mask_);
  list.Add(gateway_);
}

// --- ports ---

TElementVerifierInterfaceOnePort* TElementVerifierInterfacePorts::GetElementPort(int position) const {
  // Positions are 0-based below PortCount; a position out of range throws.
  if (position < 0 || position >= PortCount)
    throw Exception("TElementVerifierInterfacePorts.GetElementPort.Некорректный индекс порта");
  return ports_[position];
}

void TElementVerifierInterfacePorts::SetElementPort(int position, TElementVerifierInterfaceOnePort* element) {
  if (position < 0 || position >= PortCount)
    throw Exception("TElementVerifierInterfacePorts.SetElementPort.Некорректный индекс порта");
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfacePorts.SetElementPort", Index);
  ports_[position] = element;
}

bool TElementVerifierInterfacePorts::DoVerify(std::string& message) {
  // Every port slot must be set before any port is checked.
  for (auto* port : ports_)
    if (port == nullptr) ThrowNotInitialised("TElementVerifierInterfacePorts.VerifyInterfacePorts", Index);
  // All per-port checks run, in port order, before the cross-port rules.
  for (auto* port : ports_)
    if (!port->VerifyOnePort(message)) return false;
  // A setting that one port at most may have; the message names the port of the second occurrence.
  auto once = [&](auto value, const char* text) {
    // `seen` marks the first port with the value, and a second matching port fails.
    bool seen = false;
    for (auto* port : ports_) {
      if (!value(port)) continue;
      if (seen) {
        message = Format(text, {port->Name()});
        return false;
      }
      seen = true;
    }
    return true;
  };
  // The three rules are checked in turn, stopping at the first failure. Equipment 2, protocol 2
  // and protocol 3 may each appear on one port at most.
  return once([](auto* p) { return p->Equipment() == 2; },
              "Параметр \"%s\". Тип оборудования \"GPS\" может быть задан только для одного "
              "коммуникационного порта") &&
         once([](auto* p) { return p->Protocol() == 2; },
              "Параметр \"%s\". Протокол \"МЭК-101(1)\" может быть задан только для одного "
              "коммуникационного порта") &&
         once([](auto* p) { return p->Protocol() == 3; },
              "Параметр \"%s\". Протокол \"МЭК-101(2)\" может быть задан только для одного "
              "коммуникационного порта");
}

void TElementVerifierInterfacePorts::AddGroupMembers(TElementVerifiersList& list) {
  // An unset port slot is listed as the host.
  for (auto* port : ports_) list.Add(port != nullptr ? port : this);
}

// --- whole schedule ---

void TElementVerifierAllSchedule::SetElementDays(TElementVerifierScheduleDays* element) {
  // Unlike the other setters, these messages carry no parameter index.
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementDays. Ошибочные входные данные.");
  days_ = element;
}

void TElementVerifierAllSchedule::SetElementWeeks(TElementVerifierScheduleWeeks* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementWeeks. Ошибочные входные данные.");
  weeks_ = element;
}

void TElementVerifierAllSchedule::SetElementSeason(TElementVerifierScheduleSeasons* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementSeason. Ошибочные входные данные.");
  seasons_ = element;
}

void TElementVerifierAllSchedule::SetElementEspecials(TElementVerifierScheduleEspecials* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementEspecials. Ошибочные входные данные.");
  especials_ = element;
}

bool TElementVerifierAllSchedule::DoVerify(std::string& message) {
  if (days_ == nullptr || weeks_ == nullptr || seasons_ == nullptr || especials_ == nullptr)
    throw Exception(
        "TElementVerifierAllShedule.VerifyAllShedule.Не инициализированы необходимые поля "
        "объекта-верификатора.");
  // The per-part checks run first, so every template number read below is already within 1..16.
  if (!days_->VerifyDays(message) || !weeks_->DoVerify(message) || !seasons_->DoVerify(message) ||
      !especials_->DoVerify(message))
    return false;

  const uint8_t* days = days_->Element().Bytes().data();
  const uint8_t* weeks = weeks_->Element().Bytes().data();
  const uint8_t* seasons = seasons_->Element().Bytes().data();
  const uint8_t* especials = especials_->Element().Bytes().data();
  // Template numbers are 1-based and already within range here.
  auto dayExists = [&](int d) { return days[(d - 1) * kZonesPerDay] != 0; };
  auto weekExists = [&](int w) { return weeks[(w - 1) * kDaysPerWeek] != 0; };

  for (int w = 0; w < kWeekTemplates; ++w) {
    const uint8_t* week = weeks + w * kDaysPerWeek;
    // Stops at the first zero day reference; after the checks above, a week template has either no
    // zero day or is all zero.
    for (int k = 0; k < kDaysPerWeek && week[k] != 0; ++k) {
      if (!dayExists(week[k])) {
        message =
            Format("Параметр \"%s\".День шаблона недели №%d %s ссылается на несуществующий шаблон дня №%d.",
                   {weeks_->Name(), w + 1, WeekDayName(k + 1), static_cast<int>(week[k])});
        return false;
      }
    }
  }
  // The reference list starts 3 bytes into each 30-byte season, after the start date.
  for (int s = 0; s < kSeasons; ++s) {
    const uint8_t* list = seasons + s * kSeasonSize + 3;
    for (int k = 0; k < kSeasonWeeks && list[k] != 0; ++k) {
      if (!weekExists(list[k])) {
        message = Format(
            "Параметр \"%s\".Неделя с индексом %d сезона №%d ссылается на несуществующий шаблон недели №%d.",
            {seasons_->Name(), k + 1, s + 1, static_cast<int>(list[k])});
        return false;
      }
    }
  }
  // Special days are cross-checked in order until the first entry whose template byte is 0.
  for (int i = 0; i < kEspecials; ++i) {
    const int d = especials[i * 4 + 3];
    if (d == 0) break;
    if (!dayExists(d)) {
      message = Format("Параметр \"%s\".Особый день №%d ссылается на несуществующий шаблон дня №%d.",
                       {especials_->Name(), i + 1, d});
      return false;
    }
  }
  return true;
}

void TElementVerifierAllSchedule::AddGroupMembers(TElementVerifiersList& list) {
  // The members are listed as days, weeks, seasons and special days, with the host standing in
  // when days_ is unset.
  list.Add(days_ != nullptr ? days_ : this);
  list.Add(weeks_);
  list.Add(seasons_);
  list.Add(especials_);
}
