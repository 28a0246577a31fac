// Group verifiers: each member's own rule first, then the relation between them; a member listed
// alone is verified through its host.
#include <cstring>
#include <functional>

#include "tests/core/verify/VerifierFixture.h"

namespace {

// Fixture for verifiers that judge several storage elements together. Each helper writes through
// the fixture's storage, then reads the verifier's message back for one listed index.
class GroupVerifiers : public VerifierFixture {
 protected:
  // One scenario: a trace label, a change made after the factory fill, and the exact message
  // expected for the listed index. An empty string means the group passes.
  struct TStep {
    const char* what;
    std::function<void()> set;
    std::string expected;
  };
  // Each step starts from the factory configuration; `index` is the parameter listed.
  void Run(int index, const std::vector<TStep>& steps) {
    for (const TStep& s : steps) {
      SCOPED_TRACE(s.what);
      // Refilling before every step keeps the steps independent. A value set by one step never
      // reaches the next, so each step states only how it differs from the factory configuration.
      FillFactoryConfiguration(storage());
      s.set();
      // Message takes a single index, so any member of a group can be listed and a failure on
      // another member still comes back. In IECMeasurandLimits, listing the lower limit reports
      // the upper one.
      EXPECT_EQ(Message(index), s.expected);
    }
  }
  // The values are copied: an initializer_list's array ends with the full expression that made it.
  std::function<void()> Floats(std::initializer_list<std::pair<int, float>> list) {
    return [this, values = std::vector<std::pair<int, float>>(list)] {
      // Pairs are written in list order through the float accessor. A later pair for the same
      // index would overwrite an earlier one.
      for (auto [i, v] : values) typed().Float(i).SetValue(v);
    };
  }
  // Builds the relation failure text: the lower name and value, the upper name and value, then the
  // rule that lower must not exceed upper. Callers pass values already formatted by the verifier,
  // such as "0,40 Гц".
  static std::string Relation(const std::string& lower, const std::string& lowerValue,
                              const std::string& upper, const std::string& upperValue) {
    return lower + " = " + lowerValue + ". " + upper + " = " + upperValue + ". Значение параметра " + lower +
           " не должно превышать значения параметра " + upper + ".";
  }
};

TEST_F(GroupVerifiers, LimitPair) {
  // lim carries the maximal ("пред") name and norm the normal ("нд") name, and the rule is norm ≤
  // lim, so 3 and 3 pass while 5 over 3 fails. Each member's own 0..20 range is checked before the
  // relation, and the maximal before the normal. With lim -1 and norm 21, only lim's message
  // appears.
  const int lim = pi::HarmonicPairsFirst, norm = lim + 1;  // harmonic 2
  Run(norm, {
                {"equal limits", Floats({{lim, 3}, {norm, 3}}), ""},
                {"normal above maximal", Floats({{lim, 3}, {norm, 5}}),
                 "K~(~2~) ~н~д = 5,00. K~(~2~) ~п~р~е~д = 3,00. Значение параметра K~(~2~) ~н~д не должно "
                 "превышать значения параметра K~(~2~) ~п~р~е~д."},
                {"the normal limit's own range comes first", Floats({{lim, 3}, {norm, 21}}),
                 "Параметр \"K~(~2~) ~н~д\". Значение = 21,00. Допустимый диапазон: от 0,00 до 20,00."},
                {"the maximal limit's range before the normal's", Floats({{lim, -1}, {norm, 21}}),
                 "Параметр \"K~(~2~) ~п~р~е~д\". Значение = -1,00. Допустимый диапазон: от 0,00 до 20,00."},
            });
  // The anharmonicity pair follows the same order with a 0.5..30 range. Setting only the normal
  // member to 0.49 gives its range message rather than a relation.
  Run(pi::AnharmonicityFirst + 1,
      {
          {"K_U from 0.5", Floats({{pi::AnharmonicityFirst, 0.5f}, {pi::AnharmonicityFirst + 1, 0.5f}}), ""},
          {"K_U below 0.5", Floats({{pi::AnharmonicityFirst + 1, 0.49f}}),
           "Параметр \"K~U ~н~д\". Значение = 0,49. Допустимый диапазон: от 0,50 до 30,00."},
      });
}

// Output that draws no index markup (the command line) has the driver name parameters in plain
// text; the window's controls keep the markup.
TEST_F(GroupVerifiers, PlainNamesForOutputWithoutMarkup) {
  const int lim = pi::HarmonicPairsFirst, norm = lim + 1;
  const auto normalAbove = Floats({{lim, 3}, {norm, 5}});
  FillFactoryConfiguration(storage());
  normalAbove();
  // With plain names on, the index markup in every name of the message becomes plain characters,
  // such as ₍₂₎ for (~2~). Values and wording stay the same.
  verifier().SetPlainNames(true);
  EXPECT_EQ(Message(norm),
            "K₍₂₎ нд = 5,00. K₍₂₎ пред = 3,00. Значение параметра K₍₂₎ нд не должно превышать значения "
            "параметра K₍₂₎ пред.");
  // rfind from position 0 matches only at the start, so this checks that the marked-up prefix is
  // back.
  verifier().SetPlainNames(false);
  EXPECT_EQ(Message(norm).rfind("K~(~2~) ~н~д = 5,00.", 0), 0u);
}

TEST_F(GroupVerifiers, UpDownSet) {
  // Limits a section shows in its fields are named as those fields name them, with their unit.
  const int p0 = pi::FrequencyDeviationFirst, p1 = p0 + 1, p2 = p0 + 2, p3 = p0 + 3;
  // p0 and p1 are the downward maximal and normal limits, p2 and p3 the upward ones. Downward,
  // maximal ≤ normal (-0.2 over -0.4 fails); upward, normal ≤ maximal; and downward normal ≤
  // upward normal. In the fifth step -5 ≤ 3 and -3 ≤ 5 hold, so only 3 over -3 is reported. The
  // range message keeps the table spelling, with a space after @DF.
  Run(p1,
      {
          {"factory limits", [] {}, ""},
          {"downward normal below downward maximal", Floats({{p0, -0.2f}, {p1, -0.4f}}),
           "@DF~п~р~е~д ~н = -0,20 Гц. @DF~н~д ~н = -0,40 Гц. Значение параметра @DF~п~р~е~д ~н не должно "
           "превышать значения параметра @DF~н~д ~н."},
          {"upward normal above upward maximal", Floats({{p2, 0.2f}, {p3, 0.4f}}),
           Relation("@DF~н~д ~в", "0,40 Гц", "@DF~п~р~е~д ~в", "0,20 Гц")},
          {"the upward pair is checked first", Floats({{p0, -0.2f}, {p1, -0.4f}, {p2, 0.2f}, {p3, 0.4f}}),
           Relation("@DF~н~д ~в", "0,40 Гц", "@DF~п~р~е~д ~в", "0,20 Гц")},
          {"upward normal below downward normal", Floats({{p0, -5}, {p1, 3}, {p2, 5}, {p3, -3}}),
           Relation("@DF~н~д ~н", "3,00 Гц", "@DF~н~д ~в", "-3,00 Гц")},
          {"a member's range", Floats({{p3, 7.51f}}),
           "Параметр \"@DF ~н~д ~в\". Значение = 7,51. Допустимый диапазон: от -7,50 до 7,50."},
      });
  // The voltage deviation sets use the same relations; their table names lack the δ their fields
  // show, and the set is named.
  const int u = pi::LineVoltageDeviationsFirst + 12;
  // u + 2 and u + 3 form an upward pair, so a maximal of 4 with a normal of 6 fails. The set's
  // name prefixes both names.
  Run(u + 2, {{"line U ^I upward pair", Floats({{u + 2, 4}, {u + 3, 6}}),
               Relation("Междуфазное: @dU^I~н~д ~в", "6,00 %", "Междуфазное: @dU^I~п~р~е~д ~в", "4,00 %")}});
  const int phase = pi::PhaseVoltageDeviationsFirst + 12;
  Run(phase + 1, {{"phase U ^I downward pair", Floats({{phase, -10}, {phase + 1, -12}}),
                   Relation("Фазное: @dU^I~п~р~е~д ~н", "-10,00 %", "Фазное: @dU^I~н~д ~н", "-12,00 %")}});
  // The plain-name switch belongs to the verifier, not to storage. It survives the refill Run does
  // before each step, so it has to be switched off again afterwards.
  verifier().SetPlainNames(true);
  Run(phase + 1, {{"plain", Floats({{phase, -10}, {phase + 1, -12}}),
                   Relation("Фазное: δUIпред н", "-10,00 %", "Фазное: δUIнд н", "-12,00 %")}});
  verifier().SetPlainNames(false);
  // Limits no field names keep their table name.
  const int k2 = pi::HarmonicPairsFirst;
  // Both names come from Name, the table lookup, because this pair has no field naming.
  Run(k2 + 1, {{"a harmonic pair", Floats({{k2, 3}, {k2 + 1, 5}}),
                Relation(Name(k2 + 1), "5,00", Name(k2), "3,00")}});
}

TEST_F(GroupVerifiers, IECMeasurandLimits) {
  const int msec0 = pi::IECChannel1First;                // 10T record 0: 16-bit limits
  const int msec1 = pi::IECChannel1First + 4;            // 10T record 1: float limits
  const int f = pi::IECChannel2First + 220 + 4 * 1576;   // 1с-2ч "F": thousandths, unsigned
  const int df = pi::IECChannel2First + 220 + 4 * 1577;  // thousandths, signed
  // Writes the mode byte at first + 1 and the lower and upper floats at first + 2 and first + 3.
  // The byte at first keeps its factory value.
  auto record = [this](int first, uint8_t mode, float lower, float upper) {
    return [=, this] {
      typed().Byte(first + 1).SetValue(mode);
      typed().Float(first + 2).SetValue(lower);
      typed().Float(first + 3).SetValue(upper);
    };
  };
  // Modes 0 and 1 need lower ≤ upper, mode 2 skips the order, and 3 fails the mode's own 0..2
  // range. These limits span -327.68..327.67, the signed word -32768..32767 in hundredths, so 400
  // fails on the word before any order check.
  Run(msec0 + 3,
      {
          {"limits in order", record(msec0, 1, -5, 5), ""},
          {"upper below lower", record(msec0, 0, 5, 1),
           "МЭК-Канал(1). 10T. Маркер ~а. Нижний лимит = 5,00. Верхний лимит = 1,00. Значение параметра "
           "Нижний "
           "лимит не должно превышать значения параметра Верхний лимит."},
          {"increments need no order", record(msec0, 2, 5, 1), ""},
          {"mode 3", record(msec0, 3, 0, 1),
           "Параметр \"МЭК-Канал(1).10T.Маркер ~а.Режим передачи\". Значение = 3. Допустимый диапазон: от 0 "
           "до "
           "2."},
          {"a 16-bit limit at the word's edge", record(msec0, 0, -327.68f, 327.67f), ""},
          {"a 16-bit limit beyond the word", record(msec0, 0, 400, 500),
           "Параметр \"МЭК-Канал(1).10T.Маркер ~а.Нижний лимит\". Значение = 400,00. Допустимый диапазон: от "
           "-327,68 до 327,67."},
      });
  Run(msec1 + 2, {{"a float limit", record(msec1, 0, 400, 1e30f), ""}});
  // Unsigned thousandths span 0..65535 / 1000 = 65.535 and are shown with three decimals. The
  // signed record below spans -32.768..32.767.
  Run(f + 2,
      {
          {"0 .. 65.535", record(f, 0, 0, 65.535f), ""},
          {"negative in an unsigned word", record(f, 0, -0.001f, 50),
           "Параметр \"" + Name(f + 2) + "\". Значение = -0,001. Допустимый диапазон: от 0,000 до 65,535."},
          {"above the word", record(f, 0, 49.5f, 65.536f),
           "Параметр \"" + Name(f + 3) + "\". Значение = 65,536. Допустимый диапазон: от 0,000 до 65,535."},
      });
  Run(df + 2, {
                  {"-32.768 .. 32.767", record(df, 0, -32.768f, 32.767f), ""},
                  {"above the signed word", record(df, 0, -0.2f, 32.768f),
                   "Параметр \"" + Name(df + 3) +
                       "\". Значение = 32,768. Допустимый диапазон: от -32,768 до "
                       "32,767."},
              });
}

TEST_F(GroupVerifiers, SerialPorts) {
  // Copies each 5-byte array into consecutive port elements from PortFirst on. Ports beyond the
  // list keep their factory bytes.
  auto ports = [this](std::initializer_list<std::array<uint8_t, 5>> records) {
    return [=, this] {
      int p = pi::PortFirst;
      for (const auto& r : records) std::memcpy(Bytes(p++), r.data(), 5);
    };
  };
  // A repeated equipment or protocol is reported under the later port: in the GPS case ports 0 and
  // 2 share byte 1, and port 2, "Порт RS-232", is named. In the last case port 3's baud byte 3
  // breaks its own 4..11 range, and that wins over the repeat in ports 0 and 1.
  Run(pi::PortFirst + 1,
      {
          {"one GPS, IEC-101(1) and IEC-101(2) each once",
           ports({{1, 2, 7, 0, 2}, {1, 0, 7, 0, 3}, {0, 0, 7, 0, 7}, {2, 1, 7, 0, 6}}), ""},
          {"GPS twice, named after the second", ports({{1, 2, 7, 0, 1}, {1, 0, 7, 0, 1}, {0, 2, 7, 0, 1}}),
           "Параметр \"Порт RS-232\". Тип оборудования \"GPS\" может быть задан только для одного "
           "коммуникационного порта"},
          {"IEC-101(1) twice", ports({{1, 0, 7, 0, 1}, {1, 0, 7, 0, 2}, {0, 0, 7, 0, 1}, {2, 0, 7, 0, 2}}),
           "Параметр \"Порт IrDA\". Протокол \"МЭК-101(1)\" может быть задан только для одного "
           "коммуникационного порта"},
          {"IEC-101(2) twice", ports({{1, 0, 7, 0, 3}, {1, 0, 7, 0, 3}}),
           "Параметр \"Порт RS-485(2)\". Протокол \"МЭК-101(2)\" может быть задан только для одного "
           "коммуникационного порта"},
          {"every port's own check before the relations",
           ports({{1, 2, 7, 0, 1}, {1, 2, 7, 0, 1}, {0, 0, 7, 0, 1}, {2, 0, 3, 0, 1}}),
           "Параметр \"Порт IrDA\". Идентификатор скорости обмена порта. Значение = 3. Допустимый диапазон: "
           "от 4 "
           "до 11."},
      });
}

TEST_F(GroupVerifiers, WholeSchedule) {
  auto bytes = [this](int index, std::initializer_list<std::pair<int, uint8_t>> values) {
    return [=, this] {
      for (auto [offset, v] : values) Bytes(index)[offset] = v;
    };
  };
  auto both = [](std::function<void()> a, std::function<void()> b) {
    return [=] {
      a();
      b();
    };
  };
  // The messages fix the offsets. 48 + 4 = 52 is day template 2, zone 5, so a template is 48
  // bytes. 7 * 15 + 6 is week 16, day 7. A special day is 4 bytes: day, month, year after 2000,
  // template. So 30, 2, 24 reads as 30.02.2024.
  const int days = pi::ScheduleDays, weeks = pi::ScheduleWeeks, seasons = pi::ScheduleSeasons,
            especials = pi::ScheduleEspecials;
  // Days are checked before weeks, and each member's own ranges before the references between
  // members. A reference to an empty template fails even though its number is in range. In the
  // last step the pass shows the checks end at the first unused special day, so day 3's reference
  // to template 3 is never reached.
  Run(especials,
      {
          {"factory schedule", [] {}, ""},
          {"an empty day template with a later zone", bytes(days, {{48 + 4, 3}}),
           "Параметр \"Зоны: Сутки\". Шаблон дня №2. Зона №5. Значение = 3. Допустимый диапазон: от 0 до 0."},
          {"zone 49", bytes(days, {{47, 49}}),
           "Параметр \"Зоны: Сутки\". Шаблон дня №1. Зона №48. Значение = 49. Допустимый диапазон: от 1 до "
           "48."},
          {"a week with a gap", bytes(weeks, {{2, 0}}),
           "Параметр \"Зоны: Недели\". Шаблон недели №1. Шаблон дня №3. Значение = 0. Допустимый диапазон: "
           "от 1 "
           "до 16."},
          {"an empty week with a day", bytes(weeks, {{7 * 15 + 6, 1}}),
           "Параметр \"Зоны: Недели\". Шаблон недели №16. Шаблон дня №7. Значение = 1. Допустимый диапазон: "
           "от 0 "
           "до 0."},
          {"the day check before the week check", both(bytes(days, {{47, 49}}), bytes(weeks, {{2, 0}})),
           "Параметр \"Зоны: Сутки\". Шаблон дня №1. Зона №48. Значение = 49. Допустимый диапазон: от 1 до "
           "48."},
          {"an empty second season passes without a date check", bytes(seasons, {{30, 77}, {31, 99}}), ""},
          {"a second season with an invalid date", bytes(seasons, {{30, 31}, {31, 2}, {32, 24}, {33, 1}}),
           "Параметр \"Зоны: Сезоны\". Сезон №2. Неверный формат даты начала сезона. 31.02.2024 не является "
           "значением даты."},
          {"week 17", bytes(seasons, {{4, 17}}),
           "Параметр \"Зоны: Сезоны\". Сезон №1. Шаблон недели №2. Значение = 17. Допустимый диапазон: от 1 "
           "до "
           "16."},
          {"a week after the end of the list", bytes(seasons, {{5, 1}}),
           "Параметр \"Зоны: Сезоны\". Сезон №1. Шаблон недели №3. Значение = 1. Допустимый диапазон: от 0 "
           "до "
           "0."},
          {"special day template 17", bytes(especials, {{8, 1}, {9, 1}, {10, 24}, {11, 17}}),
           "Параметр \"Зоны: Особые дни\". Особый день №3. Значение = 17. Допустимый диапазон: от 0 до 16."},
          {"special day with an invalid date", bytes(especials, {{0, 30}, {1, 2}, {2, 24}, {3, 1}}),
           "Параметр \"Зоны: Особые дни\". Особый день №1. Неверный формат даты особого дня. 30.02.2024 не "
           "является значением даты."},
          {"an unused special day with any date", bytes(especials, {{0, 99}, {1, 99}}), ""},
          {"a week naming a missing day template", bytes(weeks, {{2, 2}}),
           "Параметр \"Зоны: Недели\".День шаблона недели №1 Среда ссылается на несуществующий шаблон дня "
           "№2."},
          {"a season naming a missing week", bytes(seasons, {{4, 2}}),
           "Параметр \"Зоны: Сезоны\".Неделя с индексом 2 сезона №1 ссылается на несуществующий шаблон "
           "недели "
           "№2."},
          {"a special day naming an empty day template", bytes(especials, {{0, 7}, {1, 1}, {2, 24}, {3, 3}}),
           "Параметр \"Зоны: Особые дни\".Особый день №1 ссылается на несуществующий шаблон дня №3."},
          {"references stop at the first unused special day",
           bytes(especials, {{0, 7}, {1, 1}, {2, 24}, {3, 1}, {8, 7}, {9, 1}, {10, 24}, {11, 3}}), ""},
      });
}

}  // namespace
