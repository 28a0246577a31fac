/*
 * Ties the monitoring archive's parameter record to the ticks of a selection tree. Load parses
 * four-byte entries until measurer 0, ticks each entry that the tree's FindLeaf resolves, and
 * lists the rest as unknown. It also keeps the raw bytes and the entries in read order. Save
 * compares the current ticks and kept unknowns with what was loaded. It either returns those bytes
 * or writes the surviving entries in their old order, followed by the new ticks. The counting and
 * planning methods add kept unknowns to the ticked leaves, so capacity checks see every place the
 * record will use.
 */
#include "core/selection/MonitoringSelection.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/domain/StorageDepth.h"

std::string UnknownEntryLabel(const TRecordEntry& entry) {
  const TChosenParam p = ChosenFromRecord(entry.Measurer, entry.Phase, entry.Code);
  // A phase byte no phase has leaves the raw triple as the only honest name.
  if (p.Known() && (!p.Desc->Indexed || p.Phase < phNone)) return p.Label() + " (нет в списке архивируемых)";
  return UnknownParamLabel(entry.Measurer, entry.Code) + ", фаза " + std::to_string(entry.Phase);
}

TCapacityTexts MonitoringCapacityTexts() {
  return {"Нет свободных мест для добавления параметров для архивирования",
          "Недостаточно свободных мест для добавления параметров для архивирования. Продолжить, добавив %d "
          "параметров из %d запрошенных?",
          ""};
}

TMonitoringSelection::TMonitoringSelection(const TParamTreeShape& shape) : shape_(&shape) {}

void TMonitoringSelection::Reset() {
  haveRead_ = false;
  read_.clear();
  entries_.clear();
  unknown_.clear();
}

void TMonitoringSelection::Load(std::span<const uint8_t> record, TParamTreeState& state) {
  Reset();
  // At most 6936 bytes are taken and a shorter record is zero-padded, so the entry loop never
  // reads past read_.
  read_.assign(record.begin(), record.begin() + std::min(record.size(), kRecordSize));
  read_.resize(kRecordSize, 0);
  haveRead_ = true;
  state.Clear();
  for (int i = 0; i < kCapacity; ++i) {
    const uint8_t* e = read_.data() + 4 * i;
    // Measurer 0 ends the list; with every place used, the loop stops after 1734 entries.
    if (e[0] == 0) break;
    TRecordEntry entry{e[0], e[1], static_cast<uint16_t>(e[2] | e[3] << 8), -1};
    // FindLeaf returns a node index, and the same node may come back for duplicate entries.
    entry.Leaf = shape_->FindLeaf(entry.Measurer, entry.Phase, entry.Code);
    if (entry.Leaf >= 0)
      state.Set(entry.Leaf, true);
    else
      unknown_.push_back(entry);
    // entries_ holds known and unknown entries interleaved in record order. unknown_ holds the
    // unknown ones in the same order, which Save relies on.
    entries_.push_back(entry);
  }
}

// Sorted and deduplicated so it can be compared with the state's enabled leaves, which come in
// ascending node order. A record naming the same leaf twice compares equal to a single tick.
std::vector<int> TMonitoringSelection::LoadedLeaves() const {
  std::vector<int> leaves;
  for (const TRecordEntry& e : entries_)
    if (e.Leaf >= 0) leaves.push_back(e.Leaf);
  std::sort(leaves.begin(), leaves.end());
  leaves.erase(std::unique(leaves.begin(), leaves.end()), leaves.end());
  return leaves;
}

