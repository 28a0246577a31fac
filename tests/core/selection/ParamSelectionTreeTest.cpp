// The selection tree: its shape from the catalogue, ticking with and without a limit, the counts
// on the way up, collecting leaves and finding a leaf by its triple.
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/selection/ParamSelectionTree.h"

namespace {

const TParamTreeShape& DisplayTree() { return TParamTreeShape::Shared(DisplayGroupsTreeSpec()); }

int ChildByCaption(const TParamTreeShape& shape, int node, const std::string& caption) {
  for (int row = 0; row < shape.ChildCount(node); ++row)
    if (shape.Node(shape.Child(node, row)).Caption == caption) return shape.Child(node, row);
  return -1;
}

TEST(ParamTreeShape, GroupsPhasesAndQuantitiesInCatalogueOrder) {
  const TParamTreeShape& shape = DisplayTree();
  EXPECT_EQ(&shape, &TParamTreeShape::Shared(DisplayGroupsTreeSpec()));  // built once
  EXPECT_NE(&shape, &TParamTreeShape::Shared(MeasurersTreeSpec()));
  ASSERT_EQ(shape.ChildCount(TParamTreeShape::Root), 13);
  const int voltage = shape.Child(TParamTreeShape::Root, 0);
  EXPECT_EQ(shape.Node(voltage).Caption, "Напряжение");
  // Six phase nodes (phase-to-phase voltages too), then the ten quantities without phases.
  ASSERT_EQ(shape.ChildCount(voltage), 16);
  EXPECT_EQ(shape.Node(shape.Child(voltage, 0)).Caption, "Фаза А");
  EXPECT_EQ(shape.Node(shape.Child(voltage, 5)).Caption, "Фаза СА");
  EXPECT_EQ(shape.Node(shape.Child(voltage, 0)).TotalLeaves(), 203);
  EXPECT_EQ(shape.Node(voltage).TotalLeaves(), 203 * 6 + 10);
  const int firstLeaf = shape.LeafNode(0);
  EXPECT_EQ(shape.Node(firstLeaf).Desc->Code, 114);
  EXPECT_EQ(shape.Node(firstLeaf).Phase, phA);
  EXPECT_EQ(shape.LeafLabel(firstLeaf), "U~а");
  EXPECT_EQ(shape.Node(shape.Child(voltage, 6)).Desc->Code, 119);  // "Uср", the first without phases
  // A zone group: a node per zone, the never-indexed codes 17-24 directly under the group.
  const int zones = ChildByCaption(shape, TParamTreeShape::Root, "Энергия Итог зоны");
  ASSERT_GE(zones, 0);
  EXPECT_EQ(shape.ChildCount(zones), 8 + 8);
  EXPECT_EQ(shape.Node(shape.Child(zones, 2)).Caption, "Зона 3");
  EXPECT_EQ(shape.LeafLabel(shape.Child(shape.Child(zones, 2), 0)), "W~a+ Итог~ ~з~3");
  EXPECT_EQ(shape.Node(shape.Child(zones, 8)).Desc->Code, 17);
  // Depth-first order: every leaf's ordinal follows the previous one's node.
  for (int i = 1; i < shape.LeafCount(); ++i) ASSERT_LT(shape.LeafNode(i - 1), shape.LeafNode(i));
  // The monitoring tree offers only what has a size in the fast archive.
  const TParamTreeShape& monitoring = TParamTreeShape::Shared(MonitoringTreeSpec());
  for (int i = 0; i < monitoring.LeafCount(); ++i)
    ASSERT_GT(monitoring.Node(monitoring.LeafNode(i)).Desc->ArchiveSize, 0);
  // Three short of the record's 1734 places: the current-vector angles, which have no size there.
  EXPECT_EQ(monitoring.LeafCount(), 1731);
  const TParamTreeShape& measurers = TParamTreeShape::Shared(MeasurersTreeSpec());
  for (uint8_t phase : {phA, phB, phC}) {
    EXPECT_GE(measurers.FindLeaf(3, phase, 54), 0);
    EXPECT_EQ(monitoring.FindLeaf(3, phase, 54), -1);
  }
}

TEST(ParamTreeShape, FindsLeavesByTriple) {
  const TParamTreeShape& shape = DisplayTree();
  struct TCase {
    uint8_t measurer, phase;
    uint16_t code;
    bool found;
    uint8_t leafPhase;
  } cases[] = {
      {1, phC, 114, true, phC},  {1, phCA, 8, true, phCA}, {2, 0, 4, true, phA},  {1, 0, 109, true, phNone},
      {1, 3, 109, true, phNone},  // no phases: the phase byte is ignored
      {6, 3, 0, true, 3},        {11, 0, 8, false, 0},     {1, 0, 111, false, 0}, {13, 0, 0, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.measurer) + "/" + std::to_string(c.code));
    const int leaf = shape.FindLeaf(c.measurer, c.phase, c.code);
    ASSERT_EQ(leaf >= 0, c.found);
    if (!c.found) continue;
    EXPECT_TRUE(shape.IsLeaf(leaf));
    EXPECT_EQ(shape.Node(leaf).Measurer, c.measurer);
    EXPECT_EQ(shape.Node(leaf).Desc->Code, c.code);
    EXPECT_EQ(shape.Node(leaf).Phase, c.leafPhase);
  }
  EXPECT_EQ(shape.Node(shape.FindLeaf(1, phC, 114)).Key, 0x01020072u);
  EXPECT_EQ(ParamNodeKey(2, TMeasuredParamCatalogue::Instance().Lookup(2, 4), phNone), 0x02000004u);
  try {
    ParamNodeKey(1, nullptr, phA);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Не задан параметр, необходимый для формирования ID");
  }
}

