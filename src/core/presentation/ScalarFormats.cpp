/*
 * Converts one parameter's stored bytes to text and back for scalar values: integers, decimals,
 * choices, tick boxes, texts, addresses, dates, intervals, ratios, powers, IEC settings and raw
 * bytes. Integer widths and ranges follow the storage kind of the context's parameter index. Each
 * format's Shape describes the editor to build, Text renders the bytes, and Parse checks the text
 * and writes the bytes or reports through TParseProblem. Some formats read neighbouring parameters
 * through context.Of, at fixed offsets from their own index, to apply rules that relate fields:
 * nominal voltages, maximum powers and IEC records.
 */
#include "core/presentation/ScalarFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/common/Format.h"
#include "core/common/MeterDates.h"
#include "core/domain/CalcIndicatorSettings.h"
#include "core/domain/IECSendModes.h"
#include "core/domain/MaxPower.h"
#include "core/domain/MeasuringInputs.h"
#include "core/iec/IECEditing.h"
#include "core/iec/IECParamsDesc.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/ValueText.h"

using namespace value_text;

// A scalar value is one entry; none or several fail with "ожидается одна строка".
bool TValueFormat::ParseEntries(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                const TFormatContext& context, TParseProblem& problem) const {
  if (entries.size() != 1) return problem.Fail(TParseProblem::Invalid, "ожидается одна строка");
  return Parse(entries[0], bytes, context, problem);
}

// --- stored numbers -------------------------------------------------------------------------------

namespace {

template <class T>
T Get(std::span<const uint8_t> bytes) {
  // Value-initialised and filled with at most the span's size. With 2 bytes 34 12 read as uint32_t
  // on a little-endian host, the result is 0x1234 and the missing bytes read as zero. Bytes are in
  // host order.
  T v{};
  std::memcpy(&v, bytes.data(), std::min(sizeof v, bytes.size()));
  return v;
}

template <class T>
void Put(std::span<uint8_t> bytes, T v) {
  // Writes at most the span's size, so a narrower span receives only the value's first bytes.
  std::memcpy(bytes.data(), &v, std::min(sizeof v, bytes.size()));
}

struct TIntegerRange {
  long long Min, Max;
};

// Kinds not listed, including 32-bit ones, get the unsigned 32-bit range.
TIntegerRange KindRange(TStorageKind kind) {
  using K = TStorageKind;
  switch (kind) {
    case K::Boolean:
    case K::Byte:
    case K::Char:
    case K::VornDeviceStatus:
      return {0, 255};
    case K::Shortint:
      return {-128, 127};
    case K::Word:
      return {0, 65535};
    default:
      return {0, 4294967295LL};
  }
}

}  // namespace

long long StoredInteger(int index, std::span<const uint8_t> bytes) {
  using K = TStorageKind;
  // Only the listed kinds have a wider or signed reading; every other kind reads one unsigned
  // byte. A Shortint byte FF reads as -1.
  switch (StorageKindOf(index)) {
    case K::Shortint:
      return Get<int8_t>(bytes);
    case K::Word:
      return Get<uint16_t>(bytes);
    case K::Longword:
    case K::MeterConstant:
      return Get<uint32_t>(bytes);
    default:
      return Get<uint8_t>(bytes);
  }
}

bool PutStoredInteger(int index, long long value, std::span<uint8_t> bytes) {
  using K = TStorageKind;
  const K kind = StorageKindOf(index);
  const TIntegerRange range = KindRange(kind);
  // Refuses without writing when the value lies outside the kind's range, e.g. 70000 for a Word;
  // -1 for a Shortint is stored as FF.
  if (value < range.Min || value > range.Max) return false;
  switch (kind) {
    case K::Shortint:
      Put<int8_t>(bytes, static_cast<int8_t>(value));
      break;
    case K::Word:
      Put<uint16_t>(bytes, static_cast<uint16_t>(value));
      break;
    case K::Longword:
    case K::MeterConstant:
      Put<uint32_t>(bytes, static_cast<uint32_t>(value));
      break;
    default:
      Put<uint8_t>(bytes, static_cast<uint8_t>(value));
      break;
  }
  return true;
}

float StoredFloat(std::span<const uint8_t> bytes) { return Get<float>(bytes); }
void PutStoredFloat(float value, std::span<uint8_t> bytes) { Put<float>(bytes, value); }

