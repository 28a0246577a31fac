/*
 * Describes the configurator's sections, the chapters that group them as pages, and the data sets
 * that group chapters. For each section it also gives the parameter indexes a read or a write
 * carries. Index lists are built by CollectSection, which expands unions into their members,
 * filters PartsOf by operation and ticked write switches, and adds an IEC channel base.
 * TIndexCollector then drops repeats while keeping first-seen order. The section table, the parts
 * table, the chapters, the data sets and the parameter-place map are each built lazily once,
 * inside function statics. BuildPlaces walks chapters and tabs in screen order so that each
 * parameter is owned by the first section that carries it.
 */
#include "core/domain/SectionCatalogue.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/common/Exceptions.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"

namespace {

using S = TSectionId;
using K = TSectionKind;

const std::vector<TSectionDesc>& Table() {
  // SectionDesc indexes this vector by the numeric value of TSectionId, so entry i must describe
  // the section whose id is i. In a union, TabOrder lists positions into Members; for Quality,
  // {0,1,2,3,6,4,5,7} puts the Flicker member (position 6) fifth.
  static const std::vector<TSectionDesc> table = {
      {S::ConnectionSettings, "TConfigConnectionSettingsFrame", K::Ancestor, "Пока без имени"},
      {S::System,
       "TConfigSystemFrame",
       K::Union,
       "Системные",
       {{S::MeasuringEntries, "Измерительные входы"},
        {S::Indicator, "Индикатор"},
        {S::DateTime, "Время"},
        {S::WorkRegime, "Режим работы"},
        {S::Interfaces, "Интерфейсы"},
        {S::DeviceInfo, "Сведения"}}},
      {S::MeasuringEntries, "TConfigMeasuringEntriesFrame", K::Separate, "Измерительные входы"},
      {S::Indicator, "TConfigIndicatorFrame", K::Separate, "Индикатор"},
      {S::DateTime,
       "TConfigDateTimeFrame",
       K::Separate,
       "Время",
       {},
       {},
       {"Запись времени и даты", "Запись сезонного времени", "Запись начала месяца, недели, суток",
        "Запись коррекции времени", "Запись параметров NTP"}},
      {S::WorkRegime,
       "TConfigWorkRegimeFrame",
       K::Separate,
       "Режим работы",
       {},
       {},
       {"Запись режима работы прибора", "Запись настроек автоматического перехода"}},
      {S::Interfaces,
       "TConfigInterfacesFrame",
       K::Separate,
       "Интерфейсы",
       {},
       {},
       {"Запись настроек протокола \"Орбис\"", "Запись настроек Ethernet"}},
      {S::DeviceInfo, "TConfigDeviceInfoFrame", K::Separate, "Сведения"},
      {S::Quality,
       "TConfigQualityFrame",
       K::Union,
       "ПКЭ",
       {{S::VoltageDeviations, "Отклонение напряжения"},
        {S::Frequency, "Отклонение частоты"},
        {S::Asymmetry, "Несимметрия"},
        {S::Anharmonicity, "Несинусоидальность"},
        {S::MaxLoadZones, "Зоны"},
        {S::QualityArchive, "Архив"},
        {S::Flicker, "Доза фликера"},
        {S::MeasuringCalcExtParams, "Расчет"}},
       // the flicker tab comes fifth
       {0, 1, 2, 3, 6, 4, 5, 7}},
      {S::VoltageDeviations, "TConfigVoltageDeviationsFrame", K::Separate, "Отклонение напряжения"},
      {S::Frequency, "TConfigFrequencyFrame", K::Separate, "Отклонение частоты"},
      {S::Asymmetry, "TConfigAsymmetryFrame", K::Separate, "Несимметрия"},
      {S::Anharmonicity, "TConfigAnharmonicityFrame", K::Separate, "Несинусоидальность"},
      {S::MaxLoadZones, "TConfigMaxLoadZonesFrame", K::Separate, "Зоны максимальных нагрузок"},
      {S::QualityArchive, "TConfigQualityArchiveFrame", K::Separate, "Архив"},
      {S::Flicker, "TConfigFlickerFrame", K::Separate, "Фликер"},
      {S::MeasuringCalcExtParams, "TConfigMeasuringCalcExtParamsFrame", K::Separate, "Расчет"},
      {S::Meter,
       "TConfigMeterFrame",
       K::Union,
       "Счётчик",
       {{S::MeterConstant, "Общее"},
        {S::PowerReset, "Сброс максимумов"},
        {S::ScheduleSeasons, "Зоны: Сезоны"},
        {S::ScheduleWeeks, "Зоны: Недели"},
        {S::ScheduleEspecials, "Зоны: Особые дни"},
        {S::ScheduleDays, "Зоны: Сутки"},
        {S::ScheduleZones, "Зоны: Наименования"}},
       // the maximum reset tab comes last
       {0, 2, 3, 4, 5, 6, 1}},
      {S::MeterConstant, "TConfigMeterConstantFrame", K::Separate, "Общее"},
      {S::PowerReset, "TConfigPowerResetFrame", K::Separate, "Сброс максимумов"},
      {S::ScheduleSeasons, "TConfigScheduleSeasonsFrame", K::Separate, "Зоны"},
      {S::ScheduleWeeks, "TConfigScheduleWeeksFrame", K::Separate, "Зоны"},
      {S::ScheduleEspecials, "TConfigScheduleEspecialsFrame", K::Separate, "Зоны"},
      {S::ScheduleDays, "TConfigScheduleDaysFrame", K::Separate, "Зоны"},
      {S::ScheduleZones, "TConfigScheduleZonesFrame", K::Separate, "Зоны"},
      {S::Monitoring, "TConfigMonitoringFrame", K::Section, "Мониторинг"},
      {S::Telemeasuring, "TConfigTelemeasuringFrame", K::Section, "Телеизмерения"},
      {S::ImpulseIO,
       "TConfigImpulseIOFrame",
       K::Union,
       "Импульсные входы/выходы",
       {{S::ImpulseIOTypes, "Назначение"},
        {S::ImpulseIOTelemetry, "Телеметрия"},
        {S::ImpulseIOTelealarm, "Телесигнализация"}}},
      {S::ImpulseIOTypes, "TConfigImpulseIOTypesFrame", K::Separate, "Назначение"},
      {S::ImpulseIOTelemetry, "TConfigImpulseIOTelemetryFrame", K::Separate, "Телеметрия"},
      {S::ImpulseIOTelealarm, "TConfigImpulseIOTelealarmFrame", K::Separate, "Телесигнализация"},
      {S::DeviationsDetector, "TConfigDeviationsDetectorFrame", K::Section, "Регистратор отклонений"},
      {S::IEC101Settings, "TConfigIEC101SettingsFrame", K::Section, "МЭК-101", {}, {}, {}, true},
      {S::IEC104Settings, "TConfigIEC104SettingsFrame", K::Section, "МЭК-104", {}, {}, {}, true},
      {S::IECParamsMSec, "TConfigIECParamsMSecFrame", K::Section, "10T", {}, {}, {}, true},
      {S::IECParamsSec, "TConfigIECParamsSecFrame", K::Section, "1с-2ч", {}, {}, {}, true},
      {S::IECParamsDay, "TConfigIECParamsDayFrame", K::Section, "Статистика", {}, {}, {}, true},
      {S::IECParamsSurge, "TConfigIECParamsSurgeFrame", K::Section, "Динамические события", {}, {}, {}, true},
      {S::IECParamsEnergy, "TConfigIECParamsEnergyFrame", K::Section, "Энергия", {}, {}, {}, true},
      {S::IECParamsPower, "TConfigIECParamsPowerFrame", K::Section, "Мощность", {}, {}, {}, true},
      {S::IECParamsFlickers, "TConfigIECParamsFlickersFrame", K::Section, "Фликер", {}, {}, {}, true},
      {S::Modbus, "TConfigModbusFrame", K::Section, "Настройки Modbus"},
      {S::Web, "TConfigWebFrame", K::Section, "Описание web-страниц"},
  };
  return table;
}

// Parameter lists as data: parts, each carried by a read, a write or both, optionally only while a
// write switch is ticked, with indexes absolute or relative to one IEC channel's blocks.
enum TOps : uint8_t { kRead = 1, kWrite = 2, kBoth = 3 };
// Says what an index is relative to: nothing, or the first or second channel's IEC block, IEC-101
// block or IEC-104 block.
enum class TBase : uint8_t { Absolute, IECBlock, IEC101, IEC104 };

// Ops is a mask of TOps, with kBoth = kRead | kWrite. Switch is a bit number in TSectionSwitches,
// or -1 for a part carried unconditionally.
struct TPart {
  uint8_t Ops;
  std::vector<int> Indexes;
  int Switch = -1;
  TBase Base = TBase::Absolute;
};

// A count of 0 gives an empty list.
std::vector<int> Range(int first, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

// Concatenates the lists and keeps repeats; TIndexCollector removes them later.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Voltage deviations: within each 27-value block, the "U" sets (upper pair first), the steady
// "Uуст" sets, the "U+" and "U-" pairs, then the dip, swell and interruption levels.
std::vector<int> VoltageDeviationsOrder() {
  // Every offset 0..26 appears exactly once, so each block is carried whole. Example: 2,3,0,1 is
  // the level II δU set with its upper pair (offsets 2, 3) before the lower pair.
  static constexpr int kOffsets[] = {2,  3,  0, 1, 14, 15, 12, 13, 6,  7,  4,  5,  18, 19,
                                     16, 17, 8, 9, 20, 21, 10, 11, 22, 23, 24, 25, 26};
  std::vector<int> v;
  // Yields 2 × 27 = 54 indexes, phase block first.
  for (int block : {pi::PhaseVoltageDeviationsFirst, pi::LineVoltageDeviationsFirst})
    for (int offset : kOffsets) v.push_back(block + offset);
  return v;
}

std::vector<int> MaxPowerFields(int field) {
  std::vector<int> v;
  // Each record is three consecutive parameters, and field selects one of them. For example, field
  // 2 gives MaxPowerFirst + 2, + 5, + 8, and so on.
  for (int r = 0; r < pi::MaxPowerRecords; ++r) v.push_back(pi::MaxPowerFirst + 3 * r + field);
  return v;
}

std::vector<int> MaxPowerValuesAndDates() {
  std::vector<int> v;
  for (int r = 0; r < pi::MaxPowerRecords; ++r) {
    // Fields 0 and 1 of each record, interleaved record by record.
    v.push_back(pi::MaxPowerFirst + 3 * r);
    v.push_back(pi::MaxPowerFirst + 3 * r + 1);
  }
  return v;
}

// Offsets in an IEC channel block (all parameters of the records of one list, in record order).
std::vector<int> IECRuns(std::initializer_list<int> runs) {
  std::vector<int> v;
  for (int run : runs) {
    // at() throws std::out_of_range for a run number beyond kIECBlockRuns. The offsets are
    // relative, and BaseOf later adds the channel's block start.
    const TIECBlockRun& r = kIECBlockRuns.at(run);
    for (int i = 0; i < r.Records * r.RecordSize; ++i) v.push_back(r.Offset + i);
  }
  return v;
}

const std::vector<TPart>& PartsOf(TSectionId id) {
  // Built on first use. Sections given nothing here, such as the unions, ConnectionSettings and
  // Telemeasuring, have empty lists and carry no indexes.
  static const std::array<std::vector<TPart>, SectionCount> parts = [] {
    std::array<std::vector<TPart>, SectionCount> p;
    auto at = [&](S s) -> std::vector<TPart>& { return p[static_cast<int>(s)]; };
    at(S::MeasuringEntries) = {
        {kBoth, Range(pi::VoltageInput, 6)},
        {kRead, {pi::CurrentInput}},  // read from the meter, never written
        {kBoth, {pi::CurrentTransformerRatio, pi::CurrentInputSignals, pi::TransformationUse}}};
    at(S::Indicator) = {
        {kBoth, Join({Range(pi::DisplayGroupFirst, pi::DisplayGroupCount),
                      {pi::IndicatorShowTime, pi::IndicatorContrast, pi::IndicatorBacklight}})},
        {kWrite, {pi::IndicatorContrastUntilOff}}};
    // A read always fetches every time setting. Each write part needs its own switch; with only
    // kClock ticked, just CurrentDateTime and TimeZone are written.
    at(S::DateTime) = {
        {kRead,
         {pi::CurrentDateTime, pi::SeasonTimeKind, pi::SummerTimeTransition, pi::SummerTimeAuto,
          pi::WinterTimeTransition, pi::WinterTimeAuto, pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay,
          pi::TimeZone, pi::SummerTimeTransitionAuto, pi::WinterTimeTransitionAuto, pi::AutoTimeCorrection,
          pi::SoftwareTimeCorrection, pi::NtpEnabled, pi::NtpServerAddress, pi::NtpPort,
          pi::NtpAllowedOfflineTime}},
        {kWrite, {pi::CurrentDateTime, pi::TimeZone}, write_switch::kClock},
        {kWrite,
         {pi::SeasonTimeKind, pi::SummerTimeTransition, pi::SummerTimeAuto, pi::WinterTimeTransition,
          pi::WinterTimeAuto},
         write_switch::kSeasonTime},
        {kWrite, {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}, write_switch::kDayWeekMonthStarts},
        {kWrite, {pi::AutoTimeCorrection, pi::SoftwareTimeCorrection}, write_switch::kCorrection},
        {kWrite, Range(pi::NtpEnabled, 4), write_switch::kNtp}};
    at(S::WorkRegime) = {
        {kRead, {pi::WorkRegime, pi::StartDateTimeWanted, pi::StopDateTimeWanted}},
        {kWrite, {pi::WorkRegime}, write_switch::kRegime},
        {kWrite, {pi::StartDateTimeWanted, pi::StopDateTimeWanted}, write_switch::kAutoTransition}};
    // The Orbis address and the three Ethernet values are always read but written only when their
    // switch is ticked.
    at(S::Interfaces) = {{kBoth, Join({Range(pi::PortFirst, pi::PortCount),
                                       Range(pi::PortAddFirst, pi::PortCount),
                                       Range(pi::PppLogin, 5),
                                       {pi::PppConnectTime}})},
                         {kRead, {pi::OrbizAddress}},
                         {kWrite, {pi::OrbizAddress}, write_switch::kOrbis},
                         {kRead, Range(pi::EthernetIPAddress, 3)},
                         {kWrite, Range(pi::EthernetIPAddress, 3), write_switch::kEthernet}};
    // Read only. WorkRegime also belongs to the work-regime section; the collector keeps one copy
    // when both are gathered.
    at(S::DeviceInfo) = {{kRead, Join({Range(pi::SoftwareVersion, 5),
                                       Range(pi::DeviceModification, 3),
                                       {pi::WorkRegime, pi::CalibrationCoefficients, pi::CalibrationForbidden,
                                        pi::Temperature}})}};
    at(S::VoltageDeviations) = {{kBoth, VoltageDeviationsOrder()}};
    // The nominal frequency comes first, then the deviation block in offset order 2, 3, 1, 0.
    at(S::Frequency) = {
        {kBoth,
         {pi::NominalFrequency, pi::FrequencyDeviationFirst + 2, pi::FrequencyDeviationFirst + 3,
          pi::FrequencyDeviationFirst + 1, pi::FrequencyDeviationFirst}}};
    at(S::Asymmetry) = {{kBoth, Range(pi::AsymmetryFirst, 4)}};
    at(S::Anharmonicity) = {{kBoth, Range(pi::AnharmonicityFirst, 198)}};
    at(S::MaxLoadZones) = {{kBoth, {pi::MaxLoadZones}}};
    at(S::QualityArchive) = {{kBoth, Range(pi::ArchivingMinute, 4)}};
    at(S::Flicker) = {{kBoth, Range(pi::FlickerFirst, 4)}};
    at(S::MeasuringCalcExtParams) = {{kBoth, Range(pi::SyncUnionInterval, 23)}};
    at(S::MeterConstant) = {
        {kBoth, {pi::MeterConstant, pi::CalcIntervalPowerProfileA, pi::CalcIntervalPowerProfileB}}};
    // A read fetches fields 0 and 1 of every record; a write sends only field 2.
    at(S::PowerReset) = {{kRead, MaxPowerValuesAndDates()}, {kWrite, MaxPowerFields(2)}};
    // The whole schedule always travels together.
    const std::vector<TPart> schedule = {{kBoth, Range(pi::ScheduleDays, 4)}};
    // All five schedule tabs carry the same four indexes. When the Meter union collects them, the
    // collector keeps a single copy.
    for (S s :
         {S::ScheduleSeasons, S::ScheduleWeeks, S::ScheduleEspecials, S::ScheduleDays, S::ScheduleZones})
      at(s) = schedule;
    at(S::Monitoring) = {{kBoth, {pi::ArchivingSeconds, pi::CalcIntervalSecondsMinutes}}};
    // Telemeasuring shows #329 but never carries it: the interval command sets it.
    at(S::ImpulseIOTypes) = {{kBoth, {pi::ImpulseIOTypes}}};
    at(S::ImpulseIOTelemetry) = {{kBoth, {pi::ImpulseIOTelemetry}}};
    at(S::ImpulseIOTelealarm) = {{kBoth, {pi::ImpulseIOTelealarm}}};
    at(S::DeviationsDetector) = {{kBoth, {pi::Deviations}}};
    // IEC-101 offsets 0..5 are relative to the channel's IEC-101 block.
    at(S::IEC101Settings) = {{kBoth, Range(0, 6), -1, TBase::IEC101}};
    at(S::IEC104Settings) = {{kBoth, Range(0, 7), -1, TBase::IEC104}};
    at(S::IECParamsMSec) = {{kBoth, IECRuns({0}), -1, TBase::IECBlock}};
    at(S::IECParamsSec) = {{kBoth, IECRuns({1}), -1, TBase::IECBlock}};
    // Two runs are concatenated, run 2's offsets before run 3's.
    at(S::IECParamsEnergy) = {{kBoth, IECRuns({2, 3}), -1, TBase::IECBlock}};
    at(S::IECParamsPower) = {{kBoth, IECRuns({4, 5}), -1, TBase::IECBlock}};
    at(S::IECParamsDay) = {{kBoth, IECRuns({6}), -1, TBase::IECBlock}};
    at(S::IECParamsSurge) = {{kBoth, IECRuns({7}), -1, TBase::IECBlock}};
    at(S::IECParamsFlickers) = {{kBoth, IECRuns({8}), -1, TBase::IECBlock}};
    at(S::Modbus) = {{kBoth, {pi::ModbusMode, pi::ModbusAddress}}};
    at(S::Web) = {{kBoth, Range(pi::WebPageFirst, pi::WebPageCount)}};
    return p;
  }();
  return parts[static_cast<int>(id)];
}

int BaseOf(TBase base, int channel) {
  // Channel 2 selects the second blocks; any other value, including 0 for non-IEC chapters,
  // selects the first.
  const bool first = channel != 2;
  switch (base) {
    case TBase::Absolute:
      return 0;
    case TBase::IECBlock:
      return first ? pi::IECChannel1First : pi::IECChannel2First;
    case TBase::IEC101:
      return first ? pi::IEC101Channel1First : pi::IEC101Channel2First;
    case TBase::IEC104:
      return first ? pi::IEC104Channel1First : pi::IEC104Channel2First;
  }
  // Reached only for a TBase value outside its enumerators.
  throw ECaseOutOfBounds("SectionCatalogue.BaseOf");
}

// Keeps each index once, in the order it was first added.
class TIndexCollector {
 public:
  void Add(int index) {
    if (seen_.insert(index).second) list_.push_back(index);
  }
  void Add(const std::vector<int>& indexes) {
    for (int i : indexes) Add(i);
  }
  // Moves the list out but keeps seen_, so an index added before Take would still be rejected
  // afterwards; each caller takes once.
  std::vector<int> Take() { return std::move(list_); }

 private:
  std::vector<int> list_;
  std::unordered_set<int> seen_;
};

void CollectSection(TIndexCollector& out, TSectionId id, TSectionOperation operation,
                    const TSwitchesOf& switches, int channel) {
  const TSectionDesc& desc = SectionDesc(id);
  // Members are recursed in Members order, not TabOrder, and each member gets its own switches.
  if (desc.Kind == TSectionKind::Union) {
    for (const TSectionMember& m : desc.Members) CollectSection(out, m.Section, operation, switches, channel);
    return;
  }
  const uint8_t op = operation == TSectionOperation::Read ? kRead : kWrite;
  // A null switches function counts as every switch ticked.
  const TSectionSwitches ticked = switches ? switches(id) : kAllSwitches;
  for (const TPart& part : PartsOf(id)) {
    if (!(part.Ops & op)) continue;
    // Example: a part with Switch = write_switch::kNtp is skipped unless bit (1 << kNtp) is set in
    // ticked.
    if (part.Switch >= 0 && !(ticked & (TSectionSwitches{1} << part.Switch))) continue;
    // The base is 0 for absolute parts and the channel's block start for IEC parts.
    const int base = BaseOf(part.Base, channel);
    for (int i : part.Indexes) out.Add(base + i);
  }
}

}  // namespace

// Throws ECaseOutOfBounds for an id outside the table.
const TSectionDesc& SectionDesc(TSectionId id) {
  const auto& table = Table();
  const int i = static_cast<int>(id);
  if (i < 0 || i >= static_cast<int>(table.size())) throw ECaseOutOfBounds("SectionDesc");
  return table[i];
}

std::span<const TSectionDesc> Sections() { return Table(); }

// Without a TabOrder the members come back in declaration order.
std::vector<TSectionMember> MembersInTabOrder(TSectionId id) {
  const TSectionDesc& desc = SectionDesc(id);
  if (desc.TabOrder.empty()) return desc.Members;
  std::vector<TSectionMember> members;
  // at() throws if a TabOrder position exceeds the member count.
  for (int position : desc.TabOrder) members.push_back(desc.Members.at(position));
  return members;
}

std::vector<int> SectionParameterIndexes(TSectionId id, TSectionOperation operation,
                                         TSectionSwitches switches, int iecChannel) {
  TIndexCollector out;
  // The given switches apply only to id itself; when id is a union, its member sections are
  // gathered with every switch ticked.
  CollectSection(
      out, id, operation, [&](TSectionId s) { return s == id ? switches : kAllSwitches; }, iecChannel);
  return out.Take();
}

std::span<const TChapterDesc> Chapters() {
  static const std::vector<TChapterDesc> chapters = [] {
    // Both channels get identical page lists. The leading space of " 10T" is stripped from titles
    // in BuildPlaces.
    auto iec = [](std::string_view caption, int channel) {
      return TChapterDesc{caption,
                          true,
                          channel,
                          {{"МЭК-101", S::IEC101Settings},
                           {"МЭК-104", S::IEC104Settings},
                           {" 10T", S::IECParamsMSec},
                           {"1с-2ч", S::IECParamsSec},
                           {"Статистика", S::IECParamsDay},
                           {"Динамические события", S::IECParamsSurge},
                           {"Энергия", S::IECParamsEnergy},
                           {"Мощность", S::IECParamsPower},
                           {"Доза фликера", S::IECParamsFlickers}}};
    };
    // DataSets refers to chapters by position here: 0 Подключение, 1 Конфигурация, 2 and 3 the IEC
    // channels, 4 Modbus, 5 Web, 6 Протокол работы. Chapters 0 and 6 are outside the exchange
    // scope.
    return std::vector<TChapterDesc>{
        {"Подключение", false, 0, {{"Подключение", S::ConnectionSettings}}},
        {"Конфигурация",
         true,
         0,
         {{"Системные", S::System},
          {"ПКЭ", S::Quality},
          {"Счетчик", S::Meter},
          {"Мониторинг", S::Monitoring},
          {"Телеизмерения", S::Telemeasuring},
          {"Импульсные входы/выходы", S::ImpulseIO},
          {"Регистратор", S::DeviationsDetector}}},
        iec("Протокол МЭК-Канал(1)", 1),
        iec("Протокол МЭК-Канал(2)", 2),
        {"Протокол Modbus", true, 0, {{"Настройки Modbus", S::Modbus}}},
        {"Web-интерфейс", true, 0, {{"Имена страниц", S::Web}}},
        {"Протокол работы", false, 0, {}},
    };
  }();
  return chapters;
}

std::vector<int> ChapterParameterIndexes(int chapter, TSectionOperation operation,
                                         const TSwitchesOf& switches) {
  // Throws ECaseOutOfBounds for a chapter number outside Chapters().
  const auto chapters = Chapters();
  if (chapter < 0 || chapter >= static_cast<int>(chapters.size()))
    throw ECaseOutOfBounds("ChapterParameterIndexes");
  const TChapterDesc& c = chapters[chapter];
  TIndexCollector out;
  // A chapter outside the exchange scope yields an empty list.
  if (c.ExchangeScope)
    for (const TSectionPage& page : c.Pages)
      CollectSection(out, page.Section, operation, switches, c.IECChannel);
  return out.Take();
}

std::span<const TDataSetDesc> DataSets() {
  using D = TDataSetKind;
  // The numbers are Chapters() positions; for example, {2, 3, 4} means both IEC channels and
  // Modbus. DataSetDesc indexes this vector by TDataSetKind, so entry order must follow the kind's
  // numeric values.
  static const std::vector<TDataSetDesc> sets = {
      {D::All, "Все параметры", "all", "все", {1, 2, 3, 4, 5}},
      {D::Configuration, "Конфигурация", "config", "конф", {1}},
      {D::Protocols, "Настройки протоколов", "protocols", "прот", {2, 3, 4}},
      {D::IECChannel1, "Настройки протокола МЭК-Канал(1)", "iec1", "МЭК-Канал(1)", {2}},
      {D::IECChannel2, "Настройки протокола МЭК-Канал(2)", "iec2", "МЭК-Канал(2)", {3}},
  };
  return sets;
}

const TDataSetDesc& DataSetDesc(TDataSetKind kind) {
  const auto sets = DataSets();
  const auto at = static_cast<size_t>(kind);
  if (at >= sets.size()) throw ECaseOutOfBounds("DataSetDesc");
  return sets[at];
}

std::optional<TDataSetKind> DataSetOfKey(std::string_view key) {
  // Needs an exact match of the key; nullopt when no set has it.
  for (const TDataSetDesc& set : DataSets())
    if (set.Key == key) return set.Kind;
  return std::nullopt;
}

std::vector<int> DataSetParameterIndexes(TDataSetKind kind, TSectionOperation operation,
                                         const TSwitchesOf& switches) {
  TIndexCollector out;
  // Indexes are merged across chapters in chapter order, and an index shared by two chapters is
  // kept once.
  for (int chapter : DataSetDesc(kind).Chapters)
    out.Add(ChapterParameterIndexes(chapter, operation, switches));
  return out.Take();
}

namespace {

// The schedule tabs carry the whole schedule, but each shows one part of it.
int ScheduleShownBy(TSectionId id) {
  // ScheduleZones falls to the default, so it may claim any schedule index that no earlier
  // schedule tab took.
  switch (id) {
    case S::ScheduleSeasons:
      return pi::ScheduleSeasons;
    case S::ScheduleWeeks:
      return pi::ScheduleWeeks;
    case S::ScheduleEspecials:
      return pi::ScheduleEspecials;
    case S::ScheduleDays:
      return pi::ScheduleDays;
    default:
      return -1;
  }
}

std::vector<TParameterPlace> BuildPlaces() {
  // One entry per parameter. An entry counts as placed once its Place is non-negative, and a
  // parameter no exchange section carries keeps its initial entry.
  std::vector<TParameterPlace> places(ParameterCount);
  // place numbers the sections that placed at least one index, while order numbers every placed
  // index.
  int place = 0, order = 0;
  int chapterIndex = -1;
  std::string chapterCaption, pageCaption, tabCaption;
  auto take = [&](const std::string& title, TSectionId id, int channel) {
    // Read indexes come first, then write-only ones in write order, each appearing once.
    std::vector<int> indexes = SectionParameterIndexes(id, TSectionOperation::Read, kAllSwitches, channel);
    for (int i : SectionParameterIndexes(id, TSectionOperation::Write, kAllSwitches, channel))
      if (std::find(indexes.begin(), indexes.end(), i) == indexes.end()) indexes.push_back(i);
    bool any = false;
    for (int i : indexes) {
      const int shown = ScheduleShownBy(id);
      // The first section in chapter, page and tab order that carries an index owns it. A schedule
      // tab claims only the index it shows.
      if ((shown >= 0 && i != shown) || places[i].Place >= 0) continue;
      places[i] = {place, order++, title, chapterIndex, chapterCaption, pageCaption, tabCaption};
      any = true;
    }
    // Sections that place nothing do not advance place, so place numbers have no gaps.
    if (any) ++place;
  };
  auto trimmed = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
  };
  for (const TChapterDesc& chapter : Chapters()) {
    ++chapterIndex;
    if (!chapter.ExchangeScope) continue;
    chapterCaption = trimmed(chapter.Caption);
    for (const TSectionPage& page : chapter.Pages) {
      // A single-page chapter is titled by its own caption, and a chapter with several pages by
      // each page's caption.
      std::string title(chapter.Pages.size() == 1 ? chapter.Caption : page.Caption);
      while (!title.empty() && title.front() == ' ') title.erase(0, 1);
      // Example: chapter "Протокол МЭК-Канал(1)" with page " 10T" gives "Протокол МЭК-Канал(1) —
      // 10T".
      if (chapter.IECChannel != 0) title = std::string(chapter.Caption) + " — " + title;
      pageCaption = trimmed(page.Caption);
      tabCaption.clear();
      if (SectionDesc(page.Section).Kind != TSectionKind::Union) {
        take(title, page.Section, chapter.IECChannel);
        continue;
      }
      // Tabs are visited in tab order, so for example the flicker tab of "ПКЭ" becomes "ПКЭ — Доза
      // фликера" and claims its indexes before Зоны.
      for (const TSectionMember& member : MembersInTabOrder(page.Section)) {
        tabCaption = trimmed(member.TabCaption);
        take(title + " — " + std::string(member.TabCaption), member.Section, chapter.IECChannel);
      }
    }
  }
  return places;
}

}  // namespace

const TParameterPlace& ParameterPlace(int index) {
  // Built once, on the first call.
  static const std::vector<TParameterPlace> places = BuildPlaces();
  if (index < 0 || index >= ParameterCount) throw ECaseOutOfBounds("ParameterPlace");
  return places[static_cast<size_t>(index)];
}

const char* const kSecretValueText = "не показывается";

bool IsSecretParameter(int index) {
  // An out-of-range index returns false instead of throwing.
  if (index < 0 || index >= ParameterCount) return false;
  // A parameter counts as secret if its storage kind is Password, or if it is the PPP password.
  return StorageKindOf(index) == TStorageKind::Password || index == pi::PppPassword;
}
