// The impulse-output model: condition and energy records, the lists of conditions with their end
// markers, validation, equality and the grid texts; and a read followed by an unchanged write
// giving back the very bytes that were read, unknown entries included.
#include <gtest/gtest.h>

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/domain/ImpulseIO.h"
#include "core/names/MeasuredParams.h"

namespace {

using TRecord = std::array<uint8_t, TOneOutLogicalParam::RecordSize>;

TRecord Condition(uint8_t group, uint8_t phase, uint16_t code, uint8_t bits, float upper, float lower) {
  TRecord r{};
  r[0] = group;
  r[1] = phase;
  r[2] = static_cast<uint8_t>(code);
  r[3] = static_cast<uint8_t>(code >> 8);
  r[4] = bits;
  std::memcpy(&r[5], &upper, 4);
  std::memcpy(&r[9], &lower, 4);
  return r;
}

const TMeasuredParamDesc* Quantity(int group, int code) {
  const TMeasuredParamDesc* desc = TMeasuredParamCatalogue::Instance().Lookup(group, code);
  EXPECT_NE(desc, nullptr);
  return desc;
}

TEST(ImpulseIOModel, ConditionRecordFields) {
  TOneOutLogicalParam c;
  // Phase B voltage deviation; state 3 = 1, state 1 = 0, state 2 = 1, sign 2.
  const TRecord in = Condition(1, 1, 1, 0x01 | 0x00 << 2 | 0x01 << 4 | 0x80, 10.5f, -3.25f);
  EXPECT_FALSE(c.ReadRecord(in.data()));  // byte 1 is not 0: changes are not logged
  EXPECT_EQ(c.Quantity, Quantity(1, 1));
  EXPECT_EQ(c.Group, 1);
  EXPECT_EQ(c.Phase, 1);
  EXPECT_EQ(c.State1, 0);
  EXPECT_EQ(c.State2, 1);
  EXPECT_EQ(c.State3, 1);
  EXPECT_FALSE(c.Sign1);
  EXPECT_TRUE(c.Sign2);
  EXPECT_FLOAT_EQ(c.UpperBound, 10.5f);
  EXPECT_FLOAT_EQ(c.LowerBound, -3.25f);
  EXPECT_EQ(c.PhaseText(), "Фаза В");
  EXPECT_EQ(c.ModuleText(), "Напряжение");
  EXPECT_EQ(c.ParameterText(), "@dU");
  EXPECT_EQ(c.LowerBoundText(), "-3,2500");
  EXPECT_EQ(c.State2Text(), "1");
  EXPECT_EQ(c.LogChangesText(), "-");
  EXPECT_EQ(c.Sign2Text(), "да");

  // Changed, it is packed from its fields.
  c.Sign1 = true;
  c.State1 = 1;
  TRecord out{};
  c.WriteRecord(out.data());
  EXPECT_EQ(out, Condition(1, 1, 1, 0x01 | 0x01 << 2 | 0x01 << 4 | 0x40 | 0x80, 10.5f, -3.25f));
}

TEST(ImpulseIOModel, PhaseLessAndPulseInputConditions) {
  // The phase-less mean voltage: written with byte 1 = 0, read back with phase 6.
  TOneOutLogicalParam mean;
  mean.Quantity = Quantity(1, 119);
  mean.Group = 1;
  mean.Phase = 2;
  TRecord out{};
  mean.WriteRecord(out.data());
  EXPECT_EQ(out[1], 0);
  TOneOutLogicalParam back;
  back.ReadRecord(out.data());
  EXPECT_EQ(back.Phase, phNone);
  EXPECT_EQ(back.PhaseText(), "-");

  // A pulse input: byte 1 is 0 when changes are logged, 1 when not; no state 2, no decimals.
  for (bool logged : {true, false}) {
    TOneOutLogicalParam pulse;
    pulse.Quantity = Quantity(24, 2);
    pulse.Group = 24;
    pulse.LogChanges = logged;
    pulse.LowerBound = 3.0f;
    pulse.UpperBound = 12.0f;
    pulse.WriteRecord(out.data());
    EXPECT_EQ(out[1], logged ? 0 : 1);
    EXPECT_EQ(pulse.Phase, logged ? 0 : 1);
    EXPECT_EQ(pulse.State2Text(), "-");
    EXPECT_EQ(pulse.PhaseText(), "-");
    EXPECT_EQ(pulse.LowerBoundText(), "3");
    EXPECT_EQ(pulse.LogChangesText(), logged ? "да" : "нет");
    TOneOutLogicalParam read;
    EXPECT_EQ(read.ReadRecord(out.data()), logged);
  }
}

TEST(ImpulseIOModel, ValidationAndItsMessages) {
  struct TCase {
    int group, code;  // 0: no quantity
    float lower, upper;
    int result;
  };
  const TCase cases[] = {
      {1, 1, 10, 5, 1},       // wrong order
      {4, 0, 0, 10, 0},       // power: no range known
      {1, 1, -100, 100, 0},   // ends included
      {1, 1, -100.5f, 0, 2},  // below the range
      {1, 1, 0, 100.5f, 2},   // above
      {0, 0, 1, 2, 0},        // no quantity, no range
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.upper);
    TOneOutLogicalParam p;
    if (c.group) p.Quantity = Quantity(c.group, c.code), p.Group = static_cast<uint8_t>(c.group);
    p.LowerBound = c.lower;
    p.UpperBound = c.upper;
    EXPECT_EQ(p.Validate(), c.result);
  }
  TOneOutLogicalParam p;
  p.Quantity = Quantity(1, 1);
  EXPECT_EQ(p.ValidationText(1), "Неверное значение границ. Нижняя граница не должна превышать верхнюю.");
  EXPECT_EQ(p.ValidationText(2), "Выход границ(ы) за допустимые пределы (от -100,0000 до 100,0000).");
  EXPECT_EQ(p.ValidationText(0), "");
  EXPECT_EQ(DecimalsPattern(3), "0.000");
  EXPECT_EQ(DecimalsPattern(7), "0");
}

