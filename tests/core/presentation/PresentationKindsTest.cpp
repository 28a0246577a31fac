// Each way the sections show a value, one strong case each: the text of the stored bytes, and the
// bytes read back from that text into a value that held something else.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/common/Cp1251.h"
#include "core/domain/ImpulseIO.h"
#include "core/domain/MeasuringInputs.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/names/MeasuredParams.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/Presentation.h"
#include "tests/core/presentation/PresentationFixture.h"

namespace {

template <class T>
TBytes Of(T value) {
  TBytes b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}

TBytes Text(const std::string& utf8, size_t size) {
  TBytes b(size, 0);
  const std::string cp = Utf8ToCp1251(utf8);
  std::memcpy(b.data(), cp.data(), cp.size());
  return b;
}

TBytes Entry(uint8_t measurer, uint8_t phase, uint16_t code) {
  return {measurer, phase, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
}

TBytes Join(std::initializer_list<TBytes> parts) {
  TBytes out;
  for (const TBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The names driver, built once for the suite.
class PresentationKinds : public PresentationFixture {
 protected:
  std::string Name(int index) const { return Presentation().DisplayName(index); }
};

struct TCase {
  int index;
  TBytes bytes;
  std::string text;
  // The other parameters' values the text depends on.
  std::map<int, TBytes> others = {};
  // What the value held before its text is read back (bytes the text does not show stay); empty:
  // every bit set, so that every byte must come from the text.
  TBytes before = {};
};

TStoredBytesOf OthersOf(const std::map<int, TBytes>& others) {
  return [&others](int index) {
    const auto found = others.find(index);
    return found == others.end() ? std::span<const uint8_t>() : std::span<const uint8_t>(found->second);
  };
}

TEST_F(PresentationKinds, EveryKindAsTheSectionShowsItAndBack) {
  const TMeasuredParamDesc& u = *TMeasuredParamCatalogue::Instance().Lookup(mpgVoltage, 114);
  const std::string uA = "Uа";
  ASSERT_EQ(u.Indexed, true);
  const TCase cases[] = {
      // Numbers as the spin boxes hold them, in the section's units.
      {pi::DayStartHour, {5}, "5"},
      {pi::AutoTimeCorrection, {0xFE}, "-2"},
      {pi::NtpPort, Of<uint16_t>(123), "123"},
      {pi::IEC104Channel1First + 2, Of<uint32_t>(15000), "15000"},
      {pi::MeterConstant, Of<uint32_t>(1600), "1600"},
      // The contrast is shown -50..50 %.
      {pi::IndicatorContrast, {7}, "-43"},
      // Limits with their decimals, a "+" before positive deviations.
      {pi::PhaseVoltageDeviationsFirst + 2, Of(10.0f), "+10,00"},
      {pi::PhaseVoltageDeviationsFirst, Of(-10.0f), "-10,00"},
      {pi::FrequencyDeviationFirst + 2, Of(0.4f), "0,40"},
      {pi::NominalFrequency, Of(50.0f), "50,000"},
      {pi::HarmonicPairsFirst, Of(2.25f), "2,25"},
      // Choices by name; a stored value the list lacks names its number.
      {pi::WeekStartDay, {1}, "Понедельник"},
      {pi::TimeZone, {3}, "GMT+03 Москва"},
      {pi::WeekStartDay, {9}, "Неизвестное значение (9)"},
      {pi::WorkRegime, {3}, "Неизвестный режим работы (3)"},
      {pi::CurrentInputSignals, {3}, "A _ C"},
      {pi::MarkedValuesFirst, {1}, "Учитывать"},
      {pi::IEC101Channel1First, {0}, "<нет>"},
      // Boxes in the section's sense: #324 is ticked for the stored 0.
      {pi::NtpEnabled, {1}, "да"},
      {pi::TransformationUse, {0}, "да"},
      {pi::TransformationUse, {1}, "нет"},
      // Texts, addresses, dates.
      {pi::PppLogin, Text("user", 9), "user"},
      {pi::SoftwareBuildDate, Text("Mar  4 2024", 11), "04.03.2024"},
      {pi::NtpServerAddress, {192, 168, 1, 20}, "192.168.1.20"},
      {pi::CurrentDateTime, {5, 6, 24, 12, 30, 45}, "05.06.2024 12:30:45"},
      {pi::StartDateTimeWanted, {0, 0, 0, 0, 0, 0}, ""},
      {pi::MaxPowerFirst + 1, Of(45366.354166666664), "15.03.2024 08:30"},
      // Ratios, nominal voltages and intervals as their fields show them.
      {pi::VoltageTransformerRatio, Of(100.0f), "100"},
      {pi::CurrentTransformerRatio, Of(57.5f), "57,500"},
      {pi::NominalPhaseVoltage, Of(57.735f), "57,735"},
      {pi::CalcIntervalMilliseconds, {20}, "200"},
      {pi::CalcIntervalSecondsMinutes, {0x82}, "2 мин"},
      {pi::CalcIntervalSecondsMinutes, {30}, "30 с"},
      {pi::CalcIntervalPowerProfileA, {30}, "30"},
      {pi::CurrentInput, {5}, "5 A"},
      // A maximum with its unit's prefix, shown while it has a time.
      {pi::MaxPowerFirst, Of(1500.0f), "1,500 кВт", {{pi::MaxPowerFirst + 1, Of(45366.5)}}},
      // IEC records: the mode by name, the upper limit of a record sent by increment "н/д".
      {pi::IECChannel1First + 1, {1}, "По отклонению"},
      {pi::IECChannel1First + 3, Of(327.67f), "н/д", {{pi::IECChannel1First + 1, {2}}}, Of(327.67f)},
      {pi::IECChannel1First + 7184 + 1, {2}, "По приращению"},
      // Records, an entry each line; quantities the catalogue lacks name their code and phase byte.
      {pi::DisplayGroupFirst,
       Sized(pi::DisplayGroupFirst,
             {{0, Join({Entry(1, 0, 114), Entry(1, 1, 111)})}, {160, Text("Главная", 7)}}),
       "\"Главная\"; " + uA + "; Неизвестный параметр № 111 (Напряжение), фаза 1"},
      {pi::ArchivingSeconds, Sized(pi::ArchivingSeconds, {{0, Join({Entry(1, 0, 114), Entry(2, 2, 999)})}}),
       uA + "; Неизвестный параметр № 999 (Ток), фаза 2"},
      {pi::Deviations, Sized(pi::Deviations, {{0, Join({Entry(1, 0, 114), Of(10.0f), Of(-2.5f)})}}),
       uA + ": от -2,5000 до 10,0000"},
      {pi::ArchivingMinute, Sized(pi::ArchivingMinute, {{0, {0x41}}, {7, {0x80}}, {15, {0x02}}}),
       "Карта фаз (для параметров и гармоник): А; Параметры: δU; Гармоники Ku(n): нет; "
       "Интергармоники Ku ig (m): нет; Общие параметры: нет; Прочие биты: 63, 121"},
      {pi::ImpulseIOTypes,
       {1, 2, 0x81, 9, 0, 0, 0, 0},
       "Выход №1: Генерация импульсов по энергии; Выход №2: Анализ условий; Выход №3: Генерация импульсов по "
       "энергии, бит 7 установлен; Выход №4: Неизвестное значение (9); Выход №5: Управляется прибором; Выход "
       "№6: Управляется прибором; Выход №7: Управляется прибором; Выход №8: Управляется прибором"},
      {pi::ImpulseIOTelemetry, Sized(pi::ImpulseIOTelemetry, {{4, {9, 16, 32, 0}}, {8, {8}}}),
       "Выход №1: Wa+; Выход №2: Wp+, Байты 1-3, неизвестные программе: 10 20 00; Выход №3: Неизвестное "
       "значение (8); Выход №4: Wa+; Выход №5: Wa+; Выход №6: Wa+; Выход №7: Wa+; Выход №8: Wa+"},
      // A port's kind (byte 0) and byte 3 are not shown: they stay. RS-485 has no PPP.
      {pi::PortFirst,
       {1, 2, 8, 0, 1},
       "оборудование GPS, скорость 19200, протокол Орбис",
       {},
       {1, 0, 0, 0, 0}},
      {pi::PortFirst,
       {1, 0, 7, 0, 7},
       "оборудование ПК, скорость 9600, протокол Неизвестный протокол (7)",
       {},
       {1, 2, 2, 0, 2}},
      {pi::PortAddFirst, {7, 2, 2}, "биты данных 7, четность Нечет, стоп-биты 2"},
      // A port whose protocol uses no framing keeps it unused: the native protocol, PPP; MODBUS and
      // an unknown protocol use theirs.
      {pi::PortAddFirst + 1,
       {7, 2, 2},
       "не используется (биты данных 7, четность Нечет, стоп-биты 2)",
       {{pi::PortFirst + 1, {1, 0, 7, 0, 1}}}},
      {pi::PortAddFirst + 2,
       {8, 0, 1},
       "не используется (биты данных 8, четность Нет, стоп-биты 1)",
       {{pi::PortFirst + 2, {0, 0, 7, 0, 7}}}},
      {pi::PortAddFirst + 2,
       {8, 1, 1},
       "биты данных 8, четность Чёт, стоп-биты 1",
       {{pi::PortFirst + 2, {0, 0, 7, 0, 6}}}},
      {pi::PortAddFirst + 3,
       {8, 1, 1},
       "биты данных 8, четность Чёт, стоп-биты 1",
       {{pi::PortFirst + 3, {2, 0, 7, 0, 9}}}},
      {pi::MaxLoadZones, Sized(pi::MaxLoadZones, {{0, {8, 15, 11, 0, 17, 0, 24, 0}}}),
       "08:15-11:00; 17:00-24:00"},
      {pi::ScheduleDays,
       Sized(pi::ScheduleDays, {{0, TBytes(14, 2)}, {14, TBytes(32, 1)}, {46, {2, 2}}, {48, TBytes(48, 3)}}),
       "Шаблон дня 1: 00:00 Зона 2, 07:00 Зона 1, 23:00 Зона 2; Шаблон дня 2: 00:00 Зона 3"},
      {pi::ScheduleWeeks, Sized(pi::ScheduleWeeks, {{7, {1, 1, 1, 1, 1, 2, 2}}}),
       "Неделя 2: Понедельник Шаблон дня 1, Вторник Шаблон дня 1, Среда Шаблон дня 1, Четверг Шаблон дня 1, "
       "Пятница Шаблон дня 1, Суббота Шаблон дня 2, Воскресенье Шаблон дня 2"},
      {pi::ScheduleSeasons, Sized(pi::ScheduleSeasons, {{0, {1, 4, 24, 1, 2}}}),
       "Сезон 1 с 01.04.2024: Неделя 1, Неделя 2"},
      {pi::ScheduleEspecials, Sized(pi::ScheduleEspecials, {{8, {9, 5, 24, 1}}}),
       "Особый день 3 09.05.2024: Шаблон дня 1"},
      {pi::CalibrationCoefficients,
       Sized(pi::CalibrationCoefficients, {{0, {0x00, 0x40}}, {4, {0x00, 0x20, 0x00, 0xFF}}}),
       "фаза А: U1 1,0000, U2 0,0000, I1 0,5000/-1,40, I2 0,0000/0,00, I3 0,0000/0,00, I4 0,0000/0,00, I5 "
       "0,0000/0,00, I6 0,0000/0,00, I7 0,0000/0,00, I8 0,0000/0,00; фаза В: U1 0,0000, U2 0,0000, I1 "
       "0,0000/0,00, I2 0,0000/0,00, I3 0,0000/0,00, I4 0,0000/0,00, I5 0,0000/0,00, I6 0,0000/0,00, I7 "
       "0,0000/0,00, I8 0,0000/0,00; фаза С: U1 0,0000, U2 0,0000, I1 0,0000/0,00, I2 0,0000/0,00, I3 "
       "0,0000/0,00, I4 0,0000/0,00, I5 0,0000/0,00, I6 0,0000/0,00, I7 0,0000/0,00, I8 0,0000/0,00",
       {},
       Sized(pi::CalibrationCoefficients)},
  };
  const TPresentation presentation = Presentation();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.index);
    const TStoredBytesOf others = OthersOf(c.others);
    EXPECT_EQ(presentation.Present(c.index, c.bytes, others), c.text);
    TBytes back = c.before.empty() ? TBytes(c.bytes.size(), 0xFF) : c.before;
    // A value whose text is already the one read keeps its bytes: start from zeros then.
    if (c.before.empty() && presentation.Present(c.index, back, others) == c.text)
      std::fill(back.begin(), back.end(), 0);
    std::string error;
    EXPECT_TRUE(presentation.Parse(c.index, c.text, back, error, others)) << error;
    EXPECT_EQ(back, c.bytes);
  }
}

}  // namespace

namespace {

// A text the section would not take: refused with its message, the value untouched.
TEST_F(PresentationKinds, TextsTheSectionRefusesLeaveTheValueAndSayWhy) {
  const std::string hour = Name(pi::DayStartHour);
  struct TRefusal {
    int index;
    std::string text;
    std::string message;
    std::map<int, TBytes> others = {};
  };
  const TRefusal cases[] = {
      {pi::DayStartHour, "abc", "Значение параметра \"" + hour + "\" некорректно: ожидается целое число."},
      {pi::DayStartHour, "24", "Параметр \"" + hour + "\". Значение = 24. Допустимый диапазон: от 0 до 23."},
      {pi::IndicatorContrast, "60",
       "Параметр \"" + Name(pi::IndicatorContrast) + "\". Значение = 60. Допустимый диапазон: от -50 до 50."},
      {pi::PhaseVoltageDeviationsFirst + 2, "+25",
       "Параметр \"" + Name(pi::PhaseVoltageDeviationsFirst + 2) +
           "\". Значение = +25. Допустимый диапазон: от -20 до 20."},
      {pi::WiringScheme, "3",
       "Значение параметра \"" + Name(pi::WiringScheme) +
           "\" некорректно: допустимые значения: 3-х проводная, 4-х проводная."},
      {pi::WorkRegime, "Калибровка",
       "Параметр \"" + Name(pi::WorkRegime) + "\". Режим \"Калибровка\" недоступен для установки"},
      {pi::TransformationUse, "1",
       "Значение параметра \"" + Name(pi::TransformationUse) +
           "\" некорректно: допустимые значения: да, нет."},
      {pi::NtpServerAddress, "1.2.3",
       "Значение параметра \"" + Name(pi::NtpServerAddress) + "\" некорректно: ожидается адрес a.b.c.d."},
      {pi::CurrentDateTime, "30.02.2024 10:00:00",
       "Значение параметра \"" + Name(pi::CurrentDateTime) +
           "\" некорректно: ожидается дата и время дд.мм.гггг чч:мм:сс."},
      {pi::PppLogin, "login1234",
       "Значение параметра \"" + Name(pi::PppLogin) + "\" некорректно: не более 8 символов."},
      {pi::CalcIntervalSecondsMinutes, "7 с",
       "Значение параметра \"" + Name(pi::CalcIntervalSecondsMinutes) +
           "\" некорректно: допустимые значения: 1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60, 120."},
      // An active IEC record's lower limit stays below its upper one.
      {pi::IECChannel1First + 2,
       "20",
       "Параметр \"" + Name(pi::IECChannel1First + 2) +
           "\". Некорректный ввод данных. Н.Предел должен быть меньше В.Предела",
       {{pi::IECChannel1First, {1}}, {pi::IECChannel1First + 1, {0}}, {pi::IECChannel1First + 3, Of(10.0f)}}},
      {pi::MaxLoadZones, "08:00-11:00; 17:00-16:30",
       "Значение параметра \"" + Name(pi::MaxLoadZones) +
           "\" некорректно: элемент 2: Время конца временного интервала должно быть больше времени начала."},
      {pi::ScheduleDays, "Шаблон дня 1: 07:00 Зона 1",
       "Значение параметра \"" + Name(pi::ScheduleDays) +
           "\" некорректно: элемент 1: время зон идет по возрастанию с 00:00."},
      {pi::DisplayGroupFirst, "\"Главная\"; Xyz",
       "Значение параметра \"" + Name(pi::DisplayGroupFirst) +
           "\" некорректно: элемент 2: неизвестный параметр \"Xyz\"."},
  };
  const TPresentation presentation = Presentation();
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.text);
    const TBytes before = Sized(c.index, {{0, {1}}});
    TBytes bytes = before;
    std::string error;
    EXPECT_FALSE(presentation.Parse(c.index, c.text, bytes, error, OthersOf(c.others)));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(bytes, before);
  }
}