namespace {

// Renders a range bound with the pattern "0", as in range messages.
std::string IntegerText(double v) { return FormatFloat("0", v); }

}  // namespace

// --- numbers --------------------------------------------------------------------------------------

TValueShape TNumberFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Number;
  s.Min = settings_.Min;
  s.Max = settings_.Max;
  s.Step = settings_.Step;
  s.Unit = settings_.Unit;
  s.ReadOnly = settings_.ReadOnly;
  return s;
}

std::string TNumberFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  return std::to_string(StoredInteger(context.Index, bytes));
}

bool TNumberFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                          TParseProblem& problem) const {
  long long value = 0;
  double decimal = 0;
  // With DecimalInput, a decimal is rounded half away from zero ("2.5" gives 3). The 1e18 limit
  // keeps llround inside long long. Text that is not a decimal is still tried as an integer.
  if (settings_.DecimalInput && ReadDecimal(text, decimal) && std::fabs(decimal) < 1e18)
    value = std::llround(decimal);
  else if (!ReadInteger(text, value))
    return problem.Fail(TParseProblem::Invalid, "ожидается целое число");
  const TIntegerRange kind = KindRange(StorageKindOf(context.Index));
  // Equal Min and Max mean no range of its own, so the storage kind's range applies: Min = Max = 0
  // on a Word field gives 0 to 65535.
  const double lo = settings_.Min != settings_.Max ? settings_.Min : static_cast<double>(kind.Min);
  const double hi = settings_.Min != settings_.Max ? settings_.Max : static_cast<double>(kind.Max);
  if (value < lo || value > hi)
    return problem.Range(std::string(Trimmed(text)), IntegerText(lo), IntegerText(hi));
  // Called after the range check; its result is not looked at.
  PutStoredInteger(context.Index, value, bytes);
  return true;
}

TValueShape TContrastFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Number;
  s.Min = kContrastShownMin;
  s.Max = kContrastShownMax;
  s.Unit = "%";
  return s;
}

std::string TContrastFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  // The spin box holds the shown value within its range.
  return std::to_string(std::clamp(ContrastShown(bytes[0]), kContrastShownMin, kContrastShownMax));
}

bool TContrastFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                            TParseProblem& problem) const {
  long long shown = 0;
  if (!ReadInteger(text, shown)) return problem.Fail(TParseProblem::Invalid, "ожидается целое число");
  if (shown < kContrastShownMin || shown > kContrastShownMax)
    return problem.Range(std::string(Trimmed(text)), std::to_string(kContrastShownMin),
                         std::to_string(kContrastShownMax));
  // The shown percentage is converted to the stored byte by ContrastStored.
  bytes[0] = ContrastStored(static_cast<double>(shown));
  return true;
}

// --- decimals -------------------------------------------------------------------------------------

TValueShape TDecimalFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  s.Min = settings_.Min;
  s.Max = settings_.Max;
  s.Decimals = settings_.Decimals;
  s.PlusSign = settings_.PlusSign;
  s.Unit = settings_.Unit;
  s.ReadOnly = settings_.ReadOnly;
  return s;
}

std::string TDecimalFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return DecimalText(StoredFloat(bytes), settings_.Decimals, settings_.PlusSign);
}

bool TDecimalFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                           TParseProblem& problem) const {
  double value = 0;
  if (!ReadDecimal(text, value)) return problem.Fail(TParseProblem::Invalid, "ожидается число");
  // What the box takes is what it shows: the value to its decimals.
  const std::string shown = DecimalText(value, settings_.Decimals, false);
  ReadDecimal(shown, value);
  // The stored value is the rounded one, so the next Text shows what was typed to its decimals.
  const float stored = static_cast<float>(value);
  // Compared in float, after rounding, so a value that rounds onto a bound passes. The negated
  // test also refuses a value that compares false both ways. Equal Min and Max mean no range.
  if (settings_.Min != settings_.Max &&
      !(stored >= static_cast<float>(settings_.Min) && stored <= static_cast<float>(settings_.Max)))
    return problem.Range(std::string(Trimmed(text)), BoundText(settings_.Min, settings_.Decimals),
                         BoundText(settings_.Max, settings_.Decimals));
  PutStoredFloat(stored, bytes);
  return true;
}

// --- choices --------------------------------------------------------------------------------------

