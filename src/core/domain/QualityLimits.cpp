/*
 * Describes the limit fields the quality screens edit, grouped under captions in index markup with
 * allowed ranges, as static tables built on first use. Voltage deviation fields hold offsets
 * within a deviation set, added to the first parameter of the phase or line set. The other groups
 * hold parameter indexes directly. LimitFieldName searches these same tables to name a parameter,
 * and the Copy functions derive a set's steady and plus/minus entries from its deviation entries.
 */
#include "core/domain/QualityLimits.h"

#include <cmath>

#include "core/common/Decimal.h"
#include "core/common/Format.h"
#include "core/domain/MeasuringInputs.h"
#include "core/names/NameTexts.h"
#include "core/params/ParameterIndexes.h"

namespace {

// Offsets within a level of a voltage deviation set (level II at 0, level I at 12).
constexpr int kLevelI = 12;
constexpr int kDeviation = 0, kSteady = 4, kPlus = 8, kMinus = 10;
// Within a deviation quadruple: maximum-lower, normal-lower, maximum-upper, normal-upper; within
// a pair: maximum, normal.
constexpr int kMaxLower = 0, kNormalLower = 1, kMaxUpper = 2, kNormalUpper = 3;
constexpr int kMax = 0, kNormal = 1;
constexpr int kDip = 24, kSwell = 25, kInterruption = 26;

TLimitField Voltage(int offset, std::string_view caption, float min, float max) {
  return {offset, caption, min, max, 2, true};
}

// The four values of a quadruple at one level: normal lower, normal upper, maximum lower, maximum
// upper, as the screen shows them.
void AddQuadruple(std::vector<TLimitField>& fields, int first,
                  const std::array<std::string_view, 4>& captions) {
  // Stored order and screen order differ: with first 12 the screen lists offsets 13, 15, 12, 14.
  fields.push_back(Voltage(first + kNormalLower, captions[0], -20, 20));
  fields.push_back(Voltage(first + kNormalUpper, captions[1], -20, 20));
  fields.push_back(Voltage(first + kMaxLower, captions[2], -20, 20));
  fields.push_back(Voltage(first + kMaxUpper, captions[3], -20, 20));
}

}  // namespace

const std::vector<TLimitGroup>& VoltageDeviationGroups() {
  static const std::vector<TLimitGroup> groups = [] {
    std::vector<TLimitGroup> g;
    TLimitGroup deviation{"Отклонение напряжения", {}, 4};
    AddQuadruple(deviation.Fields, kLevelI + kDeviation,
                 {"@dU^I~н~д  ~н, %", "@dU^I~н~д  ~в, %", "@dU^I~п~р~е~д  ~н, %", "@dU^I~п~р~е~д  ~в, %"});
    AddQuadruple(
        deviation.Fields, kDeviation,
        {"@dU^I^I~н~д  ~н, %", "@dU^I^I~н~д  ~в, %", "@dU^I^I~п~р~е~д  ~н, %", "@dU^I^I~п~р~е~д  ~в, %"});
    g.push_back(deviation);
    TLimitGroup steady{"Установившееся отклонение напряжения", {}, 4};
    AddQuadruple(
        steady.Fields, kLevelI + kSteady,
        {"@dUу^I~н~д  ~н, %", "@dUу^I~н~д  ~в, %", "@dUу^I~п~р~е~д  ~н, %", "@dUу^I~п~р~е~д  ~в, %"});
    AddQuadruple(
        steady.Fields, kSteady,
        {"@dUу^I^I~н~д  ~н, %", "@dUу^I^I~н~д  ~в, %", "@dUу^I^I~п~р~е~д  ~н, %", "@dUу^I^I~п~р~е~д  ~в, %"});
    g.push_back(steady);
    // Each pair is listed normal then maximum, though maximum is stored first (kMax 0, kNormal 1).
    g.push_back({"Положительное отклонение",
                 {Voltage(kLevelI + kPlus + kNormal, "@dU~+^I~н~д, %", 0, 50),
                  Voltage(kLevelI + kPlus + kMax, "@dU~+^I~п~р~е~д, %", 0, 50),
                  Voltage(kPlus + kNormal, "@dU~+^I^I~н~д, %", 0, 50),
                  Voltage(kPlus + kMax, "@dU~+^I^I~п~р~е~д, %", 0, 50)},
                 2});
    g.push_back({"Отрицательное отклонение",
                 {Voltage(kLevelI + kMinus + kNormal, "@dU~-^I~н~д, %", 0, 90),
                  Voltage(kLevelI + kMinus + kMax, "@dU~-^I~п~р~е~д, %", 0, 90),
                  Voltage(kMinus + kNormal, "@dU~-^I^I~н~д, %", 0, 90),
                  Voltage(kMinus + kMax, "@dU~-^I^I~п~р~е~д, %", 0, 90)},
                 2});
    // These three are single values with no level offset.
    g.push_back({"Провалы, перенапряжения и прерывания",
                 {Voltage(kDip, "Уровень провала напряжения, %", -100, 0),
                  Voltage(kSwell, "Уровень перенапряжения, %", 0, 40),
                  Voltage(kInterruption, "Уровень прерывания напряжения, %", -100, 0)},
                 3});
    return g;
  }();
  return groups;
}

