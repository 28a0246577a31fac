// The tariff commands: the schedule and zone blocks copied whole, and the maximum-power reads and
// resets of the day and billing-period intervals.
#include "core/lum/LumCodecs.h"
#include "core/lum/LumCommandsTariff.h"
#include "core/params/ParameterIndexes.h"
#include "tests/core/lum/CommandsFixture.h"

namespace {

using namespace max_power;

class TariffCommandsTest : public CommandsFixture {
 protected:
  // Looks a command up in the catalogue by class and the request code of an interval, so each
  // interval has its own instance.
  TLumProtocolCommand* Catalogued(const TClassRef& cls, uint8_t interval) {
    return driver().Catalogue().Find({&cls, IntervalCode(interval)});
  }
};

// Encodes a date and time to the storage's double form; a failed encoding fails the test and
// returns 0.
double Date(int y, int mo, int d, int h, int mi, int s, int ms) {
  double v = 0;
  EXPECT_TRUE(TryEncodeDateTime({y, mo, d, h, mi, s, ms}, v));
  return v;
}

TEST_F(TariffCommandsTest, ScheduleAndZoneBlocksTravelWhole) {
  struct TCase {
    std::unique_ptr<TLumProtocolCommand> command;
    int parameter;
    uint8_t code;
  };
  TCase cases[] = {
      {Make<TLumCommandScheduleDays>(), pi::ScheduleDays, 17},
      {Make<TLumCommandScheduleWeeks>(), pi::ScheduleWeeks, 18},
      {Make<TLumCommandScheduleSeasons>(), pi::ScheduleSeasons, 19},
      {Make<TLumCommandScheduleEspecials>(), pi::ScheduleEspecials, 20},
      {Make<TLumCommandMaxLoadZones>(), pi::MaxLoadZones, 21},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.command->ClassName());
    // Seeding with the command code makes the five blocks differ.
    const TDevByteArray block = Pattern(c.command->DataSize(), c.code);
    // The block is as long as the parameter, so the whole block is one value.
    EXPECT_EQ(static_cast<int>(block.size()), exchange()->ElementAt(c.parameter)->ValueSize());
    EXPECT_EQ(ParseAndGather(*c.command, block), block);
    const auto value = exchange()->ElementAt(c.parameter)->Bytes();
    EXPECT_TRUE(std::equal(value.begin(), value.end(), block.begin()));
    TLumCommandDescriptor d;
    c.command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Command, c.code);
    // Interval 0 finds the catalogue's instance of this class, which must carry only this
    // parameter.
    EXPECT_EQ(RegisteredWith(*driver().Catalogue().Find({&c.command->ClassType(), 0})),
              std::set<int>{c.parameter});
  }
}