TEST(ImpulseIOModel, EqualityTakesEveryField) {
  TOneOutLogical out;
  TOneOutLogicalParam& first = out.Items(out.Add());
  first.Quantity = Quantity(2, 0);
  first.Group = 2;
  TOneOutLogicalParam probe;
  probe.Assign(first);
  EXPECT_EQ(out.FindEqual(probe), 0);
  probe.Sign2 = true;  // differs only in sign 2: both may be added
  EXPECT_EQ(out.FindEqual(probe), -1);
  out.Items(out.Add()).Assign(probe);
  EXPECT_EQ(out.FindEqual(probe), 1);
  probe.Reset();
  EXPECT_EQ(probe.Quantity, nullptr);
  EXPECT_EQ(probe.Group, 1);
  EXPECT_EQ(probe.State1, 1);
}

TEST(ImpulseIOModel, OutputRecordsAndEndMarkers) {
  std::array<uint8_t, TOneOutLogical::RecordSize> record{};
  record[2] = record[3] = 0xFF;  // entry 0 is an end marker
  const TRecord behind = Condition(1, 0, 114, 0x15, 1, 0);
  std::memcpy(&record[13], behind.data(), 13);
  TOneOutLogical out;
  out.ReadRecord(record.data());
  EXPECT_EQ(out.Count(), 0);

  for (int i = 0; i < TOneOutLogical::MaxConditions; ++i) {
    ASSERT_TRUE(out.CanAdd());
    TOneOutLogicalParam& c = out.Items(out.Add());
    c.Quantity = Quantity(2, 0);
    c.Group = 2;
    c.UpperBound = static_cast<float>(i);
  }
  EXPECT_FALSE(out.CanAdd());
  EXPECT_EQ(out.Add(), -1);
  out.WriteRecord(record.data());
  for (int e = 0; e < TOneOutLogical::MaxConditions; ++e) EXPECT_EQ(record[e * 13 + 2], 0) << e;  // no marker

  out.Delete(0);
  out.Delete(0);
  out.WriteRecord(record.data());
  TOneOutLogical back;
  back.ReadRecord(record.data());
  ASSERT_EQ(back.Count(), 18);
  EXPECT_FLOAT_EQ(back.Items(0).UpperBound, 2.0f);
  EXPECT_EQ(record[18 * 13 + 2], 0xFF);
  EXPECT_EQ(record[19 * 13 + 0], 0);  // a marker carries nothing else
}