// A monitoring interval the selector does not offer (set by other software) is shown as it is and
// said to be missing; the text kept goes back as the byte read, any other value of it is refused.
TEST_F(PresentationKinds, AnIntervalTheSelectorLacksIsShownAsItIs) {
  const TPresentation presentation = Presentation();
  struct TIntervalCase {
    uint8_t stored;
    const char* text;
  };
  const TIntervalCase cases[] = {{45, "45 с — нет в списке"},
                                 {0x87, "7 мин — нет в списке"},
                                 {0, "0 с — нет в списке"},
                                 {0x82, "2 мин"},
                                 {120, "2 мин"}};
  for (const TIntervalCase& c : cases) {
    SCOPED_TRACE(c.text);
    TBytes bytes{c.stored};
    EXPECT_EQ(presentation.Present(pi::CalcIntervalSecondsMinutes, bytes), c.text);
    std::string error;
    EXPECT_TRUE(presentation.Parse(pi::CalcIntervalSecondsMinutes, c.text, bytes, error)) << error;
    EXPECT_EQ(bytes, TBytes{c.stored});
  }
  TBytes other{30};
  std::string error;
  EXPECT_FALSE(presentation.Parse(pi::CalcIntervalSecondsMinutes, "45 с — нет в списке", other, error));
  EXPECT_EQ(other, TBytes{30});
}

