/*
 * Keeps a position in a copied list of allowed interval bytes and moves it on request. Next,
 * Previous and SelectValue each ask the presenter to redraw afterwards, while TrySetIndex changes
 * the position without redrawing. The free functions give each variant its list and the number a
 * frame shows for a value. They also find listed neighbours of a value the list lacks, and convert
 * between seconds and the monitoring interval's stored byte with its minutes bit.
 */
#include "core/domain/MeasuringIntervalSelector.h"

#include <cstdlib>
#include <string>

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"

TMeasuringIntervalSelector::TMeasuringIntervalSelector(IMeasuringIntervalSelectorPresenter* presenter,
                                                       int lastIndex, std::span<const uint8_t> values)
    : presenter_(presenter), lastIndex_(lastIndex) {
  const std::string create = std::string(ClassName()) + ".Create";
  // A last index beyond the values given would read past them: refused with the other breaks.
  CheckPreConditions(presenter != nullptr && lastIndex != -1 && lastIndex >= 0 &&
                         lastIndex < static_cast<int>(values.size()),
                     create);
  // Only the first lastIndex + 1 values are kept, so every position from 0 to lastIndex indexes
  // values_ directly; lastIndex 3 over the eight millisecond values keeps {1, 2, 4, 5}.
  values_.assign(values.begin(), values.begin() + lastIndex + 1);
  CheckPostConditions(presenter_ != nullptr && !values_.empty(), create);
}

int TMeasuringIntervalSelector::FindPosition(uint8_t value) const {
  // Only firstIndex_..lastIndex_ is searched, and a value listed twice resolves to its earliest
  // position.
  for (int i = firstIndex_; i <= lastIndex_; ++i)
    if (values_[i] == value) return i;
  return firstIndex_;
}

bool TMeasuringIntervalSelector::TrySetIndex(int index) {
  bool result = false;
  if (index >= firstIndex_ && index <= lastIndex_) {
    position_ = index;
    result = true;
  }
  // The postcondition holds either way, because a refused index leaves the previous position,
  // which was already within bounds.
  CheckPostConditions(position_ >= firstIndex_ && position_ <= lastIndex_,
                      std::string(ClassName()) + ".TrySetIndex");
  return result;
}

void TMeasuringIntervalSelector::Next() {
  // At the last position the step is refused and the value stays, yet the presenter is still asked
  // to show it; Previous behaves the same at position 0.
  TrySetIndex(position_ + 1);
  presenter_->ShowValue();
}

void TMeasuringIntervalSelector::Previous() {
  TrySetIndex(position_ - 1);
  presenter_->ShowValue();
}

void TMeasuringIntervalSelector::SelectValue(uint8_t value) {
  // FindPosition always returns a position within bounds, so assigning it directly keeps the same
  // invariant TrySetIndex checks.
  position_ = FindPosition(value);
  presenter_->ShowValue();
}

namespace {
constexpr uint8_t kMillisecValues[] = {1, 2, 4, 5, 10, 20, 25, 50};
constexpr uint8_t kMinutesValues[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
constexpr uint8_t kSecondsMinutesValues[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 120};
constexpr uint8_t kMinutesBit = 0x80;
}  // namespace

std::span<const uint8_t> MeasuringIntervalValues(TMeasuringIntervalKind kind) {
  switch (kind) {
    case TMeasuringIntervalKind::Millisec:
      return kMillisecValues;
    case TMeasuringIntervalKind::Minutes:
      return kMinutesValues;
    case TMeasuringIntervalKind::SecondsMinutes:
      return kSecondsMinutesValues;
  }
  throw ECaseOutOfBounds("MeasuringIntervalValues");
}

int MeasuringIntervalShowingValue(TMeasuringIntervalKind kind, uint8_t value) {
  // Millisec values count tens of milliseconds: the stored 25 is shown as 250.
  return kind == TMeasuringIntervalKind::Millisec ? value * 10 : value;
}

bool IsListedInterval(TMeasuringIntervalKind kind, int value) {
  for (uint8_t v : MeasuringIntervalValues(kind))
    if (v == value) return true;
  return false;
}

uint8_t NearestListedInterval(TMeasuringIntervalKind kind, int shown) {
  const auto values = MeasuringIntervalValues(kind);
  uint8_t best = values.front();
  int bestDistance = -1;
  for (uint8_t v : values) {
    const int distance = std::abs(MeasuringIntervalShowingValue(kind, v) - shown);
    // With <= a later value at equal distance replaces the earlier one, and the lists rise, so a
    // tie goes to the larger value: Millisec shown 30 is 10 from both 20 and 40, and 4 is
    // returned.
    if (bestDistance < 0 || distance <= bestDistance) {
      best = v;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<uint8_t> NeighbourListedInterval(TMeasuringIntervalKind kind, int value, bool up) {
  std::optional<uint8_t> found;
  // The list rises: the first above, or the last below.
  for (uint8_t v : MeasuringIntervalValues(kind)) {
    // Going up returns at the first larger value; going down keeps overwriting and ends with the
    // largest smaller one. For Minutes and the unlisted 7, up gives 10 and down gives 6; for 60,
    // up gives none.
    if (up && v > value) return v;
    if (!up && v < value) found = v;
  }
  return found;
}

int SecondsMinutesByteToSeconds(uint8_t stored) {
  // The stored 133 has bit 7 set and a count of 5, giving 300 seconds; 45 without the bit is 45
  // seconds.
  const int count = stored & ~kMinutesBit;
  return (stored & kMinutesBit) ? count * 60 : count;
}

uint8_t SecondsToSecondsMinutesByte(int seconds) {
  // The upper bound keeps the minute count within the 7 bits below the minutes bit.
  CheckPreConditions(seconds >= 0 && seconds <= 127 * 60, "SecondsToSecondsMinutesByte");
  // Up to 60 seconds the count is kept in seconds. Above that only whole minutes are stored and
  // leftover seconds are dropped: 150 becomes 2 with bit 7 set, read back as 120.
  if (seconds <= 60) return static_cast<uint8_t>(seconds);
  return static_cast<uint8_t>(seconds / 60) | kMinutesBit;
}

int SecondsMinutesInterval(uint8_t value, bool minutes) { return minutes ? value * 60 : value; }

TSecondsMinutesChoice SecondsMinutesChoice(int seconds) {
  // Uses the same threshold as the stored byte: 60 stays 60 seconds, 120 becomes 2 minutes.
  if (seconds > 60) return {seconds / 60, true};
  return {seconds, false};
}

bool SecondsMinutesListed(int seconds) {
  // Only the count is looked up, not the unit: 180 seconds is 3 minutes and is listed, while 45
  // seconds is not.
  return IsListedInterval(TMeasuringIntervalKind::SecondsMinutes, SecondsMinutesChoice(seconds).Value);
}