TValueShape TChoiceFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Choice;
  s.Choices = settings_.Choices;
  s.ReadOnly = settings_.ReadOnly;
  return s;
}

std::string TChoiceFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  const long long value = StoredInteger(context.Index, bytes);
  // The first choice with the stored value names it. Otherwise the name of the Otherwise value
  // stands for any unlisted value, and only then the unknown pattern with the number.
  for (const TChoiceName& c : settings_.Choices)
    if (c.Value == value) return std::string(c.Name);
  if (settings_.Otherwise)
    for (const TChoiceName& c : settings_.Choices)
      if (c.Value == *settings_.Otherwise) return std::string(c.Name);
  return Format(settings_.UnknownPattern, {value});
}

bool TChoiceFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                          TParseProblem& problem) const {
  text = Trimmed(text);
  for (const TChoiceName& c : settings_.Choices) {
    if (c.Name != text) continue;
    // A name in NotSettable is refused with that name in the message, even though Text can show
    // it.
    if (std::find(settings_.NotSettable.begin(), settings_.NotSettable.end(), c.Value) !=
        settings_.NotSettable.end())
      return problem.Fail(TParseProblem::Refused, Format(settings_.NotSettableText, {std::string(c.Name)}));
    PutStoredInteger(context.Index, c.Value, bytes);
    return true;
  }
  // A value the list lacks, as it is shown.
  const std::string_view pattern = settings_.UnknownPattern;
  const size_t at = pattern.find("%d");
  // The text must be longer than the pattern without its "%d", and share its leading and trailing
  // parts. E.g. pattern "Неизвестное значение (%d)" and text "Неизвестное значение (7)" leave the
  // digits "7".
  if (at != std::string_view::npos && text.size() > pattern.size() - 2 &&
      text.substr(0, at) == pattern.substr(0, at) && text.ends_with(pattern.substr(at + 2))) {
    long long value = 0;
    const std::string_view digits = text.substr(at, text.size() - (pattern.size() - 2));
    // The digits must have no surrounding blanks and must fit the storage kind; otherwise the list
    // of names is given.
    if (ReadInteger(digits, value) && digits == Trimmed(digits) &&
        PutStoredInteger(context.Index, value, bytes))
      return true;
  }
  std::vector<std::string> names;
  for (const TChoiceName& c : settings_.Choices) names.emplace_back(c.Name);
  return problem.Fail(TParseProblem::Invalid, "допустимые значения: " + JoinParts(names));
}

// --- boxes ----------------------------------------------------------------------------------------

TValueShape TBoxFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Box;
  s.Inverted = inverted_;
  s.ReadOnly = readOnly_;
  // The choice values follow the inversion: when inverted, the yes choice stores 0.
  s.Choices = {{inverted_ ? 0 : 1, kYes}, {inverted_ ? 1 : 0, kNo}};
  return s;
}

std::string TBoxFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  // Any nonzero byte counts as set before the inversion is applied.
  return std::string(YesNo((bytes[0] != 0) != inverted_));
}

bool TBoxFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                       TParseProblem& problem) const {
  bool ticked = false;
  if (!ReadYesNo(text, ticked))
    return problem.Fail(TParseProblem::Invalid,
                        "допустимые значения: " + std::string(kYes) + ", " + std::string(kNo));
  // Writes 1 or 0 only; e.g. inverted and yes gives 0.
  bytes[0] = ticked != inverted_ ? 1 : 0;
  return true;
}

// --- texts ----------------------------------------------------------------------------------------

TValueShape TTextFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Text;
  s.MaxLength = maxLength_;
  s.ReadOnly = readOnly_;
  return s;
}

std::string TTextFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return FieldText(bytes);
}

bool TTextFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                        TParseProblem& problem) const {
  // A maxLength_ of 0 or less means the whole field is room.
  const size_t room = maxLength_ > 0 ? static_cast<size_t>(maxLength_) : bytes.size();
  if (std::string why; !Cp1251Only(text, why)) return problem.Fail(TParseProblem::Invalid, why);
  if (!PutFieldText(text, bytes, room))
    return problem.Fail(TParseProblem::Invalid, Format("не более %d символов", {static_cast<int>(room)}));
  return true;
}

TValueShape TBuildDateFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Date;
  s.ReadOnly = true;
  return s;
}

std::string TBuildDateFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return MeterDateText(FieldText(bytes));
}

