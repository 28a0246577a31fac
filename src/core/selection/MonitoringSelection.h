#pragma once
// The quantities the monitoring archive keeps: the 6936-byte record (1734 entries of measurer,
// phase code, parameter code, ended by a measurer of 0) against the ticks of a selection tree.
// Entries the tree does not offer are kept as they were read, each with a tick of its own (the
// user may drop them), and written back; a selection the user did not change goes back with
// exactly the bytes it was read with, and a changed one keeps the order of the entries still
// chosen, the newly ticked ones following in tree order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/selection/ChosenGroups.h"
#include "core/selection/ParamSelectionTree.h"

struct TRecordEntry {
  uint8_t Measurer = 0;
  uint8_t Phase = 0;
  uint16_t Code = 0;
  int Leaf = -1;     // the tree node, −1 when the tree does not offer it
  bool Kept = true;  // an entry the tree lacks: still to be written
  bool operator==(const TRecordEntry&) const = default;
};

// An entry the tree lacks, in index markup: "Неизвестный параметр № 111 (Напряжение), фаза 1"
// for a code the catalogue does not know; a quantity the catalogue knows but the archive does not
// offer (no size in it) by its name.
std::string UnknownEntryLabel(const TRecordEntry& entry);

TCapacityTexts MonitoringCapacityTexts();

class TMonitoringSelection {
 public:
  static constexpr int kCapacity = 1734;
  static constexpr size_t kRecordSize = 6936;

  explicit TMonitoringSelection(const TParamTreeShape& shape);
  const TParamTreeShape& Shape() const { return *shape_; }

  // Ticks the leaves of the record's entries (all others off) and keeps what the tree lacks.
  void Load(std::span<const uint8_t> record, TParamTreeState& state);
  void Save(const TParamTreeState& state, std::span<uint8_t> record) const;
  // Forgets what was read: the next save writes the ticked leaves in tree order.
  void Reset();

  // The entries the tree lacks, in record order, with their ticks.
  const std::vector<TRecordEntry>& Unknown() const { return unknown_; }
  int KeptUnknownCount() const;
  // Drops an unknown entry from the next write (off) or keeps it again (on).
  void SetUnknownKept(int i, bool on) { unknown_.at(static_cast<size_t>(i)).Kept = on; }
  // Chosen quantities: ticked leaves and the kept unknown entries.
  int Count(const TParamTreeState& state) const;
  // Switching `node` on: all fit, none fit or how many of those asked for.
  TAddPlan PlanSwitchOn(const TParamTreeState& state, int node) const;
  // Keeping unknown entry i (i < 0: every one dropped) again takes a place each; the plan's Count
  // is how many of them may come back, the first ones in record order.
  TAddPlan PlanKeepUnknown(const TParamTreeState& state, int i) const;
  // 10 bytes and the archive size of every ticked quantity (entries the tree lacks have no
  // known size and are not counted).
  int64_t RecordSize(const TParamTreeState& state) const;
  std::string DepthText(const TParamTreeState& state, int intervalSeconds) const;

 private:
  std::vector<int> LoadedLeaves() const;
  const TParamTreeShape* shape_;
  bool haveRead_ = false;
  std::vector<uint8_t> read_;
  std::vector<TRecordEntry> entries_;  // as read, in order
  std::vector<TRecordEntry> unknown_;
};
