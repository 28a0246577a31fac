/*
 * Builds, on first use, one static map from a parameter index to its list of stored value and
 * caption pairs, using the tables the sections fill their lists from. ChoiceNamesOf returns a view
 * into that map, and ChoiceName searches the view for one value. Lists are filled in three ways:
 * copied from fixed tables, numbered by position, or paired with a separate code table. The value
 * in each pair is what the parameter stores, not its place in the list.
 */
#include "core/domain/ChoiceNames.h"

#include <unordered_map>
#include <vector>

#include "core/common/WeekDays.h"
#include "core/domain/CalcIndicatorSettings.h"
#include "core/domain/IECSendModes.h"
#include "core/domain/Interfaces.h"
#include "core/domain/MeasuringInputs.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"

namespace {

// The first member of each pair is the stored code, and the list order is the display order.
constexpr TChoiceName kSeasonTimeKinds[] = {{0, "Всегда летнее"}, {1, "Всегда зимнее"}, {2, "С переходом"}};
// The meter numbers Sunday 0.
constexpr TChoiceName kWeekDays[] = {{1, WeekDayName(1)}, {2, WeekDayName(2)}, {3, WeekDayName(3)},
                                     {4, WeekDayName(4)}, {5, WeekDayName(5)}, {6, WeekDayName(6)},
                                     {0, WeekDayName(7)}};
// Each code equals the whole-hour offset in its caption.
constexpr TChoiceName kTimeZones[] = {
    {0, "GMT+00 Лондон"},        {1, "GMT+01 Берлин, Париж"}, {2, "GMT+02 Калининград"},
    {3, "GMT+03 Москва"},        {4, "GMT+04 Самара"},        {5, "GMT+05 Екатеринбург"},
    {6, "GMT+06 Новосибирск"},   {7, "GMT+07 Красноярск"},    {8, "GMT+08 Иркутск"},
    {9, "GMT+09 Якутск"},        {10, "GMT+10 Владивосток"},  {11, "GMT+11 Магадан"},
    {12, "GMT+12 П.-Камчатский"}};
// Code 3 has no entry, so ChoiceName for a stored 3 returns an empty view.
constexpr TChoiceName kWorkModes[] = {{0, "Стоп"},
                                      {1, "Пуск"},
                                      {2, "Сброс (архивов)"},
                                      {4, "Калибровка"},
                                      {5, "Поверка"},
                                      {6, "Расчет ПКЭ"},
                                      {7, "Инициализация (возврат к заводским настройкам)"}};
constexpr TChoiceName kVoltageInputs[] = {{0, "Прямой"}, {1, "Трансформаторный"}};
constexpr TChoiceName kWiringSchemes[] = {{0, "3-х проводная"}, {1, "4-х проводная"}};
constexpr TChoiceName kReferenceVoltages[] = {{0, "Скользящее"}, {1, "Номинальное"}};
// The IEC-101 and IEC-104 link settings: field sizes in bytes, the channel address possibly none.
constexpr TChoiceName kIECChannelAddressSizes[] = {{0, "<нет>"}, {1, "1"}, {2, "2"}};
constexpr TChoiceName kIECOneOrTwoBytes[] = {{1, "1"}, {2, "2"}};
constexpr TChoiceName kIECObjectAddressSizes[] = {{1, "1"}, {2, "2"}, {3, "3"}};

using TChoices = std::vector<TChoiceName>;

// The value is the position, so the two-caption tables give values 0 and 1.
template <class Names>
TChoices ByPosition(const Names& names) {
  TChoices choices;
  for (const auto& name : names) choices.push_back({static_cast<int>(choices.size()), name});
  return choices;
}

// Codes are paired with captions index by index, stopping at the shorter table. The marked-values
// tables give value 1 for the first caption and 0 for the second.
template <class Codes, class Names>
TChoices ByCode(const Codes& codes, const Names& names) {
  TChoices choices;
  for (size_t i = 0; i < std::size(codes) && i < std::size(names); ++i)
    choices.push_back({static_cast<int>(codes[i]), names[i]});
  return choices;
}

template <size_t N>
TChoices Of(const TChoiceName (&names)[N]) {
  return TChoices(std::begin(names), std::end(names));
}

// Every choice parameter, built once from the tables the sections fill their lists from.
const std::unordered_map<int, TChoices>& Choices() {
  // A function-local static is initialised once, on the first call, and is not changed afterwards.
  // That is why the views handed out below stay valid.
  static const std::unordered_map<int, TChoices> choices = [] {
    std::unordered_map<int, TChoices> c;
    c[pi::SeasonTimeKind] = Of(kSeasonTimeKinds);
    c[pi::WeekStartDay] = Of(kWeekDays);
    c[pi::TimeZone] = Of(kTimeZones);
    c[pi::WorkRegime] = Of(kWorkModes);
    c[pi::VoltageInput] = Of(kVoltageInputs);
    c[pi::WiringScheme] = Of(kWiringSchemes);
    c[pi::NominalVoltageForDips] = Of(kReferenceVoltages);
    TChoices phases;
    // Each value comes from CurrentPhasesCode for the position, not from the position itself.
    const auto& phaseTexts = CurrentPhasesTexts();
    for (size_t i = 0; i < phaseTexts.size(); ++i)
      phases.push_back({CurrentPhasesCode(static_cast<int>(i)), phaseTexts[i]});
    c[pi::CurrentInputSignals] = phases;
    // Modbus "Режим": the stored byte is the list position.
    TChoices modbus;
    for (const TCodeName& mode : ModbusModes())
      modbus.push_back({static_cast<int>(modbus.size()), mode.Name});
    c[pi::ModbusMode] = modbus;
    c[pi::SyncUnionInterval] = ByPosition(kSyncUnionIntervalCaptions);
    c[pi::PkeCalcInterval] = ByPosition(kPkeCalcIntervalCaptions);
    // All nine statistics parameters, StatisticsIntervalFirst through StatisticsIntervalFirst + 8,
    // share one list with codes 1, 3 and 5.
    for (size_t i = 0; i < kStatisticsIntervalQuantities.size(); ++i)
      c[pi::StatisticsIntervalFirst + static_cast<int>(i)] =
          ByCode(kStatisticsIntervalCodes, kStatisticsIntervalCaptions);
    for (size_t i = 0; i < kMarkedValuesQuantities.size(); ++i)
      c[pi::MarkedValuesFirst + static_cast<int>(i)] = ByCode(kMarkedValuesCodes, kMarkedValuesCaptions);
    // Only offsets 0, 2, 3 and 4 of each IEC-101 channel get a list. Offset 1 has none, so
    // ChoiceNamesOf returns empty for it.
    for (int first : {pi::IEC101Channel1First, pi::IEC101Channel2First}) {
      c[first + 0] = Of(kIECChannelAddressSizes);
      c[first + 2] = Of(kIECOneOrTwoBytes);
      c[first + 3] = Of(kIECObjectAddressSizes);
      c[first + 4] = Of(kIECOneOrTwoBytes);
    }
    // Only the first parameter of each IEC-104 channel has a list.
    for (int first : {pi::IEC104Channel1First, pi::IEC104Channel2First}) c[first + 0] = Of(kIECOneOrTwoBytes);
    // The send mode of each IEC record (its second parameter): records with two thresholds belong to
    // the limit lists, records with one to the increment lists, the others have no mode.
    TChoices limitModes, incrementModes;
    for (uint8_t m = 0; m < IECLimitModeCount; ++m)
      limitModes.push_back({IECLimitModeToStored(m), IECLimitModeText(m)});
    for (uint8_t m = 0; m < IECIncrementModeCount; ++m)
      incrementModes.push_back({IECIncrementModeToStored(m), IECIncrementModeText(m)});
    for (int first : {pi::IECChannel1First, pi::IECChannel2First})
      for (const TIECBlockRun& run : kIECBlockRuns) {
        // Runs with records under 3 parameters get no mode list. Size 4 takes the limit modes, and
        // every other size from 3 up takes the increment modes.
        if (run.RecordSize < 3) continue;
        const TChoices& modes = run.RecordSize == 4 ? limitModes : incrementModes;
        // For a run at Offset 10 with RecordSize 4 and 2 Records, the mode parameters are first +
        // 11 and first + 15.
        for (int r = 0; r < run.Records; ++r) c[first + run.Offset + r * run.RecordSize + 1] = modes;
      }
    return c;
  }();
  return choices;
}

}  // namespace

std::span<const TChoiceName> ChoiceNamesOf(int index) {
  const auto& choices = Choices();
  const auto found = choices.find(index);
  // An index with no list gives an empty span rather than an error.
  if (found == choices.end()) return {};
  return found->second;
}

std::string_view ChoiceName(int index, int value) {
  // The first pair with a matching value wins. An unknown index or value gives an empty
  // string_view.
  for (const TChoiceName& choice : ChoiceNamesOf(index))
    if (choice.Value == value) return choice.Name;
  return {};
}
