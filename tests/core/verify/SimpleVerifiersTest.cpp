// Single-value verifiers through the program's verifier driver: boundaries (min - 1, min, max,
// max + 1), special values and the exact message of each failure.
#include <cmath>
#include <functional>
#include <limits>

#include "core/lum/LumCodecs.h"
#include "tests/core/verify/VerifierFixture.h"

namespace {

// Unlike the record and group fixtures, each case names its own index, so a single Run can mix
// parameters.
struct TCase {
  const char* what;
  int index;
  std::function<void(TTypedStorageElements&)> set;
  std::string expected;  // empty: passes
};

class SimpleVerifiers : public VerifierFixture {
 protected:
  void Run(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.what);
      FillFactoryConfiguration(storage());
      // Each case starts from the factory values. The change goes through the accessor object
      // returned by typed(), and the listed index's message must match exactly.
      TTypedStorageElements t = typed();
      c.set(t);
      EXPECT_EQ(Message(c.index), c.expected);
    }
  }
  // Builds the standard range failure from the table name, the value and both bounds. Callers pass
  // text exactly as the verifier prints it, such as "12000,50" or "NAN".
  std::string Range(int index, const std::string& value, const std::string& lo, const std::string& hi) {
    return "Параметр \"" + Name(index) + "\". Значение = " + value + ". Допустимый диапазон: от " + lo +
           " до " + hi + ".";
  }
};

template <class T>
auto SetByte(int i, T v) {
  // The cast keeps only the low 8 bits. The cases pass values already within a byte, such as 0x80
  // | 120 = 248.
  return [=](TTypedStorageElements& t) { t.Byte(i).SetValue(static_cast<uint8_t>(v)); };
}
auto SetFloat(int i, float v) {
  return [=](TTypedStorageElements& t) { t.Float(i).SetValue(v); };
}
auto SetDDT(int i, TDeviceDateTimeValue v) {
  // The cases fill the struct as day, month, years after 2000, hour, minute, second. {} leaves
  // every field zero.
  return [=](TTypedStorageElements& t) { t.DeviceDateTime(i).SetValue(v); };
}

