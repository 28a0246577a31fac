/*
 * Builds chosen quantities from tree leaves or meter records, plans adds against a group's
 * capacity and edits the groups of the two-tree editor. Each edit that changes a group marks it
 * changed, so the concrete editor rewrites only those groups and keeps the bytes it read for the
 * rest. An item keeps its measurer, phase byte and code even when the catalogue has no descriptor
 * for it, and is then labelled by measurer and code.
 */
#include "core/selection/ChosenGroups.h"

#include <algorithm>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/selection/ParamSelectionTree.h"

std::string TChosenParam::Label() const {
  if (Desc == nullptr) return UnknownParamLabel(Measurer, Code);
  return EnabledParamDisplayName(*Desc, Phase);
}

uint32_t TChosenParam::Key() const { return ParamNodeKey(Measurer, Desc, Phase); }

TChosenParam ChosenFromLeaf(const TParamTreeShape& shape, int leaf) {
  const auto& n = shape.Node(leaf);
  TChosenParam p;
  p.Measurer = n.Measurer;
  p.Desc = n.Desc;
  // The leaf must carry a descriptor, since the code is read from it.
  p.Code = n.Desc->Code;
  p.Phase = n.Desc->Indexed ? n.Phase : static_cast<uint8_t>(phNone);
  // A quantity without phases gets phNone as its phase but a zero phase byte, which is what its
  // record holds.
  p.PhaseByte = n.Desc->Indexed ? n.Phase : 0;
  return p;
}

TChosenParam ChosenFromRecord(uint8_t measurer, uint8_t phaseByte, uint16_t code,
                              const TMeasuredParamCatalogue& catalogue) {
  TChosenParam p;
  p.Measurer = measurer;
  p.PhaseByte = phaseByte;
  p.Code = code;
  p.Desc = catalogue.Lookup(measurer, code);
  // The phase byte is kept as read; it becomes the phase only for a known quantity that has
  // phases.
  p.Phase = p.Desc != nullptr && p.Desc->Indexed ? phaseByte : static_cast<uint8_t>(phNone);
  return p;
}

std::string UnknownParamLabel(uint8_t measurer, uint16_t code) {
  std::string measurerName(MeasuredParamGroupName(measurer));
  // A measurer without a group name is shown by its number.
  if (measurerName.empty()) measurerName = "измеритель № " + std::to_string(measurer);
  return "Неизвестный параметр № " + std::to_string(code) + " (" + measurerName + ")";
}

TCapacityTexts DisplayGroupsCapacityTexts() {
  return {"Нет свободных мест в группе для добавления выбранных параметров",
          "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, "
          "добавив %d параметров из %d запрошенных?",
          "В группе нет свободных мест."};
}

TAddPlan PlanAdd(int present, int requested, int capacity, const TCapacityTexts& texts) {
  TAddPlan plan;
  // A negative capacity means unlimited. With capacity 30, present 28 and requested 5, free is 2:
  // Ask with the text "…добавив 2 параметров из 5…" and Count 2. With present 30, the result is
  // NoPlaces with Count 0.
  if (capacity < 0 || present + requested <= capacity) {
    plan.Count = requested;
    return plan;
  }
  const int free = capacity - present;
  if (free <= 0) {
    plan.Kind = TAddPlan::NoPlaces;
    plan.Text = texts.NoPlaces;
    return plan;
  }
  plan.Kind = TAddPlan::Ask;
  plan.Count = free;
  plan.Text = Format(texts.Question, {free, requested});
  return plan;
}

std::string CutToChars(const std::string& text, size_t limit) {
  if (limit == 0 || Utf8Length(text) <= limit) return text;
  size_t chars = 0, at = 0;
  while (at < text.size() && chars < limit) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    ++chars;
  }
  return text.substr(0, at);
}

TChosenGroups::TChosenGroups(int groupCount, int capacity, TCapacityTexts texts, size_t nameLimit)
    : groups_(static_cast<size_t>(groupCount)),
      changed_(static_cast<size_t>(groupCount), false),
      capacity_(capacity),
      texts_(std::move(texts)),
      nameLimit_(nameLimit) {}

