/*
 * Maps the meter's eight display groups to and from their 190-byte records and fills them with
 * built-in defaults. Each record holds 40 four-byte entries (measurer, phase, little-endian code)
 * from offset 0, then a CP1251 name of up to 30 bytes at offset 160. A measurer of 0 ends the
 * list. Decode keeps each group's raw bytes alongside the decoded group. Encode returns those
 * bytes for a group the model reports unchanged and otherwise rebuilds the record with
 * EncodeRecord. LoadDefaults replaces every group with the table built by Defaults.
 */
#include "core/selection/DisplayGroups.h"

#include <algorithm>
#include <cstring>

#include "core/common/Cp1251.h"

namespace {

struct TDefaultEntry {
  uint8_t Measurer;
  uint16_t Code;
  uint8_t Phase;
};

// Entries for one quantity at phases 0 to last inclusive; Phases(1, 114, 5) yields six entries,
// phases 0 through 5.
std::vector<TDefaultEntry> Phases(uint8_t measurer, uint16_t code, int last) {
  std::vector<TDefaultEntry> out;
  for (int p = 0; p <= last; ++p) out.push_back({measurer, code, static_cast<uint8_t>(p)});
  return out;
}

void Append(std::vector<TDefaultEntry>& to, const std::vector<TDefaultEntry>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Eight named lists in group order; LoadDefaults indexes them by group number, so their count must
// match kGroups. Each list stays within the 40 places: the first holds 6 + 3 + 3 + 3 + 1 + 3 + 1 =
// 20 entries.
std::vector<std::pair<const char*, std::vector<TDefaultEntry>>> Defaults() {
  std::vector<std::pair<const char*, std::vector<TDefaultEntry>>> groups;
  {
    std::vector<TDefaultEntry> e = Phases(1, 114, 5);
    Append(e, Phases(2, 0, 2));
    Append(e, Phases(3, 0, 2));
    Append(e, Phases(4, 0, 2));
    e.push_back({4, 1, 0});
    Append(e, Phases(4, 15, 2));
    e.push_back({1, 109, 0});
    groups.push_back({"Общие", e});
  }
  groups.push_back({"Мощность", {{4, 1, 0}, {4, 3, 0}, {4, 5, 0}, {4, 16, 0}}});
  {
    std::vector<TDefaultEntry> e;
    for (uint16_t code = 0; code <= 8; ++code) e.push_back({5, code, 0});
    groups.push_back({"Энергия", e});
  }
  {
    std::vector<TDefaultEntry> e = Phases(1, 2, 5);
    e.insert(e.end(), {{1, 5, 0}, {1, 110, 0}, {1, 6, 0}, {1, 7, 0}});
    Append(e, Phases(1, 8, 5));
    groups.push_back({"ПКЭ", e});
  }
  {
    std::vector<TDefaultEntry> e = {{1, 115, 0}};
    // Alternates code 8 at phase k with code 115 at phase k + 1. With the first entry and the
    // seven that follow, the group holds 1 + 10 + 7 = 18 entries.
    for (uint8_t k = 0; k <= 4; ++k) e.insert(e.end(), {{1, 8, k}, {1, 115, static_cast<uint8_t>(k + 1)}});
    e.insert(e.end(),
             {{1, 8, 5}, {1, 116, 0}, {1, 117, 0}, {1, 118, 0}, {1, 119, 0}, {1, 120, 0}, {1, 109, 0}});
    groups.push_back({"Напряжение", e});
  }
  groups.push_back({"Ток",
                    {{2, 5, 0},
                     {2, 4, 0},
                     {2, 5, 1},
                     {2, 4, 1},
                     {2, 5, 2},
                     {2, 4, 2},
                     {2, 1, 0},
                     {2, 2, 0},
                     {2, 3, 0},
                     {2, 106, 0},
                     {2, 107, 0},
                     {2, 104, 0},
                     {2, 105, 0}}});
  {
    std::vector<TDefaultEntry> e = Phases(1, 10, 5);
    Append(e, Phases(1, 12, 5));
    Append(e, Phases(1, 14, 5));
    groups.push_back({"Гармоники U", e});
  }
  {
    std::vector<TDefaultEntry> e;
    // For each of the three current/angle code pairs and each of three phases, the current entry
    // is followed by its angle entry, giving 3 × 3 × 2 = 18 entries.
    for (auto [current, angle] : {std::pair<uint16_t, uint16_t>{7, 2}, {9, 4}, {11, 6}})
      for (uint8_t p = 0; p <= 2; ++p) e.insert(e.end(), {{2, current, p}, {3, angle, p}});
    groups.push_back({"Гармоники I", e});
  }
  return groups;
}

}  // namespace

TDisplayGroups::TDisplayGroups() : groups_(kGroups, kCapacity, DisplayGroupsCapacityTexts(), kNameSize) {
  for (int g = 0; g < kGroups; ++g) groups_.Rename(g, "Группа-" + std::to_string(g + 1));
}

void TDisplayGroups::LoadDefaults() {
  // Built once per call and consumed by position.
  const auto defaults = Defaults();
  for (int g = 0; g < kGroups; ++g) {
    TChosenGroups::TGroup group;
    group.Name = defaults[static_cast<size_t>(g)].first;
    for (const TDefaultEntry& e : defaults[static_cast<size_t>(g)].second)
      group.Items.push_back(ChosenFromRecord(e.Measurer, e.Phase, e.Code));
    groups_.SetGroup(g, std::move(group));
  }
}

TChosenGroups::TGroup TDisplayGroups::DecodeRecord(std::span<const uint8_t> record) {
  TChosenGroups::TGroup group;
  for (int i = 0; i < kCapacity; ++i) {
    // Entry i sits at 4 * i, so the 40 entries fill bytes 0 to 159, directly before the name.
    const uint8_t* e = record.data() + 4 * i;
    if (e[0] == 0) break;  // no measurer: the list ends
    group.Items.push_back(ChosenFromRecord(e[0], e[1], static_cast<uint16_t>(e[2] | e[3] << 8)));
  }
  const uint8_t* name = record.data() + kNameOffset;
  // The name ends at its first zero byte, or after 30 bytes when there is none.
  const size_t length = std::find(name, name + kNameSize, 0) - name;
  group.Name = Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(name), length));
  return group;
}