// A meter's record read and written back unchanged is the same record: conditions on groups or
// codes the program does not know, state bits beyond 0 and 1, a phase byte the program would
// not write, and whatever lies behind the end marker.
TEST(ImpulseIOModel, UnchangedRecordsAreWrittenBackAsRead) {
  std::array<uint8_t, TAllOutsLogical::RecordSize> record{};
  for (auto& b : record) b = 0xA5;
  const TRecord entries[] = {
      Condition(7, 0, 3, 0xFF, 1, 2),     // a group without conditions
      Condition(1, 0, 0, 0x00, 1, 2),     // an unknown voltage code
      Condition(1, 4, 119, 0x3F, 5, -5),  // phase-less quantity with a phase byte
      Condition(24, 9, 1, 0x15, 100, 0),  // pulse input with an odd phase byte
      Condition(2, 1, 0, 0x15, 3, 1),
  };
  for (int e = 0; e < 5; ++e) std::memcpy(&record[260 + e * 13], entries[e].data(), 13);
  record[260 + 5 * 13 + 2] = record[260 + 5 * 13 + 3] = 0xFF;  // end marker of output 2
  TAllOutsLogical all;
  all.ReadRecord(record.data());
  EXPECT_EQ(all.Items(1).Count(), 5);
  EXPECT_EQ(all.Items(1).Items(0).Quantity, nullptr);
  EXPECT_EQ(all.Items(1).Items(1).Quantity, nullptr);
  std::array<uint8_t, TAllOutsLogical::RecordSize> out{};
  all.WriteRecord(out.data());
  EXPECT_EQ(out, record);

  // A change writes the changed condition anew, keeps the unknown ones where they were and ends
  // the list with markers.
  all.Items(1).Items(4).UpperBound = 4.0f;
  all.WriteRecord(out.data());
  const uint8_t* o = out.data() + 260;
  EXPECT_TRUE(std::equal(o, o + 4 * 13, record.data() + 260));
  TRecord changed = entries[4];
  const float four = 4.0f;
  std::memcpy(&changed[5], &four, 4);
  EXPECT_TRUE(std::equal(o + 4 * 13, o + 5 * 13, changed.begin()));
  EXPECT_EQ(o[5 * 13 + 2], 0xFF);
  EXPECT_EQ(o[5 * 13 + 0], 0);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 260, record.begin()));  // output 1 untouched

  // A condition that never got a quantity is left out instead of cutting off the ones after it.
  TOneOutLogical list;
  list.Add();
  TOneOutLogicalParam& after = list.Items(list.Add());
  after.Quantity = Quantity(2, 0);
  after.Group = 2;
  std::array<uint8_t, TOneOutLogical::RecordSize> single{};
  list.WriteRecord(single.data());
  TOneOutLogical back;
  back.ReadRecord(single.data());
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Items(0).Quantity, Quantity(2, 0));
}