bool TBuildDateFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                             TParseProblem& problem) const {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  TDateTimeParts p;
  std::string written(Trimmed(text));
  // A date goes back into the compiler's form; any other text was shown as it is.
  if (written.size() == 10 && ReadDateTime(written, p) && p.Year <= 9999) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s %2d %04d", kMonths[p.Month - 1], p.Day, p.Year);
    written = buf;
  }
  if (!PutFieldText(written, bytes, bytes.size()))
    return problem.Fail(TParseProblem::Invalid,
                        Format("не более %d символов", {static_cast<int>(bytes.size())}));
  return true;
}

// --- addresses ------------------------------------------------------------------------------------

TValueShape TAddressFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Address;
  // Fifteen characters is the longest address: four three-digit parts and three dots.
  s.MaxLength = 15;
  return s;
}

std::string TAddressFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  std::string out;
  for (size_t i = 0; i < 4; ++i) out += (i ? "." : "") + std::to_string(bytes[i]);
  return out;
}

bool TAddressFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                           TParseProblem& problem) const {
  uint8_t octets[4];
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The first three parts end at the next dot; the fourth runs to the end, so a fifth
    // dot-separated part makes it fail to read as an integer.
    const size_t dot = part < 3 ? text.find('.', start) : text.size();
    if (dot == std::string_view::npos) return problem.Fail(TParseProblem::Invalid, "ожидается адрес a.b.c.d");
    std::string item;
    for (char c : text.substr(start, dot - start))
      if (c != ' ') item += c;
    long long v = 0;
    // Signs are refused, as are empty parts and values above 255.
    if (item.empty() || item[0] == '+' || item[0] == '-' || !ReadInteger(item, v) || v > 255)
      return problem.Fail(TParseProblem::Invalid, "ожидается адрес a.b.c.d");
    octets[part] = static_cast<uint8_t>(v);
    start = dot + 1;
  }
  // The octets are written only after all four parse, so a failure leaves the bytes as they were.
  std::copy(octets, octets + 4, bytes.begin());
  return true;
}

// --- dates ----------------------------------------------------------------------------------------

namespace {

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// Six bytes: day, month, year after 2000, hour, minute, second.
TDateTimeParts MeterParts(std::span<const uint8_t> b) { return {b[0], b[1], 2000 + b[2], b[3], b[4], b[5]}; }

}  // namespace

TValueShape TMeterDateTimeFormat::Shape() const {
  TValueShape s;
  s.Kind = mode_ == Full ? TValueKind::DateTime : TValueKind::Date;
  s.ReadOnly = mode_ == Calculated;
  return s;
}

std::string TMeterDateTimeFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  const std::span<const uint8_t> b = bytes.first(6);
  // Six zero bytes stand for no date and show as empty text.
  if (AllZero(b)) return {};
  const TDateTimeParts p = MeterParts(b);
  // A calculated date that is not a valid calendar date also shows as empty.
  if (mode_ == Calculated && !IsValidDate(p.Day, p.Month, p.Year)) return {};
  return mode_ == Full ? DateTimeText(p) : DateText(p);
}

bool TMeterDateTimeFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                                 TParseProblem& problem) const {
  if (Trimmed(text).empty()) {
    // Empty text stores the six zero bytes that Text shows as empty.
    std::fill_n(bytes.begin(), 6, 0);
    return true;
  }
  TDateTimeParts p;
  const bool dateOnly = mode_ != Full;
  // A date-only field takes just the ten characters of a date, without a time.
  if (!ReadDateTime(text, p) || (dateOnly && Trimmed(text).size() != 10))
    return problem.Fail(TParseProblem::Invalid, dateOnly ? "ожидается дата дд.мм.гггг"
                                                         : "ожидается дата и время дд.мм.гггг чч:мм:сс");
  // The year is stored as one byte after 2000, so 2000 to 2255 is all it can hold.
  if (p.Year < 2000 || p.Year > 2255)
    return problem.Range(std::string(Trimmed(text)), dateOnly ? "01.01.2000" : "01.01.2000 00:00:00",
                         dateOnly ? "31.12.2255" : "31.12.2255 23:59:59");
  bytes[0] = static_cast<uint8_t>(p.Day);
  bytes[1] = static_cast<uint8_t>(p.Month);
  bytes[2] = static_cast<uint8_t>(p.Year - 2000);
  // A date-only field leaves the time bytes as they were.
  if (!dateOnly) {
    bytes[3] = static_cast<uint8_t>(p.Hour);
    bytes[4] = static_cast<uint8_t>(p.Minute);
    bytes[5] = static_cast<uint8_t>(p.Second);
  }
  return true;
}