void TDisplayGroups::EncodeRecord(const TChosenGroups::TGroup& group, std::span<uint8_t> record) {
  // Zeroing first leaves measurer 0 after the last item, which DecodeRecord reads as the end of
  // the list, and zero-pads the name.
  std::fill(record.begin(), record.begin() + kRecordSize, 0);
  for (size_t i = 0; i < group.Items.size() && i < static_cast<size_t>(kCapacity); ++i) {
    const TChosenParam& p = group.Items[i];
    uint8_t* e = record.data() + 4 * i;
    e[0] = p.Measurer;
    e[1] = p.PhaseByte;
    e[2] = static_cast<uint8_t>(p.Code);
    e[3] = static_cast<uint8_t>(p.Code >> 8);
  }
  const std::string name = Utf8ToCp1251(group.Name);
  // CP1251 uses one byte per character, so longer names are cut to 30 characters. A 30-byte name
  // has no terminating zero, which DecodeRecord allows.
  std::memcpy(record.data() + kNameOffset, name.data(), std::min(name.size(), kNameSize));
}

void TDisplayGroups::Decode(int g, std::span<const uint8_t> record) {
  auto& read = read_.at(static_cast<size_t>(g));
  // Copies exactly kRecordSize bytes, so record is expected to hold at least that many.
  std::copy(record.begin(), record.begin() + kRecordSize, read.begin());
  haveRead_.at(static_cast<size_t>(g)) = true;
  groups_.SetGroup(g, DecodeRecord(record));
  // Decoding is not an edit; clearing the flag lets Encode hand back these bytes.
  groups_.MarkUnchanged(g);
}

void TDisplayGroups::Encode(int g, std::span<uint8_t> record) const {
  // The byte-exact path applies only to a group that was read and not changed since. Defaults and
  // a group never read are rebuilt.
  if (haveRead_.at(static_cast<size_t>(g)) && !groups_.Changed(g)) {
    const auto& read = read_.at(static_cast<size_t>(g));
    std::copy(read.begin(), read.end(), record.begin());
    return;
  }
  EncodeRecord(groups_.Group(g), record);
}