TEST_F(TariffCommandsTest, MaximumPowerReadFillsOnlyItsIntervalsValuesAndTimes) {
  // The billing-period triples and every reset flag hold values of their own beforehand.
  for (int profile = 0; profile < 2; ++profile) {
    for (int q = 0; q < kQuantities; ++q) {
      typed().Float(Value(profile, kBillingPeriod, q)).SetValue(-1.0f);
      typed().DateTime(DateTime(profile, kBillingPeriod, q)).SetValue(1.5);
      typed().Boolean(ResetFlag(profile, kDay, q)).SetValue(true);
    }
  }
  // Profile A starts at 0 and profile B at 98, 12 bytes per quantity: a float and an 8-byte time.
  // Eight quantities use 96 bytes, leaving two unused bytes per profile.
  TDevByteArray block(196, 0xEE);  // the unused words are not looked at
  for (int profile = 0; profile < 2; ++profile) {
    for (int q = 0; q < kQuantities; ++q) {
      const size_t at = (profile ? 98 : 0) + 12 * q;
      PutFloat(block, at, 100.0f * profile + q + 0.5f);
      // The time bytes are day, month, year after 2000, hour, minute, second and a little-endian
      // millisecond word, as Date(2024, 3, q + 1, 10, 15, profile, 250) below shows.
      const uint8_t when[8] = {static_cast<uint8_t>(q + 1),   3,   24, 10, 15,
                               static_cast<uint8_t>(profile), 250, 0};
      std::copy(when, when + 8, block.begin() + at + 4);
    }
  }
  // An unset time reads as the zero date.
  std::fill(block.begin() + 98 + 12 * 7 + 4, block.begin() + 98 + 12 * 7 + 12, 0);

  // Only the day read is run, so every billing-period value and time must keep its preset -1 and
  // 1.5.
  auto* command = Catalogued(TLumCommandReadMaxPower::ClassInfo, kDay);
  ASSERT_NE(command, nullptr);
  std::copy(block.begin(), block.end(), command->Data());
  command->ParseParameters();
  for (int profile = 0; profile < 2; ++profile) {
    for (int q = 0; q < kQuantities; ++q) {
      SCOPED_TRACE(profile * 10 + q);
      EXPECT_FLOAT_EQ(typed().Float(Value(profile, kDay, q)).Value(), 100.0f * profile + q + 0.5f);
      const double expected = profile == 1 && q == 7 ? 0.0 : Date(2024, 3, q + 1, 10, 15, profile, 250);
      EXPECT_DOUBLE_EQ(typed().DateTime(DateTime(profile, kDay, q)).Value(), expected);
      EXPECT_FLOAT_EQ(typed().Float(Value(profile, kBillingPeriod, q)).Value(), -1.0f);
      EXPECT_DOUBLE_EQ(typed().DateTime(DateTime(profile, kBillingPeriod, q)).Value(), 1.5);
      EXPECT_TRUE(typed().Boolean(ResetFlag(profile, kDay, q)).Value());
    }
  }
  // The first triple of each interval and profile, by index.
  EXPECT_EQ(Value(0, kDay, 0), 27098);
  EXPECT_EQ(Value(0, kBillingPeriod, 0), 27122);
  EXPECT_EQ(Value(1, kDay, 0), pi::MaxPowerProfileBFirst);
  EXPECT_EQ(ResetFlag(1, kBillingPeriod, 7), 27193);
}

