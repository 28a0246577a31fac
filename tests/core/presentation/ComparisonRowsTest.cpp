// The comparison as the dialog lists it: rows under the page that shows them, in the window's
// order; values as the window shows them; of a record only the entries that differ.
#include <gtest/gtest.h>

#include <cstring>

#include "core/domain/SectionCatalogue.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/ComparisonRows.h"
#include "tests/core/presentation/PresentationFixture.h"

namespace {

using TLines = std::vector<std::string>;

class ComparisonRows : public PresentationFixture {};

TEST_F(ComparisonRows, ValuesAsTheWindowShowsThem) {
  const TPresentation presentation = Presentation();
  // Two day patterns, the second one changed in its evening zone.
  const TBytes days = Sized(pi::ScheduleDays, {{0, TBytes(48, 1)}, {48, TBytes(48, 2)}});
  const TBytes daysChanged =
      Sized(pi::ScheduleDays, {{0, TBytes(48, 1)}, {48, TBytes(40, 2)}, {88, TBytes(8, 3)}});
  // A stray byte in a pattern not in use: nothing shown differs, so every entry is listed.
  TBytes daysStray = days;
  daysStray[48 * 5 + 3] = 9;
  const struct {
    TValueDifference difference;
    TLines a, b;
    bool measured = false;
  } cases[] = {
      {{pi::WiringScheme, TBytes{0}, TBytes{1}}, {"3-х проводная"}, {"4-х проводная"}},
      // The box in its own sense: the stored 0 is ticked.
      {{pi::TransformationUse, TBytes{0}, TBytes{1}}, {"да"}, {"нет"}},
      {{pi::IndicatorContrast, TBytes{7}, TBytes{100}}, {"-43"}, {"50"}},
      {{pi::ScheduleDays, days, daysChanged},
       {"Шаблон дня 2: 00:00 Зона 2"},
       {"Шаблон дня 2: 00:00 Зона 2, 20:00 Зона 3"}},
      {{pi::ScheduleDays, days, daysStray},
       {"Шаблон дня 1: 00:00 Зона 1", "Шаблон дня 2: 00:00 Зона 2"},
       {"Шаблон дня 1: 00:00 Зона 1", "Шаблон дня 2: 00:00 Зона 2"}},
      {{pi::DayStartHour, TBytes{5}, std::nullopt}, {"5"}, {"-"}},
      {{pi::Temperature, Sized(pi::Temperature), std::nullopt},
       {presentation.Present(pi::Temperature, Sized(pi::Temperature))},
       {"-"},
       true},
      {{pi::CurrentDateTime, TBytes{5, 6, 24, 12, 30, 45}, TBytes{5, 6, 24, 12, 31, 0}},
       {"05.06.2024 12:30:45"},
       {"05.06.2024 12:31:00"},
       true},
      // A password differs, and is not shown.
      {{pi::PppPassword, TBytes{'a', 'b', 0, 0, 0, 0, 0, 0, 0}, TBytes{'a', 'c', 0, 0, 0, 0, 0, 0, 0}},
       {"не показывается"},
       {"не показывается"}},
      {{pi::Password1, TBytes(8, '1'), std::nullopt}, {"не показывается"}, {"-"}},
      // Values that read alike: the bytes that differ are named, as the text listing names them.
      {{pi::PppPhoneNumber, Sized(pi::PppPhoneNumber, {{0, TBytes{'1', '2'}}}),
        Sized(pi::PppPhoneNumber, {{0, TBytes{'1', '2', 0, 'a', 'b'}}})},
       {"12 (за концом текста: нули)"},
       {"12 (за концом текста: 61 62)"}},
      {{pi::NtpEnabled, TBytes{1}, TBytes{7}}, {"да (байты: 01)"}, {"да (байты: 07)"}},
  };
  for (const auto& c : cases) {
    const TComparisonRow row = ComparisonRow(c.difference, presentation);
    EXPECT_EQ(row.Index, c.difference.Index);
    EXPECT_EQ(row.A, c.a) << c.difference.Index;
    EXPECT_EQ(row.B, c.b) << c.difference.Index;
    EXPECT_EQ(row.Measured, c.measured) << c.difference.Index;
  }
  // The name in plain text with the section's unit.
  const TComparisonRow contrast = ComparisonRow({pi::IndicatorContrast, TBytes{7}, TBytes{8}}, presentation);
  EXPECT_EQ(contrast.Name, presentation.DisplayName(pi::IndicatorContrast) + ", %");
  const TComparisonRow noName =
      ComparisonRow({pi::DayStartHour, TBytes{7}, TBytes{8}}, TPresentation(nullptr));
  EXPECT_EQ(noName.Name, "#" + std::to_string(pi::DayStartHour));
}

TEST_F(ComparisonRows, GroupedByPageInTheWindowsOrder) {
  const TPresentation presentation = Presentation();
  std::vector<TValueDifference> differences;
  // Given in an order of their own, one parameter no page shows among them.
  for (int index : {pi::Password1, pi::ScheduleDays, pi::CurrentDateTime, pi::IndicatorContrast,
                    pi::IndicatorShowTime, pi::DayStartHour, pi::WiringScheme})
    differences.push_back({index, Sized(index), std::nullopt});
  const std::vector<TComparisonGroup> groups = ComparisonGroups(differences, presentation);
  std::vector<std::pair<std::string, std::vector<int>>> seen;
  for (const TComparisonGroup& g : groups) {
    seen.push_back({g.Title, {}});
    for (const TComparisonRow& row : g.Rows) seen.back().second.push_back(row.Index);
  }
  const std::vector<std::pair<std::string, std::vector<int>>> expected = {
      {"Системные — Измерительные входы", {pi::WiringScheme}},
      {"Системные — Индикатор", {pi::IndicatorShowTime, pi::IndicatorContrast}},
      {"Системные — Время", {pi::CurrentDateTime, pi::DayStartHour}},
      {"Счетчик — Зоны: Сутки", {pi::ScheduleDays}},
      {kOtherPlaceTitle, {pi::Password1}},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(ComparisonGroups({}, presentation).empty());
}

}  // namespace