TEST(ImpulseIOModel, EnergyRecords) {
  std::array<uint8_t, TAllOutsEnergy::RecordSize> record{};
  const uint8_t first[] = {7, 5, 3, 0x99};
  std::memcpy(record.data(), first, 4);
  record[4 * 7] = 12;
  TAllOutsEnergy all;
  all.ReadRecord(record.data());
  EXPECT_EQ(all.Items(0).Code, 7);
  EXPECT_EQ(all.Items(0).Value(), 7u + 5 * 256 + 3 * 65536);
  EXPECT_EQ(all.Items(7).Code, 12);
  std::array<uint8_t, TAllOutsEnergy::RecordSize> out{};
  all.WriteRecord(out.data());
  EXPECT_EQ(out, record);

  // The energy section stores a choice with both durations 0; the unused byte stays as read.
  all.Items(0).StoreChoice(7);
  all.WriteRecord(out.data());
  EXPECT_EQ((std::array<uint8_t, 4>{out[0], out[1], out[2], out[3]}),
            (std::array<uint8_t, 4>{7, 0, 0, 0x99}));
  TOneOutEneregy fresh;
  fresh.SetValue(0x00030507);
  fresh.WriteRecord(out.data());
  EXPECT_EQ((std::array<uint8_t, 4>{out[0], out[1], out[2], out[3]}), (std::array<uint8_t, 4>{7, 5, 3, 0}));
  EXPECT_THROW(all.Items(8), EListError);
}

