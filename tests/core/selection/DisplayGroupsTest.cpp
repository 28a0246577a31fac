// The chosen-groups model and the display groups: capacity questions, moves, the clipboard,
// renaming, the defaults, and records written back exactly as read unless changed.
#include <gtest/gtest.h>

#include "core/selection/DisplayGroups.h"
#include "core/selection/ParamSelectionTree.h"

namespace {

TChosenParam Param(uint8_t measurer, uint16_t code, uint8_t phase = 0) {
  return ChosenFromRecord(measurer, phase, code);
}

TEST(ChosenGroups, CapacityQuestions) {
  const TCapacityTexts texts = DisplayGroupsCapacityTexts();
  struct TCase {
    int present, requested, capacity;
    TAddPlan::TKind kind;
    int count;
    std::string text;
  } cases[] = {
      {38, 5, 40, TAddPlan::Ask, 2,
       "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, добавив 2 "
       "параметров из 5 запрошенных?"},
      {35, 5, 40, TAddPlan::All, 5, ""},
      {40, 1, 40, TAddPlan::NoPlaces, 0, "Нет свободных мест в группе для добавления выбранных параметров"},
      {0, 41, 40, TAddPlan::Ask, 40,
       "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, добавив 40 "
       "параметров из 41 запрошенных?"},
      {1000, 5000, -1, TAddPlan::All, 5000, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.present) + "+" + std::to_string(c.requested));
    const TAddPlan plan = PlanAdd(c.present, c.requested, c.capacity, texts);
    EXPECT_EQ(plan.Kind, c.kind);
    EXPECT_EQ(plan.Count, c.count);
    EXPECT_EQ(plan.Text, c.text);
  }
}

TEST(ChosenGroups, MovesClipboardAndNames) {
  TChosenGroups groups(3, 3, DisplayGroupsCapacityTexts());
  groups.Insert(0, -1, {Param(1, 114, 0), Param(1, 114, 1), Param(1, 114, 2)});
  groups.Insert(1, -1, {Param(2, 0, 0)});
  EXPECT_EQ(groups.GroupLabel(0), " (3)");
  EXPECT_EQ(groups.GroupLabel(2), "[пустая группа]");
  groups.Rename(2, "Пусто");
  EXPECT_EQ(groups.GroupLabel(2), "Пусто");
  groups.Rename(2, std::string(35, 'x'));
  EXPECT_EQ(groups.Group(2).Name, std::string(30, 'x'));
  groups.Rename(2, "Абвгдеёжзийклмнопрстуфхцчшщъыьэюя");  // 33 Cyrillic letters
  EXPECT_EQ(groups.Group(2).Name, "Абвгдеёжзийклмнопрстуфхцчшщъыь");

  // Within a group: before another item; the last one to the front.
  int at = -1;
  ASSERT_TRUE(groups.MoveItem(0, 2, 0, 0, &at));
  EXPECT_EQ(at, 0);
  EXPECT_EQ(groups.Item(0, 0).Phase, phC);
  ASSERT_TRUE(groups.MoveItem(0, 0, 0, 2, &at));  // before the item at 2: ends at 1
  EXPECT_EQ(at, 1);
  EXPECT_EQ(groups.Item(0, 1).Phase, phC);
  // Into a full group: refused; into another: appended.
  groups.Insert(1, 0, {Param(2, 0, 1), Param(2, 0, 2)});
  EXPECT_FALSE(groups.MoveItem(0, 0, 1, -1));
  ASSERT_TRUE(groups.MoveItem(1, 0, 2, -1));
  EXPECT_EQ(groups.ItemCount(2), 1);

  // Copy and paste before the selected item; a full group refuses.
  EXPECT_FALSE(groups.HasClip());
  groups.Copy(0, 0);
  EXPECT_FALSE(groups.Paste(0, 0));
  ASSERT_TRUE(groups.Paste(2, 0));
  EXPECT_EQ(groups.Item(2, 0), groups.Item(0, 0));
  groups.Cut(2, 1);
  EXPECT_EQ(groups.ItemCount(2), 1);
  ASSERT_TRUE(groups.Paste(1, -1));
  EXPECT_EQ(groups.Item(1, 2).Measurer, 2);

  // Groups move before another group.
  groups.MoveGroup(2, 0);
  EXPECT_EQ(groups.Group(0).Name, "Абвгдеёжзийклмнопрстуфхцчшщъыь");
  groups.Clear(0);
  EXPECT_EQ(groups.GroupLabel(0), "Абвгдеёжзийклмнопрстуфхцчшщъыь");
}