void CopyDeviationToSteady(TVoltageDeviationSet& set) {
  // Copies the four deviation values of each level to its steady quadruple: offsets 0..3 to 4..7
  // and 12..15 to 16..19.
  for (int level : {0, kLevelI})
    for (int k = 0; k < 4; ++k) set[level + kSteady + k] = set[level + kDeviation + k];
}

void CopyDeviationToPlusMinus(TVoltageDeviationSet& set) {
  for (int level : {0, kLevelI}) {
    // Pairs take magnitudes, upper values feeding the positive pair and lower ones the negative. A
    // level II normal lower of −10 at offset 1 puts 10 at offset 11.
    set[level + kPlus + kNormal] = std::fabs(set[level + kDeviation + kNormalUpper]);
    set[level + kPlus + kMax] = std::fabs(set[level + kDeviation + kMaxUpper]);
    set[level + kMinus + kNormal] = std::fabs(set[level + kDeviation + kNormalLower]);
    set[level + kMinus + kMax] = std::fabs(set[level + kDeviation + kMaxLower]);
  }
}

const std::vector<TLimitGroup>& FrequencyGroups() {
  constexpr int f = pi::FrequencyDeviationFirst;
  static const std::vector<TLimitGroup> groups = {
      {"Частота",
       {{pi::NominalFrequency, "Номинальная частота, Гц", 0, 0, 3, false, 50},
        {f + kNormalLower, "@DF~н~д  ~н, Гц", -7.5f, 7.5f},
        {f + kNormalUpper, "@DF~н~д  ~в, Гц", -7.5f, 7.5f},
        {f + kMaxLower, "@DF~п~р~е~д  ~н, Гц", -7.5f, 7.5f},
        {f + kMaxUpper, "@DF~п~р~е~д  ~в, Гц", -7.5f, 7.5f}}}};
  return groups;
}

const std::vector<TLimitGroup>& AsymmetryGroups() {
  // K0 is the first pair of the block, K2 the second.
  constexpr int k0 = pi::AsymmetryFirst, k2 = pi::AsymmetryFirst + 2;
  // K2 is shown before K0, each with normal before maximum.
  static const std::vector<TLimitGroup> groups = {{"Несимметрия",
                                                   {{k2 + kNormal, "K~2 ~н~д, %", 0, 20},
                                                    {k2 + kMax, "K~2 ~п~р~е~д, %", 0, 20},
                                                    {k0 + kNormal, "K~0 ~н~д, %", 0, 20},
                                                    {k0 + kMax, "K~0 ~п~р~е~д, %", 0, 20}},
                                                   2}};
  return groups;
}

