#pragma once
// The user tree of the two-tree editor: named groups of chosen quantities, each group with a
// capacity. What the concrete editors share: adding with the capacity questions, moving,
// the one-item clipboard, clearing, renaming, labels. Quantities the catalogue does not know stay
// in their group as items that name their measurer and code, and keep the bytes they were read
// with.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/names/MeasuredParams.h"

class TParamTreeShape;

struct TChosenParam {
  // As the meter's record holds them: measurer, phase byte, parameter code.
  uint8_t Measurer = 0;
  uint8_t PhaseByte = 0;
  uint16_t Code = 0;
  const TMeasuredParamDesc* Desc = nullptr;  // null: the catalogue does not know the code
  uint8_t Phase = phNone;                    // phase or zone index (phNone for none)
  std::vector<uint8_t> Extra;                // whatever else a concrete editor keeps with it

  bool Known() const { return Desc != nullptr; }
  // The name in index markup; an unknown quantity names its measurer and code.
  std::string Label() const;
  // Its key in the selection tree (a design error for an unknown quantity).
  uint32_t Key() const;
  bool operator==(const TChosenParam&) const = default;
};

// An item for a tree leaf: the phase byte is written only for quantities with phases.
TChosenParam ChosenFromLeaf(const TParamTreeShape& shape, int leaf);
// An item for a record's entry; the catalogue decides whether it is known.
TChosenParam ChosenFromRecord(uint8_t measurer, uint8_t phaseByte, uint16_t code,
                              const TMeasuredParamCatalogue& catalogue = TMeasuredParamCatalogue::Instance());
// "Неизвестный параметр № 111 (Напряжение)".
std::string UnknownParamLabel(uint8_t measurer, uint16_t code);

// The texts of an editor's capacity checks (they differ between the display groups and the
// deviations recorder). Question: %d free places, %d requested.
struct TCapacityTexts {
  std::string NoPlaces;
  std::string Question;
  std::string GroupFull;
};
TCapacityTexts DisplayGroupsCapacityTexts();

// What adding n quantities to a group holding a does, with capacity c: all fit; none fit (show
// Text); some fit (ask Text, Yes adds Count).
struct TAddPlan {
  enum TKind : uint8_t { All, NoPlaces, Ask } Kind = All;
  int Count = 0;
  std::string Text;
};
TAddPlan PlanAdd(int present, int requested, int capacity, const TCapacityTexts& texts);

class TChosenGroups {
 public:
  struct TGroup {
    std::string Name;
    std::vector<TChosenParam> Items;
  };

  // capacity < 0: unlimited; nameLimit: characters a name is cut to (0: no limit).
  TChosenGroups(int groupCount, int capacity, TCapacityTexts texts, size_t nameLimit = 30);

  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const TGroup& Group(int g) const { return groups_.at(static_cast<size_t>(g)); }
  int ItemCount(int g) const { return static_cast<int>(Group(g).Items.size()); }
  const TChosenParam& Item(int g, int i) const { return Group(g).Items.at(static_cast<size_t>(i)); }
  int Capacity() const { return capacity_; }
  int FreePlaces(int g) const;
  const TCapacityTexts& Texts() const { return texts_; }

  // Name and count, the bare name without items, "[пустая группа]" with neither.
  std::string GroupLabel(int g) const;
  // Whether the group changed since the last MarkUnchanged (the concrete editor keeps the bytes
  // it read for a group that did not).
  bool Changed(int g) const { return changed_.at(static_cast<size_t>(g)); }
  void MarkUnchanged();
  void MarkUnchanged(int g) { changed_.at(static_cast<size_t>(g)) = false; }

  // What adding `requested` items to group g would do.
  TAddPlan PlanAdd(int g, int requested) const {
    return ::PlanAdd(ItemCount(g), requested, capacity_, texts_);
  }
  // Inserts the items before position `at` (−1 or beyond the end: appends); no capacity check.
  void Insert(int g, int at, const std::vector<TChosenParam>& items);
  void Remove(int g, int i);
  void Clear(int g);
  // Moves an item before item `at` of group `toG` (−1: to the end); false when the target group
  // is another one and has no free place. Returns the item's new position through `newIndex`.
  bool MoveItem(int g, int i, int toG, int at, int* newIndex = nullptr);
  // Moves a group before group `before`.
  void MoveGroup(int g, int before);
  // Cuts the name to the limit.
  void Rename(int g, const std::string& name);
  void SetGroup(int g, TGroup group);

  // The one-item clipboard.
  void Copy(int g, int i) { clip_ = Item(g, i); }
  void Cut(int g, int i);
  bool HasClip() const { return clip_.has_value(); }
  // False when the group is full; `at` as for Insert.
  bool Paste(int g, int at);

 private:
  void Touch(int g) { changed_.at(static_cast<size_t>(g)) = true; }
  std::vector<TGroup> groups_;
  std::vector<bool> changed_;
  int capacity_;
  TCapacityTexts texts_;
  size_t nameLimit_;
  std::optional<TChosenParam> clip_;
};

// Cuts a UTF-8 text to `limit` characters.
std::string CutToChars(const std::string& text, size_t limit);
