#pragma once
// The measuring-interval selector: a value stepped by spin buttons or arrow keys through a fixed
// list of allowed values, without wrapping at either end. The frames that show it implement the
// presenter; the lists and the stored forms of the three variants are here.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/common/ClassRef.h"

class IMeasuringIntervalSelectorPresenter {
 public:
  virtual ~IMeasuringIntervalSelectorPresenter() = default;
  // Show the selector's current value.
  virtual void ShowValue() = 0;
};

class TMeasuringIntervalSelector : public TObject {
  K_CLASS(TMeasuringIntervalSelector, TObject)
 public:
  // The first lastIndex + 1 of `values`. A presenter must be given and lastIndex must name one of
  // the values given ("TMeasuringIntervalSelector.Create. Предусловия не выполнены." otherwise).
  TMeasuringIntervalSelector(IMeasuringIntervalSelectorPresenter* presenter, int lastIndex,
                             std::span<const uint8_t> values);

  uint8_t CurrentValue() const { return values_[position_]; }
  int Position() const { return position_; }
  int FirstIndex() const { return firstIndex_; }
  int LastIndex() const { return lastIndex_; }
  IMeasuringIntervalSelectorPresenter* Presenter() const { return presenter_; }

  // The first position holding `value`; the first index when none does.
  int FindPosition(uint8_t value) const;
  // Moves to `index` when it lies within the bounds; false (nothing changes) otherwise.
  bool TrySetIndex(int index);
  // One step up or down, then the presenter shows the value; at either end the value stays.
  void Next();
  void Previous();
  // The position of `value` (the first value when it is not allowed), then show.
  void SelectValue(uint8_t value);

 private:
  IMeasuringIntervalSelectorPresenter* presenter_;
  int position_ = 0;
  int lastIndex_;
  int firstIndex_ = 0;
  std::vector<uint8_t> values_;
};

// The three variants of the selector.
enum class TMeasuringIntervalKind : uint8_t {
  Millisec,        // units of 10 ms, shown in milliseconds (telemeasuring)
  Minutes,         // minutes (power profiles A and B)
  SecondsMinutes,  // seconds or minutes by the unit buttons (monitoring)
};

// The allowed values of a variant, in stepping order.
std::span<const uint8_t> MeasuringIntervalValues(TMeasuringIntervalKind kind);
// The number the frame shows for a value (value × 10 for milliseconds).
int MeasuringIntervalShowingValue(TMeasuringIntervalKind kind, uint8_t value);

// A value the meter may hold although the list lacks it (set by other software) is shown as it is
// and steps to its neighbours in the list.
bool IsListedInterval(TMeasuringIntervalKind kind, int value);
// The allowed value whose shown number is nearest to `shown` (the larger of two as near).
uint8_t NearestListedInterval(TMeasuringIntervalKind kind, int shown);
// The first allowed value above `value` (up) or the last below it; none beyond either end.
std::optional<uint8_t> NeighbourListedInterval(TMeasuringIntervalKind kind, int value, bool up);
// What an interval the list lacks is shown with: "45 с — нет в списке".
inline constexpr char kIntervalNotListed[] = "нет в списке";

// The stored form of the monitoring interval: bit 7 set for minutes, the count in bits 0-6.
int SecondsMinutesByteToSeconds(uint8_t stored);
// s when s ≤ 60, otherwise (s div 60) with bit 7 set; s must lie within 0 .. 127 minutes.
uint8_t SecondsToSecondsMinutesByte(int seconds);

// The seconds-or-minutes variant's unit buttons: the interval in seconds of a shown value, and the
// shown value and unit for an interval in seconds (minutes above 60 s).
int SecondsMinutesInterval(uint8_t value, bool minutes);
struct TSecondsMinutesChoice {
  int Value;
  bool Minutes;
};
TSecondsMinutesChoice SecondsMinutesChoice(int seconds);
// Whether the seconds-or-minutes selector offers an interval of `seconds` (as its count and unit).
bool SecondsMinutesListed(int seconds);
