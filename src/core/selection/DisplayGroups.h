#pragma once
// The eight display groups of the meter's own display: their records (40 entries of measurer,
// phase, code, then a 30-character name), the defaults, and the editing model they are shown in.
// A group the user did not change is written back with exactly the bytes it was read with.
#include <array>
#include <cstdint>
#include <span>

#include "core/selection/ChosenGroups.h"

class TDisplayGroups {
 public:
  static constexpr int kGroups = 8;
  static constexpr int kCapacity = 40;
  static constexpr size_t kRecordSize = 190;
  static constexpr size_t kNameOffset = 160;
  static constexpr size_t kNameSize = 30;

  // Groups named "Группа-1" ... "Группа-8", empty.
  TDisplayGroups();

  TChosenGroups& Groups() { return groups_; }
  const TChosenGroups& Groups() const { return groups_; }

  // The default names and quantities.
  void LoadDefaults();
  // Group g from its record (unknown codes become items that name their measurer and code).
  void Decode(int g, std::span<const uint8_t> record);
  // Group g into its record: the bytes it was read with when unchanged since.
  void Encode(int g, std::span<uint8_t> record) const;

  static TChosenGroups::TGroup DecodeRecord(std::span<const uint8_t> record);
  static void EncodeRecord(const TChosenGroups::TGroup& group, std::span<uint8_t> record);

 private:
  TChosenGroups groups_;
  std::array<std::array<uint8_t, kRecordSize>, kGroups> read_{};
  std::array<bool, kGroups> haveRead_{};
};
