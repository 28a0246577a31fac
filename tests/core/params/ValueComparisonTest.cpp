// The one comparison of parameter values (two files, a file and the meter, a write and its
// read-back), and what the read-back leaves out and why.
#include <gtest/gtest.h>

#include <cstring>

#include "core/exchange/ReadBack.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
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
  // A flag is set by any byte but 0; a date-time is kept to the second.
  EXPECT_TRUE(
      CompareParameterValues(Values({{pi::NtpEnabled, TBytes{1}}}), Values({{pi::NtpEnabled, TBytes{7}}}))
          .empty());
  const auto time = [](double days) {
    TBytes stored(8);
    std::memcpy(stored.data(), &days, 8);
    return Values({{pi::MaxPowerFirst + 1, stored}});
  };
  EXPECT_TRUE(CompareParameterValues(time(45366.5), time(45366.5 + 0.0001 / 86400)).empty());
  EXPECT_EQ(CompareParameterValues(time(45366.5), time(45366.5 + 1.0 / 86400)).size(), 1u);
}

// Against the meter every byte a write would change counts, and the values that read alike say
// which bytes differ.
TEST(ValueComparison, AgainstTheMeterEveryByteCountsAndIsShown) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  const TPresentation presentation(parameters.Drivers().Names());
  auto phone = [](TBytes head) {
    head.resize(16, 0);
    return head;
  };
  const struct {
    int index;
    TBytes ours, meter;
    const char *a, *b;  // the texts shown; null: no difference
  } cases[] = {
      {pi::PppPhoneNumber, phone({'1', '2', 0, 'a', 'b'}), phone({'1', '2', 0, 'a', 'b'}), nullptr, nullptr},
      {pi::PppPhoneNumber, phone({'1', '2'}), phone({'1', '2', 0, 'a', 'b'}), "12 (за концом текста: нули)",
       "12 (за концом текста: 61 62)"},
      {pi::PppPhoneNumber, phone({'1', '3'}), phone({'1', '2', 0, 'a'}), "13", "12"},
      {pi::NtpEnabled, {1}, {7}, "да (байты: 01)", "да (байты: 07)"},
      {pi::NtpEnabled, {0}, {7}, "нет", "да"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << (c.a ? c.a : "-"));
    const std::vector<TValueDifference> d =
        CompareWithMeterValues(Values({{c.index, c.ours}}), Values({{c.index, c.meter}}));
    ASSERT_EQ(d.size(), c.a ? 1u : 0u);
    if (!c.a) continue;
    const TDifferenceText text = DifferenceText(d[0], presentation);
    EXPECT_EQ(text.A, c.a);
    EXPECT_EQ(text.B, c.b);
  }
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

// A limit the program computes (1.5 × 0.3 in single precision) travels as a word of hundredths and
// reads back one step of the float away: the meter holds what was sent, so nothing differs. A value
// the meter could hold but does not is still a difference.
TEST(ReadBack, ValuesSentAsScaledWordsAreComparedAsTheMeterKeepsThem) {
  const auto floatBytes = [](float v) {
    TBytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
  };
  const int limit = pi::AnharmonicityFirst + 2 * 15;  // a harmonic's maximally permissible limit
  const float computed = 0.3f * 1.5f;
  ASSERT_NE(floatBytes(computed), floatBytes(0.45f));
  const TParameterValues sent =
      Values({{limit, floatBytes(computed)}, {pi::NominalFrequency, floatBytes(50.0f)}});
  EXPECT_TRUE(
      CompareReadBack(sent, Values({{limit, floatBytes(0.45f)}, {pi::NominalFrequency, floatBytes(50.0f)}}))
          .Differences.empty());
  EXPECT_TRUE(CompareWithMeterValues(
                  sent, Values({{limit, floatBytes(0.45f)}, {pi::NominalFrequency, floatBytes(50.0f)}}))
                  .empty());
  const TReadBackOutcome off = CompareReadBack(
      sent, Values({{limit, floatBytes(0.46f)}, {pi::NominalFrequency, floatBytes(50.001f)}}));
  ASSERT_EQ(off.Differences.size(), 2u);
  EXPECT_EQ(off.Differences[0].Index, limit);
}

// The work log is plain text: the parameter by its plain name, both values as the window shows
// them.
TEST(ReadBack, LogLinesNameTheParameterAndItsValuesAsTheWindowDoes) {
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  const TPresentation presentation(parameters.Drivers().Names());
  const float sent = 100.0f, back = 57.735f;
  TValueDifference d;
  d.Index = pi::NominalPhaseVoltage;
  d.A = TBytes(4), d.B = TBytes(4);
  std::memcpy(d.A->data(), &sent, 4);
  std::memcpy(d.B->data(), &back, 4);
  EXPECT_EQ(ReadBackDifferenceLine(DifferenceText(d, presentation)),
            "    Запись не подтверждена: \"Uном ф\": записано 100, в приборе 57,735.");
  EXPECT_EQ(ReadBackLeftOutLine(presentation.DisplayName(pi::CurrentDateTime), "часы"),
            "    Не сравнивается \"Текущие дата/время\": часы.");
}

}  // namespace