TEST(DisplayGroups, DefaultsAndInitialNames) {
  TDisplayGroups groups;
  EXPECT_EQ(groups.Groups().Group(0).Name, "Группа-1");
  EXPECT_EQ(groups.Groups().GroupLabel(7), "Группа-8");
  groups.LoadDefaults();
  const std::pair<std::string, int> expected[] = {{"Общие", 20},       {"Мощность", 4},    {"Энергия", 9},
                                                  {"ПКЭ", 16},         {"Напряжение", 18}, {"Ток", 13},
                                                  {"Гармоники U", 18}, {"Гармоники I", 18}};
  for (int g = 0; g < 8; ++g) {
    EXPECT_EQ(groups.Groups().Group(g).Name, expected[g].first);
    EXPECT_EQ(groups.Groups().ItemCount(g), expected[g].second);
    for (const TChosenParam& p : groups.Groups().Group(g).Items) EXPECT_TRUE(p.Known()) << g;
  }
  EXPECT_EQ(groups.Groups().GroupLabel(0), "Общие (20)");
  const TChosenParam& angle = groups.Groups().Item(7, 1);
  EXPECT_EQ(angle.Measurer, 3);
  EXPECT_EQ(angle.Code, 2);
  EXPECT_EQ(groups.Groups().Item(4, 2).Phase, phB);  // 1/115/1 after 1/8/0
}

TEST(DisplayGroups, RecordsRoundTripUnknownCodesAndOddBytes) {
  std::vector<uint8_t> record(190, 0);
  const uint8_t entries[][4] = {{1, 2, 114, 0}, {1, 3, 111, 0}, {1, 6, 109, 0}, {11, 0, 8, 0}};
  for (size_t i = 0; i < 4; ++i) std::copy(entries[i], entries[i] + 4, record.begin() + 4 * i);
  record[4 * 5 + 2] = 0x77;                     // something after the end of the list
  const std::string name = "\xcd\xe0\xef\xf0";  // "Напр" in cp1251
  std::copy(name.begin(), name.end(), record.begin() + 160);
  record[189] = 0x41;  // after the name's end

  TDisplayGroups groups;
  groups.Decode(2, record);
  const TChosenGroups& g = groups.Groups();
  ASSERT_EQ(g.ItemCount(2), 4);
  EXPECT_EQ(g.Group(2).Name, "Напр");
  EXPECT_EQ(g.GroupLabel(2), "Напр (4)");
  EXPECT_EQ(g.Item(2, 0).Label(), "U~с");
  EXPECT_FALSE(g.Item(2, 1).Known());
  EXPECT_EQ(g.Item(2, 1).Label(), "Неизвестный параметр № 111 (Напряжение)");
  EXPECT_EQ(g.Item(2, 2).Phase, phNone);  // F has no phases whatever the byte holds
  EXPECT_EQ(g.Item(2, 3).Label(), "Неизвестный параметр № 8 (Мощность профиля A)");

  std::vector<uint8_t> out(190, 0xEE);
  groups.Encode(2, out);
  EXPECT_EQ(out, record);  // untouched: exactly as read

  // Changed: encoded afresh; the unknown item keeps its bytes, a new one writes phase 0 when it
  // has no phases.
  const TParamTreeShape& tree = TParamTreeShape::Shared(DisplayGroupsTreeSpec());
  groups.Groups().Insert(2, 0, {ChosenFromLeaf(tree, tree.FindLeaf(4, 0, 1))});
  groups.Encode(2, out);
  const std::vector<uint8_t> head = {4, 0, 1,   0, 1,  2, 114, 0, 1, 3, 111, 0,
                                     1, 6, 109, 0, 11, 0, 8,   0, 0, 0, 0,   0};
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 24), head);
  EXPECT_EQ(out[189], 0);
  EXPECT_EQ(std::string(out.begin() + 160, out.begin() + 164), name);

  // A record whose first entry has no measurer is an empty group.
  std::vector<uint8_t> empty(190, 0);
  empty[1] = 5;
  empty[4] = 1;
  groups.Decode(5, empty);
  EXPECT_EQ(g.ItemCount(5), 0);
  EXPECT_EQ(g.GroupLabel(5), "[пустая группа]");
}

}  // namespace