// Ranges are probed at their edges, for example 0, 23 and 24 for 0..23. A 3..3 range admits only
// 3. Each element width has its own accessor, and integer messages print no decimals.
TEST_F(SimpleVerifiers, IntegerRanges) {
  const int iec101 = pi::IEC101Channel1First, iec104 = pi::IEC104Channel2First;
  Run({
      {"byte 0..23 accepts 0", pi::DayStartHour, SetByte(pi::DayStartHour, 0), ""},
      {"byte 0..23 accepts 23", pi::DayStartHour, SetByte(pi::DayStartHour, 23), ""},
      {"byte 0..23 refuses 24", pi::DayStartHour, SetByte(pi::DayStartHour, 24),
       "Параметр \"Час начала суток\". Значение = 24. Допустимый диапазон: от 0 до 23."},
      {"byte 1..31 refuses 0", pi::MonthStartDay, SetByte(pi::MonthStartDay, 0),
       Range(pi::MonthStartDay, "0", "1", "31")},
      {"byte 1..31 accepts 1", pi::MonthStartDay, SetByte(pi::MonthStartDay, 1), ""},
      {"byte 1..31 accepts 31", pi::MonthStartDay, SetByte(pi::MonthStartDay, 31), ""},
      {"byte 1..31 refuses 32", pi::MonthStartDay, SetByte(pi::MonthStartDay, 32),
       Range(pi::MonthStartDay, "32", "1", "31")},
      {"byte 3..3 refuses 2", iec101 + 3, SetByte(iec101 + 3, 2), Range(iec101 + 3, "2", "3", "3")},
      {"byte 3..3 refuses 4", iec101 + 3, SetByte(iec101 + 3, 4), Range(iec101 + 3, "4", "3", "3")},
      {"word 60..65535 refuses 59", pi::PppConnectTime,
       [](auto& t) { t.Word(pi::PppConnectTime).SetValue(59); },
       "Параметр \"PPP.Время на подключение\". Значение = 59. Допустимый диапазон: от 60 до 65535."},
      {"word 60..65535 accepts 65535", pi::PppConnectTime,
       [](auto& t) { t.Word(pi::PppConnectTime).SetValue(65535); }, ""},
      {"word 1..65526 refuses 0", iec101 + 5, [&](auto& t) { t.Word(iec101 + 5).SetValue(0); },
       Range(iec101 + 5, "0", "1", "65526")},
      {"word 1..65526 accepts 65526", iec101 + 5, [&](auto& t) { t.Word(iec101 + 5).SetValue(65526); }, ""},
      {"word 1..65526 refuses 65527", iec101 + 5, [&](auto& t) { t.Word(iec101 + 5).SetValue(65527); },
       Range(iec101 + 5, "65527", "1", "65526")},
      {"longword refuses 999", iec104 + 2, [&](auto& t) { t.Longword(iec104 + 2).SetValue(999); },
       Range(iec104 + 2, "999", "1000", "255000")},
      {"longword accepts 1000", iec104 + 3, [&](auto& t) { t.Longword(iec104 + 3).SetValue(1000); }, ""},
      {"longword accepts 255000", iec104 + 4, [&](auto& t) { t.Longword(iec104 + 4).SetValue(255000); }, ""},
      {"longword refuses 255001", iec104 + 4, [&](auto& t) { t.Longword(iec104 + 4).SetValue(255001); },
       Range(iec104 + 4, "255001", "1000", "255000")},
      {"shortint refuses -9", pi::AutoTimeCorrection,
       [](auto& t) { t.Shortint(pi::AutoTimeCorrection).SetValue(-9); },
       Range(pi::AutoTimeCorrection, "-9", "-8", "8")},
      {"shortint accepts -8", pi::AutoTimeCorrection,
       [](auto& t) { t.Shortint(pi::AutoTimeCorrection).SetValue(-8); }, ""},
      {"shortint accepts 8", pi::AutoTimeCorrection,
       [](auto& t) { t.Shortint(pi::AutoTimeCorrection).SetValue(8); }, ""},
      {"shortint refuses 9", pi::AutoTimeCorrection,
       [](auto& t) { t.Shortint(pi::AutoTimeCorrection).SetValue(9); },
       Range(pi::AutoTimeCorrection, "9", "-8", "8")},
      {"time zone refuses -1", pi::TimeZone, [](auto& t) { t.Shortint(pi::TimeZone).SetValue(-1); },
       Range(pi::TimeZone, "-1", "0", "12")},
      {"meter constant refuses 999", pi::MeterConstant,
       [](auto& t) { t.MeterConstant(pi::MeterConstant).SetValue(999); },
       "Параметр \"Постоянная счетчика\". Значение = 999. Допустимый диапазон: от 1000 до 500000."},
      {"meter constant accepts 1000", pi::MeterConstant,
       [](auto& t) { t.MeterConstant(pi::MeterConstant).SetValue(1000); }, ""},
      {"meter constant accepts 500000", pi::MeterConstant,
       [](auto& t) { t.MeterConstant(pi::MeterConstant).SetValue(500000); }, ""},
      {"meter constant refuses 500001", pi::MeterConstant,
       [](auto& t) { t.MeterConstant(pi::MeterConstant).SetValue(500001); },
       Range(pi::MeterConstant, "500001", "1000", "500000")},
  });
}

// Floats print with two decimals and a comma. NaN fails every comparison and prints as "NAN".
// Nominal frequency gets two checks in order. 25..100 comes first, then the wire word, printed
// with three decimals and a lower bound of 25,000. So 100 fails only the second check, while
// 100.01 fails the first and gets the two-decimal message.
TEST_F(SimpleVerifiers, FloatRangesAndWireWords) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Run({
      {"ratio refuses 0.99", pi::CurrentTransformerRatio, SetFloat(pi::CurrentTransformerRatio, 0.99f),
       "Параметр \"Коэффициент трансформации ТТ\". Значение = 0,99. Допустимый диапазон: от 1,00 до "
       "12000,00."},
      {"ratio accepts 1", pi::CurrentTransformerRatio, SetFloat(pi::CurrentTransformerRatio, 1), ""},
      {"ratio accepts 12000", pi::CurrentTransformerRatio, SetFloat(pi::CurrentTransformerRatio, 12000), ""},
      {"ratio refuses 12000.5", pi::CurrentTransformerRatio, SetFloat(pi::CurrentTransformerRatio, 12000.5f),
       Range(pi::CurrentTransformerRatio, "12000,50", "1,00", "12000,00")},
      {"not a number fails", pi::CurrentTransformerRatio, SetFloat(pi::CurrentTransformerRatio, nan),
       Range(pi::CurrentTransformerRatio, "NAN", "1,00", "12000,00")},
      {"temperature accepts -327.68", pi::Temperature, SetFloat(pi::Temperature, -327.68f), ""},
      {"temperature refuses -327.69", pi::Temperature, SetFloat(pi::Temperature, -327.69f),
       Range(pi::Temperature, "-327,69", "-327,68", "327,67")},
      // Nominal frequency: 25..100, but it travels in thousandths in an unsigned word, so the meter can
      // only receive up to 65.535.
      {"frequency refuses 24.99", pi::NominalFrequency, SetFloat(pi::NominalFrequency, 24.99f),
       "Параметр \"F~н~о~м\". Значение = 24,99. Допустимый диапазон: от 25,00 до 100,00."},
      {"frequency accepts 25", pi::NominalFrequency, SetFloat(pi::NominalFrequency, 25), ""},
      {"frequency accepts 65.535", pi::NominalFrequency, SetFloat(pi::NominalFrequency, 65.535f), ""},
      {"frequency above the word", pi::NominalFrequency, SetFloat(pi::NominalFrequency, 65.536f),
       "Параметр \"F~н~о~м\". Значение = 65,536. Допустимый диапазон: от 25,000 до 65,535."},
      {"frequency 100 within bounds but not sendable", pi::NominalFrequency,
       SetFloat(pi::NominalFrequency, 100), Range(pi::NominalFrequency, "100,000", "25,000", "65,535")},
      {"frequency refuses 100.01", pi::NominalFrequency, SetFloat(pi::NominalFrequency, 100.01f),
       Range(pi::NominalFrequency, "100,01", "25,00", "100,00")},
      {"dip level accepts -100", pi::PhaseVoltageDeviationsFirst + 24,
       SetFloat(pi::PhaseVoltageDeviationsFirst + 24, -100), ""},
      {"dip level refuses -100.01", pi::PhaseVoltageDeviationsFirst + 24,
       SetFloat(pi::PhaseVoltageDeviationsFirst + 24, -100.01f),
       Range(pi::PhaseVoltageDeviationsFirst + 24, "-100,01", "-100,00", "100,00")},
  });
}

