// Every parameter's format, section by section, as the section's controls show the value.
#include <map>
#include <memory>
#include <tuple>

#include "core/domain/ChoiceNames.h"
#include "core/domain/MaxPower.h"
#include "core/domain/QualityLimits.h"
#include "core/iec/IECParamsDesc.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ScalarFormats.h"

namespace {

using TSpan = std::span<const TChoiceName>;

// Maps each parameter index to a format; several indexes may share one format object, and the
// table owns all of them. Set goes through at(), so an index outside 0..ParameterCount-1 throws
// std::out_of_range, and a later Set of an index replaces an earlier one.
class TTable {
 public:
  TTable() : formats_(ParameterCount, nullptr) {}

  // The new format is owned by owned_; the raw pointer it returns stays valid as long as the table
  // exists.
  template <class F, class... A>
  const F* Make(A&&... args) {
    auto format = std::make_unique<F>(std::forward<A>(args)...);
    const F* raw = format.get();
    owned_.push_back(std::move(format));
    return raw;
  }
  void Set(int index, const TValueFormat* format) { formats_.at(static_cast<size_t>(index)) = format; }
  void Set(std::initializer_list<int> indexes, const TValueFormat* format) {
    for (int i : indexes) Set(i, format);
  }
  // Covers first through first + count - 1.
  void SetRange(int first, int count, const TValueFormat* format) {
    for (int i = first; i < first + count; ++i) Set(i, format);
  }
  const TValueFormat* At(int index) const { return formats_.at(static_cast<size_t>(index)); }

  // Shared formats.
  const TValueFormat* Number(double min, double max, std::string_view unit = {}) {
    return Make<TNumberFormat>(TNumberFormat::TSettings{min, max, unit});
  }
  // Builds a new format on each call, with the choice names kept for that index; indexes that
  // should share one format must be given the same returned pointer.
  const TValueFormat* Choice(int index) { return Make<TChoiceFormat>(ChoiceSettings(ChoiceNamesOf(index))); }
  static TChoiceFormat::TSettings ChoiceSettings(TSpan names) {
    TChoiceFormat::TSettings settings;
    settings.Choices.assign(names.begin(), names.end());
    return settings;
  }
  const TValueFormat* ReadOnlyText() {
    // Made on first use and then shared by every read-only text parameter.
    return readOnlyText_ ? readOnlyText_ : readOnlyText_ = Make<TTextFormat>(0, true);
  }