const std::vector<TLimitGroup>& FlickerGroups() {
  // P~s~t takes the first pair and P~l~t the second, each shown normal then maximum.
  constexpr int pst = pi::FlickerFirst, plt = pi::FlickerFirst + 2;
  static const std::vector<TLimitGroup> groups = {
      {"Кратковременная доза фликера",
       {{pst + kNormal, "P~s~t ~н~д  ~в", 0, 2}, {pst + kMax, "P~s~t ~п~р~е~д  ~в", 0, 2}}},
      {"Длительная доза фликера",
       {{plt + kNormal, "P~l~t ~н~д  ~в", 0, 2}, {plt + kMax, "P~l~t ~п~р~е~д  ~в", 0, 2}}}};
  return groups;
}

const std::vector<TLimitGroup>& TotalDistortionGroups() {
  constexpr int ku = pi::AnharmonicityFirst;
  static const std::vector<TLimitGroup> groups = {
      {"Коэффициент искажения синусоидальности кривой напряжения",
       {{ku + kNormal, "K~U ~н~д, %", 0.5f, 30}, {ku + kMax, "K~U ~п~р~е~д, %", 0.5f, 30}},
       2}};
  return groups;
}

std::string_view CaptionUnit(std::string_view caption) {
  // "K~U ~н~д, %" gives "%"; a caption without ", " gives an empty unit.
  const size_t comma = caption.rfind(", ");
  return comma == std::string_view::npos ? std::string_view() : caption.substr(comma + 2);
}

std::optional<TLimitFieldName> LimitFieldName(int parameter) {
  // The name is the prefix followed by the caption up to its last ", ", with runs of spaces
  // collapsed to one: "@dU^I~н~д  ~н, %" gives "@dU^I~н~д ~н" with unit "%". A caption without ",
  // " is taken whole.
  const auto named = [](std::string_view caption, std::string_view prefix) {
    TLimitFieldName name{std::string(prefix), CaptionUnit(caption)};
    // The caption's wider gaps are for the field's layout.
    for (char c : caption.substr(0, caption.rfind(", ")))
      if (c != ' ' || name.Name.empty() || name.Name.back() != ' ') name.Name += c;
    return name;
  };
  const int firsts[] = {pi::PhaseVoltageDeviationsFirst, pi::LineVoltageDeviationsFirst};
  // A deviation parameter is matched by its offset from either set's first index, and that set's
  // position picks the prefix.
  for (size_t set = 0; set < std::size(firsts); ++set)
    if (parameter >= firsts[set] && parameter < firsts[set] + VoltageDeviationSetSize)
      for (const TLimitGroup& group : VoltageDeviationGroups())
        for (const TLimitField& field : group.Fields)
          if (firsts[set] + field.Parameter == parameter)
            return named(field.Caption, name_text::kVoltageDeviationPrefixes[set]);
  // The other groups are searched by absolute index and the first match wins; an index in no table
  // gives nullopt.
  for (const auto* groups :
       {&FrequencyGroups(), &AsymmetryGroups(), &FlickerGroups(), &TotalDistortionGroups()})
    for (const TLimitGroup& group : *groups)
      for (const TLimitField& field : group.Fields)
        if (field.Parameter == parameter) return named(field.Caption, {});
  return std::nullopt;
}

const THarmonicGridDesc& HarmonicsGrid() {
  static const THarmonicGridDesc desc{"№ гармоники",         "K~(~n~) ~н~д, %", "K~(~n~) ~п~р~е~д, %", 2, 49,
                                      pi::HarmonicPairsFirst};
  return desc;
}

const THarmonicGridDesc& InterharmonicsGrid() {
  static const THarmonicGridDesc desc{
      "№ интергармоники", "K~(~m~) ~н~д, %", "K~(~m~) ~п~р~е~д, %", 1, 49, pi::InterharmonicPairsFirst};
  return desc;
}

float HarmonicCellValue(std::string_view text) {
  double v = 0;
  // Unreadable text counts as 0, and a readable value is clamped into 0..kHarmonicCellMax, so "-3"
  // gives 0.
  if (!ReadDecimal(text, v)) return 0;
  if (v > kHarmonicCellMax) return kHarmonicCellMax;
  if (v < 0) return 0;
  return static_cast<float>(v);
}

std::string HarmonicCellText(float value) { return FormatFloat("0.00", value); }
