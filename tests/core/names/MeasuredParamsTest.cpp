/*
 * Checks the read-only catalogue of measured parameters and the free functions around it. The
 * checks cover group sizes and code sets, lookup by group and code or by a packed 32-bit ID, the
 * columns of single entries, the cutting of long descriptions, and display names with phase, zone
 * and next-phase subscripts. They also cover group and phase names and the separate telemeasuring
 * list. Every test reads the same singleton through Catalogue(), so none of them depends on the
 * order in which they run. The packed ID puts the group in the top byte and the phase or zone in
 * the next byte, with the code below them.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/common/Cp1251.h"
#include "core/names/MeasuredParamTexts.h"
#include "core/names/MeasuredParams.h"

namespace {

// Every test goes through this one accessor to the shared singleton.
const TMeasuredParamCatalogue& Catalogue() { return TMeasuredParamCatalogue::Instance(); }

TEST(MeasuredParamsTest, GroupsHoldTheirEntriesWithUniqueCodes) {
  const std::map<int, size_t> counts = {{1, 213}, {2, 206}, {3, 55},  {4, 317}, {5, 29},
                                        {6, 29},  {7, 29},  {8, 29},  {9, 29},  {10, 29},
                                        {11, 24}, {12, 24}, {17, 29}, {24, 4},  {25, 6}};
  size_t total = 0;
  // Runs one step past each end of the valid range; a group missing from the map must be empty.
  for (int g = -1; g <= MeasuredParamGroupCount; ++g) {
    auto entries = Catalogue().Group(g);
    // counts.at is reached only after count() confirms the key, so it never throws.
    size_t expected = counts.count(g) ? counts.at(g) : 0;
    EXPECT_EQ(entries.size(), expected) << g;
    std::set<int> codes;
    for (const TMeasuredParamDesc& d : entries) {
      EXPECT_EQ(d.Group, g);
      EXPECT_TRUE(codes.insert(d.Code).second) << g << "/" << d.Code;
      // Limits are counted by Utf8Length, so a Cyrillic letter counts once although it takes two
      // bytes.
      EXPECT_LE(Utf8Length(d.Description), MeasuredDescriptionLimit);
      EXPECT_LE(Utf8Length(d.Symbol), MeasuredSymbolLimit);
      EXPECT_FALSE(d.Symbol.empty());
    }
    // The voltage group skips five codes: 218 − 5 = 213, its expected size.
    if (g == mpgVoltage) {
      // 1..218 without 107, 108, 111..113 (0 is unused as well).
      std::set<int> voltage;
      for (int c = 1; c <= 218; ++c)
        if (c != 107 && c != 108 && (c < 111 || c > 113)) voltage.insert(c);
      EXPECT_EQ(codes, voltage);
    } else if (g == mpgPowerProfileA || g == mpgPowerProfileB) {
      EXPECT_EQ(codes.count(8), 0u);
      EXPECT_EQ(*codes.rbegin(), 24);
    } else if (expected > 0) {
      EXPECT_EQ(*codes.begin(), 0) << g;
      EXPECT_EQ(*codes.rbegin(), static_cast<int>(expected) - 1) << g;
    }
    total += entries.size();
  }
  // 213 + 206 + 55 + 317 + 7 × 29 + 2 × 24 + 4 + 6 = 1052, the sum of the map.
  EXPECT_EQ(total, 1052u);
  // The flat list holds exactly the grouped entries, no more.
  EXPECT_EQ(Catalogue().Entries().size(), 1052u);
}

TEST(MeasuredParamsTest, LookupFindsTheEntryOfAGroupAndCodeOrNone) {
  // Code 9 gives harmonic order 2 and code 57 gives order 50; each order is seven below its code.
  const TMeasuredParamDesc* second = Catalogue().Lookup(mpgVoltage, 9);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Symbol, "K~U");
  EXPECT_EQ(second->HarmonicOrder, 2);
  EXPECT_TRUE(second->NumberShown);
  EXPECT_TRUE(second->Indexed);
  EXPECT_EQ(second->NumberedSymbol, "K~U(2)");
  EXPECT_EQ(second->Description, "Коэффициент гармоники №2 (ПКЭ)");
  EXPECT_EQ(second->Minimum, 0.0f);
  EXPECT_EQ(second->Maximum, 100.0f);
  EXPECT_EQ(second->ArchiveSize, 2);
  ASSERT_NE(Catalogue().Lookup(mpgVoltage, 57), nullptr);
  EXPECT_EQ(Catalogue().Lookup(mpgVoltage, 57)->HarmonicOrder, 50);
  // Misses include unused voltage code 0, profile gap code 8, empty group 13, groups out of range,
  // and current code 206, which is one past its last code (0..205).
  for (auto [group, code] : {std::pair{1, 0}, {11, 8}, {13, 0}, {0, 0}, {26, 0}, {-1, 0}, {2, 206}, {255, 1}})
    EXPECT_EQ(Catalogue().Lookup(group, code), nullptr) << group << "/" << code;
  // 0x0B000008 packs group 11, code 8, the profile gap, so the returned reference tests false.
  EXPECT_FALSE(Catalogue().LookupID(0x0B000008));
}

// One row per entry, holding the expected value of each checked column.
struct TEntryCase {
  int group, code;
  const char* symbol;
  const char* numberedSymbol;
  const char* description;
  bool indexed, twoPhase;
  int harmonicOrder;
  float minimum, maximum;
  int archiveSize;
};

// Trailing spaces in symbols and descriptions are part of the stored text and must match exactly.
TEST(MeasuredParamsTest, EntriesCarryTheirColumns) {
  const TEntryCase cases[] = {
      {1, 114, "U", "U", "Действующее значение напряжения", true, false, 0, 0, 2000000, 4},
      {1, 3, "@dU(+)", "@dU(+)", "Положительное отклонение напряжения ", true, false, 0, -100, 100, 2},
      {1, 110, "@DF", "@DF", "Отклонение частоты", false, false, 0, -5, 5, 2},
      {1, 58, "K~U ig ", "K~U ig (1)", "Коэффициент интергармоники №1 (ПКЭ)", true, false, 1, 0, 100, 2},
      {2, 9, "K~I", "K~I(5)", "Коэффициент гармоники №5 тока", true, false, 5, 0, 100, 2},
      {2, 105, "I(1)ср", "I(1)ср", "Среднее значение тока основной частоты по фазам A,B,C", false, false, 1,
       0, 2000000, 4},
      {3, 54, "@j~I", "@j~I", "Угол фазового сдвига между векторами тока 1-ой гармоники", true, true, 1, -180,
       180, 0},
      {4, 66, "P", "P(50)", "Активная мощность гармоники №50", true, false, 50, 0, 0, 4},
      {4, 167, "Q", "Q(1)", "Реактивная суммарная мощность гармоники №1", false, false, 1, 0, 0, 4},
      {4, 10, "Q~1", "Q~1", "Реактивная мощность прямой последовательнсоти", false, false, 1, 0, 0, 4},
      {4, 15, "K~P ", "K~P ", "Коэффициент активной мощности", true, false, 0, 0, 0, 4},
      {6, 16, "W~a~1- Итог", "W~a~1- Итог",
       "Активная энергия обратного направления прямой последовательности", true, false, 0, 0, 0, 0},
      {6, 17, "W~p~1 [1] Итог", "W~p~1 [1] Итог",
       "Реактивная энергия 1-го квадранта прямой последовательности", false, false, 0, 0, 0, 0},
      {17, 27, "W~p(1)+ Итог начало суток", "W~p(1)+ Итог начало суток",
       "Реактивная энергия прямого направления основной частоты", false, false, 0, 0, 0, 0},
      {10, 24, "W~p[4] РП", "W~p[4] РП", "Реактивная энергия 4-го квадранта всего сигнала", false, false, 0,
       0, 0, 0},
      {8, 0, "W~a+ Сутки", "W~a+ Сутки", "Активная энергия прямого направления всего сигнала", true, false, 0,
       0, 0, 0},
      {12, 9, "P~a(1)+ B", "P~a(1)+ B", "Активная мощность прямого направления основной частоты", false,
       false, 0, 0, 0, 0},
      {24, 3, "Вход №4", "Вход №4", "Импульсный вход №4", false, false, 0, 0, 0, 0},
      {25, 5, "Год", "Год", "Год", false, false, 0, 0, 0, 0},
  };
  for (const TEntryCase& c : cases) {
    const TMeasuredParamDesc* d = Catalogue().Lookup(c.group, c.code);
    ASSERT_NE(d, nullptr) << c.group << "/" << c.code;
    EXPECT_EQ(d->Symbol, c.symbol) << c.group << "/" << c.code;
    EXPECT_EQ(d->NumberedSymbol, c.numberedSymbol) << c.group << "/" << c.code;
    EXPECT_EQ(d->Description, c.description) << c.group << "/" << c.code;
    EXPECT_EQ(d->Indexed, c.indexed) << c.group << "/" << c.code;
    EXPECT_EQ(d->TwoPhase, c.twoPhase) << c.group << "/" << c.code;
    EXPECT_EQ(d->HarmonicOrder, c.harmonicOrder) << c.group << "/" << c.code;
    EXPECT_EQ(d->Minimum, c.minimum) << c.group << "/" << c.code;
    EXPECT_EQ(d->Maximum, c.maximum) << c.group << "/" << c.code;
    EXPECT_EQ(d->ArchiveSize, c.archiveSize) << c.group << "/" << c.code;
  }
}

TEST(MeasuredParamsTest, OverlongDescriptionsAreCutToTheirCapacity) {
  // The voltage interharmonic subgroups do not fit: all 49 keep the same 70 characters.
  const TMeasuredParamDesc* first = Catalogue().Lookup(mpgVoltage, 170);
  const TMeasuredParamDesc* last = Catalogue().Lookup(mpgVoltage, 218);
  ASSERT_TRUE(first && last);
  // Cut at 70 characters, the text ends in a space, and the harmonic number is lost.
  EXPECT_EQ(first->Description, "Среднеквадратическое значение интергармонической подгруппы напряжения ");
  EXPECT_EQ(Utf8Length(first->Description), 70u);
  EXPECT_EQ(last->Description, first->Description);
  // Only the numbered symbol still tells the 49 entries apart.
  EXPECT_EQ(last->NumberedSymbol, "Uisg(49)");
  // The harmonic subgroup text fits within the limit, so its number is kept.
  EXPECT_EQ(Catalogue().Lookup(mpgVoltage, 169)->Description,
            "Среднеквадратическое значение гармонической подгруппы напряжения №50");
}

struct TDisplayCase {
  int group, code;
  uint8_t phaseOrZone;
  const char* name;
};

// Per-phase entries get the phase's short name as a subscript before any order suffix. Two-phase
// entries add a subscripted dash and the next phase; for example, phC adds "с-а" because
// NextPhase(phC) is phA. Zoned entries get a subscripted space, a letter and the zone digits, each
// marked separately.
TEST(MeasuredParamsTest, DisplayNamesAppendPhaseZoneNextPhaseAndOrder) {
  const TDisplayCase cases[] = {
      {1, 12, phA, "K~U~а (5)"},       {3, 53, phC, "@j~U~с~-~а"},
      {3, 53, phCA, "@j~U~с~а~-~а~в"}, {6, 0, 3, "W~a+ Итог~ ~з~3"},
      {6, 0, 12, "W~a+ Итог~ ~з~1~2"}, {5, 0, 3, "W~a+ Итог"},
      {6, 20, 3, "W~p~1 [4] Итог"},  // codes 17..24 are never per zone
      {1, 114, phNone, "U"},         // a per-phase entry under no phase: an empty subscript
      {1, 114, phBC, "U~в~с"},         {1, 6, phA, "K~0~u"},
      {4, 17, phB, "P~в (1)"},
  };
  for (const TDisplayCase& c : cases) {
    const TMeasuredParamDesc* d = Catalogue().Lookup(c.group, c.code);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(EnabledParamDisplayName(*d, c.phaseOrZone), c.name) << c.group << "/" << c.code;
  }
}

TEST(MeasuredParamsTest, ParameterIDsPackGroupPhaseAndCode) {
  // phNone packs as 0 in the phase byte.
  EXPECT_EQ(MeasuredParamID(2, phNone, 4), 0x02000004u);
  // Group 1 goes in the top byte, phC (2) in the next, and code 114 (0x72) at the bottom.
  EXPECT_EQ(MeasuredParamID(1, phC, 114), 0x01020072u);
  EXPECT_EQ(MeasuredParamID(*Catalogue().Lookup(1, 114), phC), 0x01020072u);
  // Not per phase: 0 in the phase byte whatever the list says.
  EXPECT_EQ(MeasuredParamID(*Catalogue().Lookup(1, 109), phB), 0x0100006Du);
  // Zone 6 is a zone, not "no phase".
  EXPECT_EQ(MeasuredParamID(6, 6, 1), 0x06060001u);
  // Code 18 of group 6 is not per zone, so zone 6 is dropped and the byte is 0.
  EXPECT_EQ(MeasuredParamID(*Catalogue().Lookup(6, 18), 6), 0x06000012u);

  // The returned reference converts to bool: true when an entry was found.
  TMeasuredParamRef ref = Catalogue().LookupID(0x01020072);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref.Desc, Catalogue().Lookup(1, 114));
  EXPECT_EQ(ref.PhaseOrZone, phC);
  ref = Catalogue().LookupID(0x02000004);
  EXPECT_EQ(ref.Desc->Code, 4);
  EXPECT_EQ(ref.PhaseOrZone, phA);  // K~I is per phase: byte 0 is phase A
  // The three-argument Lookup also returns a reference, with the phase reduced to phNone for
  // entries that are not per phase.
  ref = Catalogue().Lookup(2, phB, 1);
  EXPECT_EQ(ref.PhaseOrZone, phNone);  // I~0 is not per phase
  EXPECT_EQ(MeasuredParamIDGroup(0x0A070005), 10);
  EXPECT_EQ(MeasuredParamIDPhase(0x0A070005), 7);
  EXPECT_EQ(MeasuredParamIDCode(0x0A070005), 5);
  // Every entry round-trips through its ID.
  for (const TMeasuredParamDesc& d : Catalogue().Entries()) {
    TMeasuredParamRef back = Catalogue().LookupID(MeasuredParamID(d, d.Indexed ? phB : phNone));
    EXPECT_EQ(back.Desc, &d);
  }
}

TEST(MeasuredParamsTest, PhasesAndGroupsHaveTheirNames) {
  EXPECT_EQ(MeasuredParamGroupName(1), "Напряжение");
  EXPECT_EQ(MeasuredParamGroupName(17), "Энергия Итог на начало текущих суток");
  EXPECT_EQ(MeasuredParamGroupName(11), "Мощность профиля A");
  // Group 13 has no entries and no name, the same as a group out of range.
  EXPECT_EQ(MeasuredParamGroupName(13), "");
  EXPECT_EQ(MeasuredParamGroupName(99), "");
  const char* nodes[] = {"Фаза А", "Фаза В", "Фаза С", "Фаза АВ", "Фаза ВС", "Фаза СА"};
  const char* shorts[] = {"а", "в", "с", "ав", "вс", "са"};
  const uint8_t next[] = {phB, phC, phA, phBC, phCA, phAB};
  // Next phase cycles A→B→C→A and AB→BC→CA→AB.
  for (uint8_t p = 0; p < phNone; ++p) {
    EXPECT_EQ(PhaseNodeName(p), nodes[p]);
    EXPECT_EQ(PhaseShortName(p), shorts[p]);
    EXPECT_EQ(NextPhase(p), next[p]);
  }
  EXPECT_EQ(PhaseNodeName(phNone), "");
  EXPECT_EQ(PhaseShortName(phNone), "");
  EXPECT_EQ(NextPhase(phNone), phNone);
  // Values out of range, such as 200, map to phNone rather than wrapping.
  EXPECT_EQ(NextPhase(200), phNone);
}

TEST(MeasuredParamsTest, TelemeasuringListHasThreeCodeSpaces) {
  // Five voltage rows, five current rows and seventeen power rows.
  EXPECT_EQ(Catalogue().Telemeasuring().size(), 27u);
  EXPECT_EQ(Catalogue().Telemeasuring(TTelemeasuringSpace::Voltage).size(), 5u);
  EXPECT_EQ(Catalogue().Telemeasuring(TTelemeasuringSpace::Current).size(), 5u);
  EXPECT_EQ(Catalogue().Telemeasuring(TTelemeasuringSpace::Power).size(), 17u);
  for (const TMeasuredParamDesc& d : Catalogue().Telemeasuring()) {
    EXPECT_EQ(d.Group, mpgNone);
    // Telemeasuring rows carry no range: the minimum equals the maximum.
    EXPECT_EQ(d.Minimum, d.Maximum);
    EXPECT_EQ(d.ArchiveSize, 0);
    EXPECT_FALSE(d.TwoPhase || d.NumberShown);
  }
  // Rows are found by space and index, not by group and code.
  const TMeasuredParamDesc* u = Catalogue().LookupTelemeasuring(TTelemeasuringSpace::Voltage, 0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Symbol, "U~д ");
  EXPECT_TRUE(u->Indexed);
  const TMeasuredParamDesc* s2 = Catalogue().LookupTelemeasuring(TTelemeasuringSpace::Power, 14);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->Symbol, "S~2");
  EXPECT_EQ(s2->Description, "Полная мощность обратной последовательности");
  EXPECT_EQ(s2->HarmonicOrder, 1);
  const TMeasuredParamDesc* km = Catalogue().LookupTelemeasuring(TTelemeasuringSpace::Power, 16);
  ASSERT_NE(km, nullptr);
  EXPECT_EQ(km->Description, "Коэффициент суммарной мощности");
  EXPECT_FALSE(km->Indexed);
  // Index 5 is one past the five current rows, so no entry is returned.
  EXPECT_EQ(Catalogue().LookupTelemeasuring(TTelemeasuringSpace::Current, 5), nullptr);
}

}  // namespace