// An unlimited group reports 2^30 free places, so the "<= 0" checks of MoveItem and Paste never
// refuse it.
int TChosenGroups::FreePlaces(int g) const { return capacity_ < 0 ? 1 << 30 : capacity_ - ItemCount(g); }

std::string TChosenGroups::GroupLabel(int g) const {
  const TGroup& group = Group(g);
  if (!group.Items.empty()) return group.Name + " (" + std::to_string(group.Items.size()) + ")";
  if (!group.Name.empty()) return group.Name;
  return "[пустая группа]";
}

void TChosenGroups::MarkUnchanged() { std::fill(changed_.begin(), changed_.end(), false); }

void TChosenGroups::Insert(int g, int at, const std::vector<TChosenParam>& items) {
  if (items.empty()) return;
  auto& list = groups_.at(static_cast<size_t>(g)).Items;
  // A position of −1 or at least the size appends.
  const auto pos = at < 0 || at >= static_cast<int>(list.size()) ? list.end() : list.begin() + at;
  list.insert(pos, items.begin(), items.end());
  Touch(g);
}

void TChosenGroups::Remove(int g, int i) {
  auto& list = groups_.at(static_cast<size_t>(g)).Items;
  // The index must be valid here, because it is not range-checked before erase.
  list.erase(list.begin() + i);
  Touch(g);
}

void TChosenGroups::Clear(int g) {
  auto& list = groups_.at(static_cast<size_t>(g)).Items;
  // Clearing an empty group does not mark it changed.
  if (list.empty()) return;
  list.clear();
  Touch(g);
}

bool TChosenGroups::MoveItem(int g, int i, int toG, int at, int* newIndex) {
  // A move within one group keeps its count, so it is never refused.
  if (toG != g && FreePlaces(toG) <= 0) return false;
  TChosenParam item = Item(g, i);
  auto& from = groups_.at(static_cast<size_t>(g)).Items;
  from.erase(from.begin() + i);
  // Moving item 1 before item 4 of the same group: after the erase, the old item 4 sits at 3, so
  // at becomes 3.
  if (toG == g && at > i) --at;  // the item before the target went away
  auto& to = groups_.at(static_cast<size_t>(toG)).Items;
  if (at < 0 || at > static_cast<int>(to.size())) at = static_cast<int>(to.size());
  to.insert(to.begin() + at, std::move(item));
  Touch(g);
  Touch(toG);
  if (newIndex != nullptr) *newIndex = at;
  return true;
}

void TChosenGroups::MoveGroup(int g, int before) {
  if (before < 0 || before > GroupCount()) before = GroupCount();
  // Before g or g + 1 leaves the order as it is. With g = 1 and before = 4, the group lands at 3,
  // and groups 1 to 3 are marked changed.
  if (before == g || before == g + 1) return;
  TGroup group = std::move(groups_.at(static_cast<size_t>(g)));
  groups_.erase(groups_.begin() + g);
  const int at = before > g ? before - 1 : before;
  groups_.insert(groups_.begin() + at, std::move(group));
  // Every group between the old and the new position has a new index, so each is marked changed.
  for (int k = std::min(g, at); k <= std::max(g, at); ++k) Touch(k);
}

void TChosenGroups::Rename(int g, const std::string& name) {
  const std::string cut = CutToChars(name, nameLimit_);
  // The name is compared after cutting, so a name that differs only beyond the limit changes
  // nothing.
  if (Group(g).Name == cut) return;
  groups_.at(static_cast<size_t>(g)).Name = cut;
  Touch(g);
}

void TChosenGroups::SetGroup(int g, TGroup group) {
  groups_.at(static_cast<size_t>(g)) = std::move(group);
  Touch(g);
}

void TChosenGroups::Cut(int g, int i) {
  // Copy runs before Remove, because Remove invalidates the item.
  Copy(g, i);
  Remove(g, i);
}

bool TChosenGroups::Paste(int g, int at) {
  if (!clip_ || FreePlaces(g) <= 0) return false;
  // The clip stays after pasting, so it can be pasted again.
  Insert(g, at, {*clip_});
  return true;
}