// The editing panel's "Добавить" and "Изменить": the checks in their order and the row they report.
TEST(ImpulseIOModel, AddAndChangeConditions) {
  TOneOutLogical out;
  TOutLogicalFields voltageB;
  voltageB.Quantity = Quantity(1, 1);
  voltageB.Group = 1;
  voltageB.Phase = 1;
  voltageB.LowerBound = -5;
  voltageB.UpperBound = 5;
  ASSERT_TRUE(out.AddCondition(voltageB).Done());
  TOutLogicalFields current = voltageB;
  current.Quantity = Quantity(2, 0);
  current.Group = 2;
  current.LowerBound = 0;
  ASSERT_EQ(out.AddCondition(current).Row, 1);

  struct TCase {
    const char* Name;
    int Change;  // -1: add
    TOutLogicalFields Fields;
    int Row;
    std::string Message;
  };
  TOutLogicalFields none;
  TOutLogicalFields reversed = voltageB;
  reversed.LowerBound = 10;
  reversed.UpperBound = 5;
  TOutLogicalFields outside = voltageB;
  outside.UpperBound = 101;
  TOutLogicalFields otherUpper = voltageB;
  otherUpper.UpperBound = 6;
  const std::string duplicate2 = "Такой параметр у данного выхода уже существует (параметр №2).";
  const TCase cases[] = {
      {"no quantity", -1, none, -1, "Параметр не выбран. Выберите параметр из списка возможных параметров."},
      {"bounds reversed", -1, reversed, -1,
       "Неверное значение границ. Нижняя граница не должна превышать верхнюю."},
      {"outside the range", -1, outside, -1,
       "Выход границ(ы) за допустимые пределы (от -100,0000 до 100,0000)."},
      {"duplicate of row 2", -1, current, -1, duplicate2},
      {"changed into row 2", 0, current, -1, duplicate2},
      {"a row equal to itself", 1, current, 1, ""},
      {"another upper bound", -1, otherUpper, 2, ""},
      {"changed bounds", 2, reversed, -1,
       "Неверное значение границ. Нижняя граница не должна превышать верхнюю."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int before = out.Count();
    const TConditionEdit edit =
        c.Change < 0 ? out.AddCondition(c.Fields) : out.ChangeCondition(c.Change, c.Fields);
    EXPECT_EQ(edit.Message, c.Message);
    EXPECT_EQ(edit.Row, c.Row);
    EXPECT_EQ(out.Count(), before + (c.Change < 0 && edit.Done() ? 1 : 0));
  }
  EXPECT_FLOAT_EQ(out.Items(2).UpperBound, 6.0f);  // the refused change left it alone

  while (out.CanAdd()) {
    current.UpperBound += 1;
    ASSERT_TRUE(out.AddCondition(current).Done());
  }
  current.UpperBound += 1;
  EXPECT_EQ(out.AddCondition(current).Message, "Список условий выхода заполнен: не более 20 условий.");
}

// The panel's condition takes the form a read of its record gives, so that it is found equal to
// the same condition read from the meter; and a condition changed back to what was read goes back
// with the bytes it was read with.
TEST(ImpulseIOModel, PanelConditionsCompareWithReadOnes) {
  TOutLogicalFields pulse;
  pulse.Quantity = Quantity(24, 2);
  pulse.Group = 24;
  pulse.Phase = 5;
  pulse.LogChanges = false;
  EXPECT_EQ(TOneOutLogicalParam::Canonical(pulse).Phase, 1);
  TOutLogicalFields mean;
  mean.Quantity = Quantity(1, 119);
  mean.Group = 1;
  mean.Phase = 2;
  const TOutLogicalFields canonical = TOneOutLogicalParam::Canonical(mean);
  EXPECT_EQ(canonical.Phase, phNone);

  std::array<uint8_t, TOneOutLogical::RecordSize> record{};
  for (int e = 0; e < TOneOutLogical::MaxConditions; ++e) record[e * 13 + 2] = record[e * 13 + 3] = 0xFF;
  const TRecord read = Condition(1, 0, 119, 0x3F, 5, 1);  // state bits 3 that a panel cannot give
  std::memcpy(record.data(), read.data(), 13);
  TOneOutLogical out;
  out.ReadRecord(record.data());
  TOutLogicalFields same = mean;
  same.State1 = 3, same.State2 = 3, same.State3 = 3;
  same.LowerBound = 1, same.UpperBound = 5;
  EXPECT_EQ(out.AddCondition(same).Message, "Такой параметр у данного выхода уже существует (параметр №1).");

  TOutLogicalFields changed = same;
  changed.State2 = 0;
  ASSERT_TRUE(out.ChangeCondition(0, changed).Done());
  std::array<uint8_t, TOneOutLogical::RecordSize> written{};
  out.WriteRecord(written.data());
  EXPECT_EQ(written[4], 0x0F);
  ASSERT_TRUE(out.ChangeCondition(0, same).Done());
  out.WriteRecord(written.data());
  EXPECT_EQ(written, record);
}

TEST(ImpulseIOModel, UnknownConditionsAndHiddenEnergyBytesAreNamed) {
  TOneOutLogicalParam unknownCode, unknownGroup, fresh;
  unknownCode.ReadRecord(Condition(1, 0, 111, 0x15, 1, 0).data());
  unknownGroup.ReadRecord(Condition(0, 0, 0, 0x15, 1, 0).data());
  EXPECT_TRUE(unknownCode.IsUnknown());
  EXPECT_EQ(unknownCode.ParameterText(), "Неизвестный параметр № 111");
  EXPECT_EQ(unknownCode.ModuleText(), "Напряжение");
  EXPECT_EQ(unknownGroup.ParameterText(), "Неизвестный параметр № 0");
  EXPECT_EQ(unknownGroup.ModuleText(), "Измеритель № 0");
  EXPECT_FALSE(fresh.IsUnknown());
  EXPECT_EQ(fresh.ParameterText(), "");

  TOneOutEneregy energy;
  const uint8_t bytes[] = {9, 0x10, 0x20, 0};
  energy.ReadRecord(bytes);
  EXPECT_EQ(energy.HiddenBytesText(), "Байты 1-3, неизвестные программе: 10 20 00");
  energy.Choose(9);  // the same choice keeps every byte
  EXPECT_EQ(energy.Value(), 9u + 0x10 * 256 + 0x20 * 65536);
  energy.Choose(10);
  EXPECT_EQ(energy.Value(), 10u);
  EXPECT_EQ(energy.HiddenBytesText(), "");

  EXPECT_EQ(ImpulseOutModeByte(0x81, iomConditions), 0x82);
  EXPECT_EQ(ImpulseOutModeByte(0x01, iomMeter), 0x00);
  EXPECT_FALSE(ports::Contains(EnergyQuantities(), 8));
  EXPECT_EQ(ports::CodeCaption(EnergyQuantities(), 9), "Wp+");
}

}  // namespace
