// The records show and diff print decoded: each as the section that edits it shows it, and in
// hexadecimal only what no section decodes or what does not decode.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "cli/CliRecords.h"
#include "core/domain/ImpulseIO.h"
#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParams.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"

namespace {

std::vector<uint8_t> Record(int index, std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> parts) {
  std::vector<uint8_t> bytes(static_cast<size_t>(StorageKindSize(StorageKindOf(index))), 0);
  for (const auto& [at, part] : parts) std::memcpy(&bytes[at], part.data(), part.size());
  return bytes;
}

std::string EnergyName(int code) {
  for (const TCodeName& e : EnergyQuantities())
    if (e.Code == code) return e.Name;
  return "?";
}

std::vector<uint8_t> FloatBytes(float value) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &value, 4);
  return b;
}

std::vector<uint8_t> Entry(uint8_t measurer, uint8_t phase, uint16_t code) {
  return {measurer, phase, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
}

// A day pattern: zone 2 until 07:00, zone 1 until 23:00, zone 2 to the end.
std::vector<uint8_t> DayPattern() {
  std::vector<uint8_t> day(48, 1);
  for (int s = 0; s < 14; ++s) day[static_cast<size_t>(s)] = 2;
  day[46] = day[47] = 2;
  return day;
}

TEST(CliRecords, EachRecordAsItsSectionShowsIt) {
  const TMeasuredParamDesc& u = TMeasuredParamCatalogue::Instance().Group(1)[0];
  const std::string uName =
      ReaderValueText(pi::ArchivingSeconds, Record(pi::ArchivingSeconds, {{0, Entry(1, 0, u.Code)}}));
  ASSERT_EQ(uName.rfind("1: ", 0), 0u) << uName;
  const std::string uLabel = uName.substr(3);
  ASSERT_EQ(uLabel.find('~'), std::string::npos);

  std::vector<uint8_t> deviation = Entry(1, 0, u.Code);
  for (float limit : {10.0f, -2.5f})
    for (uint8_t b : FloatBytes(limit)) deviation.push_back(b);

  struct TCase {
    int index;
    std::vector<uint8_t> bytes;
    std::string text;
  };
  const TCase cases[] = {
      // The monitoring list up to its first empty entry; a code the catalogue lacks is named so.
      {pi::ArchivingSeconds, Record(pi::ArchivingSeconds, {}), "0"},
      {pi::ArchivingSeconds,
       Record(pi::ArchivingSeconds,
              {{0, Entry(1, 0, u.Code)}, {4, Entry(1, 0, 999)}, {12, Entry(1, 0, u.Code)}}),
       "2: " + uLabel + "; Неизвестный параметр № 999 (Напряжение)"},
      {pi::Deviations, Record(pi::Deviations, {{0, deviation}}), "1: " + uLabel + " -2,5..10"},
      // The ticked cells of each grid of an archive.
      {pi::ArchivingMinute, Record(pi::ArchivingMinute, {}),
       "Карта фаз (для параметров и гармоник) 0 из 6; Параметры 0 из 5; Гармоники Ku(n) 0 из 49; "
       "Интергармоники Ku ig (m) 0 из 49; Общие параметры 0 из 3"},
      {pi::PortFirst, {1, 2, 8, 0, 1}, "оборудование GPS, скорость 19200, протокол Орбис"},
      {pi::PortFirst + 2,
       {0, 9, 7, 0, 1},
       "оборудование Неизвестное значение (9), скорость 9600, протокол Орбис"},
      {pi::PortAddFirst, {7, 2, 2}, "биты данных 7, четность Нечет, стоп-биты 2"},
      {pi::MaxLoadZones, Record(pi::MaxLoadZones, {{0, {8, 0, 11, 0, 17, 0, 21, 0}}}),
       "2: 08:00-11:00; 17:00-21:00"},
      {pi::MaxLoadZones, Record(pi::MaxLoadZones, {{0, {8, 15, 11, 0}}}),
       "1: 08:00-11:00 (вне получасовой сетки: 08:15-11:00)"},
      {pi::ImpulseIOTelealarm, Record(pi::ImpulseIOTelealarm, {}), "условий нет"},
      // The outputs' modes and energy quantities as their sections list them.
      {pi::ImpulseIOTypes,
       {1, 2, 0, 0, 0, 0, 0x81, 9},
       "выход 1: Генерация импульсов по энергии; выход 2: Анализ условий; выход 3: Управляется прибором; "
       "выход 4: "
       "Управляется прибором; выход 5: Управляется прибором; выход 6: Управляется прибором; выход 7: "
       "Генерация "
       "импульсов по энергии (старший бит установлен); выход 8: Неизвестное значение (9)"},
      {pi::ImpulseIOTelemetry, Record(pi::ImpulseIOTelemetry, {{4, {9, 16, 32}}, {8, {8}}}),
       "выход 1: Wa+; выход 2: " + EnergyName(9) +
           ", длительность 1 16, длительность 0 32; выход 3: Неизвестное "
           "значение (8); выход 4: Wa+; выход 5: Wa+; выход 6: Wa+; выход 7: Wa+; выход 8: Wa+"},
      // Gains (raw / 16384) and a current channel's phase correction (raw / 256 × 1,4), per phase.
      {pi::CalibrationCoefficients,
       Record(pi::CalibrationCoefficients,
              {{0, {0x00, 0x40}}, {4, {0x00, 0x20, 0x00, 0xFF}}, {36 + 34, {0x00, 0x01}}}),
       "фаза А: U1 1,0000, U2 0,0000, I1 0,5000/-1,40, I2 0,0000/0,00, I3 0,0000/0,00, I4 0,0000/0,00, I5 "
       "0,0000/0,00, I6 0,0000/0,00, I7 0,0000/0,00, I8 0,0000/0,00; фаза В: U1 0,0000, U2 0,0000, I1 "
       "0,0000/0,00, I2 "
       "0,0000/0,00, I3 0,0000/0,00, I4 0,0000/0,00, I5 0,0000/0,00, I6 0,0000/0,00, I7 0,0000/0,00, I8 "
       "0,0000/1,40; "
       "фаза С: U1 0,0000, U2 0,0000, I1 0,0000/0,00, I2 0,0000/0,00, I3 0,0000/0,00, I4 0,0000/0,00, I5 "
       "0,0000/0,00, "
       "I6 0,0000/0,00, I7 0,0000/0,00, I8 0,0000/0,00"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReaderValueText(c.index, c.bytes), c.text) << c.index;
}

// The conditions of each output that has any, one bracket each, as the conditions grid names
// their quantity, phase, bounds and states; outputs without conditions are left out.
TEST(CliRecords, OutputConditionsOneByOne) {
  const TMeasuredParamDesc& u = TMeasuredParamCatalogue::Instance().Group(1)[0];
  std::vector<uint8_t> bytes = Record(pi::ImpulseIOTelealarm, {});
  TOneOutLogicalParam condition;
  condition.Quantity = &u;
  condition.Group = 1;
  condition.Phase = 1;
  condition.LowerBound = 1.5f;
  condition.UpperBound = 2.5f;
  for (int c = 0; c < 2; ++c)
    condition.WriteRecord(
        &bytes[static_cast<size_t>(2 * TOneOutLogical::RecordSize + c * TOneOutLogicalParam::RecordSize)]);
  const std::string text = ReaderValueText(pi::ImpulseIOTelealarm, bytes);
  const std::string one = "[" + IndexMarkupToUnicode(condition.ParameterText()) + " " +
                          condition.PhaseText() + " " + condition.LowerBoundText() + ".." +
                          condition.UpperBoundText() + " состояния 1/1/1]";
  EXPECT_EQ(text, "выход 3: " + one + " " + one);
  EXPECT_NE(one.find("2,5"), std::string::npos) << one;
}

// The weeks, seasons and special days name the day patterns and weeks of the other records.
TEST(CliRecords, TheScheduleNamesItsPatternsAcrossItsRecords) {
  std::map<int, std::vector<uint8_t>> file = {
      {pi::ScheduleDays, Record(pi::ScheduleDays, {{0, DayPattern()}})},
      {pi::ScheduleWeeks, Record(pi::ScheduleWeeks, {{0, {1, 1, 1, 1, 1, 1, 1}}})},
      {pi::ScheduleSeasons, Record(pi::ScheduleSeasons, {{0, {1, 4, 24, 1}}})},
      {pi::ScheduleEspecials, Record(pi::ScheduleEspecials, {{8, {9, 5, 24, 1}}})},
  };
  const auto storedBytesOf = [&file](int index) { return std::span<const uint8_t>(file.at(index)); };
  const auto text = [&](int index) { return ReaderValueText(index, file.at(index), storedBytesOf); };
  EXPECT_EQ(text(pi::ScheduleDays), "1: Шаблон дня 1: 00:00 Зона 2, 07:00 Зона 1, 23:00 Зона 2");
  EXPECT_EQ(text(pi::ScheduleWeeks),
            "1: Неделя 1: Понедельник Шаблон дня 1, Вторник Шаблон дня 1, Среда Шаблон "
            "дня 1, Четверг Шаблон дня 1, Пятница Шаблон дня 1, Суббота Шаблон дня 1, "
            "Воскресенье Шаблон дня 1");
  EXPECT_EQ(text(pi::ScheduleSeasons), "1: Сезон 1 с 01.04.2024: недели 1 Неделя 1");
  EXPECT_EQ(text(pi::ScheduleEspecials), "1: Особый день 3 09.05.2024: Шаблон дня 1");
  // A special day on a pattern the days record lacks does not decode: its bytes are shown.
  file[pi::ScheduleEspecials][11] = 7;
  EXPECT_EQ(text(pi::ScheduleEspecials).substr(0, 24), "000000000000000009051807");
  // Without the other records the schedule's bytes are shown.
  EXPECT_EQ(ReaderValueText(pi::ScheduleWeeks, file.at(pi::ScheduleWeeks)).substr(0, 16), "0101010101010100");
}

}  // namespace

namespace {

// Every list the window offers: the name with the stored number; a number no choice has, bare.
TEST(CliRecords, ChoicesByTheirNamesWithTheStoredNumber) {
  const struct {
    int index;
    uint8_t stored;
    std::string text;
  } cases[] = {
      {pi::SeasonTimeKind, 0, "Всегда летнее (0)"},
      {pi::WeekStartDay, 0, "Воскресенье (0)"},
      {pi::TimeZone, 3, "GMT+03 Москва (3)"},
      {pi::WorkRegime, 7, "Инициализация (возврат к заводским настройкам) (7)"},
      {pi::WorkRegime, 3, "3"},
      {pi::VoltageInput, 1, "Трансформаторный (1)"},
      {pi::WiringScheme, 0, "3-х проводная (0)"},
      {pi::NominalVoltageForDips, 1, "Номинальное (1)"},
      {pi::CurrentInputSignals, 3, "A _ C (3)"},
      {pi::ModbusMode, 1, "RTU (1)"},
      {pi::SyncUnionInterval, 1, "Десять минут (1)"},
      {pi::PkeCalcInterval, 0, "Сутки (0)"},
      {pi::StatisticsIntervalFirst + 8, 3, "1 минута (3)"},
      {pi::MarkedValuesFirst + 11, 1, "Учитывать (1)"},
      {pi::MarkedValuesFirst, 0, "Не учитывать (0)"},
      // The IEC link settings: a size that is its own name is not said twice.
      {pi::IEC101Channel2First, 0, "<нет> (0)"},
      {pi::IEC101Channel1First + 3, 3, "3"},
      {pi::IEC104Channel2First, 2, "2"},
      // The send mode of an IEC record: a limit list's (first run), an increment list's (third run).
      {pi::IECChannel1First + 1, 1, "По отклонению (1)"},
      {pi::IECChannel2First + 4 * 54 + 1, 2, "По приращению (2)"},
      {pi::IECChannel1First + 7184 + 3 * 60 + 1, 2, "По приращению (2)"},
      {pi::IECChannel1First + 7184 + 1, 1, "1"},
      {pi::IECChannel1First + 7184, 1, "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReaderValueText(c.index, std::vector<uint8_t>{c.stored}), c.text) << c.index;
}

}  // namespace
