#pragma once
// What the channel pages decide when the user edits IEC parameters: how a value is shown, the
// checks of a value typed into a cell or into the common-values dialogs with their messages, what
// choosing a send mode does to the limits, and the order of the grid of active parameters.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/iec/IECFolders.h"
#include "core/iec/IECParams.h"

// The pattern a value is shown with: "0.00" (SWORD scale 0), "0.000" (scales 1 and 2), and for
// floats by the number of digits of the integer part.
std::string IECValuePattern(double value, uint8_t sword, uint8_t scaleKind);
// The value as a grid cell shows it (decimal comma).
std::string IECFormatValue(double value, uint8_t sword, uint8_t scaleKind);
std::string IECFormatLimit(const TIECParamLimit& param, double value);
// The upper-limit cell: "н/д" in mode "По приращению".
std::string IECUpperLimitText(const TIECParamLimit& param);

// A number as typed: both "," and "." are the decimal separator; blanks around it are ignored.
std::optional<double> IECParseNumber(std::string_view text);

// The characters a number box lets through: control characters, digits, "-", "." and ",".
bool IECNumberCharAccepted(char32_t ch);
constexpr int IECNumberBoxMaxLength = 10;

// The outcome of a check: the value to store, or the message that refuses it.
struct TIECCheck {
  bool Ok = false;
  float Value = 0;
  std::string Message;
};

extern const char* const kIECNotANumber;
extern const char* const kIECLowerNotBelowUpper;
extern const char* const kIECIncrementModeNeedsPositive;
extern const char* const kIECIncrementNotPositive;

// A lower (upper = false) or upper limit typed into the cell of `param`.
TIECCheck IECCheckLimitCell(const TIECParamLimit& param, bool upper, std::string_view text);
// An increment typed into a cell.
TIECCheck IECCheckIncrementCell(std::string_view text);
// Choosing `mode` for the parameter: empty when it may be set, else the message.
std::string IECCheckLimitMode(const TIECParamLimit& param, uint8_t mode);
// Sets the mode; in "По приращению" the upper limit becomes the maximum of the record's coding.
void IECSetLimitMode(TIECParamLimit& param, uint8_t mode);

// Common values for the active parameters of a limit list.
struct TIECCommonLimitsCheck {
  std::string Message;  // a refusal; empty when the values pass
  float Lower = 0, Upper = 0;
  // Set when some active SWORD record's range does not hold both values: the question to ask.
  std::string Question;
};
TIECCommonLimitsCheck IECCheckCommonLimits(const std::vector<TCustomIECParam*>& active, uint8_t mode,
                                           std::string_view lowerText, std::string_view upperText);
// Gives the mode and limits to every active parameter whose coding holds both values; the
// message with the numbers changed and active.
std::string IECApplyCommonLimits(const std::vector<TCustomIECParam*>& active, uint8_t mode, float lower,
                                 float upper);

// Common values for the active parameters of an increment list: a refusal, or empty and `value`.
std::string IECCheckCommonIncrement(std::string_view text, float& value);
std::string IECApplyCommonIncrement(const std::vector<TCustomIECParam*>& active, uint8_t mode,
                                    float increment);

// The active parameters of a tree in folder order (the folder iterator's order), kept as
// parameters switch on and off: a position is found by a binary search over the folder ranks, so
// a run of insertions costs no more than n log n comparisons.
class TIECActiveParamOrder {
 public:
  explicit TIECActiveParamOrder(const std::vector<TFolderParam*>& folders);

  const std::vector<TCustomIECParam*>& Active() const { return active_; }
  int Count() const { return static_cast<int>(active_.size()); }
  // Every active parameter anew, in folder order.
  void Rebuild();
  // Puts an active parameter in its place (before the first active one after it in folder
  // order): its position. An inactive parameter raises "Добавляемый параметр д.б. активным".
  int Insert(TCustomIECParam* param);
  // Takes the parameter out: its former position, or -1 when it was not listed.
  int Remove(const TCustomIECParam* param);
  // The position of a listed parameter, or -1.
  int Position(const TCustomIECParam* param) const;
  // Whether the parameter is under the folders.
  bool Knows(const TCustomIECParam* param) const { return rank_.contains(param); }

 private:
  std::vector<TCustomIECParam*> all_;
  std::unordered_map<const TCustomIECParam*, int> rank_;
  std::vector<TCustomIECParam*> active_;
};