TValueShape TCalendarDateTimeFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::DateTime;
  s.ReadOnly = true;
  return s;
}

std::string TCalendarDateTimeFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  const double days = Get<double>(bytes);
  TDateTimeParts p;
  // A stored 0 shows as empty, and a value DaysToParts cannot convert shows as the bare number.
  if (days == 0) return {};
  if (!DaysToParts(days, p)) return FloatToStr(days);
  return DateTimeMinutesText(p);
}

bool TCalendarDateTimeFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                                    TParseProblem& problem) const {
  if (Trimmed(text).empty()) {
    // Empty text stores 0, which Text shows as empty.
    Put<double>(bytes, 0.0);
    return true;
  }
  TDateTimeParts p;
  if (!ReadDateTime(text, p))
    return problem.Fail(TParseProblem::Invalid, "ожидается дата и время дд.мм.гггг чч:мм");
  Put<double>(bytes, PartsToDays(p));
  return true;
}

// --- ratios and voltages --------------------------------------------------------------------------

TValueShape TRatioFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  s.Decimals = 3;
  return s;
}

std::string TRatioFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return RatioText(StoredFloat(bytes));
}

bool TRatioFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                         TParseProblem& problem) const {
  double ratio = 0;
  if (!ParseRatio(Trimmed(text), ratio))
    return problem.Fail(TParseProblem::Invalid, RatioRefusal(Trimmed(text)));
  PutStoredFloat(static_cast<float>(ratio), bytes);
  return true;
}

TValueShape TNominalVoltageFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  s.Decimals = 3;
  s.Unit = "В";
  return s;
}

std::string TNominalVoltageFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return NominalVoltageText(StoredFloat(bytes));
}

bool TNominalVoltageFormat::Parse(std::string_view text, std::span<uint8_t> bytes,
                                  const TFormatContext& context, TParseProblem& problem) const {
  double volts = 0;
  if (!ReadDecimal(text, volts)) return problem.Fail(TParseProblem::Invalid, "ожидается число");
  // The field's own range, in the input kind and ratio the same configuration holds: what the
  // section would put its default in place of is refused here, with the section's reason.
  const std::span<const uint8_t> kind = context.Of(pi::VoltageInput);
  // The check runs only when the input-kind byte is present and no greater than vikTransformer.
  // The ratio then defaults to 1 when it is absent, ratio use to true, and the line range is used
  // for the line-voltage index.
  if (kind.size() == 1 && kind[0] <= vikTransformer) {
    const std::span<const uint8_t> ratio = context.Of(pi::VoltageTransformerRatio);
    const std::span<const uint8_t> use = context.Of(pi::TransformationUse);
    const TVoltageRange range = NominalVoltageRange(
        static_cast<TVoltageInputKind>(kind[0]), ratio.size() == sizeof(float) ? StoredFloat(ratio) : 1.0,
        use.size() == 1 ? RatiosUsedFromCode(use[0]) : true, context.Index == pi::NominalLineVoltage);
    const TNominalVoltageEntry entry = EnterNominalVoltage(text, range);
    // The refusal carries the section's reason with the unit appended; an accepted value is stored
    // as read by ReadDecimal.
    if (!entry.Taken) return problem.Fail(TParseProblem::Refused, entry.Reason + " В.");
  }
  PutStoredFloat(static_cast<float>(volts), bytes);
  return true;
}

// --- intervals ------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kSeconds = "с";
constexpr std::string_view kMinutes = "мин";

bool Allowed(TMeasuringIntervalKind kind, long long value) {
  // A byte value is allowed only if the kind's list holds it.
  for (uint8_t v : MeasuringIntervalValues(kind))
    if (v == value) return true;
  return false;
}

std::string AllowedText(TMeasuringIntervalKind kind) {
  std::vector<std::string> values;
  for (uint8_t v : MeasuringIntervalValues(kind))
    values.push_back(std::to_string(MeasuringIntervalShowingValue(kind, v)));
  return "допустимые значения: " + JoinParts(values);
}

}  // namespace