// A record's entries one per line, and one entry changed: the others keep what they held,
// bytes their lines do not show included.
TEST_F(PresentationKinds, AnEntryChangedAloneLeavesTheOtherEntriesAsTheyWere) {
  const TPresentation presentation = Presentation();
  // Output 1 with bit 7 set and hidden energy bytes; output 2 changed by its line alone.
  TBytes energy = Sized(pi::ImpulseIOTelemetry, {{0, {9, 16, 32, 0x5A}}});
  std::vector<std::string> entries = presentation.PresentEntries(pi::ImpulseIOTelemetry, energy);
  ASSERT_EQ(entries.size(), 8u);
  entries[1] = "Выход №2: Ws-";
  std::string error;
  ASSERT_TRUE(presentation.ParseEntries(pi::ImpulseIOTelemetry, entries, energy, error)) << error;
  EXPECT_EQ(TBytes(energy.begin(), energy.begin() + 8), (TBytes{9, 16, 32, 0x5A, 7, 0, 0, 0}));

  // A deviation left as shown keeps its limits to the last bit; a changed one takes its text.
  TBytes deviations = Sized(pi::Deviations, {{0, Join({Entry(1, 0, 114), Of(1.23456f), Of(-1.0f)})},
                                             {12, Join({Entry(2, 1, 0), Of(2.0f), Of(1.0f)})}});
  entries = presentation.PresentEntries(pi::Deviations, deviations);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "Uа: от -1,0000 до 1,2346");
  entries[1] = "Iв: от 0,5 до 3";
  ASSERT_TRUE(presentation.ParseEntries(pi::Deviations, entries, deviations, error)) << error;
  float upper = 0, lower = 0;
  std::memcpy(&upper, &deviations[4], 4);
  std::memcpy(&lower, &deviations[12 + 8], 4);
  EXPECT_EQ(upper, 1.23456f);
  EXPECT_EQ(lower, 0.5f);

  // A condition the program does not know carries its record and reads back from it.
  TOneOutLogicalParam known;
  known.Quantity = TMeasuredParamCatalogue::Instance().Lookup(mpgVoltage, 1);
  known.Group = mpgVoltage;
  known.Phase = 1;
  known.LowerBound = -10;
  known.UpperBound = 10;
  TBytes conditions = Sized(pi::ImpulseIOTelealarm);
  for (size_t e = 0; e < 8 * 20; ++e) conditions[13 * e + 2] = conditions[13 * e + 3] = 0xFF;
  known.WriteRecord(&conditions[0]);
  const TBytes unknown = {1, 0, 111, 0, 0x15, 0, 0, 0xA0, 0x40, 0, 0, 0x80, 0x3F};
  std::copy(unknown.begin(), unknown.end(), conditions.begin() + 13);
  entries = presentation.PresentEntries(pi::ImpulseIOTelealarm, conditions);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].rfind("Выход №1: Неизвестный параметр № 111, модуль Напряжение, фаза -", 0), 0u)
      << entries[1];
  EXPECT_NE(entries[1].find(", запись 01006F00150000A0400000803F"), std::string::npos) << entries[1];
  TBytes rebuilt = Sized(pi::ImpulseIOTelealarm);
  ASSERT_TRUE(presentation.ParseEntries(pi::ImpulseIOTelealarm, entries, rebuilt, error)) << error;
  EXPECT_EQ(rebuilt, conditions);
}

