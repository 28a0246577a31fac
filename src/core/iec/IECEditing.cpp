/*
 * Checks and applies edits to the limits and increments of IEC parameters. Cell text is parsed by
 * IECParseNumber, checked against the SWORD range when the parameter has one, and rounded to the
 * precision the cell shows. It is then checked against the other limit or against the rule of the
 * increment mode. The common functions do the same for all active parameters at once: a breached
 * SWORD range gives a question instead of a refusal, and the apply step skips those parameters.
 * TIECActiveParamOrder keeps the active parameters sorted by their index in the full folder list,
 * so lookups and inserts use binary search.
 */
#include "core/iec/IECEditing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/iec/IECParamsDesc.h"

const char* const kIECNotANumber = "Некорректный ввод данных. Это должно быть число ";
const char* const kIECLowerNotBelowUpper = "Некорректный ввод данных. Н.Предел должен быть меньше В.Предела";
const char* const kIECIncrementModeNeedsPositive =
    "Некорректный ввод данных. Для режима передачи \"По приращению\" значение приращения должно быть > 0";
const char* const kIECIncrementNotPositive = "Некорректный ввод данных. Приращение должно быть > 0";

// With sword set, the pattern depends only on scaleKind. Otherwise the number of decimals falls as
// the integer digits of the magnitude grow.
std::string IECValuePattern(double value, uint8_t sword, uint8_t scaleKind) {
  if (sword) return scaleKind == 0 ? "0.00" : "0.000";
  const double magnitude = std::fabs(value);
  // NaN fails the comparison as well, so it also gets the exponent pattern, like any magnitude
  // above the int64 range.
  if (!(magnitude <= 9223372036854775807.0)) return "0.0E-00";
  int digits = 1;
  // Counts the integer digits. For 1234.5 the loop goes 1234, 123, 12, 1, giving 4 digits and
  // "0.000". For 123456.7 it gives 6 digits and "0.00".
  for (double v = std::floor(magnitude); v >= 10.0; v = std::floor(v / 10.0)) ++digits;
  if (digits >= 8) return "0";
  if (digits == 7) return "0.0";
  if (digits == 6) return "0.00";
  return "0.000";
}

std::string IECFormatValue(double value, uint8_t sword, uint8_t scaleKind) {
  return FormatFloat(IECValuePattern(value, sword, scaleKind), value);
}

std::string IECFormatLimit(const TIECParamLimit& param, double value) {
  return IECFormatValue(value, param.Sword, param.ScaleKind);
}

std::string IECUpperLimitText(const TIECParamLimit& param) {
  return param.SendMode == IECLimitModeIncrement ? "н/д" : IECFormatLimit(param, param.UpperLimit);
}

// Leading and trailing spaces and tabs are trimmed, and a comma is read as the decimal point. Text
// that is empty, starts with '+', has anything left after the number, or is infinite or NaN gives
// nullopt. For example, " -1,5 " gives -1.5, while "1,234.5" becomes "1.234.5" and fails.
std::optional<double> IECParseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty() || s.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool IECNumberCharAccepted(char32_t ch) {
  // Control characters below 0x20 and DEL pass so that editing keys still work. Of the printable
  // characters, only digits, '-', '.' and ',' are accepted, so '+' and exponent letters cannot be
  // typed.
  return ch < 0x20 || ch == 0x7F || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == ',';
}

namespace {

std::string RangeMessage(uint8_t sword, uint8_t scaleKind) {
  return std::string(kIECNotANumber) +
         Format("в диапазоне %3.2f .. %3.2f",
                {IECValueMinimum(sword, scaleKind), IECValueMaximum(sword, scaleKind)});
}

bool InRange(double value, uint8_t sword, uint8_t scaleKind) {
  // The ranges are decimal figures; a float of the same figure must pass.
  const double eps = 1e-9;
  // The bounds come from IECValueMinimum and IECValueMaximum for the same sword and scale kind.
  return value >= IECValueMinimum(sword, scaleKind) - eps && value <= IECValueMaximum(sword, scaleKind) + eps;
}

// The number as the cell will show it, read back.
float Rounded(double value, uint8_t sword, uint8_t scaleKind) {
  std::string shown = IECFormatValue(value, sword, scaleKind);
  // Spaces inside the formatted text are removed, since IECParseNumber trims only those at the
  // ends. When the shown text does not parse, the unrounded value is kept.
  std::erase(shown, ' ');
  if (auto v = IECParseNumber(shown)) return static_cast<float>(*v);
  return static_cast<float>(value);
}

// A refusal carries the value 0 and the message.
TIECCheck Refuse(std::string message) { return {false, 0, std::move(message)}; }

}  // namespace