TValueShape TIntervalFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Number;
  const auto values = MeasuringIntervalValues(kind_);
  // The first and last values of the kind's list, as shown, give the spin box's bounds.
  s.Min = MeasuringIntervalShowingValue(kind_, values.front());
  s.Max = MeasuringIntervalShowingValue(kind_, values.back());
  s.Unit = kind_ == TMeasuringIntervalKind::Millisec  ? "мс"
           : kind_ == TMeasuringIntervalKind::Minutes ? kMinutes
                                                      : "";
  return s;
}

std::string TIntervalFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  if (kind_ != TMeasuringIntervalKind::SecondsMinutes)
    return std::to_string(MeasuringIntervalShowingValue(kind_, bytes[0]));
  const int seconds = SecondsMinutesByteToSeconds(bytes[0]);
  const TSecondsMinutesChoice choice = SecondsMinutesChoice(seconds);
  std::string text = std::to_string(choice.Value) + " " + std::string(choice.Minutes ? kMinutes : kSeconds);
  // A byte whose seconds are not a listed choice still shows, marked as not listed.
  if (!SecondsMinutesListed(seconds)) text += std::string(" — ") + kIntervalNotListed;
  return text;
}

bool TIntervalFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                            TParseProblem& problem) const {
  text = Trimmed(text);
  if (kind_ != TMeasuringIntervalKind::SecondsMinutes) {
    long long shown = 0;
    if (!ReadInteger(text, shown)) return problem.Fail(TParseProblem::Invalid, "ожидается целое число");
    // Milliseconds are stored in tens: "250" stores 25, and "255" is refused because it is not a
    // multiple of 10.
    const long long value = kind_ == TMeasuringIntervalKind::Millisec ? shown / 10 : shown;
    if ((kind_ == TMeasuringIntervalKind::Millisec && shown % 10 != 0) || !Allowed(kind_, value))
      return problem.Fail(TParseProblem::Invalid, AllowedText(kind_));
    bytes[0] = static_cast<uint8_t>(value);
    return true;
  }
  const size_t blank = text.rfind(' ');
  // The unit is the text after the last blank; with no blank it stays empty and the text is
  // refused.
  const std::string_view unit = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  long long count = 0;
  const char* expected = "ожидается интервал: число и единица (с или мин), например \"30 с\"";
  if ((unit != kSeconds && unit != kMinutes) || !ReadInteger(text.substr(0, blank), count))
    return problem.Fail(TParseProblem::Invalid, expected);
  const long long seconds = unit == kMinutes ? count * 60 : count;
  // The typed count itself must be in the kind's list, and the seconds may not exceed 127 × 60 =
  // 7620; "2 мин" gives 120 seconds.
  if (!Allowed(kind_, count) || seconds > 127 * 60)
    return problem.Fail(TParseProblem::Invalid, AllowedText(kind_));
  bytes[0] = SecondsToSecondsMinutesByte(static_cast<int>(seconds));
  return true;
}

// --- numbers with their unit ----------------------------------------------------------------------

TValueShape TSuffixedNumberFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  s.ReadOnly = true;
  return s;
}

std::string TSuffixedNumberFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  const double value = StorageKindOf(context.Index) == TStorageKind::Float
                           ? StoredFloat(bytes)
                           : StoredInteger(context.Index, bytes);
  // A float or integer value, depending on the storage kind, formatted with pattern_ and followed
  // by suffix_.
  return FormatFloat(pattern_, value) + std::string(suffix_);
}

bool TSuffixedNumberFormat::Parse(std::string_view text, std::span<uint8_t> bytes,
                                  const TFormatContext& context, TParseProblem& problem) const {
  text = Trimmed(text);
  double value = 0;
  // The number is what precedes suffix_, compared after trimming the text.
  if (!text.ends_with(suffix_) || !ReadDecimal(text.substr(0, text.size() - suffix_.size()), value))
    return problem.Fail(TParseProblem::Invalid,
                        "ожидается число и \"" + std::string(Trimmed(suffix_)) + "\"");
  if (StorageKindOf(context.Index) == TStorageKind::Float) {
    PutStoredFloat(static_cast<float>(value), bytes);
    return true;
  }
  // An integer kind takes only whole values within its range.
  if (value != std::trunc(value) || !PutStoredInteger(context.Index, static_cast<long long>(value), bytes))
    return problem.Fail(TParseProblem::Invalid, "ожидается целое число");
  return true;
}

