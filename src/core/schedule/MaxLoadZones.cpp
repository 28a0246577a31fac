/*
 * Keeps one day of maximum-load zones as 48 half-hour slots and converts between those slots and
 * the meter's 192-byte block of 48 four-byte ranges. Each edit writes a temporary mark or the free
 * mark into slots and then renumbers, so every zone is again one run numbered by position; Touch
 * then marks the day edited. Load fills the slots from the meter's ranges and keeps the raw bytes.
 * Store and Rows use those bytes until the first edit, and after it only the slots, through
 * Encode.
 */
#include "core/schedule/MaxLoadZones.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string TimeText(int hour, int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

// Both slots must lie in 0..47; whether the end comes before the start is left to each caller.
bool ValidSlotRange(int s, int e) {
  return s >= 0 && s < TMaxLoadZonesDay::kSlots && e >= 0 && e < TMaxLoadZonesDay::kSlots;
}

// A stored entry's times as the slots read them.
struct TEntry {
  int Sh, Sm, Eh, Em;
  // Bytes in stored order: start hour, start minute, end hour, end minute.
  explicit TEntry(const uint8_t* e) : Sh(e[0]), Sm(e[1]), Eh(e[2]), Em(e[3]) {}
  bool Empty() const { return Sh == Eh && Sm == Em; }
  bool StartValid() const { return Sh < 24 && Sm < 60; }
  // An end may be 24:00, the end of the last slot; any other end hour must be below 24.
  bool EndValid() const { return Eh < 24 ? Em < 60 : Eh == 24 && Em == 0; }
  bool Times() const { return StartValid() && EndValid(); }
  // Minutes round down to the half hour: 08:10 falls in slot 16 (08:00-08:30).
  int StartSlot() const { return Sh * 2 + Sm / 30; }
  // The end time is exclusive, so the last slot is the one before it: 09:30 gives 19 - 1 = slot
  // 18, 24:00 gives slot 47, and 09:20 rounds down to slot 17, ending at 09:00.
  int EndSlot() const { return Eh * 2 + Em / 30 - 1; }
  // The slots hold the range exactly.
  bool Held() const {
    return Times() && Sm % 30 == 0 && Em % 30 == 0 && ValidSlotRange(StartSlot(), EndSlot()) &&
           StartSlot() <= EndSlot();
  }
};

}  // namespace

TMaxLoadZonesDay::TMaxLoadZonesDay() { slots_.fill(kFree); }

// Highest zone number plus one; this relies on Renumber having numbered the zones 0, 1, 2 ...
// without gaps.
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

// Overlaps overwrite: marking 3..4 inside a zone on 0..9 leaves 0..2, the new 3..4 and 5..9, which
// Renumber numbers 0, 1 and 2, so the old zone is split in two.
bool TMaxLoadZonesDay::Mark(int s, int e) {
  if (e < s) return false;
  for (int i = s; i <= e; ++i) slots_[i] = kAdding;
  Renumber();
  return true;
}

// Numbers runs from 0 in slot order. A new number starts after a free slot or wherever the stored
// value changes, so touching zones with different values stay apart. `previous` keeps the old
// value because the slot is overwritten in the same step.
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

// After any accepted edit, Store and Rows work from the slots, and the list of unrounded ranges no
// longer applies.
void TMaxLoadZonesDay::Touch() {
  edited_ = true;
  unrounded_.clear();
}

// A slot outside 0..47 is also reported as EndBeforeStart.
TMaxLoadZonesDay::TResult TMaxLoadZonesDay::Add(int s, int e) {
  if (!ValidSlotRange(s, e)) return TResult::EndBeforeStart;
  if (!Mark(s, e)) return TResult::EndBeforeStart;
  Touch();
  return TResult::Done;
}

// The new range is checked before the zone's slots are freed, so a refused change leaves the day
// as it was.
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
  // Renumbering closes the gap: deleting zone 1 of three turns zone 2 into zone 1.
  Renumber();
  Touch();
  return TResult::Done;
}

