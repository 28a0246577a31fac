// The monitoring record against its tree (unknown entries kept, order kept, untouched records
// byte-identical, capacity, size and depth) and the deviations record (the list ends at a foreign
// measurer, yet what follows is kept until the user edits).
#include <gtest/gtest.h>

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/selection/DeviationsRecord.h"
#include "core/selection/MonitoringSelection.h"

namespace {

using TBytes = std::vector<uint8_t>;

const TParamTreeShape& Tree() { return TParamTreeShape::Shared(MonitoringTreeSpec()); }

struct TE {
  uint8_t m, p;
  uint16_t c;
};

TBytes MonitoringRecord(std::initializer_list<TE> entries) {
  TBytes r(TMonitoringSelection::kRecordSize, 0);
  size_t at = 0;
  for (const TE& e : entries) {
    r[at] = e.m, r[at + 1] = e.p, r[at + 2] = static_cast<uint8_t>(e.c),
    r[at + 3] = static_cast<uint8_t>(e.c >> 8);
    at += 4;
  }
  return r;
}

std::vector<TE> Entries(const TBytes& r) {
  std::vector<TE> out;
  for (size_t at = 0; at + 4 <= r.size() && r[at] != 0; at += 4)
    out.push_back({r[at], r[at + 1], static_cast<uint16_t>(r[at + 2] | r[at + 3] << 8)});
  return out;
}

bool operator==(const TE& a, const TE& b) { return a.m == b.m && a.p == b.p && a.c == b.c; }

// Voltage code 111 is not in the catalogue; current B and A come before voltage in the record.
TBytes OddRecord() {
  TBytes r = MonitoringRecord({{2, 1, 0}, {1, 0, 114}, {1, 0, 111}, {2, 0, 0}, {1, 2, 114}});
  r[6000] = 0x5A;  // past the end marker: not the configurator's to clear
  return r;
}

TEST(MonitoringSelection, UntouchedRecordGoesBackByteForByte) {
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  const TBytes read = OddRecord();
  selection.Load(read, state);
  EXPECT_EQ(state.EnabledLeafCount(), 4);
  ASSERT_EQ(selection.Unknown().size(), 1u);
  EXPECT_EQ(UnknownEntryLabel(selection.Unknown()[0]), "Неизвестный параметр № 111 (Напряжение), фаза 0");
  EXPECT_EQ(selection.Count(state), 5);
  TBytes out(TMonitoringSelection::kRecordSize, 0xEE);
  selection.Save(state, out);
  EXPECT_EQ(out, read);
  // Ticking and unticking back is no change either.
  const int leaf = Tree().FindLeaf(1, 1, 114);
  state.Set(leaf, true);
  state.Set(leaf, false);
  selection.Save(state, out);
  EXPECT_EQ(out, read);
}

TEST(MonitoringSelection, ChangedSelectionKeepsOrderAndUnknownEntries) {
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  selection.Load(OddRecord(), state);
  state.Set(Tree().FindLeaf(2, 0, 0), false);   // current A off
  state.Set(Tree().FindLeaf(1, 1, 114), true);  // voltage B on: new, follows in tree order
  state.Set(Tree().FindLeaf(1, 0, 8), true);
  TBytes out(TMonitoringSelection::kRecordSize, 0xEE);
  selection.Save(state, out);
  std::vector<TE> expected = {{2, 1, 0}, {1, 0, 114}, {1, 0, 111}, {1, 2, 114}};
  for (int leaf : state.Leaves(TLeafSelect::Enabled)) {
    const TChosenParam p = ChosenFromLeaf(Tree(), leaf);
    if ((p.Measurer == 1 && p.Code == 114 && p.Phase == 1) ||
        (p.Measurer == 1 && p.Code == 8 && p.Phase == 0))
      expected.push_back({p.Measurer, p.PhaseByte, p.Code});
  }
  EXPECT_EQ(Entries(out), expected);
  EXPECT_EQ(out[6000], 0);  // a rebuilt record is zero after its entries
  EXPECT_EQ(selection.Count(state), 6);
}

TEST(MonitoringSelection, UnknownEntriesAreDroppedOnlyWhenUnticked) {
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  const TBytes read = OddRecord();
  selection.Load(read, state);
  TBytes out(TMonitoringSelection::kRecordSize, 0xEE);
  // Off and on again is no change: the record goes back as read.
  selection.SetUnknownKept(0, false);
  EXPECT_EQ(selection.Count(state), 4);
  selection.SetUnknownKept(0, true);
  selection.Save(state, out);
  EXPECT_EQ(out, read);
  // Off: the rest keep their order, nothing else changes.
  selection.SetUnknownKept(0, false);
  selection.Save(state, out);
  EXPECT_EQ(Entries(out), (std::vector<TE>{{2, 1, 0}, {1, 0, 114}, {2, 0, 0}, {1, 2, 114}}));
  EXPECT_EQ(out[6000], 0);
  // A tree change with the unknown entry still ticked keeps it in its place.
  selection.SetUnknownKept(0, true);
  state.Set(Tree().FindLeaf(1, 0, 114), false);
  selection.Save(state, out);
  EXPECT_EQ(Entries(out), (std::vector<TE>{{2, 1, 0}, {1, 0, 111}, {2, 0, 0}, {1, 2, 114}}));
}

TEST(MonitoringSelection, UnknownEntryLabels) {
  struct TCase {
    TE entry;
    std::string label;
  } cases[] = {
      {{1, 0, 111}, "Неизвестный параметр № 111 (Напряжение), фаза 0"},
      {{30, 2, 7}, "Неизвестный параметр № 7 (измеритель № 30), фаза 2"},
      // Known to the catalogue, yet without a size in the archive: named, subscripts and all.
      {{3, 1, 54}, "@j~I~в~-~с (нет в списке архивируемых)"},
      {{1, 0, 121}, "Usg~а (2) (нет в списке архивируемых)"},
      // A phase byte no phase has: the raw triple.
      {{1, 9, 121}, "Неизвестный параметр № 121 (Напряжение), фаза 9"},
  };
  for (const TCase& c : cases) {
    TMonitoringSelection selection(Tree());
    TParamTreeState state(Tree());
    selection.Load(MonitoringRecord({c.entry}), state);
    ASSERT_EQ(selection.Unknown().size(), 1u) << c.label;
    EXPECT_EQ(UnknownEntryLabel(selection.Unknown()[0]), c.label);
  }
}

TEST(MonitoringSelection, FreshSelectionWritesTreeOrder) {
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  const int b = Tree().FindLeaf(1, 1, 114), a = Tree().FindLeaf(1, 0, 114);
  state.Set(b, true);
  state.Set(a, true);
  TBytes out(TMonitoringSelection::kRecordSize, 0xEE);
  selection.Save(state, out);
  EXPECT_EQ(Entries(out), (std::vector<TE>{{1, 0, 114}, {1, 1, 114}}));
}

TEST(MonitoringSelection, CapacityQuestions) {
  // Unknown entries fill the record up to `present`; then a node is switched on.
  const int phaseA = Tree().Node(Tree().FindLeaf(1, 0, 114)).Parent;
  ASSERT_GE(Tree().Node(phaseA).TotalLeaves(), 10);
  const int total = Tree().Node(phaseA).TotalLeaves();
  struct TCase {
    int present, node;
    TAddPlan::TKind kind;
    int count;
    std::string text;
  } cases[] = {
      {1730, phaseA, TAddPlan::Ask, 4,
       "Недостаточно свободных мест для добавления параметров для архивирования. Продолжить, добавив 4 "
       "параметров из " +
           std::to_string(total) + " запрошенных?"},
      {1734, phaseA, TAddPlan::NoPlaces, 0, "Нет свободных мест для добавления параметров для архивирования"},
      {1733, Tree().FindLeaf(1, 0, 114), TAddPlan::All, 1, ""},
      {0, phaseA, TAddPlan::All, total, ""},
  };
  for (const TCase& c : cases) {
    TBytes record(TMonitoringSelection::kRecordSize, 0);
    for (int i = 0; i < c.present; ++i)
      record[4 * i] = 1, record[4 * i + 2] = static_cast<uint8_t>(i), record[4 * i + 3] = 0x80;
    TMonitoringSelection selection(Tree());
    TParamTreeState state(Tree());
    selection.Load(record, state);
    ASSERT_EQ(selection.Count(state), c.present);
    const TAddPlan plan = selection.PlanSwitchOn(state, c.node);
    EXPECT_EQ(plan.Kind, c.kind) << c.present;
    EXPECT_EQ(plan.Count, c.count) << c.present;
    EXPECT_EQ(plan.Text, c.text) << c.present;
    if (plan.Kind == TAddPlan::Ask) {
      state.Set(c.node, true, plan.Count);  // Yes: the first ones in tree order
      EXPECT_EQ(selection.Count(state), TMonitoringSelection::kCapacity);
      const std::vector<int> all = state.Leaves(c.node, TLeafSelect::All);
      EXPECT_EQ(state.Leaves(c.node, TLeafSelect::Enabled), std::vector<int>(all.begin(), all.begin() + 4));
    }
  }
}

TEST(MonitoringSelection, AContainerOfTenAt1730AsksForFour) {
  // 1730 chosen: entries the tree lacks and all of voltage phase A but its last ten leaves.
  const int phaseA = Tree().Node(Tree().FindLeaf(1, 0, 114)).Parent;
  const int total = Tree().Node(phaseA).TotalLeaves();
  const int unknown = 1730 - (total - 10);
  TBytes record(TMonitoringSelection::kRecordSize, 0);
  for (int i = 0; i < unknown; ++i)
    record[4 * i] = 1, record[4 * i + 2] = static_cast<uint8_t>(i), record[4 * i + 3] = 0x80;
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  selection.Load(record, state);
  const std::vector<int> leaves = state.Leaves(phaseA, TLeafSelect::All);
  for (int i = 0; i < total - 10; ++i) state.Set(leaves[static_cast<size_t>(i)], true);
  ASSERT_EQ(selection.Count(state), 1730);
  const TAddPlan plan = selection.PlanSwitchOn(state, phaseA);
  EXPECT_EQ(plan.Kind, TAddPlan::Ask);
  EXPECT_EQ(plan.Text,
            "Недостаточно свободных мест для добавления параметров для архивирования. Продолжить, добавив 4 "
            "параметров из 10 запрошенных?");
  // Yes: the first four of the ten, in tree order.
  EXPECT_EQ(state.Set(phaseA, true, plan.Count), 4);
  EXPECT_EQ(selection.Count(state), 1734);
  const std::vector<int> on = state.Leaves(phaseA, TLeafSelect::Enabled);
  EXPECT_EQ(on, std::vector<int>(leaves.begin(), leaves.begin() + total - 6));
  // Full: a dropped unknown entry cannot come back until a place is free.
  selection.SetUnknownKept(0, false);
  EXPECT_EQ(selection.PlanKeepUnknown(state, 0).Kind, TAddPlan::All);
  state.Set(leaves[static_cast<size_t>(total - 6)], true);
  EXPECT_EQ(selection.PlanKeepUnknown(state, 0).Kind, TAddPlan::NoPlaces);
  EXPECT_EQ(selection.PlanKeepUnknown(state, 1).Kind, TAddPlan::All);  // kept already: takes no place
}

TEST(MonitoringSelection, RecordSizeAndDepth) {
  TMonitoringSelection selection(Tree());
  TParamTreeState state(Tree());
  EXPECT_EQ(selection.RecordSize(state), 10);
  EXPECT_EQ(selection.DepthText(state, 1), "0 дн.");
  int four = -1;
  for (int i = 0; i < Tree().LeafCount() && four < 0; ++i)
    if (Tree().Node(Tree().LeafNode(i)).Desc->ArchiveSize == 4) four = Tree().LeafNode(i);
  ASSERT_GE(four, 0);
  state.Set(four, true);
  EXPECT_EQ(selection.RecordSize(state), 14);
  EXPECT_EQ(selection.DepthText(state, 1), "90 дн.");
  EXPECT_EQ(selection.DepthText(state, 120), "10896 дн.");
  state.Set(TParamTreeShape::Root, true);
  int64_t sum = 10;
  for (int i = 0; i < Tree().LeafCount(); ++i) sum += Tree().Node(Tree().LeafNode(i)).Desc->ArchiveSize;
  EXPECT_EQ(selection.RecordSize(state), sum);
}

// ---- deviations ----

TBytes DeviationsBytes() {
  TBytes r(TDeviationsRecord::kRecordSize, 0);
  auto entry = [&r](size_t i, uint8_t m, uint8_t p, uint16_t c, float upper, float lower) {
    uint8_t* e = r.data() + 12 * i;
    e[0] = m, e[1] = p, e[2] = static_cast<uint8_t>(c), e[3] = static_cast<uint8_t>(c >> 8);
    std::memcpy(e + 4, &upper, 4);
    std::memcpy(e + 8, &lower, 4);
  };
  entry(0, 1, 0, 1, 10.0f, -10.0f);
  entry(1, 2, 1, 0, 5.5f, 0.0f);
  entry(2, 5, 0, 0, 2.0f, 1.0f);  // not analysed: the list ends here
  entry(3, 4, 0, 1, 1000.0f, -1000.0f);
  return r;
}

TEST(DeviationsRecord, ListEndsAtForeignMeasurerYetUntouchedRecordIsKept) {
  TDeviationsRecord record;
  const TBytes read = DeviationsBytes();
  record.Decode(read);
  ASSERT_EQ(record.Groups().ItemCount(0), 2);
  EXPECT_EQ(record.Upper(0), 10.0f);
  EXPECT_EQ(record.Lower(0), -10.0f);
  EXPECT_EQ(record.Upper(1), 5.5f);
  TBytes out(TDeviationsRecord::kRecordSize, 0xEE);
  record.Encode(out);
  EXPECT_EQ(out, read);
  record.SetLimits(1, 5.5f, 0.0f);  // the same limits: no edit
  record.Encode(out);
  EXPECT_EQ(out, read);
}

TEST(DeviationsRecord, EditedListIsWrittenWhole) {
  TDeviationsRecord record;
  record.Decode(DeviationsBytes());
  record.SetLimits(0, 12.0f, -8.0f);
  // A phase-less quantity from the tree: phase byte 0, limits 0.
  const TParamTreeShape& tree = TParamTreeShape::Shared(MeasurersTreeSpec());
  record.Groups().Insert(0, -1, {ChosenFromLeaf(tree, tree.FindLeaf(1, 0, 109))});
  TBytes out(TDeviationsRecord::kRecordSize, 0xEE);
  record.Encode(out);
  TBytes expected = DeviationsBytes();
  float upper = 12.0f, lower = -8.0f;
  std::memcpy(expected.data() + 4, &upper, 4);
  std::memcpy(expected.data() + 8, &lower, 4);
  std::fill(expected.begin() + 24, expected.end(), 0);
  expected[24] = 1, expected[25] = 0, expected[26] = 109;
  EXPECT_EQ(out, expected);
}

TEST(DeviationsRecord, CapacityOfTwenty) {
  TDeviationsRecord record;
  const TParamTreeShape& tree = TParamTreeShape::Shared(MeasurersTreeSpec());
  std::vector<TChosenParam> many;
  for (int i = 0; i < 18; ++i) many.push_back(ChosenFromLeaf(tree, tree.LeafNode(i)));
  record.Groups().Insert(0, -1, many);
  TAddPlan plan = record.Groups().PlanAdd(0, 5);
  EXPECT_EQ(plan.Kind, TAddPlan::Ask);
  EXPECT_EQ(
      plan.Text,
      "Недостаточно свободных мест для добавления параметров для анализа отклонений. Продолжить, добавив 2 "
      "параметров из 5 запрошенных?");
  record.Groups().Insert(0, -1, {many[0], many[1]});
  EXPECT_EQ(record.Groups().PlanAdd(0, 1).Text,
            "Нет свободных мест для добавления параметров для анализа отклонений");
}

}  // namespace