TEST_F(SimpleVerifiers, DateTimes) {
  const int p = pi::CurrentDateTime;
  // A double date-time: 0.0 means no date and passes. 1e300 is no calendar date and is printed as
  // is under the range message.
  const int maxTime = pi::MaxPowerFirst + 1;
  const std::string range = "Допустимый диапазон: от 01.01.2008 00:00:00 до 31.12.2099 23:59:59.";
  // The range runs from 01.01.2008 00:00:00 to 31.12.2099 23:59:59, and an all-zero struct passes
  // as no date. Impossible dates, such as 32 January or 29 February 2023, get a format message
  // instead. StartDateTimeWanted accepts 1 January 2000, so this range does not apply to it.
  Run({
      {"no date passes", p, SetDDT(p, {}), ""},
      {"before the range", p, SetDDT(p, {31, 12, 7, 23, 59, 59}),
       "Параметр \"Текущие дата/время\". Значение = 31.12.2007 23:59:59. " + range},
      {"first second", p, SetDDT(p, {1, 1, 8, 0, 0, 0}), ""},
      {"last second", p, SetDDT(p, {31, 12, 99, 23, 59, 59}), ""},
      {"after the range", p, SetDDT(p, {1, 1, 100, 0, 0, 0}),
       "Параметр \"Текущие дата/время\". Значение = 01.01.2100 00:00:00. " + range},
      {"day 32 is no date", p, SetDDT(p, {32, 1, 8, 0, 0, 0}),
       "Параметр \"Текущие дата/время\". Неверный формат данных. 32.01.2008 00:00:00 не является значением "
       "даты/времени."},
      {"29 February of a common year", p, SetDDT(p, {29, 2, 23, 0, 0, 0}),
       "Параметр \"Текущие дата/время\". Неверный формат данных. 29.02.2023 00:00:00 не является значением "
       "даты/времени."},
      {"start wanted from 2000", pi::StartDateTimeWanted, SetDDT(pi::StartDateTimeWanted, {1, 1, 0, 0, 0, 0}),
       ""},
      {"date-time 0.0 passes", maxTime, [&](auto& t) { t.DateTime(maxTime).SetValue(0.0); }, ""},
      {"date-time before 2008", maxTime,
       [&](auto& t) { t.DateTime(maxTime).SetValue(VerifierDateTime(2007, 6, 1, 10, 20, 30)); },
       "Параметр \"" + Name(maxTime) + "\". Значение = 01.06.2007 10:20:30. " + range},
      {"eight bytes that are no date", maxTime, [&](auto& t) { t.DateTime(maxTime).SetValue(1e300); },
       "Параметр \"" + Name(maxTime) + "\". Значение = 1E300. " + range},
      {"date-time within", maxTime,
       [&](auto& t) { t.DateTime(maxTime).SetValue(VerifierDateTime(2024, 2, 29, 10, 0, 0)); }, ""},
  });
}