 private:
  std::vector<const TValueFormat*> formats_;
  std::vector<std::unique_ptr<TValueFormat>> owned_;
  const TValueFormat* readOnlyText_ = nullptr;
};

// Each field gets its own decimal format at base + its parameter number; base lets the same groups
// serve both the phase and the line voltage deviations.
void AddLimitFields(TTable& t, const std::vector<TLimitGroup>& groups, int base = 0) {
  for (const TLimitGroup& group : groups)
    for (const TLimitField& f : group.Fields)
      t.Set(base + f.Parameter, t.Make<TDecimalFormat>(TDecimalFormat::TSettings{
                                    f.Decimals, f.PlusSign, f.Min, f.Max, CaptionUnit(f.Caption)}));
}

void System(TTable& t) {
  // Time.
  const auto* dateTime = t.Make<TMeterDateTimeFormat>(TMeterDateTimeFormat::Full);
  t.Set({pi::StartDateTimeWanted, pi::StopDateTimeWanted, pi::CurrentDateTime, pi::DeviceStartDateTime},
        dateTime);
  const auto* date = t.Make<TMeterDateTimeFormat>(TMeterDateTimeFormat::Date);
  t.Set({pi::SummerTimeTransition, pi::WinterTimeTransition}, date);
  const auto* calculated = t.Make<TMeterDateTimeFormat>(TMeterDateTimeFormat::Calculated);
  t.Set({pi::SummerTimeTransitionAuto, pi::WinterTimeTransitionAuto}, calculated);
  for (int i : {pi::SeasonTimeKind, pi::WeekStartDay, pi::TimeZone}) t.Set(i, t.Choice(i));
  // "Ручной ввод" is the stored 1, "Автоматически" anything else.
  static constexpr TChoiceName kTransitionKinds[] = {{1, "Ручной ввод"}, {0, "Автоматически"}};
  TChoiceFormat::TSettings transitionKind = TTable::ChoiceSettings(kTransitionKinds);
  // Any stored value matching no listed choice is shown as choice 0, "Автоматически".
  transitionKind.Otherwise = 0;
  t.Set({pi::SummerTimeAuto, pi::WinterTimeAuto}, t.Make<TChoiceFormat>(transitionKind));
  t.Set(pi::DayStartHour, t.Number(0, 23));
  t.Set(pi::MonthStartDay, t.Number(1, 31));
  t.Set(pi::AutoTimeCorrection, t.Number(-8, 8, "с"));
  t.Set(pi::SoftwareTimeCorrection, t.Number(-20, 20, "с"));
  t.Set(pi::NtpEnabled, t.Make<TBoxFormat>());
  t.Set(pi::NtpServerAddress, t.Make<TAddressFormat>());
  t.Set(pi::NtpPort, t.Number(0, 65535));
  t.Set(pi::NtpAllowedOfflineTime, t.Number(30, 65535, "с"));

  // Indicator.
  t.Set(pi::IndicatorShowTime, t.Number(1, 60, "с"));
  t.Set(pi::IndicatorBacklight, t.Number(0, 60, "с"));
  // The contrast until the meter is switched off is taken from the same field.
  t.Set({pi::IndicatorContrast, pi::IndicatorContrastUntilOff}, t.Make<TContrastFormat>());
  const auto* group = t.Make<TDisplayGroupFormat>();
  t.SetRange(pi::DisplayGroupFirst, pi::DisplayGroupCount, group);

  // Work mode; calibration and the quality calculation are the meter's own business.
  TChoiceFormat::TSettings modes = TTable::ChoiceSettings(ChoiceNamesOf(pi::WorkRegime));
  modes.UnknownPattern = "Неизвестный режим работы (%d)";
  // These two codes can be shown but not chosen; an attempt reports NotSettableText with the
  // mode's name.
  modes.NotSettable = {4, 6};
  modes.NotSettableText = "Режим \"%s\" недоступен для установки";
  t.Set(pi::WorkRegime, t.Make<TChoiceFormat>(modes));

  // Interfaces.
  t.SetRange(pi::PortFirst, pi::PortCount, t.Make<TPortFormat>(false));
  t.SetRange(pi::PortAddFirst, pi::PortCount, t.Make<TPortFormat>(true));
  // Three consecutive address parameters starting at the Ethernet IP address.
  t.SetRange(pi::EthernetIPAddress, 3, t.Make<TAddressFormat>());
  const auto* shortText = t.Make<TTextFormat>(8);
  // Login and passwords share one 8-character text format.
  t.Set({pi::PppLogin, pi::PppPassword, pi::Password1, pi::Password2}, shortText);
  t.Set({pi::PppModemInit, pi::PppModemInitAdd}, t.Make<TTextFormat>(63));
  t.Set(pi::PppPhoneNumber, t.Make<TTextFormat>(15));
  t.Set(pi::PppConnectTime, t.Number(60, 65535, "с"));
  t.Set(pi::OrbizAddress, t.Number(1, 65535));

  // Device information: shown, never changed here.
  for (int i : {pi::SoftwareVersion, pi::DspSoftwareVersion, pi::SoftwareBuildTime, pi::DspSoftwareBuildDate,
                pi::DeviceModification, pi::DeviceDesign, pi::DeviceModificationFull})
    t.Set(i, t.ReadOnlyText());
  t.Set(pi::SoftwareBuildDate, t.Make<TBuildDateFormat>());
  t.Set(pi::CalibrationCoefficients, t.Make<TCalibrationFormat>());
  t.Set(pi::CalibrationForbidden, t.Make<TBoxFormat>(false, true));
  t.Set(pi::Temperature, t.Make<TSuffixedNumberFormat>("0", " °C"));
}

void MeasuringInputs(TTable& t) {
  for (int i : {pi::VoltageInput, pi::WiringScheme, pi::NominalVoltageForDips, pi::CurrentInputSignals})
    t.Set(i, t.Choice(i));
  const auto* ratio = t.Make<TRatioFormat>();
  t.Set({pi::VoltageTransformerRatio, pi::CurrentTransformerRatio}, ratio);
  t.Set({pi::NominalPhaseVoltage, pi::NominalLineVoltage}, t.Make<TNominalVoltageFormat>());
  t.Set(pi::CurrentInput, t.Make<TSuffixedNumberFormat>("0", " A"));
  // The use of the ratios is stored inverted: 0 when they are used.
  t.Set(pi::TransformationUse, t.Make<TBoxFormat>(true));
}

void Quality(TTable& t) {
  AddLimitFields(t, VoltageDeviationGroups(), pi::PhaseVoltageDeviationsFirst);
  AddLimitFields(t, VoltageDeviationGroups(), pi::LineVoltageDeviationsFirst);
  AddLimitFields(t, FrequencyGroups());
  AddLimitFields(t, AsymmetryGroups());
  AddLimitFields(t, FlickerGroups());
  AddLimitFields(t, TotalDistortionGroups());
  // The harmonic grids' cells.
  const auto* cell = t.Make<TDecimalFormat>(TDecimalFormat::TSettings{2, false, 0, kHarmonicCellMax, "%"});
  // The count runs from the first harmonic cell through InterharmonicPairsFirst + 97, so the
  // harmonic cells and 98 interharmonic cells all share one cell format.
  t.SetRange(pi::HarmonicPairsFirst, pi::InterharmonicPairsFirst + 98 - pi::HarmonicPairsFirst, cell);
  t.Set(pi::MaxLoadZones, t.Make<TMaxLoadZonesFormat>());
  // The archives' flag parameters are consecutive from ArchivingMinute, one flags format per
  // archive.
  for (int a = 0; a < kQualityArchiveCount; ++a)
    t.Set(pi::ArchivingMinute + a, t.Make<TArchiveFlagsFormat>(static_cast<TQualityArchive>(a)));
  t.Set(pi::SyncUnionInterval, t.Choice(pi::SyncUnionInterval));
  t.Set(pi::PkeCalcInterval, t.Choice(pi::PkeCalcInterval));
  const auto* statistics = t.Choice(pi::StatisticsIntervalFirst);
  // The nine statistics intervals share one format built from the names of the first; the twelve
  // marked values below do the same.
  t.SetRange(pi::StatisticsIntervalFirst, 9, statistics);
  const auto* marked = t.Choice(pi::MarkedValuesFirst);
  t.SetRange(pi::MarkedValuesFirst, 12, marked);
}

void Meter(TTable& t) {
  // Pulses of the meter's test output per kilowatt-hour.
  t.Set(pi::MeterConstant,
        t.Make<TNumberFormat>(TNumberFormat::TSettings{0, 4294967295.0, "имп/(кВт·ч)", 1, false, true}));
  t.Set(pi::CalcIntervalMilliseconds, t.Make<TIntervalFormat>(TMeasuringIntervalKind::Millisec));
  t.Set(pi::CalcIntervalSecondsMinutes, t.Make<TIntervalFormat>(TMeasuringIntervalKind::SecondsMinutes));
  const auto* minutes = t.Make<TIntervalFormat>(TMeasuringIntervalKind::Minutes);
  t.Set({pi::CalcIntervalPowerProfileA, pi::CalcIntervalPowerProfileB}, minutes);
  t.Set(pi::ScheduleDays, t.Make<TScheduleFormat>(TScheduleFormat::Days));
  t.Set(pi::ScheduleWeeks, t.Make<TScheduleFormat>(TScheduleFormat::Weeks));
  t.Set(pi::ScheduleSeasons, t.Make<TScheduleFormat>(TScheduleFormat::Seasons));
  t.Set(pi::ScheduleEspecials, t.Make<TScheduleFormat>(TScheduleFormat::Especials));
  // Maximum power: value, time, reset flag of each quantity of each interval of each profile.
  const auto* time = t.Make<TCalendarDateTimeFormat>();
  const auto* reset = t.Make<TBoxFormat>();
  std::array<const TValueFormat*, kMaxPowerQuantities> values{};
  for (int q = 0; q < kMaxPowerQuantities; ++q)
    values[q] = t.Make<TMaxPowerValueFormat>(MaxPowerQuantities()[q].Unit);
  // Each record is a triple of value, time and reset flag; record r takes quantity r mod
  // kMaxPowerQuantities, so records follow the quantities in turn and wrap to the first after the
  // last.
  for (int r = 0; r < pi::MaxPowerRecords; ++r) {
    const int first = pi::MaxPowerFirst + 3 * r;
    t.Set(first, values[static_cast<size_t>(r % kMaxPowerQuantities)]);
    t.Set(first + 1, time);
    t.Set(first + 2, reset);
  }
}

void Monitoring(TTable& t) {
  t.Set(pi::ArchivingSeconds, t.Make<TMonitoringListFormat>());
  t.Set(pi::Deviations, t.Make<TDeviationsFormat>());
  t.Set(pi::ImpulseIOTypes, t.Make<TOutputModesFormat>());
  t.Set(pi::ImpulseIOTelemetry, t.Make<TOutputsEnergyFormat>());
  t.Set(pi::ImpulseIOTelealarm, t.Make<TOutputsConditionsFormat>());
}

void Protocols(TTable& t) {
  for (int first : {pi::IEC101Channel1First, pi::IEC101Channel2First}) {
    // Offsets 0, 2, 3 and 4 of each IEC 101 block are choices, offset 1 a number 1..255 and offset
    // 5 a number 1..65535.
    for (int k : {0, 2, 3, 4}) t.Set(first + k, t.Choice(first + k));
    t.Set(first + 1, t.Number(1, 255));
    t.Set(first + 5, t.Number(1, 65535));
  }
  for (int first : {pi::IEC104Channel1First, pi::IEC104Channel2First}) {
    t.Set(first, t.Choice(first));
    t.Set(first + 1, t.Number(1, 65535));
    // Made anew for each channel and shared by that channel's three consecutive timers.
    const auto* timer = t.Make<TNumberFormat>(TNumberFormat::TSettings{1000, 255000, "мс", 1000});
    t.SetRange(first + 2, 3, timer);
    t.SetRange(first + 5, 2, t.Number(1, 32767));
  }
  t.Set(pi::ModbusMode, t.Choice(pi::ModbusMode));
  t.Set(pi::ModbusAddress, t.Number(1, 255));
  t.SetRange(pi::WebPageFirst, pi::WebPageCount, t.Make<TTextFormat>(63));
}

// The IEC channel blocks: every record as its list's grid shows it.
void IECChannels(TTable& t) {
  const auto* active = t.Make<TBoxFormat>();
  const auto* limitMode = t.Make<TIECModeFormat>(true);
  const auto* incrementMode = t.Make<TIECModeFormat>(false);
  const auto* increment = t.Make<TIECValueFormat>(TIECValueFormat::Increment, 0, 0);
  // Kept as stored: the lists of activity alone do not show it.
  const auto* simpleMode = t.Make<TNumberFormat>(TNumberFormat::TSettings{0, 255, {}, 1, true});
  std::map<std::tuple<int, int, int>, const TValueFormat*> limits;
  // Caches one format per role, sword and scale, so limit fields with equal settings share a
  // format object.
  const auto limit = [&](TIECValueFormat::TRole role, uint8_t sword, uint8_t scale) {
    const TValueFormat*& format = limits[{role, sword, scale}];
    if (format == nullptr) format = t.Make<TIECValueFormat>(role, sword, scale);
    return format;
  };
  for (int base : {pi::IECChannel1First, pi::IECChannel2First}) {
    // Built without storage, used here only to look up element descriptions.
    const TIECParamsDesc desc(nullptr, base);
    for (const TIECBlockRun& run : kIECBlockRuns)
      for (int r = 0; r < run.Records; ++r) {
        const int first = base + run.Offset + r * run.RecordSize;
        t.Set(first, active);
        // The record size picks the layout: 4 is active flag, limit mode, lower and upper limit; 3
        // is active flag, increment mode and increment; any other size is active flag and a number
        // kept as stored.
        switch (run.RecordSize) {
          case 4: {
            const TIECParamDescElement* e = desc.Element(first);
            // A record with no description gets sword and scale 0.
            const uint8_t sword = e ? e->Sword : 0, scale = e ? e->ScaleKind : 0;
            t.Set(first + 1, limitMode);
            t.Set(first + 2, limit(TIECValueFormat::Lower, sword, scale));
            t.Set(first + 3, limit(TIECValueFormat::Upper, sword, scale));
            break;
          }
          case 3:
            t.Set(first + 1, incrementMode);
            t.Set(first + 2, increment);
            break;
          default:
            t.Set(first + 1, simpleMode);
            break;
        }
      }
  }
}

const TTable& Table() {
  // Built once, on the first call; a static local's initialization runs once even with several
  // threads. Sections run in this order, so where two sections set the same index the later one's
  // format stands.
  static const TTable table = [] {
    TTable t;
    System(t);
    MeasuringInputs(t);
    Quality(t);
    Meter(t);
    Monitoring(t);
    Protocols(t);
    IECChannels(t);
    // Nothing is left without a format; bytes no section shows would be hexadecimal.
    const auto* raw = t.Make<TRawFormat>();
    // Every index still empty gets the one shared raw format, so FormatOf never dereferences null.
    for (int i = 0; i < ParameterCount; ++i)
      if (t.At(i) == nullptr) t.Set(i, raw);
    return t;
  }();
  return table;
}

}  // namespace

// The index must lie in 0..ParameterCount-1; At throws std::out_of_range otherwise. The reference
// stays valid for the program's lifetime.
const TValueFormat& FormatOf(int index) { return *Table().At(index); }