namespace {

struct TPrefix {
  std::string_view Name;
  double Factor;
};
// Tried in turn: giga, mega, kilo, then the bare unit.
constexpr TPrefix kPrefixes[] = {{"Г", 1e9}, {"М", 1e6}, {"к", 1e3}, {"", 1}};

}  // namespace

TValueShape TMaxPowerValueFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  s.Decimals = 3;
  s.ReadOnly = true;
  return s;
}

std::string TMaxPowerValueFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  // The grid leaves a maximum without its time empty.
  const std::span<const uint8_t> time = context.Of(context.Index + 1);
  if (time.size() >= sizeof(double) && Get<double>(time) == 0) return {};
  const TScaledPower scaled = ScaleMaxPower(StoredFloat(bytes), std::string(unit_));
  return scaled.Number + " " + scaled.Unit;
}

bool TMaxPowerValueFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                                 TParseProblem& problem) const {
  text = Trimmed(text);
  if (text.empty()) {
    // Empty text stores 0.
    PutStoredFloat(0, bytes);
    return true;
  }
  const size_t blank = text.rfind(' ');
  double value = 0;
  if (blank != std::string_view::npos && ReadDecimal(text.substr(0, blank), value))
    for (const TPrefix& prefix : kPrefixes)
      if (text.substr(blank + 1) == std::string(prefix.Name) + std::string(unit_)) {
        PutStoredFloat(static_cast<float>(value * prefix.Factor), bytes);
        return true;
      }
  return problem.Fail(TParseProblem::Invalid,
                      "ожидается число и единица измерения (" + std::string(unit_) + ")");
}

// --- IEC records ----------------------------------------------------------------------------------

namespace {

constexpr const char* kIECUnknownMode = "Неизвестное значение (%d)";

uint8_t ModeOf(bool limit, uint8_t stored) {
  return limit ? IECLimitModeFromStored(stored) : IECIncrementModeFromStored(stored);
}

}  // namespace

TValueShape TIECModeFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Choice;
  const int count = limit_ ? IECLimitModeCount : IECIncrementModeCount;
  // One choice per mode, carrying the mode's stored value, which is the value Parse matches.
  for (uint8_t m = 0; m < count; ++m)
    s.Choices.push_back(limit_ ? TChoiceName{IECLimitModeToStored(m), IECLimitModeText(m)}
                               : TChoiceName{IECIncrementModeToStored(m), IECIncrementModeText(m)});
  return s;
}

std::string TIECModeFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  const uint8_t mode = ModeOf(limit_, bytes[0]);
  // A byte that maps to no mode shows as "Неизвестное значение (N)" with the raw byte.
  if (mode == IECModeUnknown) return Format(kIECUnknownMode, {static_cast<int>(bytes[0])});
  return limit_ ? IECLimitModeText(mode) : IECIncrementModeText(mode);
}

bool TIECModeFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                           TParseProblem& problem) const {
  text = Trimmed(text);
  std::vector<std::string> names;
  // All names are collected before failing, so the message lists every mode.
  for (const TChoiceName& c : Shape().Choices) {
    names.emplace_back(c.Name);
    if (c.Name != text) continue;
    const uint8_t mode = ModeOf(limit_, static_cast<uint8_t>(c.Value));
    if (limit_ && mode == IECLimitModeIncrement) {
      // The cell's rule for an active record: sent by increment only with a lower limit above 0.
      const std::span<const uint8_t> active = context.Of(context.Index - 1),
                                     lower = context.Of(context.Index + 1);
      if (!active.empty() && active[0] != 0 && !lower.empty() && !(StoredFloat(lower) > 0))
        return problem.Fail(TParseProblem::Refused, kIECIncrementModeNeedsPositive);
    }
    // The byte as stored while it still means the mode.
    if (ModeOf(limit_, bytes[0]) != mode) bytes[0] = static_cast<uint8_t>(c.Value);
    return true;
  }
  return problem.Fail(TParseProblem::Invalid, "допустимые значения: " + JoinParts(names));
}

namespace {
constexpr std::string_view kNoData = "н/д";
}  // namespace

