/*
 * Checks the section catalogue: the section table, the parameter index lists that sections,
 * unions, chapters and data sets yield for reading and writing, the write switches that trim a
 * write, and each parameter's place in the window. Read and Write wrap SectionParameterIndexes,
 * Read with every switch set and a chosen IEC channel, Write with a chosen switch mask. A union's
 * list joins its members' lists in registration order and keeps a repeated index only at its first
 * position. A chapter joins its pages' sections in the same way, a data set joins its chapters,
 * and the last test checks that these lists together reach all but four parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/common/Exceptions.h"
#include "core/domain/SectionCatalogue.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"

namespace {

using S = TSectionId;
constexpr auto kRead = TSectionOperation::Read;
constexpr auto kWrite = TSectionOperation::Write;

// Reading ignores the switches, so only the channel varies; the channel matters only for the IEC
// sections.
std::vector<int> Read(S s, int channel = 1) {
  return SectionParameterIndexes(s, kRead, kAllSwitches, channel);
}
std::vector<int> Write(S s, TSectionSwitches sw = kAllSwitches) {
  return SectionParameterIndexes(s, kWrite, sw);
}

// Joins the parts in order and keeps duplicates, which is how the expected union reads are built.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Section ids must equal their table positions and class names must be unique; unions hold only
// separate sections, separate sections hold no members, and every index of both operations and
// both channels must be a valid parameter.
TEST(SectionCatalogueTest, TableIsConsistent) {
  ASSERT_EQ(Sections().size(), static_cast<size_t>(SectionCount));
  std::set<std::string_view> classes;
  for (int i = 0; i < SectionCount; ++i) {
    const TSectionDesc& d = Sections()[i];
    EXPECT_EQ(static_cast<int>(d.Id), i) << d.ClassName;
    EXPECT_TRUE(classes.insert(d.ClassName).second) << d.ClassName;
    if (d.Kind == TSectionKind::Union) {
      ASSERT_FALSE(d.Members.empty()) << d.ClassName;
      for (const TSectionMember& m : d.Members)
        EXPECT_EQ(SectionDesc(m.Section).Kind, TSectionKind::Separate) << d.ClassName;
      // A tab order is optional; when given it must be a permutation of 0..n-1 with one entry per
      // member, e.g. {2, 0, 1} sorts to {0, 1, 2}.
      if (!d.TabOrder.empty()) {
        std::vector<int> sorted = d.TabOrder;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < static_cast<int>(sorted.size()); ++k) EXPECT_EQ(sorted[k], k) << d.ClassName;
        EXPECT_EQ(d.TabOrder.size(), d.Members.size());
      }
    } else {
      EXPECT_TRUE(d.Members.empty()) << d.ClassName;
    }
    // Both operation values are cast from 0 and 1, so the check covers reading and writing without
    // naming either.
    for (int op : {0, 1})
      for (int channel : {1, 2})
        for (int index :
             SectionParameterIndexes(d.Id, static_cast<TSectionOperation>(op), kAllSwitches, channel))
          ASSERT_TRUE(index >= 0 && index < ParameterCount) << d.ClassName << " " << index;
  }
  // Every separate section belongs to exactly one union.
  for (const TSectionDesc& d : Sections()) {
    if (d.Kind != TSectionKind::Separate) continue;
    // Membership is counted across all unions, so a section in two unions, or in none, fails.
    int owners = 0;
    for (const TSectionDesc& u : Sections())
      for (const TSectionMember& m : u.Members) owners += m.Section == d.Id;
    EXPECT_EQ(owners, 1) << d.ClassName;
  }
}

TEST(SectionCatalogueTest, UnionsListTheirMembersInRegistrationOrderWhateverTheTabs) {
  // "Счётчик": "Общее", then "Сброс максимумов", then the schedule (once, though five tabs list it).
  std::vector<int> meterConstant = {pi::MeterConstant, pi::CalcIntervalPowerProfileA,
                                    pi::CalcIntervalPowerProfileB};
  // Of each of the 32 maximum-power triples only the first two indexes are read, e.g. r = 1 gives
  // MaxPowerFirst + 3 and + 4 but not + 5.
  std::vector<int> maxPower;
  for (int r = 0; r < 32; ++r) {
    maxPower.push_back(pi::MaxPowerFirst + 3 * r);
    maxPower.push_back(pi::MaxPowerFirst + 3 * r + 1);
  }
  EXPECT_EQ(Read(S::Meter), Concat({meterConstant, maxPower, {333, 334, 335, 336}}));

  // The tab order differs from the read order: "Сброс максимумов" is read second but shown after
  // the five schedule tabs.
  std::vector<std::string_view> tabs;
  for (const TSectionMember& m : MembersInTabOrder(S::Meter)) tabs.push_back(m.TabCaption);
  EXPECT_EQ(tabs, (std::vector<std::string_view>{"Общее", "Зоны: Сезоны", "Зоны: Недели", "Зоны: Особые дни",
                                                 "Зоны: Сутки", "Зоны: Наименования", "Сброс максимумов"}));
  tabs.clear();
  // For the quality union, tab 4 is the flicker dose while the member registered fourth is "Зоны",
  // so tab order and registration order are separate lists.
  for (const TSectionMember& m : MembersInTabOrder(S::Quality)) tabs.push_back(m.TabCaption);
  EXPECT_EQ(tabs[4], "Доза фликера");
  EXPECT_EQ(SectionDesc(S::Quality).Members[4].TabCaption, "Зоны");

  // A parameter of two members is listed once, at its first position: the work mode is read by
  // "Режим работы" before "Сведения".
  const auto system = Read(S::System);
  EXPECT_EQ(std::count(system.begin(), system.end(), pi::WorkRegime), 1);
}

TEST(SectionCatalogueTest, ReadAndWriteListsDifferWhereTheSectionsSaySo) {
  // The current input nominal is read, never written.
  const auto read = Read(S::MeasuringEntries);
  const auto write = Write(S::MeasuringEntries);
  // The two lists differ only by 321, which is read but left out of the write.
  EXPECT_EQ(read, (std::vector<int>{54, 55, 56, 57, 58, 59, 321, 322, 323, 324}));
  EXPECT_EQ(write, (std::vector<int>{54, 55, 56, 57, 58, 59, 322, 323, 324}));
  // The indicator writes the immediate contrast last.
  EXPECT_EQ(Write(S::Indicator).back(), pi::IndicatorContrastUntilOff);
  // The indicator reads 32..42, while its write puts IndicatorContrastUntilOff at the end.
  EXPECT_EQ(Read(S::Indicator), (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}));
  // Device information is never written; maximum power writes only the reset flags.
  EXPECT_TRUE(Write(S::DeviceInfo).empty());
  // The 32 reset flags run from 27100 to 27193, three indexes apart: 27100 + 31 * 3 = 27193.
  const auto resets = Write(S::PowerReset);
  ASSERT_EQ(resets.size(), 32u);
  EXPECT_EQ(resets.front(), 27100);
  EXPECT_EQ(resets.back(), 27193);
  // Telemeasuring shows its interval but never carries it.
  EXPECT_TRUE(Read(S::Telemeasuring).empty());
  EXPECT_TRUE(Write(S::Telemeasuring).empty());
  // Frequency indexes come in the section's own order, not ascending.
  EXPECT_EQ(Read(S::Frequency), (std::vector<int>{114, 117, 118, 116, 115}));
  // The 54 deviation indexes fall into two halves 27 apart, each opening with a swapped pair: 62,
  // 63, 60, 61 and then 62 + 27 = 89, 90, 87, 88.
  const auto deviations = Read(S::VoltageDeviations);
  ASSERT_EQ(deviations.size(), 54u);
  EXPECT_EQ((std::vector<int>(deviations.begin(), deviations.begin() + 4)),
            (std::vector<int>{62, 63, 60, 61}));
  EXPECT_EQ((std::vector<int>(deviations.begin() + 27, deviations.begin() + 31)),
            (std::vector<int>{89, 90, 87, 88}));
}

TEST(SectionCatalogueTest, WriteSwitchesChooseWhatAWriteSends) {
  struct TCase {
    S section;
    TSectionSwitches switches;
    std::vector<int> expected;
  };
  // Bit 3 sends the time corrections, bit 0 the date-time and zone, mask 0 nothing, and 0b01111
  // (bits 0 to 3) twelve indexes; the interfaces always send their fourteen base indexes, and bit
  // 1 appends 27200 to 27202.
  const std::vector<TCase> cases = {
      {S::DateTime, 1u << 3, {pi::AutoTimeCorrection, pi::SoftwareTimeCorrection}},
      {S::DateTime, 1u << 0, {pi::CurrentDateTime, pi::TimeZone}},
      {S::DateTime, 0, {}},
      {S::DateTime, 0b01111, {2, 12, 4, 5, 7, 6, 8, 9, 10, 11, 338, 339}},
      {S::WorkRegime, 0, {}},
      {S::WorkRegime, 1u << 1, {pi::StartDateTimeWanted, pi::StopDateTimeWanted}},
      {S::Interfaces,
       0,
       {44, 45, 46, 47, 27203, 27204, 27205, 27206, 27207, 27208, 27209, 27210, 27211, 27212}},
      {S::Interfaces,
       1u << 1,
       {44, 45, 46, 47, 27203, 27204, 27205, 27206, 27207, 27208, 27209, 27210, 27211, 27212, 27200, 27201,
        27202}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Write(c.section, c.switches), c.expected)
        << SectionDesc(c.section).ClassName << " switches " << c.switches;
  // Reading ignores the switches.
  EXPECT_EQ(SectionParameterIndexes(S::DateTime, kRead, 0).size(), 18u);
  EXPECT_EQ(SectionDesc(S::DateTime).WriteSwitches.size(), 5u);
  // Each named bit has its caption, in the bits' order; the window's boxes are captioned from here.
  using namespace write_switch;
  // Each caption list is as long as its last named bit plus one, so the five date-time captions
  // make kNtp bit 4.
  EXPECT_EQ(SectionDesc(S::DateTime).WriteSwitches.size(), size_t{kNtp} + 1);
  EXPECT_EQ(SectionDesc(S::DateTime).WriteSwitches[kSeasonTime], "Запись сезонного времени");
  EXPECT_EQ(SectionDesc(S::WorkRegime).WriteSwitches.size(), size_t{kAutoTransition} + 1);
  EXPECT_EQ(SectionDesc(S::WorkRegime).WriteSwitches[kRegime], "Запись режима работы прибора");
  EXPECT_EQ(SectionDesc(S::Interfaces).WriteSwitches.size(), size_t{kEthernet} + 1);
  EXPECT_EQ(SectionDesc(S::Interfaces).WriteSwitches[kOrbis], "Запись настроек протокола \"Орбис\"");
}

TEST(SectionCatalogueTest, IECSectionsFollowTheirChannel) {
  // The same IEC section reads channel 1's indexes or channel 2's, depending on the channel
  // argument.
  EXPECT_EQ(Read(S::IEC101Settings, 1), (std::vector<int>{27072, 27073, 27074, 27075, 27076, 27077}));
  EXPECT_EQ(Read(S::IEC104Settings, 2), (std::vector<int>{27091, 27092, 27093, 27094, 27095, 27096, 27097}));
  // Channel 1's millisecond list has 220 indexes, and channel 2's list opens at that channel's
  // first index.
  EXPECT_EQ(Read(S::IECParamsMSec, 1).size(), 220u);
  EXPECT_EQ(Read(S::IECParamsMSec, 2).front(), pi::IECChannel2First);
  EXPECT_EQ(Read(S::IECParamsFlickers, 1).back(), pi::IECChannel1First + IECChannelBlockSize - 1);
  // The seven list sections share out the whole channel block.
  std::set<int> block;
  // No index may turn up in two of the seven lists; together they must give IECChannelBlockSize
  // indexes starting at IECChannel2First.
  for (S s : {S::IECParamsMSec, S::IECParamsSec, S::IECParamsDay, S::IECParamsSurge, S::IECParamsEnergy,
              S::IECParamsPower, S::IECParamsFlickers})
    for (int i : Read(s, 2)) EXPECT_TRUE(block.insert(i).second) << i;
  EXPECT_EQ(block.size(), static_cast<size_t>(IECChannelBlockSize));
  EXPECT_EQ(*block.begin(), pi::IECChannel2First);
}

TEST(SectionCatalogueTest, ChaptersAndDataSets) {
  ASSERT_EQ(Chapters().size(), static_cast<size_t>(ChapterCount));
  // Chapters 0 and 6 are outside the exchange scope and read nothing.
  EXPECT_FALSE(Chapters()[0].ExchangeScope);
  EXPECT_FALSE(Chapters()[6].ExchangeScope);
  EXPECT_TRUE(ChapterParameterIndexes(0, kRead).empty());
  EXPECT_TRUE(ChapterParameterIndexes(6, kRead).empty());
  // A page caption is kept with its leading space.
  EXPECT_EQ(Chapters()[2].Pages[2].Caption, " 10T");

  // The configuration chapter lists its pages in page order, each union in registration order.
  std::vector<int> expected;
  // Rebuilds chapter 1's read list from its pages, keeping each index only at its first position.
  for (const TSectionPage& page : Chapters()[1].Pages)
    for (int i : SectionParameterIndexes(page.Section, kRead))
      if (std::find(expected.begin(), expected.end(), i) == expected.end()) expected.push_back(i);
  EXPECT_EQ(ChapterParameterIndexes(1, kRead), expected);
  EXPECT_EQ(expected.front(), pi::VoltageInput);
  EXPECT_EQ(expected.back(), pi::Deviations);

  // A chapter's write follows each section's switches.
  const auto noDateTimeWrites = ChapterParameterIndexes(
      1, kWrite, [](S s) { return s == S::DateTime ? TSectionSwitches{0} : kAllSwitches; });
  EXPECT_EQ(std::count(noDateTimeWrites.begin(), noDateTimeWrites.end(), pi::CurrentDateTime), 0);
  const auto all = ChapterParameterIndexes(1, kWrite);
  EXPECT_EQ(std::count(all.begin(), all.end(), pi::CurrentDateTime), 1);

  ASSERT_EQ(DataSets().size(), 5u);
  ASSERT_EQ(DataSets().size(), static_cast<size_t>(DataSetCount));
  // Each set stands at its kind's place, is found by its command-line key, and holds exchange
  // chapters only.
  for (const TDataSetDesc& set : DataSets()) {
    // DataSetDesc must return the very element of DataSets, so comparing addresses checks that
    // each set stands at its kind's position.
    EXPECT_EQ(&DataSetDesc(set.Kind), &set) << set.Key;
    EXPECT_EQ(DataSetOfKey(set.Key), set.Kind) << set.Key;
    for (int chapter : set.Chapters) EXPECT_TRUE(Chapters()[chapter].ExchangeScope) << set.Key << chapter;
  }
  EXPECT_EQ(DataSetOfKey("iec1"), TDataSetKind::IECChannel1);
  // "All" and the empty string match no key, so the lookup comes back empty.
  EXPECT_FALSE(DataSetOfKey("All"));
  EXPECT_FALSE(DataSetOfKey(""));
  // A kind equal to DataSetCount is past the end and throws ECaseOutOfBounds.
  EXPECT_THROW(DataSetDesc(static_cast<TDataSetKind>(DataSetCount)), ECaseOutOfBounds);
  // The IEC channel 1 set reads exactly what chapter 2 reads.
  EXPECT_EQ(DataSetParameterIndexes(TDataSetKind::IECChannel1, kRead), ChapterParameterIndexes(2, kRead));
  // Reading and writing everything reaches every parameter but those no section carries: the
  // meter's start date, the passwords (written by their own command) and the telemeasuring interval
  // (set by its command).
  const auto read = DataSetParameterIndexes(TDataSetKind::All, kRead);
  const auto write = DataSetParameterIndexes(TDataSetKind::All, kWrite);
  // The full read holds no index twice; together with the write it must miss exactly the four
  // parameters no section carries.
  EXPECT_EQ(std::set<int>(read.begin(), read.end()).size(), read.size());
  std::set<int> present(read.begin(), read.end());
  present.insert(write.begin(), write.end());
  std::set<int> missing;
  for (int i = 0; i < ParameterCount; ++i)
    if (!present.count(i)) missing.insert(i);
  EXPECT_EQ(missing, (std::set<int>{pi::DeviceStartDateTime, pi::Password1, pi::Password2,
                                    pi::CalcIntervalMilliseconds}));
}

}  // namespace

// Each parameter is placed where the window shows it first, the places in the window's order of
// chapters, pages and tabs; the schedule tabs each own their part of the schedule.
TEST(SectionCatalogueTest, ParameterPlacesFollowTheWindow) {
  // A title joins chapter and page with a dash, or is the chapter alone when it has no pages, as
  // for Modbus and the web interface.
  const struct {
    int index;
    std::string title;
  } cases[] = {
      {pi::VoltageInput, "Системные — Измерительные входы"},
      {pi::IndicatorContrast, "Системные — Индикатор"},
      {pi::CurrentDateTime, "Системные — Время"},
      {pi::WorkRegime, "Системные — Режим работы"},
      {pi::Temperature, "Системные — Сведения"},
      {pi::PhaseVoltageDeviationsFirst, "ПКЭ — Отклонение напряжения"},
      {pi::ScheduleSeasons, "Счетчик — Зоны: Сезоны"},
      {pi::ScheduleDays, "Счетчик — Зоны: Сутки"},
      {pi::MaxPowerFirst, "Счетчик — Сброс максимумов"},
      {pi::IEC101Channel1First, "Протокол МЭК-Канал(1) — МЭК-101"},
      {pi::IECChannel1First, "Протокол МЭК-Канал(1) — 10T"},
      {pi::IECChannel2First, "Протокол МЭК-Канал(2) — 10T"},
      {pi::ModbusMode, "Протокол Modbus"},
      {pi::WebPageFirst, "Web-интерфейс"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParameterPlace(c.index).Title, c.title) << c.index;
  // A parameter no section carries has place -1 and an empty title.
  EXPECT_EQ(ParameterPlace(pi::Password1).Place, -1);
  EXPECT_TRUE(ParameterPlace(pi::Password1).Title.empty());

  // Places and positions grow along the window; a place is one title.
  std::vector<std::pair<int, int>> seen;
  std::map<int, std::string> titles;
  for (int i = 0; i < ParameterCount; ++i) {
    const TParameterPlace& p = ParameterPlace(i);
    // Unplaced parameters are left out of the order checks.
    if (p.Place < 0) continue;
    seen.push_back({p.Order, p.Place});
    // emplace keeps the first title seen for each place, and every later parameter of that place
    // must carry the same title.
    auto [it, added] = titles.emplace(p.Place, p.Title);
    EXPECT_EQ(it->second, p.Title) << i;
  }
  // Sorted by Order, each order must be strictly greater than the one before, so no two parameters
  // share one, and places must never decrease along it.
  std::sort(seen.begin(), seen.end());
  for (size_t k = 1; k < seen.size(); ++k) {
    EXPECT_LT(seen[k - 1].first, seen[k].first);
    EXPECT_LE(seen[k - 1].second, seen[k].second);
  }
  EXPECT_LT(ParameterPlace(pi::IndicatorContrast).Order, ParameterPlace(pi::CurrentDateTime).Order);
  // ParameterCount is one past the last index and throws ECaseOutOfBounds.
  EXPECT_THROW(ParameterPlace(ParameterCount), ECaseOutOfBounds);
}