void TMonitoringSelection::Save(const TParamTreeState& state, std::span<uint8_t> record) const {
  const std::vector<int> ticked = state.Leaves(TLeafSelect::Enabled);  // tree order = node order
  // Example: a record with leaves 7, 3, 7, every unknown kept, and exactly leaves 3 and 7 ticked.
  // The read bytes go back unchanged, order and duplicate included.
  if (haveRead_ && ticked == LoadedLeaves() && KeptUnknownCount() == static_cast<int>(unknown_.size())) {
    std::copy(read_.begin(), read_.end(), record.begin());
    return;
  }
  std::fill(record.begin(), record.begin() + kRecordSize, 0);
  // Indexed by node, this marks leaves already written, so a duplicate entry or a leaf also in
  // ticked is written once.
  std::vector<bool> written(static_cast<size_t>(shape_->NodeCount()), false);
  size_t at = 0;
  auto put = [&](uint8_t measurer, uint8_t phase, uint16_t code) {
    // Entries beyond the 1734th place are not written.
    if (at + 4 > kRecordSize) return;
    record[at] = measurer, record[at + 1] = phase;
    record[at + 2] = static_cast<uint8_t>(code), record[at + 3] = static_cast<uint8_t>(code >> 8);
    at += 4;
  };
  // The entries still chosen keep their place and their bytes.
  size_t unknown = 0;
  for (const TRecordEntry& e : entries_) {
    if (e.Leaf >= 0) {
      if (!state.Enabled(e.Leaf) || written[static_cast<size_t>(e.Leaf)]) continue;
      written[static_cast<size_t>(e.Leaf)] = true;
    } else if (!unknown_[unknown++].Kept) {
      continue;
    }
    put(e.Measurer, e.Phase, e.Code);
  }
  // Newly ticked leaves follow in tree order, and their phase byte comes from ChosenFromLeaf.
  for (int leaf : ticked) {
    if (written[static_cast<size_t>(leaf)]) continue;
    const TChosenParam p = ChosenFromLeaf(*shape_, leaf);
    put(p.Measurer, p.PhaseByte, p.Code);
  }
}

int TMonitoringSelection::KeptUnknownCount() const {
  return static_cast<int>(
      std::count_if(unknown_.begin(), unknown_.end(), [](const TRecordEntry& e) { return e.Kept; }));
}

int TMonitoringSelection::Count(const TParamTreeState& state) const {
  return state.EnabledLeafCount() + KeptUnknownCount();
}

TAddPlan TMonitoringSelection::PlanSwitchOn(const TParamTreeState& state, int node) const {
  return PlanAdd(Count(state), state.WouldSwitchOn(node), kCapacity, MonitoringCapacityTexts());
}

TAddPlan TMonitoringSelection::PlanKeepUnknown(const TParamTreeState& state, int i) const {
  // For i < 0 the request is every dropped unknown entry. Otherwise it is 1 for a dropped entry
  // and 0 for a kept one. Example: with 1730 places chosen and 6 entries dropped, the request is 6
  // with 4 places free.
  const int requested = i < 0 ? static_cast<int>(unknown_.size()) - KeptUnknownCount()
                              : (unknown_.at(static_cast<size_t>(i)).Kept ? 0 : 1);
  return PlanAdd(Count(state), requested, kCapacity, MonitoringCapacityTexts());
}

int64_t TMonitoringSelection::RecordSize(const TParamTreeState& state) const {
  int64_t size = kMonitoringArchive.HeaderSize;
  for (int leaf : state.Leaves(TLeafSelect::Enabled)) {
    const TMeasuredParamDesc* desc = shape_->Node(leaf).Desc;
    // A leaf without a catalogue size cannot be sized. A tree built with MinArchiveSize 1, as
    // MonitoringTreeSpec builds it, has no such leaves.
    if (desc == nullptr || desc->ArchiveSize == 0)
      throw Exception(
          "Не задан размер для архивируемого параметра 1с-2ч. Ошибка проектирования. Обратитесь к "
          "разработчикам");
    size += desc->ArchiveSize;
  }
  return size;
}

// Any exception thrown by RecordSize passes through.
std::string TMonitoringSelection::DepthText(const TParamTreeState& state, int intervalSeconds) const {
  return StorageDepthText(kMonitoringArchive.HeaderSize, kMonitoringArchive.Memory, intervalSeconds,
                          RecordSize(state));
}
