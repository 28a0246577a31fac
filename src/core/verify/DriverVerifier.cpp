/*
 * Builds the meter driver's verifiers, one per parameter index, from a layered set of factories.
 * The individual factory creates a verifier at an index, binds it to the storage element at that
 * index, to the names element when the driver has names, and to the driver's plain-name flag, then
 * sets its bounds. The relation factory wires groups in which one verifier hosts and checks the
 * others: limit and norm pairs, up and down sets, IEC limit records, the Ethernet address, the
 * ports and the schedule. The IEC helper fills whole channel blocks from a run table, and the Fill
 * methods give each settings chapter its indexes and accepted ranges. An optional scaled word
 * restricts a float to what its 16-bit transfer form carries.
 */
#include "core/verify/DriverVerifier.h"

#include <vector>

#include "core/params/ParameterIndexes.h"

namespace verifier_bounds {
// The range every meter clock value must lie in; wanted start and stop dates may begin earlier, at
// StartStopMinimum.
double MeterDateTimeMinimum() { return VerifierDateTime(2008, 1, 1, 0, 0, 0); }
double MeterDateTimeMaximum() { return VerifierDateTime(2099, 12, 31, 23, 59, 59); }
double StartStopMinimum() { return VerifierDateTime(2000, 1, 1, 0, 0, 0); }
}  // namespace verifier_bounds

using namespace verifier_bounds;

namespace {

// Scaled words of the measurement-settings block.
constexpr TScaledWord kSignedHundredths{100, true};
// Scale and signedness of a 16-bit word that carries a float; unsigned hundredths, for example,
// carry 20.00 as 2000.
constexpr TScaledWord kUnsignedHundredths{100, false};
constexpr TScaledWord kUnsignedThousandths{1000, false};

// Whether each record of a sub-block travels as 16-bit limits.
std::vector<bool> WordRecordSet(std::span<const int> records, int count) {
  // Each record number must be below `count`; records {0, 2} with count 4 give {true, false, true,
  // false}.
  std::vector<bool> set(count, false);
  for (int r : records) set[r] = true;
  return set;
}

}  // namespace

// --- individual ---

template <class V>
V* TDriverVerifierIndividualFactory::Create(int index) {
  // Without a driver names element the verifier has none, and its Name() is then empty.
  V* verifier = SetElement<V>(index);
  verifier->SetStorageElement(Storage()->ElementAt(index));
  if (Names() != nullptr) verifier->SetNamesElement(Names()->ElementAt(index));
  // The verifier keeps a pointer to the driver's flag, not a copy, so the driver must outlive its
  // verifiers.
  verifier->SetPlainNamesOf(PlainNamesFlag());
  return verifier;
}