TEST(ParamTreeState, TickingCountsUpTheTree) {
  const TParamTreeShape& shape = DisplayTree();
  TParamTreeState state(shape);
  const int root = TParamTreeShape::Root;
  const int voltage = shape.Child(root, 0);
  const int phaseA = shape.Child(voltage, 0);
  const int total = shape.LeafCount();
  EXPECT_EQ(state.Label(root), "Доступные параметры (0/" + std::to_string(total) + ")");

  // A limit of 3: the first three leaves in depth-first order, the rest keep their state.
  EXPECT_EQ(state.Set(voltage, true, 3), 3);
  EXPECT_EQ(state.Label(phaseA), "Фаза А (3/203)");
  EXPECT_EQ(state.Label(voltage), "Напряжение (3/1228)");
  EXPECT_EQ(state.EnabledLeafCount(), 3);
  const std::vector<int> on = state.Leaves(TLeafSelect::Enabled);
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[0], shape.LeafNode(0));
  EXPECT_EQ(on[2], shape.LeafNode(2));
  EXPECT_TRUE(state.Enabled(shape.Child(voltage, 0)));
  EXPECT_FALSE(state.Enabled(shape.Child(voltage, 1)));

  // A leaf elsewhere, then a partly ticked container toggles off.
  const int f = shape.FindLeaf(1, 0, 109);
  EXPECT_EQ(state.Toggle(f), 1);
  EXPECT_EQ(state.EnabledCount(voltage), 4);
  EXPECT_EQ(state.Toggle(voltage), 4);
  EXPECT_EQ(state.EnabledLeafCount(), 0);
  EXPECT_FALSE(state.Enabled(phaseA));

  // The whole tree on and off; a limit larger than what is off changes only what is off.
  EXPECT_EQ(state.Set(root, true), total);
  EXPECT_EQ(state.EnabledCount(voltage), 1228);
  EXPECT_EQ(state.Set(root, true, 10), 0);
  EXPECT_EQ(state.Toggle(f), 1);
  EXPECT_EQ(state.WouldSwitchOn(root), 1);
  EXPECT_EQ(state.Leaves(TLeafSelect::Disabled), std::vector<int>{f});
  EXPECT_EQ(static_cast<int>(state.Leaves(voltage, TLeafSelect::All).size()), 1228);
  state.Clear();
  EXPECT_EQ(state.EnabledLeafCount(), 0);
  for (int node = 0; node < shape.NodeCount(); ++node) ASSERT_EQ(state.EnabledCount(node), 0) << node;
}

}  // namespace
