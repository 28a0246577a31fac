#pragma once
// The deviations recorder's record: up to 20 quantities (measurers 1-4), each with an upper and a
// lower limit; 240 bytes of twelve-byte entries (measurer, phase, code, upper, lower). The list
// shown ends at the first entry of another measurer, but what follows it in the record is not
// dropped: as long as the user leaves the list and its limits as read, the record goes back with
// exactly the bytes it was read with.
#include <array>
#include <cstdint>
#include <span>

#include "core/selection/ChosenGroups.h"

TCapacityTexts DeviationsCapacityTexts();

class TDeviationsRecord {
 public:
  static constexpr int kCapacity = 20;
  static constexpr size_t kRecordSize = 240;
  static constexpr size_t kEntrySize = 12;

  TDeviationsRecord();

  // One group: the chosen quantities in record order; an item's Extra holds its two limits.
  TChosenGroups& Groups() { return groups_; }
  const TChosenGroups& Groups() const { return groups_; }

  void Decode(std::span<const uint8_t> record);
  void Encode(std::span<uint8_t> record) const;

  // Both 0 for a quantity added here.
  float Upper(int i) const;
  float Lower(int i) const;
  void SetLimits(int i, float upper, float lower);

 private:
  TChosenGroups groups_;
  bool haveRead_ = false;
  std::array<uint8_t, kRecordSize> read_{};
  std::vector<TChosenParam> decoded_;
};