// The display names are plain text: no index marker is left in any of them.
TEST_F(PresentationKinds, EveryNameIsPlainText) {
  const TPresentation presentation = Presentation();
  for (int i = 0; i < ParameterCount; ++i) {
    const std::string name = presentation.DisplayName(i);
    ASSERT_EQ(name.find_first_of("~^@"), std::string::npos) << i << " " << name;
  }
  EXPECT_EQ(presentation.DisplayName(pi::NominalPhaseVoltage), "Uном ф");
  EXPECT_EQ(presentation.Unit(pi::NominalPhaseVoltage), "В");
  EXPECT_EQ(presentation.Unit(pi::IndicatorContrast), "%");
}

// A nominal voltage set from a text takes what its field in the section takes: the input kind's
// range in the ratio the same configuration holds, refused with the reason the section's note gives
// where it puts its default instead. The value a meter holds, outside that range, given back as
// shown keeps its bytes.
TEST_F(PresentationKinds, NominalVoltagesTakeWhatTheirFieldTakes) {
  const std::string phase = Name(pi::NominalPhaseVoltage);
  const std::string line = Name(pi::NominalLineVoltage);
  struct TRow {
    TVoltageInputKind kind;
    float ratio;
    bool used;
    int index;
    std::string text;
    std::string reason;  // why it is refused, as the section's note says it; empty: taken
  };
  const TRow rows[] = {
      // Behind a transformer, ratio 1: the phase voltage 100/√3 ±20 %, the line voltage 100 ±20 %.
      {vikTransformer, 1, true, pi::NominalPhaseVoltage, "100000",
       "100000 — вне диапазона от 46,188 до 69,282"},
      {vikTransformer, 1, true, pi::NominalPhaseVoltage, "5", "5 — вне диапазона от 46,188 до 69,282"},
      {vikTransformer, 1, true, pi::NominalPhaseVoltage, "-1", "-1 — вне диапазона от 46,188 до 69,282"},
      {vikTransformer, 1, true, pi::NominalPhaseVoltage, "60", ""},
      {vikTransformer, 1, true, pi::NominalLineVoltage, "57,735", "57,735 — вне диапазона от 80 до 120"},
      {vikTransformer, 1, true, pi::NominalLineVoltage, "110", ""},
      // The ratio counts while it is used.
      {vikTransformer, 100, true, pi::NominalLineVoltage, "110", "110 — вне диапазона от 8000 до 12000"},
      {vikTransformer, 100, true, pi::NominalLineVoltage, "11000", ""},
      {vikTransformer, 100, false, pi::NominalLineVoltage, "110", ""},
      // A direct input: 220 V ±20 %, whatever the ratio.
      {vikDirect, 100, true, pi::NominalPhaseVoltage, "230,5", ""},
      {vikDirect, 100, true, pi::NominalPhaseVoltage, "57,7", "57,7 — вне диапазона от 176 до 264"},
      {vikDirect, 1, true, pi::NominalLineVoltage, "220", "220 — вне диапазона от 304,84 до 457,26"},
  };
  const TPresentation presentation = Presentation();
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.text);
    const std::map<int, TBytes> others = {{pi::VoltageInput, {static_cast<uint8_t>(row.kind)}},
                                          {pi::VoltageTransformerRatio, Of(row.ratio)},
                                          {pi::TransformationUse, {RatiosUsedCode(row.used)}}};
    const TBytes before = Of(12345.0f);
    TBytes bytes = before;
    std::string error;
    const bool taken = presentation.Parse(row.index, row.text, bytes, error, OthersOf(others));
    const std::string name = row.index == pi::NominalLineVoltage ? line : phase;
    EXPECT_EQ(error, row.reason.empty() ? "" : "Параметр \"" + name + "\". " + row.reason + " В.");
    EXPECT_EQ(taken, row.reason.empty());
    if (!taken) {
      EXPECT_EQ(bytes, before);
    }
    // The section's field, where it is the editable one, takes the same and gives the same reason.
    TMeasuringVoltages field;
    field.Load(row.kind, row.ratio, row.used, 1.0f, 1.0f);
    if (field.LineEditable() != (row.index == pi::NominalLineVoltage)) continue;
    const bool fieldTook = field.EnterText(row.text) == TMeasuringVoltages::TEntry::Taken;
    EXPECT_EQ(fieldTook, taken);
    if (!taken) {
      EXPECT_TRUE(field.Note().starts_with(row.reason + ": подставлено значение по умолчанию"))
          << field.Note();
    }
  }

  // A meter's value outside the range, given back as shown, stays as the meter holds it.
  const std::map<int, TBytes> direct = {{pi::VoltageInput, {vikDirect}}};
  TBytes held = Of(57.735f);
  std::string error;
  EXPECT_TRUE(presentation.Parse(pi::NominalPhaseVoltage, "57,735", held, error, OthersOf(direct))) << error;
  EXPECT_EQ(held, Of(57.735f));
  // Without the input kind at hand no range applies: the verifier has its say where it is written.
  TBytes alone = Of(1.0f);
  EXPECT_TRUE(presentation.Parse(pi::NominalPhaseVoltage, "5", alone, error)) << error;
  EXPECT_EQ(alone, Of(5.0f));
}

}  // namespace
