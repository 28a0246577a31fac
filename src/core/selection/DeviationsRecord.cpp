/*
 * Keeps the deviations recorder's 240-byte record in step with a one-group editing model. Decode
 * splits the record into twelve-byte entries and turns each into a chosen quantity whose Extra
 * carries its two limits. It also remembers both the raw bytes and the decoded list. Encode
 * compares the current list with that snapshot and either returns the raw bytes or rebuilds the
 * record from the list. Upper, Lower and SetLimits read and write the limits as little-endian
 * floats inside Extra.
 */
#include "core/selection/DeviationsRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads four little-endian bytes at `at` as a float. An Extra shorter than at + 4 gives 0, which
// is why a quantity added without limits shows 0 for both.
float FloatAt(const std::vector<uint8_t>& extra, size_t at) {
  if (extra.size() < at + 4) return 0.0f;
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(extra[at + i]) << (8 * i);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Writes the float's bits little-endian. The caller must have sized extra to at least at + 4, as
// SetLimits does by resizing to 8.
void PutFloat(std::vector<uint8_t>& extra, size_t at, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (size_t i = 0; i < 4; ++i) extra[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

TCapacityTexts DeviationsCapacityTexts() {
  return {"Нет свободных мест для добавления параметров для анализа отклонений",
          "Недостаточно свободных мест для добавления параметров для анализа отклонений. Продолжить, добавив "
          "%d параметров из %d запрошенных?",
          "Нет свободных мест для добавления параметров для анализа отклонений"};
}

TDeviationsRecord::TDeviationsRecord() : groups_(1, kCapacity, DeviationsCapacityTexts(), 0) {
  groups_.Rename(0, "Параметры");
  groups_.MarkUnchanged();
}

void TDeviationsRecord::Decode(std::span<const uint8_t> record) {
  std::fill(read_.begin(), read_.end(), 0);
  // A short record is zero-padded to 240 bytes, so missing entries read as measurer 0 and end the
  // list.
  std::copy_n(record.begin(), std::min(record.size(), kRecordSize), read_.begin());
  haveRead_ = true;
  TChosenGroups::TGroup group{groups_.Group(0).Name, {}};
  for (int i = 0; i < kCapacity; ++i) {
    const uint8_t* e = read_.data() + kEntrySize * static_cast<size_t>(i);
    if (e[0] < 1 || e[0] > 4) break;  // only voltage, current, angles and power are analysed
    TChosenParam p = ChosenFromRecord(e[0], e[1], static_cast<uint16_t>(e[2] | e[3] << 8));
    // Bytes 4 to 11 of the entry, the upper then the lower limit, are kept raw in Extra.
    p.Extra.assign(e + 4, e + kEntrySize);
    group.Items.push_back(std::move(p));
  }
  // Snapshot that Encode compares against to tell whether the list or any limit was edited.
  decoded_ = group.Items;
  groups_.SetGroup(0, std::move(group));
  groups_.MarkUnchanged();
}

void TDeviationsRecord::Encode(std::span<uint8_t> record) const {
  const auto& items = groups_.Group(0).Items;
  if (haveRead_ && items == decoded_) {
    std::copy(read_.begin(), read_.end(), record.begin());
    return;
  }
  std::fill(record.begin(), record.begin() + kRecordSize, 0);
  for (size_t i = 0; i < items.size() && i < static_cast<size_t>(kCapacity); ++i) {
    const TChosenParam& p = items[i];
    uint8_t* e = record.data() + kEntrySize * i;
    e[0] = p.Measurer;
    // Non-indexed quantities are written with phase 0 whatever phase byte they carry.
    e[1] = p.Desc != nullptr && !p.Desc->Indexed ? 0 : p.PhaseByte;
    e[2] = static_cast<uint8_t>(p.Code), e[3] = static_cast<uint8_t>(p.Code >> 8);
    std::vector<uint8_t> limits(8, 0);
    // Extra is cut or zero-padded to exactly the two limits, so a quantity without limits goes out
    // with 0 and 0.
    std::copy_n(p.Extra.begin(), std::min<size_t>(p.Extra.size(), 8), limits.begin());
    std::copy(limits.begin(), limits.end(), e + 4);
  }
}

float TDeviationsRecord::Upper(int i) const { return FloatAt(groups_.Item(0, i).Extra, 0); }
float TDeviationsRecord::Lower(int i) const { return FloatAt(groups_.Item(0, i).Extra, 4); }

void TDeviationsRecord::SetLimits(int i, float upper, float lower) {
  // Returns early when both limits already match and Extra holds them. The size check still forces
  // a resize for an Extra shorter than 8 bytes, even though both limits read as 0.
  if (Upper(i) == upper && Lower(i) == lower && groups_.Item(0, i).Extra.size() >= 8) return;
  TChosenGroups::TGroup group = groups_.Group(0);
  std::vector<uint8_t>& extra = group.Items.at(static_cast<size_t>(i)).Extra;
  extra.resize(8, 0);
  PutFloat(extra, 0, upper);
  PutFloat(extra, 4, lower);
  // The Changed flag of group 0 is restored afterwards, so a limit edit leaves it as it was.
  // Encode still sees the edit because it compares the items with decoded_.
  const bool changed = groups_.Changed(0);
  groups_.SetGroup(0, std::move(group));
  if (!changed) groups_.MarkUnchanged(0);
}