// The typed creators all create through Create and then set the inclusive bounds of the stored
// value.
TElementVerifierByte* TDriverVerifierIndividualFactory::CreateByte(int index, uint8_t minimum,
                                                                   uint8_t maximum) {
  auto* v = Create<TElementVerifierByte>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

TElementVerifierWord* TDriverVerifierIndividualFactory::CreateWord(int index, uint16_t minimum,
                                                                   uint16_t maximum) {
  auto* v = Create<TElementVerifierWord>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

TElementVerifierLongword* TDriverVerifierIndividualFactory::CreateLongword(int index, uint32_t minimum,
                                                                           uint32_t maximum) {
  auto* v = Create<TElementVerifierLongword>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

TElementVerifierShortint* TDriverVerifierIndividualFactory::CreateShortint(int index, int8_t minimum,
                                                                           int8_t maximum) {
  auto* v = Create<TElementVerifierShortint>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

TElementVerifierFloat* TDriverVerifierIndividualFactory::CreateFloat(int index, float minimum, float maximum,
                                                                     std::optional<TScaledWord> wire) {
  auto* v = Create<TElementVerifierFloat>(index);
  v->SetBounds(minimum, maximum);
  // Only a float whose limits travel as a scaled word gets the narrower wire form.
  if (wire) v->SetWireWord(*wire);
  return v;
}

TElementVerifierDateTime* TDriverVerifierIndividualFactory::CreateDateTime(int index, double minimum,
                                                                           double maximum) {
  auto* v = Create<TElementVerifierDateTime>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

TElementVerifierDeviceDateTime* TDriverVerifierIndividualFactory::CreateDeviceDateTime(int index,
                                                                                       double minimum,
                                                                                       double maximum) {
  auto* v = Create<TElementVerifierDeviceDateTime>(index);
  v->SetBounds(minimum, maximum);
  return v;
}

// --- relations ---

TElementVerifierParamLimAndNorm* TDriverVerifierRelationFactory::CreateLimitPair(
    int first, float minimum, float maximum, std::optional<TScaledWord> wire) {
  // The limit at `first` and its norm at `first + 1` share bounds and wire form; the limit is the
  // host of the pair and names itself as the limit element.
  auto* lim = Create<TElementVerifierParamLimAndNorm>(first);
  lim->SetBounds(minimum, maximum);
  TElementVerifierFloat* norm = CreateFloat(first + 1, minimum, maximum, wire);
  if (wire) lim->SetWireWord(*wire);
  lim->SetElementLim(lim);
  lim->SetElementNorm(norm);
  norm->SetHostVerifier(lim);
  return lim;
}

TElementVerifierParamUpAndDown* TDriverVerifierRelationFactory::CreateUpDownSet(
    int first, float minimum, float maximum, std::optional<TScaledWord> wire) {
  // Four indexes: the down limit at `first`, its norm at +1, the up limit at +2, its norm at +3.
  // The down limit hosts all three others.
  auto* down = Create<TElementVerifierParamUpAndDown>(first);
  down->SetBounds(minimum, maximum);
  if (wire) down->SetWireWord(*wire);
  TElementVerifierFloat* downNorm = CreateFloat(first + 1, minimum, maximum, wire);
  down->SetElementLim(down);
  down->SetElementNorm(downNorm);
  down->SetDirection(false);

  // The up limit is built as a pair verifier but is made a member of the down host below, so it is
  // never a top host itself.
  auto* up = Create<TElementVerifierParamLimAndNorm>(first + 2);
  up->SetBounds(minimum, maximum);
  if (wire) up->SetWireWord(*wire);
  TElementVerifierFloat* upNorm = CreateFloat(first + 3, minimum, maximum, wire);
  up->SetElementLim(up);
  up->SetElementNorm(upNorm);
  up->SetDirection(true);

  down->SetElementDown(down);
  down->SetElementUp(up);
  downNorm->SetHostVerifier(down);
  up->SetHostVerifier(down);
  upNorm->SetHostVerifier(down);
  return down;
}

TElementVerifierIECMsdLimits* TDriverVerifierRelationFactory::CreateIECMsdLimits(
    int first, std::optional<TScaledWord> wire) {
  // One IEC record: the enable flag at `first` hosts a mode byte (0 to 2) at +1 and the down and
  // up limits at +2 and +3, all within the IEC limit range.
  auto* enabled = Create<TElementVerifierIECMsdLimits>(first);
  TElementVerifierByte* mode = CreateByte(first + 1, 0, 2);
  TElementVerifierFloat* down = CreateFloat(first + 2, IECLimitMinimum, IECLimitMaximum, wire);
  TElementVerifierFloat* up = CreateFloat(first + 3, IECLimitMinimum, IECLimitMaximum, wire);
  enabled->SetEnabled(enabled);
  enabled->SetMode(mode);
  enabled->SetDownLimit(down);
  enabled->SetUpLimit(up);
  mode->SetHostVerifier(enabled);
  down->SetHostVerifier(enabled);
  up->SetHostVerifier(enabled);
  return enabled;
}

TElementVerifierInterfaceEthernet* TDriverVerifierRelationFactory::CreateEthernetGroup(int ip, int mask,
                                                                                       int gateway) {
  // The IP address verifier hosts the mask and the gateway, which are checked only with it.
  auto* host = Create<TElementVerifierInterfaceEthernet>(ip);
  auto* maskVerifier = Create<TElementVerifierSubnetMask>(mask);
  auto* gatewayVerifier = Create<TElementVerifierIPAddress>(gateway);
  host->SetIPAddress(host);
  host->SetSubnetMask(maskVerifier);
  host->SetGateway(gatewayVerifier);
  maskVerifier->SetHostVerifier(host);
  gatewayVerifier->SetHostVerifier(host);
  return host;
}

TElementVerifierInterfacePorts* TDriverVerifierRelationFactory::CreatePortsGroup(int first) {
  // The first port hosts itself and the ports at first + 1 up to first + PortCount - 1.
  auto* host = Create<TElementVerifierInterfacePorts>(first);
  host->SetElementPort(0, host);
  for (int p = 1; p < TElementVerifierInterfacePorts::PortCount; ++p) {
    auto* port = Create<TElementVerifierInterfaceOnePort>(first + p);
    host->SetElementPort(p, port);
    port->SetHostVerifier(host);
  }
  return host;
}

TElementVerifierAllSchedule* TDriverVerifierRelationFactory::CreateScheduleGroup(int days, int weeks,
                                                                                 int seasons, int especials) {
  // The days verifier hosts the weeks, seasons and special-days verifiers, so the schedule is
  // always checked as a whole.
  auto* host = Create<TElementVerifierAllSchedule>(days);
  auto* weeksVerifier = Create<TElementVerifierScheduleWeeks>(weeks);
  auto* seasonsVerifier = Create<TElementVerifierScheduleSeasons>(seasons);
  auto* especialsVerifier = Create<TElementVerifierScheduleEspecials>(especials);
  host->SetElementDays(host);
  host->SetElementWeeks(weeksVerifier);
  host->SetElementSeason(seasonsVerifier);
  host->SetElementEspecials(especialsVerifier);
  weeksVerifier->SetHostVerifier(host);
  seasonsVerifier->SetHostVerifier(host);
  especialsVerifier->SetHostVerifier(host);
  return host;
}

// --- IEC ---

void TDriverVerifierIECHelperFactory::FillIECChannelBlock(int base) {
  // The 10-500 ms and 1 s - 2 h records whose limits travel as 16-bit words may only hold what the
  // word can carry; the others travel as floats.
  static const std::vector<bool> kMSecWords = WordRecordSet(IECMSecWordRecords(), kIECBlockRuns[0].Records);
  static const std::vector<bool> kSecWords = WordRecordSet(IECSecWordRecords(), kIECBlockRuns[1].Records);
  // Runs are told apart by their address in the table, which the range loop keeps by binding a
  // reference.
  for (const TIECBlockRun& run : kIECBlockRuns) {
    for (int r = 0; r < run.Records; ++r) {
      // Records follow each other inside a run: with Offset 10 and RecordSize 4, record 2 starts
      // at base + 18.
      const int first = base + run.Offset + r * run.RecordSize;
      switch (run.RecordSize) {
        case 4: {
          std::optional<TScaledWord> wire;
          if (&run == &kIECBlockRuns[0] && kMSecWords[r]) wire = IECMSecWordForm;
          // Seconds records take a wire form that depends on the record number.
          if (&run == &kIECBlockRuns[1] && kSecWords[r]) wire = IECSecWordForm(r);
          CreateIECMsdLimits(first, wire);
          break;
        }
        // Three-index records: a flag, an increment mode and one float limit.
        case 3:
          Create<TElementVerifierBoolean>(first);
          Create<TElementVerifierIECMsdIncrementMode>(first + 1);
          CreateFloat(first + 2, IECLimitMinimum, IECLimitMaximum);
          break;
        // Every other record size is taken as two indexes: a flag and a byte from 0 to 3.
        default:
          Create<TElementVerifierBoolean>(first);
          CreateByte(first + 1, 0, 3);
          break;
      }
    }
  }
}

// Six consecutive indexes from `base`; the byte at base + 3 accepts only 3.
void TDriverVerifierIECHelperFactory::FillIEC101Settings(int base) {
  CreateByte(base, 0, 2);
  CreateWord(base + 1, 1, 255);
  CreateByte(base + 2, 1, 2);
  CreateByte(base + 3, 3, 3);
  CreateByte(base + 4, 1, 2);
  CreateWord(base + 5, 1, 65526);
}

void TDriverVerifierIECHelperFactory::FillIEC104Settings(int base) {
  CreateByte(base, 1, 2);
  CreateWord(base + 1, 1, 65526);
  // The three long words at base + 2 to base + 4 each accept 1000 to 255000.
  for (int k = 2; k <= 4; ++k) CreateLongword(base + k, 1000, 255000);
  CreateWord(base + 5, 1, 32767);
  CreateWord(base + 6, 1, 32767);
}

// --- the groups ---

void TDriverVerifier::FillAnharmonicity() {
  // Harmonic pairs go two indexes at a time; the last starts at the largest index not above 319
  // that has the same parity as HarmonicPairsFirst.
  CreateLimitPair(pi::AnharmonicityFirst, 0.5f, 30.0f, kUnsignedHundredths);
  for (int first = pi::HarmonicPairsFirst; first <= 319; first += 2)
    CreateLimitPair(first, 0.0f, 20.0f, kUnsignedHundredths);
}

void TDriverVerifier::FillArchiving() {
  // The minute to day archiving indexes are taken as consecutive and all share one verifier class.
  Create<TElementVerifierArchivingSeconds>(pi::ArchivingSeconds);
  for (int i = pi::ArchivingMinute; i <= pi::ArchivingDay; ++i)
    Create<TElementVerifierArchivingMinPkeHistograms>(i);
}

void TDriverVerifier::FillAsymmetry() {
  // Two limit and norm pairs side by side, at AsymmetryFirst and AsymmetryFirst + 2.
  CreateLimitPair(pi::AsymmetryFirst, 0.0f, 20.0f, kUnsignedHundredths);
  CreateLimitPair(pi::AsymmetryFirst + 2, 0.0f, 20.0f, kUnsignedHundredths);
}

void TDriverVerifier::FillCalcIntervals() {
  Create<TElementVerifierCalcIntervalsMillisec>(pi::CalcIntervalMilliseconds);
  Create<TElementVerifierCalcIntervalsSecondMinute>(pi::CalcIntervalSecondsMinutes);
  Create<TElementVerifierCalcIntervalsNotMillisec>(pi::CalcIntervalPowerProfileA);
  Create<TElementVerifierCalcIntervalsNotMillisec>(pi::CalcIntervalPowerProfileB);
}

void TDriverVerifier::FillCalibration() {
  Create<TElementVerifierCalibrationCoefficients>(pi::CalibrationCoefficients);
  CreateByte(pi::CalibrationForbidden, 0, 255);
}

void TDriverVerifier::FillCurrentInput() {
  Create<TElementVerifierCurrentEntry>(pi::CurrentInput);
  CreateFloat(pi::CurrentTransformerRatio, 1.0f, 12000.0f);
  CreateByte(pi::CurrentInputSignals, 0, 3);
}

void TDriverVerifier::FillDateTime() {
  // All six device date-times share the meter's clock range.
  for (int i : {pi::CurrentDateTime, pi::DeviceStartDateTime, pi::SummerTimeTransition,
                pi::WinterTimeTransition, pi::SummerTimeTransitionAuto, pi::WinterTimeTransitionAuto})
    CreateDeviceDateTime(i, MeterDateTimeMinimum(), MeterDateTimeMaximum());
  CreateByte(pi::SeasonTimeKind, 0, 2);
  CreateByte(pi::SummerTimeAuto, 0, 1);
  CreateByte(pi::WinterTimeAuto, 0, 1);
  CreateByte(pi::DayStartHour, 0, 23);
  CreateByte(pi::WeekStartDay, 0, 6);
  CreateByte(pi::MonthStartDay, 1, 31);
  // The time zone is a signed byte but accepts only 0 to 12.
  CreateShortint(pi::TimeZone, 0, 12);
}

void TDriverVerifier::FillDeviations() { Create<TElementVerifierDeviations>(pi::Deviations); }

void TDriverVerifier::FillDisplayGroups() {
  // Display groups occupy DisplayGroupCount consecutive indexes, each checked on its own.
  for (int k = 0; k < pi::DisplayGroupCount; ++k)
    Create<TElementVerifierDisplayOneGroup>(pi::DisplayGroupFirst + k);
}

void TDriverVerifier::FillFlicker() {
  CreateLimitPair(pi::FlickerFirst, 0.0f, 10.0f, kUnsignedHundredths);
  CreateLimitPair(pi::FlickerFirst + 2, 0.0f, 10.0f, kUnsignedHundredths);
}

void TDriverVerifier::FillFrequency() {
  // Sent in thousandths in an unsigned word: at most 65,535 Hz really reaches the meter.
  CreateFloat(pi::NominalFrequency, 25.0f, 100.0f, kUnsignedThousandths);
  CreateUpDownSet(pi::FrequencyDeviationFirst, -7.5f, 7.5f, kSignedHundredths);
}

void TDriverVerifier::FillIECChannel1() {
  FillIECChannelBlock(pi::IECChannel1First);
  FillIEC101Settings(pi::IEC101Channel1First);
  FillIEC104Settings(pi::IEC104Channel1First);
}

void TDriverVerifier::FillIECChannel2() {
  FillIECChannelBlock(pi::IECChannel2First);
  FillIEC101Settings(pi::IEC101Channel2First);
  FillIEC104Settings(pi::IEC104Channel2First);
}

void TDriverVerifier::FillImpulseIO() {
  Create<TElementVerifierImpulseIOTypes>(pi::ImpulseIOTypes);
  Create<TElementVerifierImpulseIOTelemetry>(pi::ImpulseIOTelemetry);
  Create<TElementVerifierImpulseIOTelealarm>(pi::ImpulseIOTelealarm);
}

void TDriverVerifier::FillIndicator() {
  CreateByte(pi::IndicatorShowTime, 1, 60);
  CreateByte(pi::IndicatorContrast, 0, 100);
  CreateByte(pi::IndicatorBacklight, 0, 60);
  CreateByte(pi::IndicatorContrastUntilOff, 0, 100);
}

void TDriverVerifier::FillMaxLoadZones() { Create<TElementVerifierMaxLoadZones>(pi::MaxLoadZones); }

void TDriverVerifier::FillMeasuringCalcExtParams() {
  CreateByte(pi::SyncUnionInterval, 0, 1);
  CreateByte(pi::PkeCalcInterval, 0, 1);
  // Nine statistics intervals accept 1 to 5, followed by twelve flags in consecutive indexes.
  for (int k = 0; k < 9; ++k) CreateByte(pi::StatisticsIntervalFirst + k, 1, 5);
  for (int k = 0; k < 12; ++k) Create<TElementVerifierBoolean>(pi::MarkedValuesFirst + k);
}

void TDriverVerifier::FillMeterConstant() { Create<TElementVerifierMeterConstant>(pi::MeterConstant); }

void TDriverVerifier::FillModbus() {
  CreateByte(pi::ModbusMode, 0, 1);
  CreateByte(pi::ModbusAddress, 1, 255);
}

void TDriverVerifier::FillDeviceInfo() {
  Create<TElementVerifierChars5>(pi::SoftwareVersion);
  Create<TElementVerifierChars5>(pi::DspSoftwareVersion);
  Create<TElementVerifierChars8>(pi::SoftwareBuildTime);
  Create<TElementVerifierChars11>(pi::SoftwareBuildDate);
  Create<TElementVerifierChars8>(pi::DspSoftwareBuildDate);
  Create<TElementVerifierChars2>(pi::DeviceModification);
  Create<TElementVerifierChar>(pi::DeviceDesign);
  Create<TElementVerifierChars64>(pi::DeviceModificationFull);
}

void TDriverVerifier::FillPasswords() {
  Create<TElementVerifierPassword>(pi::Password1);
  Create<TElementVerifierPassword>(pi::Password2);
}

void TDriverVerifier::FillInterfaces() {
  CreatePortsGroup(pi::PortFirst);
  // The additional port settings are checked one by one, outside the ports group.
  for (int p = 0; p < pi::PortCount; ++p) Create<TElementVerifierInterfaceOnePortAdd>(pi::PortAddFirst + p);
  CreateEthernetGroup(pi::EthernetIPAddress, pi::EthernetSubnetMask, pi::EthernetGateway);
  Create<TElementVerifierChars9>(pi::PppLogin);
  Create<TElementVerifierChars9>(pi::PppPassword);
  Create<TElementVerifierChars64>(pi::PppModemInit);
  Create<TElementVerifierChars64>(pi::PppModemInitAdd);
  Create<TElementVerifierChars16>(pi::PppPhoneNumber);
  CreateWord(pi::PppConnectTime, 60, 65535);
}

void TDriverVerifier::FillMaxPower() {
  for (int r = 0; r < pi::MaxPowerRecords; ++r) {
    // Each maximum-power record takes three indexes, value, date-time and flag, so record r starts
    // at MaxPowerFirst + 3r.
    const int first = pi::MaxPowerFirst + r * 3;
    CreateFloat(first, 0.0f, 1e13f);
    CreateDateTime(first + 1, MeterDateTimeMinimum(), MeterDateTimeMaximum());
    Create<TElementVerifierBoolean>(first + 2);
  }
}

void TDriverVerifier::FillSchedule() {
  CreateScheduleGroup(pi::ScheduleDays, pi::ScheduleWeeks, pi::ScheduleSeasons, pi::ScheduleEspecials);
}

void TDriverVerifier::FillStartStop() {
  // Wanted start and stop dates may go back to StartStopMinimum but not past the meter's upper
  // bound.
  CreateDeviceDateTime(pi::StartDateTimeWanted, StartStopMinimum(), MeterDateTimeMaximum());
  CreateDeviceDateTime(pi::StopDateTimeWanted, StartStopMinimum(), MeterDateTimeMaximum());
}

void TDriverVerifier::FillTimeCorrection() {
  CreateShortint(pi::AutoTimeCorrection, -8, 8);
  CreateShortint(pi::SoftwareTimeCorrection, -20, 20);
}

void TDriverVerifier::FillTransformationUse() { CreateByte(pi::TransformationUse, 0, 1); }

void TDriverVerifier::FillVoltageInput() {
  CreateByte(pi::VoltageInput, 0, 1);
  // Ratios start at 1; the nominal voltages may be 0.
  CreateFloat(pi::VoltageTransformerRatio, 1.0f, 13800.0f);
  CreateFloat(pi::NominalPhaseVoltage, 0.0f, 779423.0f);
  CreateFloat(pi::NominalLineVoltage, 0.0f, 1350000.0f);
  CreateByte(pi::WiringScheme, 0, 1);
  CreateByte(pi::NominalVoltageForDips, 0, 1);
}

void TDriverVerifier::FillVoltageDeviationBlock(int first) {
  // Each up and down set takes four indexes, so the sets cover +0 to +3, +4 to +7, +12 to +15 and
  // +16 to +19; the pairs take +8, +10, +20 and +22, and the floats +24 to +26, 27 indexes in all.
  for (int offset : {0, 12, 4, 16}) CreateUpDownSet(first + offset, -20.0f, 20.0f, kSignedHundredths);
  for (int offset : {8, 20}) CreateLimitPair(first + offset, 0.0f, 50.0f, kSignedHundredths);
  for (int offset : {10, 22}) CreateLimitPair(first + offset, 0.0f, 90.0f, kSignedHundredths);
  for (int offset : {24, 25, 26}) CreateFloat(first + offset, -100.0f, 100.0f, kSignedHundredths);
}

void TDriverVerifier::FillVoltageDeviations() {
  // Phase and line deviations use the same block layout from different first indexes.
  FillVoltageDeviationBlock(pi::PhaseVoltageDeviationsFirst);
  FillVoltageDeviationBlock(pi::LineVoltageDeviationsFirst);
}

void TDriverVerifier::FillWebPages() {
  for (int k = 0; k < pi::WebPageCount; ++k) Create<TElementVerifierWebPage>(pi::WebPageFirst + k);
}

void TDriverVerifier::FillWorkRegime() { Create<TElementVerifierVornDeviceStatus>(pi::WorkRegime); }

void TDriverVerifier::FillOrbizAddress() { CreateWord(pi::OrbizAddress, 1, 65535); }

void TDriverVerifier::FillNTP() {
  Create<TElementVerifierBoolean>(pi::NtpEnabled);
  Create<TElementVerifierIPAddress>(pi::NtpServerAddress);
  // The port accepts the whole word range, 0 included.
  CreateWord(pi::NtpPort, 0, 65535);
  CreateWord(pi::NtpAllowedOfflineTime, 30, 65535);
}

// The ends are -32768 and 32767 in hundredths, the range of a signed 16-bit word.
void TDriverVerifier::FillTemperature() { CreateFloat(pi::Temperature, -327.68f, 327.67f); }