TValueShape TIECValueFormat::Shape() const {
  TValueShape s;
  s.Kind = TValueKind::Decimal;
  // Two decimals only with a sword_ and scale 0; bounds are given only with a sword_.
  s.Decimals = sword_ ? (scale_ == 0 ? 2 : 3) : 3;
  if (sword_) {
    s.Min = IECValueMinimum(sword_, scale_);
    s.Max = IECValueMaximum(sword_, scale_);
  }
  return s;
}

std::string TIECValueFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  if (role_ == Upper) {
    // An upper limit's mode lies two parameters before it; in increment mode the upper limit shows
    // as "н/д".
    const std::span<const uint8_t> mode = context.Of(context.Index - 2);
    if (!mode.empty() && IECLimitModeFromStored(mode[0]) == IECLimitModeIncrement)
      return std::string(kNoData);
  }
  return IECFormatValue(StoredFloat(bytes), sword_, scale_);
}

bool TIECValueFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                            TParseProblem& problem) const {
  if (role_ == Increment) {
    // Only an active record has a cell, with its rule of an increment above 0.
    const std::span<const uint8_t> active = context.Of(context.Index - 2);
    if (!active.empty() && active[0] != 0) {
      const TIECCheck check = IECCheckIncrementCell(text);
      if (!check.Ok) return problem.Fail(TParseProblem::Refused, check.Message);
      PutStoredFloat(check.Value, bytes);
      return true;
    }
  }
  // The record as the cell sees it: its mode and the other limit, where they are at hand. The grid
  // lists active records only: an inactive one has no cell whose rules would relate its values.
  TIECParamLimit record(context.Index, {}, 0, sword_, scale_);
  // The record's fields from its first parameter: the active flag, the mode, the lower limit, the
  // upper limit. So the lower limit sits two after the first and the upper three after.
  const int first = context.Index - (role_ == Upper ? 3 : 2);
  if (role_ == Increment) {
    // An inactive record's increment is checked as a limit with both bounds infinite, so only the
    // value itself is judged.
    record.LowerLimit = -std::numeric_limits<float>::infinity();
    record.UpperLimit = std::numeric_limits<float>::infinity();
    const TIECCheck check = IECCheckLimitCell(record, false, text);
    if (!check.Ok) return problem.Fail(TParseProblem::Refused, check.Message);
    PutStoredFloat(check.Value, bytes);
    return true;
  }
  const std::span<const uint8_t> active = context.Of(first), mode = context.Of(first + 1),
                                 lower = context.Of(first + 2), upper = context.Of(first + 3);
  if (Trimmed(text) == kNoData) {
    // "н/д" is taken for an upper limit whose mode is unknown or increment, leaving the bytes;
    // anywhere else it is refused.
    if (role_ == Upper && (mode.empty() || IECLimitModeFromStored(mode[0]) == IECLimitModeIncrement))
      return true;
    return problem.Fail(TParseProblem::Refused, kIECNotANumber);
  }
  const std::span<const uint8_t> other = role_ == Upper ? lower : upper;
  // Only an active record with its mode and the other limit at hand relates the two limits.
  // Otherwise the mode is 0 and the bounds are infinite.
  const bool related = !active.empty() && active[0] != 0 && !mode.empty() && !other.empty();
  record.SendMode = related ? IECLimitModeFromStored(mode[0]) : 0;
  record.LowerLimit =
      related && !lower.empty() ? StoredFloat(lower) : -std::numeric_limits<float>::infinity();
  record.UpperLimit = related && !upper.empty() ? StoredFloat(upper) : std::numeric_limits<float>::infinity();
  const TIECCheck check = IECCheckLimitCell(record, role_ == Upper, text);
  if (!check.Ok) return problem.Fail(TParseProblem::Refused, check.Message);
  PutStoredFloat(check.Value, bytes);
  return true;
}

// --- raw bytes ------------------------------------------------------------------------------------

TValueShape TRawFormat::Shape() const { return {}; }

std::string TRawFormat::Text(std::span<const uint8_t> bytes, const TFormatContext&) const {
  return HexText(bytes);
}

bool TRawFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext&,
                       TParseProblem& problem) const {
  // The text must give exactly as many hex bytes as the field holds, as the message says.
  if (!ReadHex(text, bytes))
    return problem.Fail(TParseProblem::Invalid, Format("ожидается %d байт в шестнадцатеричном виде",
                                                       {static_cast<int>(bytes.size())}));
  return true;
}
