#include "core/schedule/MaxLoadZones.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string TimeText(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

bool ValidSlotRange(int s, int e) {
  return s >= 0 && s < TMaxLoadZonesDay::kSlots && e >= 0 && e < TMaxLoadZonesDay::kSlots;
}

}  // namespace

TMaxLoadZonesDay::TMaxLoadZonesDay() { slots_.fill(kFree); }

int TMaxLoadZonesDay::ZoneCount() const {
  int count = 0;
  for (uint8_t s : slots_)
    if (s != kFree && s + 1 > count) count = s + 1;
  return count;
}

bool TMaxLoadZonesDay::ZoneSlots(int zone, int& first, int& last) const {
  first = last = -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slots_[i] != zone) continue;
    if (first < 0) first = i;
    last = i;
  }
  return first >= 0;
}

bool TMaxLoadZonesDay::Mark(int s, int e) {
  if (e < s) return false;
  for (int i = s; i <= e; ++i) slots_[i] = kAdding;
  Renumber();
  return true;
}

void TMaxLoadZonesDay::Renumber() {
  int number = -1;
  int previous = -1;  // the value the previous occupied slot held, -1 after a free slot
  for (uint8_t& slot : slots_) {
    if (slot == kFree) {
      previous = -1;
      continue;
    }
    if (slot != previous) ++number;
    previous = slot;
    slot = static_cast<uint8_t>(number);
  }
}

void TMaxLoadZonesDay::Touch() {
  edited_ = true;
  unrounded_.clear();
}

TMaxLoadZonesDay::TResult TMaxLoadZonesDay::Add(int s, int e) {
  if (!ValidSlotRange(s, e)) return TResult::EndBeforeStart;
  if (!Mark(s, e)) return TResult::EndBeforeStart;
  Touch();
  return TResult::Done;
}

TMaxLoadZonesDay::TResult TMaxLoadZonesDay::Change(int zone, int s, int e) {
  if (zone < 0) return TResult::NoZone;
  int first = 0, last = 0;
  if (!ZoneSlots(zone, first, last)) return TResult::ZoneNotFound;
  if (!ValidSlotRange(s, e) || e < s) return TResult::EndBeforeStart;
  for (uint8_t& slot : slots_)
    if (slot == zone) slot = kFree;
  Mark(s, e);
  Touch();
  return TResult::Done;
}

TMaxLoadZonesDay::TResult TMaxLoadZonesDay::Delete(int zone) {
  if (zone < 0) return TResult::NoZone;
  int first = 0, last = 0;
  if (!ZoneSlots(zone, first, last)) return TResult::ZoneNotFound;
  for (uint8_t& slot : slots_)
    if (slot == zone) slot = kFree;
  Renumber();
  Touch();
  return TResult::Done;
}

TMaxLoadZonesDay::TResult TMaxLoadZonesDay::DeleteRange(int s, int e) {
  if (ZoneCount() == 0) return TResult::NoZones;
  if (!ValidSlotRange(s, e) || e < s) return TResult::EndBeforeStart;
  for (int i = s; i <= e; ++i) slots_[i] = kFree;
  Renumber();
  Touch();
  return TResult::Done;
}

void TMaxLoadZonesDay::DeleteAll() {
  slots_.fill(kFree);
  Touch();
}

void TMaxLoadZonesDay::Load(std::span<const uint8_t> block) {
  slots_.fill(kFree);
  loaded_.fill(0);
  std::copy_n(block.begin(), std::min(block.size(), kBlockSize), loaded_.begin());
  unrounded_.clear();
  for (int k = 0; k < kMaxZones; ++k) {
    const uint8_t* entry = loaded_.data() + 4 * k;
    const int sh = entry[0], sm = entry[1], eh = entry[2], em = entry[3];
    if (sh == eh && sm == em) continue;
    const int s = sh * 2 + sm / 30;
    const int e = eh * 2 + em / 30 - 1;
    const bool times = sh < 24 && sm < 60 && (eh < 24 ? em < 60 : eh == 24 && em == 0);
    const bool whole = sm % 30 == 0 && em % 30 == 0;
    if (!times || !whole || !ValidSlotRange(s, e) || e < s)
      unrounded_.push_back(TimeText(sh, sm) + "-" + TimeText(eh, em));
    if (times && ValidSlotRange(s, e)) Mark(s, e);
  }
  edited_ = false;
  // The slots' own form of exactly these ranges is written anyway; only a difference is news.
  if (Encode() == loaded_) unrounded_.clear();
}

std::array<uint8_t, TMaxLoadZonesDay::kBlockSize> TMaxLoadZonesDay::Encode() const {
  std::array<uint8_t, kBlockSize> block{};
  const int count = ZoneCount();
  for (int zone = 0; zone < count; ++zone) {
    int first = 0, last = 0;
    if (!ZoneSlots(zone, first, last)) continue;
    uint8_t* entry = block.data() + 4 * zone;
    entry[0] = static_cast<uint8_t>(first / 2);
    entry[1] = static_cast<uint8_t>(first % 2 * 30);
    entry[2] = static_cast<uint8_t>((last + 1) / 2);
    entry[3] = static_cast<uint8_t>((last + 1) % 2 * 30);
  }
  return block;
}

void TMaxLoadZonesDay::Store(std::span<uint8_t> block) const {
  const std::array<uint8_t, kBlockSize> bytes = edited_ ? Encode() : loaded_;
  std::copy_n(bytes.begin(), std::min(block.size(), kBlockSize), block.begin());
}

std::string TMaxLoadZonesDay::SlotStartText(int slot) { return TimeText(slot / 2, slot % 2 * 30); }

std::string TMaxLoadZonesDay::SlotEndText(int slot) { return TimeText((slot + 1) / 2, (slot + 1) % 2 * 30); }