// Freeing the middle of a zone leaves two runs, which Renumber numbers as two zones.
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
  // A shorter block leaves the remaining entries zero, which Empty treats as unused; bytes past
  // 192 are ignored.
  std::copy_n(block.begin(), std::min(block.size(), kBlockSize), loaded_.begin());
  unrounded_.clear();
  for (int k = 0; k < kMaxZones; ++k) {
    const TEntry entry(loaded_.data() + 4 * k);
    if (entry.Empty()) continue;
    if (!entry.Held())
      unrounded_.push_back(TimeText(entry.Sh, entry.Sm) + "-" + TimeText(entry.Eh, entry.Em));
    // Valid times off the half hour are still marked, rounded down at both ends (08:10-09:20 takes
    // slots 16..17). Mark refuses one whose rounded end falls before its start. Later entries
    // overwrite the slots of earlier ones they overlap.
    if (entry.Times() && ValidSlotRange(entry.StartSlot(), entry.EndSlot()))
      Mark(entry.StartSlot(), entry.EndSlot());
  }
  // The Mark calls leave `edited_` alone; clearing it makes Store and Rows use the loaded bytes.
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
    // A zone on slots 16..18 becomes 8, 0, 9, 30, and one ending at slot 47 ends at 24, 0. Entry k
    // holds zone k, and the entries past the last zone stay zero.
    entry[0] = static_cast<uint8_t>(first / 2);
    entry[1] = static_cast<uint8_t>(first % 2 * 30);
    entry[2] = static_cast<uint8_t>((last + 1) / 2);
    entry[3] = static_cast<uint8_t>((last + 1) % 2 * 30);
  }
  return block;
}

void TMaxLoadZonesDay::Store(std::span<uint8_t> block) const {
  // A smaller target takes only the leading bytes.
  const std::array<uint8_t, kBlockSize> bytes = edited_ ? Encode() : loaded_;
  std::copy_n(bytes.begin(), std::min(block.size(), kBlockSize), block.begin());
}

std::vector<TMaxLoadZonesDay::TRow> TMaxLoadZonesDay::Rows() const {
  std::vector<TRow> rows;
  if (edited_) {
    for (int zone = 0; zone < ZoneCount(); ++zone) {
      int first = 0, last = 0;
      if (ZoneSlots(zone, first, last)) rows.push_back({zone, SlotStartText(first), SlotEndText(last)});
    }
    return rows;
  }
  for (int k = 0; k < kMaxZones; ++k) {
    const TEntry entry(loaded_.data() + 4 * k);
    if (entry.Empty()) continue;
    TRow row;
    row.Start = TimeText(entry.Sh, entry.Sm);
    row.End = TimeText(entry.Eh, entry.Em);
    const bool mark = !entry.Held();
    // A time is flagged when it is not a valid time or its minutes are off the half hour.
    row.StartOff = mark && (!entry.StartValid() || entry.Sm % 30 != 0);
    row.EndOff = mark && (!entry.EndValid() || entry.Em % 30 != 0);
    if (mark && !row.StartOff && !row.EndOff) row.StartOff = row.EndOff = true;  // ends before it starts
    const int s = entry.StartSlot();
    // The zone is read at the start slot, so an entry partly overwritten by a later overlapping
    // one shows the zone that now holds that slot.
    if (entry.Times() && ValidSlotRange(s, entry.EndSlot()) && s <= entry.EndSlot() && slots_[s] != kFree)
      row.Zone = slots_[s];
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> TMaxLoadZonesDay::SlotRanges() const {
  std::vector<std::string> ranges;
  for (int zone = 0; zone < ZoneCount(); ++zone) {
    int first = 0, last = 0;
    if (ZoneSlots(zone, first, last)) ranges.push_back(SlotStartText(first) + "-" + SlotEndText(last));
  }
  return ranges;
}

std::string TMaxLoadZonesDay::SlotStartText(int slot) { return TimeText(slot / 2, slot % 2 * 30); }

// The end is the start of the next slot: slot 47 ends at "24:00".
std::string TMaxLoadZonesDay::SlotEndText(int slot) { return TimeText((slot + 1) / 2, (slot + 1) % 2 * 30); }