// The SWORD range is checked only for a parameter with Sword, and on the unrounded number.
// Comparisons then use the rounded float. Outside the increment mode, the new value takes the
// place of its own limit and the lower must stay strictly below the upper: setting the upper to 5
// while the lower is 5 is refused. In the increment mode, only the lower cell must be above 0.
TIECCheck IECCheckLimitCell(const TIECParamLimit& param, bool upper, std::string_view text) {
  const std::optional<double> number = IECParseNumber(text);
  if (!number) return Refuse(kIECNotANumber);
  if (param.Sword && !InRange(*number, param.Sword, param.ScaleKind))
    return Refuse(RangeMessage(param.Sword, param.ScaleKind));
  const float value = Rounded(*number, param.Sword, param.ScaleKind);
  const bool incrementMode = param.SendMode == IECLimitModeIncrement;
  if (!incrementMode) {
    const float lower = upper ? param.LowerLimit : value;
    const float upperLimit = upper ? value : param.UpperLimit;
    if (!(lower < upperLimit)) return Refuse(kIECLowerNotBelowUpper);
  } else if (!upper && !(value > 0)) {
    return Refuse(kIECIncrementModeNeedsPositive);
  }
  return {true, value, {}};
}

TIECCheck IECCheckIncrementCell(std::string_view text) {
  const std::optional<double> number = IECParseNumber(text);
  if (!number) return Refuse(kIECNotANumber);
  const float value = Rounded(*number, 0, 0);
  if (!(value > 0)) return Refuse(kIECIncrementNotPositive);
  return {true, value, {}};
}

// An empty string means the mode can be set. The increment mode needs a LowerLimit above 0.
std::string IECCheckLimitMode(const TIECParamLimit& param, uint8_t mode) {
  if (mode == IECLimitModeIncrement && !(param.LowerLimit > 0)) return kIECIncrementModeNeedsPositive;
  return {};
}

void IECSetLimitMode(TIECParamLimit& param, uint8_t mode) {
  param.SendMode = mode;
  // Entering the increment mode moves UpperLimit to the range maximum of the parameter's sword and
  // scale kind. Other modes leave both limits as they are.
  if (mode == IECLimitModeIncrement)
    param.UpperLimit = static_cast<float>(IECValueMaximum(param.Sword, param.ScaleKind));
}

// A Message means refusal. A Question means the user is asked before applying. In the increment
// mode the upper text is ignored.
TIECCommonLimitsCheck IECCheckCommonLimits(const std::vector<TCustomIECParam*>& active, uint8_t mode,
                                           std::string_view lowerText, std::string_view upperText) {
  TIECCommonLimitsCheck check;
  const std::optional<double> lower = IECParseNumber(lowerText);
  if (!lower) {
    check.Message = kIECNotANumber;
    return check;
  }
  // Both limits are compared as floats, so two distinct inputs can collapse to one float and be
  // refused. For example, 1.00000001 and 1.00000002 both become 1.0f.
  check.Lower = static_cast<float>(*lower);
  if (mode == IECLimitModeIncrement) {
    // The next float above Lower, e.g. 0.50000006 for 0.5, so the SWORD check below covers a
    // one-point range.
    check.Upper = std::nextafter(check.Lower, std::numeric_limits<float>::infinity());
  } else {
    const std::optional<double> upper = IECParseNumber(upperText);
    if (!upper) {
      check.Message = kIECNotANumber;
      return check;
    }
    check.Upper = static_cast<float>(*upper);
    if (!(check.Lower < check.Upper)) {
      check.Message = kIECLowerNotBelowUpper;
      return check;
    }
  }
  if (mode == IECLimitModeIncrement && !(check.Lower > 0)) {
    check.Message = kIECIncrementModeNeedsPositive;
    return check;
  }
  // Each active parameter is taken as a limit parameter. Only the first one whose SWORD range
  // excludes either limit builds the question, and parameters without Sword never do.
  for (TCustomIECParam* p : active) {
    const auto* limit = static_cast<const TIECParamLimit*>(p);
    if (limit->Sword && !(InRange(check.Lower, limit->Sword, limit->ScaleKind) &&
                          InRange(check.Upper, limit->Sword, limit->ScaleKind))) {
      check.Question =
          Format(
              "Заданные значения пределов выходят за границы SWORD-диапазона [%3.2f .. %3.2f], который "
              "используется для некоторых параметров МЭК. Возможно нарушены допустимые границы других "
              "SWORD-диапазонов. Для таких параметров заданные значения не смогут быть применены.",
              {IECValueMinimum(limit->Sword, limit->ScaleKind),
               IECValueMaximum(limit->Sword, limit->ScaleKind)}) +
          "\r\nПродолжить выполнение операции?";
      break;
    }
  }
  return check;
}

