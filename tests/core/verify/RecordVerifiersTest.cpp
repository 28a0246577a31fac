// Record verifiers: each walks its entries and reports the first failure with the entry's number.
#include <cstring>
#include <functional>

#include "tests/core/verify/VerifierFixture.h"

namespace {

// set receives a pointer to the listed element's raw bytes, so every case writes by offset.
struct TCase {
  const char* what;
  std::function<void(uint8_t*)> set;  // on the record's bytes, after the factory values
  std::string expected;               // empty: passes
};

class RecordVerifiers : public VerifierFixture {
 protected:
  void Run(int index, const std::vector<TCase>& cases) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.what);
      FillFactoryConfiguration(storage());
      // The raw pointer bypasses the typed accessors, so any byte pattern can be stored, and
      // Message then verifies exactly those bytes.
      c.set(Bytes(index));
      EXPECT_EQ(Message(index), c.expected);
    }
  }
};

// Low byte first: 0x1234 is stored as 34 12.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// The float's four bytes are copied in host order, with no conversion.
void PutFloat(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
// A measurer, phase and quantity number entry at `p`.
void Entry(uint8_t* p, uint8_t measurer, uint16_t number) {
  p[0] = measurer;
  Put16(p + 2, number);
}

// Entries are 4 bytes and numbered from 1 in messages, so the entry at 4 * 1733 is index 1734.
// Measurers 1..4 take any number, even 65535. Measurer 0 requires number 0, and measurer 5 is
// refused by name.
TEST_F(RecordVerifiers, ArchivedQuantities) {
  const std::string prefix = "Параметр \"Архивирование: Интервал 1с-2ч\". Архивируемый параметр с индексом ";
  Run(pi::ArchivingSeconds,
      {
          {"empty list", [](uint8_t*) {}, ""},
          {"measurers 1 to 4 with any number",
           [](uint8_t* b) {
             for (int m = 1; m <= 4; ++m) Entry(b + (m - 1) * 4, m, 65535);
           },
           ""},
          {"empty entry with a number", [](uint8_t* b) { Entry(b + 4 * 1733, 0, 5); },
           prefix + "1734. Номер параметра = 5. Но для измерителя \"\": Допустимый диапазон: от 0 до 0."},
          {"measurer 5", [](uint8_t* b) { Entry(b + 4, 5, 1); },
           prefix + "2. Недопустимый измеритель \"Энергия Итог\"."},
      });
}

// Measurers 12 and 17 pass while 13 fails, shown with an empty name. The 30 bytes from offset 160,
// after 40 entries of 4 bytes, are left unchecked, so the '$' run passes.
TEST_F(RecordVerifiers, DisplayGroups) {
  const int group = pi::DisplayGroupFirst + 4;
  const std::string prefix = "Параметр \"Группа отображения №5\". Отображаемый параметр с индексом ";
  Run(group, {
                 {"measurers 12 and 17", [](uint8_t* b) { Entry(b + 4 * 39, 12, 3), Entry(b, 17, 2); }, ""},
                 {"measurer 13", [](uint8_t* b) { Entry(b + 4 * 39, 13, 0); },
                  prefix + "40. Недопустимый измеритель \"\"."},
                 {"the name is free text", [](uint8_t* b) { std::memset(b + 160, '$', 30); }, ""},
             });
}

TEST_F(RecordVerifiers, DeviationEntries) {
  const std::string prefix = "Параметр \"Конфигурация регистратора\". Параметр отклонений с индексом №";
  // Entries are 12 bytes: measurer and number, then the upper float at +4 and the lower at +8.
  // Equal limits pass, and entry 2 with 1 below 2 is reported as №3.
  auto entry = [](int k, uint8_t m, float upper, float lower) {
    return [=](uint8_t* b) {
      Entry(b + 12 * k, m, 7);
      PutFloat(b + 12 * k + 4, upper);
      PutFloat(b + 12 * k + 8, lower);
    };
  };
  Run(pi::Deviations,
      {
          {"limits in order", entry(19, 4, 10, -10), ""},
          {"equal limits", entry(0, 1, 2.5f, 2.5f), ""},
          {"upper below lower", entry(2, 2, 1, 2),
           prefix + "3. Нижний лимит = 2,00. Верхний лимит = 1,00. Нижний лимит не должен превышать верхний "
                    "лимит."},
          {"measurer 5", entry(2, 5, 1, 0), prefix + "3. Недопустимый измеритель \"Энергия Итог\"."},
      });
}

TEST_F(RecordVerifiers, ImpulseOutputs) {
  // One byte per output, numbered from 1, so b[5] is output 6. 0x82 passes and 0x83 is reported as
  // 3, so bit 7 is dropped before the 0..2 check.
  Run(pi::ImpulseIOTypes, {
                              {"purpose 2 with bit 7", [](uint8_t* b) { b[7] = 0x82; }, ""},
                              {"purpose 3", [](uint8_t* b) { b[5] = 0x83; },
                               "Параметр \"Назначения выходов\". Импульсный вход/выход №6. Идентификатор "
                               "назначения. Значение = 3. "
                               "Допустимый диапазон: от 0 до 2."},
                          });
  Run(pi::ImpulseIOTelemetry,
      {
          {"quantity 12", [](uint8_t* b) { b[28] = 12; }, ""},
          {"quantity 13", [](uint8_t* b) { b[28] = 13; },
           "Параметр \"Телеметрия\". Импульсный вход/выход №8. Номер параметра. Значение = 13. Допустимый "
           "диапазон: от 0 до 12."},
      });
  // Output 2, entry 3 (entries counted from 0).
  auto condition = [](uint8_t measurer, uint16_t number, float upper, float lower) {
    // Conditions are 13 bytes and output 2's list starts at byte 260. Here the floats sit at +5
    // and +9, one byte later than in deviation entries.
    return [=](uint8_t* b) {
      uint8_t* e = b + 260 + 13 * 3;
      Entry(e, measurer, number);
      PutFloat(e + 5, upper);
      PutFloat(e + 9, lower);
    };
  };
  const std::string prefix =
      "Параметр \"Телесигнализация\". Импульсный вход/выход №2. Параметр с индексом 3. ";
  // Measurer 99 with number 65535 skips every other check, bounds included. Measurers 24 and 25
  // are accepted besides the energy ones. The float at +9 is reported as the lower bound.
  Run(pi::ImpulseIOTelealarm,
      {
          {"no quantity: anything else passes", condition(99, 65535, 0, 5), ""},
          {"pulse input", condition(24, 3, 5, 0), ""},
          {"time unit", condition(25, 0, 5, 0), ""},
          {"measurer 5", condition(5, 1, 5, 0), prefix + "Недопустимый измеритель \"Энергия Итог\"."},
          {"empty entry with a number", condition(0, 2, 0, 0),
           prefix + "Номер параметра = 2. Но для измерителя \"\": Допустимый диапазон: от 0 до 0."},
          {"bounds reversed", condition(1, 8, -1, 1),
           prefix +
               "Нижняя граница = 1,00. Верхняя граница = -1,00. Нижняя граница не должна превышать верхней "
               "границы."},
      });
}

TEST_F(RecordVerifiers, PortSettings) {
  // Byte 0 is the port kind (0..2), byte 1 the equipment (0..2), byte 2 the baud code (4..11) and
  // byte 4 the protocol (1..7). Byte 3 is 0 in every case. Beyond the ranges, protocol 5 is
  // refused on any serial port and protocol 7 on kind 1.
  const int port = pi::PortFirst + 2;  // RS-232, a member of the ports group
  const std::string p = "Параметр \"Порт RS-232\". ";
  auto set = [](std::initializer_list<uint8_t> bytes) {
    return [=](uint8_t* b) { std::copy(bytes.begin(), bytes.end(), b); };
  };
  Run(port, {
                {"lowest codes", set({0, 0, 4, 0, 1}), ""},
                {"highest codes", set({2, 1, 11, 0, 7}), ""},
                {"port kind 3", set({3, 0, 7, 0, 1}),
                 p + "Идентификатор типа порта. Значение = 3. Допустимый диапазон: от 0 до 2."},
                {"equipment 3", set({0, 3, 7, 0, 1}),
                 p + "Идентификатор оборудования порта. Значение = 3. Допустимый диапазон: от 0 до 2."},
                {"baud code 3", set({0, 0, 3, 0, 1}),
                 p + "Идентификатор скорости обмена порта. Значение = 3. Допустимый диапазон: от 4 до 11."},
                {"baud code 12", set({0, 0, 12, 0, 1}),
                 p + "Идентификатор скорости обмена порта. Значение = 12. Допустимый диапазон: от 4 до 11."},
                {"protocol 0", set({0, 0, 7, 0, 0}),
                 p + "Идентификатор протокола порта. Значение = 0. Допустимый диапазон: от 1 до 7."},
                {"protocol 8", set({0, 0, 7, 0, 8}),
                 p + "Идентификатор протокола порта. Значение = 8. Допустимый диапазон: от 1 до 7."},
                {"IEC-104 on a serial port", set({0, 0, 7, 0, 5}),
                 p + "В качестве протокола комм. порта не может быть задан \"МЭК-104\""},
                {"PPP on RS-485", set({1, 0, 7, 0, 7}),
                 p + "Комм. порт типа \"RS-485\" не может работать в режиме \"PPP\""},
            });
  // Three bytes: data bits 7..8, parity 0..2 and stop bits 1..2. Messages use the table name.
  const int add = pi::PortAddFirst + 3;
  const std::string a = "Параметр \"" + Name(add) + "\". ";
  Run(add, {
               {"7 bits, odd parity, 2 stop bits", set({7, 2, 2}), ""},
               {"6 data bits", set({6, 0, 1}),
                a + "Идентификатор количества бит данных. Значение = 6. Допустимый диапазон: от 7 до 8."},
               {"9 data bits", set({9, 0, 1}),
                a + "Идентификатор количества бит данных. Значение = 9. Допустимый диапазон: от 7 до 8."},
               {"parity 3", set({8, 3, 1}),
                a + "Идентификатор четности. Значение = 3. Допустимый диапазон: от 0 до 2."},
               {"0 stop bits", set({8, 0, 0}),
                a + "Идентификатор количества стоповых бит. Значение = 0. Допустимый диапазон: от 1 до 2."},
               {"3 stop bits", set({8, 0, 3}),
                a + "Идентификатор количества стоповых бит. Значение = 3. Допустимый диапазон: от 1 до 2."},
           });
}

TEST_F(RecordVerifiers, MaximumLoadZones) {
  const std::string p = "Параметр \"Зоны максимальных нагрузок\". ";
  auto zones = [](std::initializer_list<std::array<uint8_t, 4>> list) {
    return [=](uint8_t* b) {
      // Clearing all 192 bytes, 48 zones of start hour, start minute, end hour, end minute, leaves
      // only the listed zones set.
      std::memset(b, 0, 192);
      int k = 0;
      for (const auto& z : list) std::memcpy(b + 4 * k++, z.data(), 4);
    };
  };
  // Touching zones pass. An end of 24:00 is accepted but compared as 23:59, so 23:00-24:00 passes
  // while 23:59-24:00 fails, shown as 23:59 to 23:59. Start must be strictly before end. 24:00 is
  // no start time, and minute 60 is never a time. An all-zero zone is inactive, and an active zone
  // may not follow it.
  Run(pi::MaxLoadZones,
      {
          {"no zones", zones({}), ""},
          {"touching zones", zones({{8, 0, 12, 0}, {12, 0, 13, 0}}), ""},
          {"a zone to 24:00", zones({{23, 0, 24, 0}}), ""},
          {"a zone within another", zones({{8, 0, 12, 0}, {9, 0, 10, 0}}),
           p + "Зона максимальных нагрузок №1 (08:00 - 12:00) пересекается с зоной максимальных нагрузок №2 "
               "(09:00 - 10:00)"},
          {"zones overlapping in part", zones({{8, 0, 12, 0}, {13, 0, 14, 0}, {11, 30, 12, 30}}),
           p + "Зона максимальных нагрузок №1 (08:00 - 12:00) пересекается с зоной максимальных нагрузок №3 "
               "(11:30 - 12:30)"},
          {"active after inactive", zones({{8, 0, 9, 0}, {0, 0, 0, 0}, {10, 0, 11, 0}}),
           p + "Активная зоны максимальных нагрузок №3 находится после неактивной зоны максимальных нагрузок "
               "№1"},
          {"start after end", zones({{8, 0, 9, 0}, {12, 0, 11, 30}}),
           p + "Зона максимальных нагрузок №2. Время начала зоны: 12:00. Время окончания зоны: 11:30. Время "
               "начала зоны не должно превышать время окончания зоны."},
          {"start equals end", zones({{8, 0, 8, 0}}),
           p + "Зона максимальных нагрузок №1. Время начала зоны: 08:00. Время окончания зоны: 08:00. Время "
               "начала зоны не должно превышать время окончания зоны."},
          {"start 24:00", zones({{8, 0, 9, 0}, {24, 0, 24, 0}}),
           p + "Зона максимальных нагрузок №2. Неверный формат данных о времени начала зоны. 24:00 не "
               "является "
               "значением времени."},
          {"end 12:60", zones({{8, 0, 12, 60}}),
           p + "Зона максимальных нагрузок №1. Неверный формат данных о времени окончания зоны. 12:60 не "
               "является "
               "значением времени."},
          {"end 24:00 shown as 23:59", zones({{23, 59, 24, 0}}),
           p + "Зона максимальных нагрузок №1. Время начала зоны: 23:59. Время окончания зоны: 23:59. Время "
               "начала зоны не должно превышать время окончания зоны."},
      });
}

}  // namespace