TEST_F(SimpleVerifiers, AllowedValueSets) {
  const int energyMode = pi::IECChannel2First + 7184 + 3 * 5 + 1;
  // The current input prints a byte with two decimals and lists 1А or 5А. The interval bytes only
  // say the value is not allowed. For the seconds/minutes byte, bit 7 marks minutes: 0x80 | 120 =
  // 248 passes, plain 120 fails, and 0x80 | 7 = 135 is printed whole. Zero fails.
  Run({
      {"current 1", pi::CurrentInput, SetByte(pi::CurrentInput, 1), ""},
      {"current 5", pi::CurrentInput, SetByte(pi::CurrentInput, 5), ""},
      {"current 3", pi::CurrentInput, SetByte(pi::CurrentInput, 3),
       "Параметр \"Вход тока\". Значение = 3,00. Допустимые значения: 1А или 5А"},
      {"increment mode 2", energyMode, SetByte(energyMode, 2), ""},
      {"increment mode 1", energyMode, SetByte(energyMode, 1),
       "Параметр \"" + Name(energyMode) + "\". Значение = 1,00. Допустимые значения: 0 или 2."},
      {"millisecond 50", pi::CalcIntervalMilliseconds, SetByte(pi::CalcIntervalMilliseconds, 50), ""},
      {"millisecond 3", pi::CalcIntervalMilliseconds, SetByte(pi::CalcIntervalMilliseconds, 3),
       "Параметр \"Длительность измерений: Миллисекундный интервал\". Значение = 3. Является недопустимым."},
      {"profile 60 minutes", pi::CalcIntervalPowerProfileA, SetByte(pi::CalcIntervalPowerProfileA, 60), ""},
      {"profile 7 minutes", pi::CalcIntervalPowerProfileB, SetByte(pi::CalcIntervalPowerProfileB, 7),
       "Параметр \"" + Name(pi::CalcIntervalPowerProfileB) + "\". Значение = 7. Является недопустимым."},
      {"120 minutes", pi::CalcIntervalSecondsMinutes, SetByte(pi::CalcIntervalSecondsMinutes, 0x80 | 120),
       ""},
      {"120 seconds are not a stored form", pi::CalcIntervalSecondsMinutes,
       SetByte(pi::CalcIntervalSecondsMinutes, 120),
       "Параметр \"Длительность измерений: Секундный/минутный интервал\". Значение = 120. Является "
       "недопустимым."},
      {"7 minutes: the whole byte is shown", pi::CalcIntervalSecondsMinutes,
       SetByte(pi::CalcIntervalSecondsMinutes, 0x80 | 7),
       "Параметр \"Длительность измерений: Секундный/минутный интервал\". Значение = 135. Является "
       "недопустимым."},
      {"0 seconds", pi::CalcIntervalSecondsMinutes, SetByte(pi::CalcIntervalSecondsMinutes, 0),
       "Параметр \"" + Name(pi::CalcIntervalSecondsMinutes) + "\". Значение = 0. Является недопустимым."},
  });
}

TEST_F(SimpleVerifiers, TextsPasswordsAndWebPages) {
  const int page = pi::WebPageFirst + 2;
  // Passwords take Latin letters and digits, and an empty one passes. A space or a Cyrillic letter
  // rejects the whole string, which the message quotes.
  auto password = [](const char* text) { return [=](auto& t) { t.Password(pi::Password2).SetText(text); }; };
  // Some symbols are forbidden in web page descriptions. For "100% $" the message names "$" even
  // though "%" comes first. The device information text below is not checked at all, so "$%<>"
  // passes.
  auto web = [=](const char* text) { return [=](auto& t) { t.Chars64(page).SetText(text); }; };
  Run({
      {"eight letters and digits", pi::Password2, password("Ab3dE6g8"), ""},
      {"empty password", pi::Password2, password(""), ""},
      {"a space", pi::Password2, password("ab cd"),
       "Параметр \"Пароль 2 уровня\". Строка \"ab cd\" является недопустимой."},
      {"a Cyrillic letter", pi::Password2, password("пароль"),
       "Параметр \"Пароль 2 уровня\". Строка \"пароль\" является недопустимой."},
      {"plain description", page, web("Счётчик <нет>"),
       "Параметр \"Описание web-страницы №3\". Описание \"Счётчик <нет>\" является недопустимым. Запрещено "
       "использование символа \"<\""},
      {"dollar found before percent", page, web("100% $"),
       "Параметр \"Описание web-страницы №3\". Описание \"100% $\" является недопустимым. Запрещено "
       "использование символа \"$\""},
      {"allowed text", page, web("Главная страница (1)"), ""},
      {"device information is not checked", pi::DeviceModificationFull,
       [](auto& t) { t.Chars64(pi::DeviceModificationFull).SetText("$%<>"); }, ""},
  });
}

}  // namespace