std::string IECApplyCommonLimits(const std::vector<TCustomIECParam*>& active, uint8_t mode, float lower,
                                 float upper) {
  int changed = 0;
  for (TCustomIECParam* p : active) {
    auto* limit = static_cast<TIECParamLimit*>(p);
    // Parameters whose SWORD range excludes either limit stay unchanged and are not counted. For
    // example, with 5 active and 2 skipped, the message reports 3 of 5.
    if (limit->Sword &&
        !(InRange(lower, limit->Sword, limit->ScaleKind) && InRange(upper, limit->Sword, limit->ScaleKind)))
      continue;
    limit->LowerLimit = lower;
    limit->UpperLimit = upper;
    // In the increment mode this then overwrites the upper limit just set with the range maximum.
    IECSetLimitMode(*limit, mode);
    ++changed;
  }
  return Format("Изменены режимы и пределы активных параметров: %d из %d",
                {changed, static_cast<int>(active.size())});
}

std::string IECCheckCommonIncrement(std::string_view text, float& value) {
  const std::optional<double> number = IECParseNumber(text);
  // On success the value is written and the result is empty. On failure the value is left
  // untouched. Unlike IECCheckIncrementCell, the number is not rounded to the cell's precision.
  if (!number || !(*number > 0)) return kIECIncrementNotPositive;
  value = static_cast<float>(*number);
  return {};
}

std::string IECApplyCommonIncrement(const std::vector<TCustomIECParam*>& active, uint8_t mode,
                                    float increment) {
  // Every active parameter gets the mode and the increment, so both counts in the message are the
  // list size.
  for (TCustomIECParam* p : active) {
    auto* param = static_cast<TIECParamIncrement*>(p);
    param->SendMode = mode;
    param->Increment = increment;
  }
  const int count = static_cast<int>(active.size());
  return Format("Изменены режимы и приращения активных параметров: %d из %d", {count, count});
}

TIECActiveParamOrder::TIECActiveParamOrder(const std::vector<TFolderParam*>& folders) {
  const TCustomIECParamListFolderIterator iterator(&folders);
  all_ = iterator.Params();
  rank_.reserve(all_.size());
  // The rank is a parameter's index in the folder iteration order. Rebuild collects the active
  // ones in that order, so active_ stays sorted by rank.
  for (size_t i = 0; i < all_.size(); ++i) rank_.emplace(all_[i], static_cast<int>(i));
  Rebuild();
}

void TIECActiveParamOrder::Rebuild() {
  active_.clear();
  for (TCustomIECParam* p : all_)
    if (p->Active()) active_.push_back(p);
}

// An inactive parameter throws. rank_.at throws std::out_of_range for a parameter that is not
// among the folders. A parameter already in the list is not added twice; its position is returned.
// The result is always the index in active_.
int TIECActiveParamOrder::Insert(TCustomIECParam* param) {
  if (!param->Active()) throw Exception("Добавляемый параметр д.б. активным");
  const int rank = rank_.at(param);
  auto it = std::lower_bound(active_.begin(), active_.end(), rank,
                             [this](const TCustomIECParam* p, int r) { return rank_.at(p) < r; });
  if (it != active_.end() && *it == param) return static_cast<int>(it - active_.begin());
  it = active_.insert(it, param);
  return static_cast<int>(it - active_.begin());
}

// Returns -1 for a parameter unknown to the folders or not in the active list.
int TIECActiveParamOrder::Position(const TCustomIECParam* param) const {
  auto found = rank_.find(param);
  if (found == rank_.end()) return -1;
  auto it = std::lower_bound(active_.begin(), active_.end(), found->second,
                             [this](const TCustomIECParam* p, int r) { return rank_.at(p) < r; });
  return it != active_.end() && *it == param ? static_cast<int>(it - active_.begin()) : -1;
}

// Returns the removed position, or -1 with nothing removed.
int TIECActiveParamOrder::Remove(const TCustomIECParam* param) {
  const int position = Position(param);
  if (position >= 0) active_.erase(active_.begin() + position);
  return position;
}