TEST_F(TariffCommandsTest, ResetSendsTheFlagsOfItsInterval) {
  for (int q = 0; q < kQuantities; ++q) {
    typed().Boolean(ResetFlag(1, kDay, q)).SetValue(true);
    typed().Boolean(ResetFlag(0, kBillingPeriod, q)).SetValue(q % 2 == 0);
  }
  auto* day = Catalogued(TLumCommandResetMaxPower::ClassInfo, kDay);
  auto* period = Catalogued(TLumCommandResetMaxPower::ClassInfo, kBillingPeriod);
  ASSERT_NE(day, nullptr);
  ASSERT_NE(period, nullptr);
  day->GatherParameters();
  // Profile A's eight flags come first, here all 0, then profile B's, all 1.
  EXPECT_EQ(day->DataBlock(), (TDevByteArray{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
  period->GatherParameters();
  // Profile A's flags alternate, set for even quantities; profile B's billing-period flags were
  // never set.
  EXPECT_EQ(period->DataBlock(), (TDevByteArray{1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TariffCommandsTest, DescriptorsAndRefusals) {
  struct TCase {
    const TClassRef* cls;
    uint8_t interval;
    uint8_t module, code, intervalCode;
    uint16_t size;
  };
  // Reads use module 1 and code 7, resets module 10 and code 22; the day maps to interval code 5
  // and the billing period to 6.
  const TCase cases[] = {
      {&TLumCommandReadMaxPower::ClassInfo, kDay, 1, 7, 5, 196},
      {&TLumCommandReadMaxPower::ClassInfo, kBillingPeriod, 1, 7, 6, 196},
      {&TLumCommandResetMaxPower::ClassInfo, kDay, 10, 22, 5, 16},
      {&TLumCommandResetMaxPower::ClassInfo, kBillingPeriod, 10, 22, 6, 16},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.cls->Name) + " " + std::to_string(c.interval));
    auto* command = Catalogued(*c.cls, c.interval);
    ASSERT_NE(command, nullptr);
    TLumCommandDescriptor d;
    command->FillRequestDescriptor(d);
    EXPECT_EQ(d.Module, c.module);
    EXPECT_EQ(d.Command, c.code);
    EXPECT_EQ(d.Interval, c.intervalCode);
    EXPECT_EQ(command->DataSize(), c.size);
  }
  // Built directly rather than taken from the catalogue, so the wrong direction and a bad interval
  // can be tried.
  TLumCommandReadMaxPower read(exchange(), &parameters, kDay);
  TLumCommandResetMaxPower reset(exchange(), &parameters, kDay);
  EXPECT_EQ(
      Message([&] { read.GatherParameters(); }),
      "GatherParameters не должна быть вызвана. Ошибка в логике программы. Класс TLumCommandReadMaxPower.");
  EXPECT_EQ(
      Message([&] { reset.ParseParameters(); }),
      "ParseParameters не должна быть вызвана. Ошибка в логике программы. Класс TLumCommandResetMaxPower.");
  // Interval 2 is neither the day nor the billing period; the read and the reset refuse it with
  // the same message.
  TLumCommandReadMaxPower badRead(exchange(), &parameters, 2);
  TLumCommandResetMaxPower badReset(exchange(), &parameters, 2);
  EXPECT_EQ(Message([&] { badRead.ParseParameters(); }), "Некорректный интервал для сброса мощностей");
  EXPECT_EQ(Message([&] { badReset.GatherParameters(); }), "Некорректный интервал для сброса мощностей");
}

// Values and times are only read, each with the read of its interval; the flags are only written,
// with the reset of their interval. Writing all 32 flags sends the two resets without a read.
TEST_F(TariffCommandsTest, MaximumPowerRegistrationsAndMarks) {
  // Values and times are read-only and registered with the read of their interval; flags are
  // write-only and registered with its reset.
  for (int profile = 0; profile < 2; ++profile) {
    for (int interval : {kDay, kBillingPeriod}) {
      auto* read = Catalogued(TLumCommandReadMaxPower::ClassInfo, interval);
      auto* reset = Catalogued(TLumCommandResetMaxPower::ClassInfo, interval);
      for (int q = 0; q < kQuantities; ++q) {
        for (int p : {Value(profile, interval, q), DateTime(profile, interval, q)}) {
          EXPECT_TRUE(read->Registrar().IsRegistered(driver().ElementAt(p))) << p;
          EXPECT_EQ(driver().ElementAt(p)->AllowedStates(), kReadOnlyStates) << p;
        }
        const int flag = ResetFlag(profile, interval, q);
        EXPECT_TRUE(reset->Registrar().IsRegistered(driver().ElementAt(flag))) << flag;
        EXPECT_EQ(driver().ElementAt(flag)->AllowedStates(), kWriteOnlyStates) << flag;
      }
      // 32 is two profiles times eight quantities times value and time; 16 is two profiles times
      // eight flags.
      EXPECT_EQ(read->Registrar().Count(), 32);
      EXPECT_EQ(reset->Registrar().Count(), 16);
    }
  }
  TParametersList flags;
  for (int profile = 0; profile < 2; ++profile)
    for (int interval : {kDay, kBillingPeriod})
      for (int q = 0; q < kQuantities; ++q) flags.Add(parameters[ResetFlag(profile, interval, q)]);
  driver().PrepareWrite(&flags);
  auto& items = driver().ExecuteList();
  // The 32 flags split over the two resets, day first, with no read item before them.
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items(0).Command, Catalogued(TLumCommandResetMaxPower::ClassInfo, kDay));
  EXPECT_EQ(items.Items(1).Command, Catalogued(TLumCommandResetMaxPower::ClassInfo, kBillingPeriod));
  EXPECT_EQ(items.Items(0).Mode, cmWrite);

  TParametersList values;
  // (i - first) % 3 == 2 is the flag of each triple, so this picks the 64 values and times.
  for (int i = pi::MaxPowerFirst; i < pi::MaxPowerFirst + 96; ++i)
    if ((i - pi::MaxPowerFirst) % 3 != 2) values.Add(parameters[i]);
  driver().PrepareRead(&values);
  // items refers to the driver's execute list, so it now shows what PrepareRead built.
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Items(0).Command, Catalogued(TLumCommandReadMaxPower::ClassInfo, kDay));
  EXPECT_EQ(items.Items(1).Command, Catalogued(TLumCommandReadMaxPower::ClassInfo, kBillingPeriod));
}

}  // namespace
