// The one comparison of parameter values (two files, a file and the meter, a write and its
// read-back), and what the read-back leaves out and why.
#include <gtest/gtest.h>

#include "core/exchange/ReadBack.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ValueComparison.h"

namespace {

using TBytes = std::vector<uint8_t>;

TParameterValues Values(std::initializer_list<std::pair<int, TBytes>> items) {
  TParameterValues v;
  for (const auto& [index, bytes] : items) v.Set(index, bytes);
  return v;
}

TEST(ValueComparison, DifferingAndOneSidedValuesInTheOrderOfAThenB) {
  const TParameterValues a =
      Values({{pi::DayStartHour, {6}}, {pi::WeekStartDay, {1}}, {pi::MonthStartDay, {1}}});
  const TParameterValues b =
      Values({{pi::NtpPort, {123, 0}}, {pi::MonthStartDay, {15}}, {pi::WeekStartDay, {1}}});
  const std::vector<TValueDifference> d = CompareParameterValues(a, b);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].Index, pi::DayStartHour);
  EXPECT_EQ(d[0].A, TBytes{6});
  EXPECT_FALSE(d[0].B.has_value());
  EXPECT_EQ(d[1].Index, pi::MonthStartDay);
  EXPECT_EQ(d[1].B, TBytes{15});
  EXPECT_EQ(d[2].Index, pi::NtpPort);
  EXPECT_FALSE(d[2].A.has_value());
  EXPECT_TRUE(CompareParameterValues(a, a).empty());
  // A later value for the same index replaces the first in place.
  TParameterValues again = a;
  again.Set(pi::DayStartHour, TBytes{7});
  EXPECT_EQ(again.Indexes(), a.Indexes());
  EXPECT_EQ(*again.Find(pi::DayStartHour), TBytes{7});
}

TEST(ValueComparison, StringsEqualUpToTheirEndAreEqual) {
  // A text: the bytes after its terminating zero mean nothing.
  const TParameterValues a = Values({{pi::PppPhoneNumber, TBytes{'1', '2', 0, 0, 'x'}}});
  const TParameterValues b = Values({{pi::PppPhoneNumber, TBytes{'1', '2', 0, 'y', 0}}});
  EXPECT_TRUE(CompareParameterValues(a, b).empty());
  const TParameterValues c = Values({{pi::PppPhoneNumber, TBytes{'1', '3', 0, 0, 0}}});
  EXPECT_EQ(CompareParameterValues(a, c).size(), 1u);
}

TEST(ReadBack, WhatTheMeterMovesItselfIsLeftOutWithItsReason) {
  struct TCase {
    int index;
    TBytes sent;
    bool leftOut;
  };
  const TCase cases[] = {
      {pi::CurrentDateTime, {1, 1, 24, 0, 0, 0}, true},
      {pi::Password1, {0}, true},
      {pi::Password2, {0}, true},
      {pi::MaxPowerFirst, {0, 0, 0, 0}, true},
      {pi::MaxPowerFirst + 3 * pi::MaxPowerRecords - 1, {1}, true},
      {pi::MaxPowerFirst + 3 * pi::MaxPowerRecords, {1}, false},
      {pi::WorkRegime, {2}, true},
      {pi::WorkRegime, {7}, true},
      {pi::WorkRegime, {1}, false},
      {pi::TimeZone, {3}, false},
      {pi::DayStartHour, {0}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.index);
    const char* reason = ReadBackExclusion(c.index, c.sent);
    EXPECT_EQ(reason != nullptr, c.leftOut);
    if (reason) {
      EXPECT_GT(std::string(reason).size(), 10u);
    }
  }
  const TParameterValues sent =
      Values({{pi::CurrentDateTime, {1, 1, 24, 0, 0, 0}}, {pi::TimeZone, {3}}, {pi::DayStartHour, {6}}});
  const TParameterValues read =
      Values({{pi::CurrentDateTime, {1, 1, 24, 0, 0, 9}}, {pi::TimeZone, {3}}, {pi::DayStartHour, {0}}});
  const TReadBackOutcome outcome = CompareReadBack(sent, read);
  ASSERT_EQ(outcome.Differences.size(), 1u);
  EXPECT_EQ(outcome.Differences[0].Index, pi::DayStartHour);
  ASSERT_EQ(outcome.LeftOut.size(), 1u);
  EXPECT_EQ(outcome.LeftOut[0].Index, pi::CurrentDateTime);
  // Against the meter, its clock is left out: it always differs.
  EXPECT_EQ(CompareWithMeterValues(sent, read).size(), 1u);
  // What the read did not bring is not confirmed.
  EXPECT_EQ(CompareReadBack(sent, Values({})).Differences.size(), 2u);
}

// The work log is plain text: a name's index markers must not reach it.
TEST(ReadBack, LogLinesNameTheParameterWithoutIndexMarkers) {
  EXPECT_EQ(ReadBackDifferenceLine({56, "U~н~о~м ~ф", "100", "57,735"}),
            "    Запись не подтверждена: \"Uном ф\": записано 100, в приборе 57,735.");
  EXPECT_EQ(ReadBackLeftOutLine("t~1", "часы"), "    Не сравнивается \"t1\": часы.");
}

}  // namespace
