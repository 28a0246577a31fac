// What the report takes from a run that the page does not decide: the sections' order, the clock,
// the meter.
#include <gtest/gtest.h>

#include <ctime>

#include "core/connections/ConModes.h"
#include "core/connections/Connection.h"
#include "core/connections/Devices.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"
#include "core/report/ReportBuilder.h"

namespace {

TReportParameter Row(int index) {
  TReportParameter p;
  p.Index = index;
  return p;
}

std::vector<int> IndexesOf(const TReportSection& s) {
  std::vector<int> out;
  for (const TReportParameter& p : s.Parameters) out.push_back(p.Index);
  return out;
}

// The sections come in the window's order whatever the order written; inside a section the
// section's own order; what no section writes comes last.
TEST(ReportBuilder, RowsGroupBySectionInCatalogueOrder) {
  const std::vector<TReportSection> sections =
      GroupBySections({Row(pi::IEC104Channel2First), Row(pi::TimeZone), Row(pi::IEC104Channel1First + 1),
                       Row(pi::DayStartHour), Row(pi::CurrentDateTime), Row(pi::IEC104Channel1First),
                       Row(pi::SoftwareVersion)});
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].Title, "Конфигурация: Системные — Время");
  EXPECT_EQ(IndexesOf(sections[0]), (std::vector<int>{pi::CurrentDateTime, pi::TimeZone, pi::DayStartHour}));
  EXPECT_EQ(sections[1].Title, "Протокол МЭК-Канал(1): МЭК-104");
  EXPECT_EQ(IndexesOf(sections[1]), (std::vector<int>{pi::IEC104Channel1First, pi::IEC104Channel1First + 1}));
  EXPECT_EQ(sections[2].Title, "Протокол МЭК-Канал(2): МЭК-104");
  EXPECT_EQ(sections[3].Title, "Прочие параметры");
  EXPECT_EQ(IndexesOf(sections[3]), (std::vector<int>{pi::SoftwareVersion}));
  EXPECT_TRUE(GroupBySections({}).empty());
}

TEST(ReportBuilder, ClockOffset) {
  std::tm tm{};
  tm.tm_mday = 13;
  tm.tm_mon = 11;
  tm.tm_year = 2026 - 1900;
  tm.tm_hour = 10;
  tm.tm_min = 15;
  tm.tm_isdst = -1;
  const auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(400);
  const struct {
    std::vector<uint8_t> Meter;
    std::optional<int64_t> Offset;
  } cases[] = {
      {{13, 12, 26, 10, 15, 0}, 0},           {{13, 12, 26, 10, 15, 3}, 3},
      {{13, 12, 26, 10, 13, 55}, -65},        {{14, 12, 26, 10, 15, 0}, 86400},
      {{0, 0, 0, 0, 0, 0}, std::nullopt},     {{13, 13, 26, 10, 15, 0}, std::nullopt},
      {{13, 12, 26, 24, 0, 0}, std::nullopt}, {{13, 12}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MeterClockOffset(c.Meter, now), c.Offset) << int(c.Meter[0]);

  const struct {
    int64_t Seconds;
    const char* Text;
  } texts[] = {{0, "нет (менее 1 с)"},
               {3, "спешит на 3 с"},
               {-65, "отстаёт на 1 мин 05 с"},
               {3725, "спешит на 1 ч 02 мин 05 с"},
               {-90061, "отстаёт на 1 сут 1 ч 01 мин 01 с"}};
  for (const auto& t : texts) EXPECT_EQ(ClockOffsetText(t.Seconds), t.Text);
}

TEST(ReportBuilder, MeterFactsFromTheConnectionAndTheRead) {
  TccnConnection connection;
  connection.CustomDevice = NewDevice(dtTarvik880);
  connection.CustomDevice->FactoryNum = 880001;
  connection.CustomConMode = NewConMode(cmtDirectTCPIP);
  auto& tcp = static_cast<TccnDirectTCPIPConMode&>(*connection.CustomConMode).TCPIP();
  tcp.IpAddress = "127.0.0.1";
  tcp.IpPort = 4001;
  const TPresentation presentation(nullptr);

  TReportMeter meter = ReportMeterFacts(connection, {}, presentation, std::nullopt);
  EXPECT_EQ(meter.FactoryNumber, "880001");
  EXPECT_NE(meter.Model.find("8.80"), std::string::npos) << meter.Model;
  EXPECT_NE(meter.Connection.find("IP-адрес: 127.0.0.1, IP-порт: 4001"), std::string::npos)
      << meter.Connection;
  EXPECT_EQ(meter.Firmware, "");
  EXPECT_EQ(meter.ClockOffset, "");

  meter = ReportMeterFacts(connection, {}, presentation, -3);
  EXPECT_EQ(meter.ClockOffset, "отстаёт на 3 с");
}

}  // namespace
