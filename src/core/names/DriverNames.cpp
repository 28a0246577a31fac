/*
 * Builds the names driver's elements, one per parameter slot, in three factory layers. The
 * individual layer creates one element of a given class in an empty slot and sets its texts. The
 * relative layer groups slots into limit pairs, up/down sets and maximum-power profiles, linking
 * the later elements of each group to a host element. The IEC layer fills whole channel blocks
 * from the name lists. TDriverNames's Fill methods call these layers to place each parameter group
 * at its fixed first index. Slot positions follow from the order of the calls and the length of
 * each name list, so reordering either moves names onto other parameters.
 */
#include "core/names/DriverNames.h"

#include <span>
#include <string>

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/names/IECNameLists.h"
#include "core/names/IndexMarkup.h"
#include "core/names/NameTexts.h"
#include "core/params/ParameterIndexes.h"

using namespace name_text;

// --- individual elements ---

template <class E>
E* TDriverNamesIndividualFactory::Create(int index, const char* operation) {
  // Every slot is filled once; a second fill would hide a layout mistake.
  // The name is made only for a failure: this runs for thousands of parameters at start-up.
  const bool empty = Element(index) == nullptr;
  // The precondition fails when the slot already holds an element; the message naming the factory
  // operation is built only in that case.
  CheckPreConditions(empty,
                     empty ? std::string() : std::string("TDriverNamesIndividualFactory.") + operation);
  return SetElement<E>(index);
}

// Each Create* wrapper places its new element through Create, so filling an occupied slot fails
// before any text is set.
TElementNameSimple* TDriverNamesIndividualFactory::CreateSimpleName(int index, TNameText text) {
  auto* element = Create<TElementNameSimple>(index, "CreateSimpleName");
  element->SetText(text);
  return element;
}

TElementNameWithUnion* TDriverNamesIndividualFactory::CreateUnionName(int index, TNameText unionText,
                                                                      TNameText ownText) {
  auto* element = Create<TElementNameWithUnion>(index, "CreateUnionName");
  element->SetTexts(unionText, ownText);
  return element;
}

TElementNameIEC* TDriverNamesIndividualFactory::CreateIECName(int index, TNameText channel, TNameText block,
                                                              TNameText label, TNameText attribute) {
  auto* element = Create<TElementNameIEC>(index, "CreateIECName");
  element->SetParts(channel, block, label, attribute);
  return element;
}

// The kind tells the two members of a limit pair apart: SetNamesLimitPair passes 0 for the host
// and 1 for its partner.
TElementNameParamLimNorm* TDriverNamesIndividualFactory::CreateLimitElement(int index, uint8_t kind) {
  auto* element = Create<TElementNameParamLimNorm>(index, "CreateLimitElement");
  element->SetLimitKind(kind);
  return element;
}

TElementNameParamUpDown* TDriverNamesIndividualFactory::CreateUpDownElement(int index, uint8_t kind,
                                                                            uint8_t direction) {
  auto* element = Create<TElementNameParamUpDown>(index, "CreateUpDownElement");
  element->SetLimitKind(kind);
  element->SetDirection(direction);
  return element;
}

TElementNameMaxPowerParamWithProfile* TDriverNamesIndividualFactory::CreateMaxPowerElement(int index,
                                                                                           uint8_t profile) {
  auto* element = Create<TElementNameMaxPowerParamWithProfile>(index, "CreateMaxPowerElement");
  element->SetProfile(profile);
  return element;
}

// --- related sets ---

namespace {
constexpr uint8_t kUpward = 0, kDownward = 1;
}

// Creates the host at `first` with the base name, then its partner at `first + 1`, which is linked
// to the host instead of getting a name of its own.
void TDriverNamesRelativeFactory::SetNamesLimitPair(int first, TNameText baseName) {
  TElementNameParamLimNorm* host = CreateLimitElement(first, 0);
  host->SetBaseName(baseName);
  CreateLimitElement(first + 1, 1)->SetHostParamName(host);
}

// The host at `first` is kind 0 downward; the three slots after it, each linked to that host, are
// kind 1 downward, kind 0 upward and kind 1 upward, so first = 100 fills slots 100 to 103.
void TDriverNamesRelativeFactory::SetNamesUpDownSet(int first, TNameText baseName) {
  TElementNameParamUpDown* host = CreateUpDownElement(first, 0, kDownward);
  host->SetBaseName(baseName);
  CreateUpDownElement(first + 1, 1, kDownward)->SetHostParamName(host);
  CreateUpDownElement(first + 2, 0, kUpward)->SetHostParamName(host);
  CreateUpDownElement(first + 3, 1, kUpward)->SetHostParamName(host);
}

void TDriverNamesRelativeFactory::SetNamesMaxPowerParameter(int first, int second, int third,
                                                            TNameText symbol) {
  // All three slots are checked before any of them is changed, so a wrong class or an empty slot
  // throws and leaves the triple untouched.
  TElementNameOneMaxPowerAttribute* elements[3];
  int indexes[3] = {first, second, third};
  for (int k = 0; k < 3; ++k) {
    TDriverElement* element = Element(indexes[k]);
    if (element == nullptr || !element->InheritsFrom(TElementNameOneMaxPowerAttribute::ClassInfo))
      throw Exception(std::string(kMaxPowerTripleError));
    elements[k] = static_cast<TElementNameOneMaxPowerAttribute*>(element);
  }
  // Attributes 0, 1 and 2 go to the three elements in argument order; only the first carries the
  // symbol, and the other two link to it.
  elements[0]->SetBaseName(symbol);
  for (uint8_t k = 0; k < 3; ++k) {
    elements[k]->SetAttribute(k);
    if (k > 0) elements[k]->SetHostParamName(elements[0]);
  }
}

void TDriverNamesRelativeFactory::SetNamesMaxPowerInterval(int first, uint8_t interval) {
  // Works only on elements that already exist; each of the 24 slots from `first` must hold an
  // element of the interval class, or the call throws.
  auto* host = dynamic_cast<TElementNameMaxPowerParamWithInterval*>(Element(first));
  if (host == nullptr) throw Exception(std::string(kMaxPowerTripleError));
  host->SetInterval(interval);
  // Slots first + 1 to first + 23 take the first slot as their interval host.
  for (int k = 1; k < 24; ++k) {
    auto* element = dynamic_cast<TElementNameMaxPowerParamWithInterval*>(Element(first + k));
    if (element == nullptr) throw Exception(std::string(kMaxPowerTripleError));
    element->SetHostInterval(host);
  }
  // Triples are consecutive: quantity q starts at first + 3q, so quantity 2 covers first + 6 to
  // first + 8.
  for (size_t q = 0; q < kMaxPowerQuantities.size(); ++q) {
    int triple = first + static_cast<int>(q) * 3;
    SetNamesMaxPowerParameter(triple, triple + 1, triple + 2, kMaxPowerQuantities[q]);
  }
}

void TDriverNamesRelativeFactory::SetNamesMaxPowerProfile(int first, uint8_t profile) {
  // All 48 elements are created with the profile, the first as host, before the interval steps
  // run, because those steps only look elements up and never create them.
  TElementNameMaxPowerParamWithProfile* host = CreateMaxPowerElement(first, profile);
  for (int k = 1; k < 48; ++k) CreateMaxPowerElement(first + k, profile)->SetHostProfile(host);
  // The second interval starts 24 slots later: for first = 1000 the intervals begin at 1000 and
  // 1024.
  SetNamesMaxPowerInterval(first, 0);
  SetNamesMaxPowerInterval(first + 24, 1);
}

// --- IEC channel blocks ---

void TDriverNamesIECHelperFactory::SetNamesIECQuadruple(int first, TNameText channel, TNameText block,
                                                        TNameText label) {
  // Attribute k of the set goes to slot first + k; the triple and pair fills below work the same
  // way with three and two slots.
  for (int k = 0; k < 4; ++k) CreateIECName(first + k, channel, block, label, kIECQuadrupleAttributes[k]);
}

void TDriverNamesIECHelperFactory::SetNamesIECTriple(int first, TNameText channel, TNameText block,
                                                     TNameText label) {
  for (int k = 0; k < 3; ++k) CreateIECName(first + k, channel, block, label, kIECTripleAttributes[k]);
}

void TDriverNamesIECHelperFactory::SetNamesIECPair(int first, TNameText channel, TNameText block,
                                                   TNameText label) {
  for (int k = 0; k < 2; ++k) CreateIECName(first + k, channel, block, label, kIECPairAttributes[k]);
}

void TDriverNamesIECHelperFactory::FillIECChannelBlock(int base, TNameText channel) {
  // `index` runs across the whole block, and each lambda writes one set per label and moves on by
  // the set's size, so the order of the calls below fixes every parameter's position.
  const TIECNameLists& lists = IECNameLists();
  int index = base;
  auto quadruples = [&](TNameText block, const std::vector<TNameText>& labels) {
    for (TNameText label : labels) {
      SetNamesIECQuadruple(index, channel, block, label);
      index += 4;
    }
  };
  auto triples = [&](TNameText block, const std::vector<TNameText>& labels) {
    for (TNameText label : labels) {
      SetNamesIECTriple(index, channel, block, label);
      index += 3;
    }
  };
  auto pairs = [&](TNameText block, const std::vector<TNameText>& labels) {
    for (TNameText label : labels) {
      SetNamesIECPair(index, channel, block, label);
      index += 2;
    }
  };
  quadruples(kIECBlock10T, lists.TenT);
  quadruples(kIECBlockSecondsToHours, lists.SecondsToHours);
  // Three energy runs, each with its own block text and label list, then the three correction runs
  // in the same way.
  for (int run = 0; run < 3; ++run) triples(lists.EnergyBlocks[run], lists.Energy[run]);
  for (int run = 0; run < 3; ++run) triples(lists.EnergyCorrectionBlocks[run], lists.EnergyCorrection[run]);
  for (int profile = 0; profile < 2; ++profile) pairs(lists.PowerBlocks[profile], lists.Power[profile]);
  pairs(kIECBlockStatistics, lists.Statistics);
  pairs(kIECBlockEvents, lists.Events);
  pairs(kIECBlockFlicker, lists.Flicker);
  // The postcondition catches name lists whose total size no longer matches IECChannelBlockSize,
  // for example a label added to one list without resizing the block.
  CheckPostConditions(index == base + IECChannelBlockSize,
                      "TDriverNamesIECHelperFactory.FillIECChannelBlock");
}

void TDriverNamesIECHelperFactory::FillIEC101Settings(int base, TNameText unionText) {
  // Slot base + k gets the k-th name under the shared union text, so the list length decides how
  // many slots are filled; FillIEC104Settings works the same way.
  for (size_t k = 0; k < kIEC101Names.size(); ++k)
    CreateUnionName(base + static_cast<int>(k), unionText, kIEC101Names[k]);
}

void TDriverNamesIECHelperFactory::FillIEC104Settings(int base, TNameText unionText) {
  for (size_t k = 0; k < kIEC104Names.size(); ++k)
    CreateUnionName(base + static_cast<int>(k), unionText, kIEC104Names[k]);
}

// --- the groups ---

void TDriverNames::SimpleNames(int first, std::span<const S> names) {
  // Names go to consecutive slots in the span's order; an empty span creates nothing.
  for (S name : names) CreateSimpleName(first++, name);
}

void TDriverNames::UnionNames(int first, TNameText unionText, std::span<const S> names) {
  for (S name : names) CreateUnionName(first++, unionText, name);
}

void TDriverNames::FillAnharmonicity() {
  // The first pair holds the overall name; harmonic n goes to HarmonicPairsFirst + 2(n - 2), so n
  // = 2 sits at the start and n = 50 at offset 96, 49 pairs in all.
  SetNamesLimitPair(pi::AnharmonicityFirst, kAnharmonicityName);
  for (int n = 2; n <= 50; ++n)
    SetNamesLimitPair(pi::HarmonicPairsFirst + (n - 2) * 2,
                      Format(kAnharmonicityHarmonicFormat, {IndexAllChars(std::to_string(n))}));
  // Interharmonic m goes to InterharmonicPairsFirst + 2(m - 1): m = 1 at offset 0, m = 49 at
  // offset 96; the number passes through IndexAllChars before it is formatted.
  for (int m = 1; m <= 49; ++m)
    SetNamesLimitPair(pi::InterharmonicPairsFirst + (m - 1) * 2,
                      Format(kAnharmonicityInterharmonicFormat, {IndexAllChars(std::to_string(m))}));
}

void TDriverNames::FillArchiving() { SimpleNames(pi::ArchivingSeconds, kArchivingNames); }

void TDriverNames::FillAsymmetry() {
  SetNamesLimitPair(pi::AsymmetryFirst, kAsymmetryNames[0]);
  SetNamesLimitPair(pi::AsymmetryFirst + 2, kAsymmetryNames[1]);
}

void TDriverNames::FillCalcIntervals() { SimpleNames(pi::CalcIntervalMilliseconds, kCalcIntervalNames); }

void TDriverNames::FillCalibration() { SimpleNames(pi::CalibrationCoefficients, kCalibrationNames); }

void TDriverNames::FillCurrentInput() { SimpleNames(pi::CurrentInput, kCurrentInputNames); }

void TDriverNames::FillDateTime() { SimpleNames(pi::CurrentDateTime, kDateTimeNames); }

void TDriverNames::FillDeviations() { CreateSimpleName(pi::Deviations, kDeviationsName); }

void TDriverNames::FillDisplayGroups() {
  // Group numbers in the names start at 1, so slot DisplayGroupFirst gets 1.
  for (int k = 0; k < pi::DisplayGroupCount; ++k)
    CreateSimpleName(pi::DisplayGroupFirst + k, Format(kDisplayGroupFormat, {k + 1}));
}

void TDriverNames::FillFlicker() {
  SetNamesLimitPair(pi::FlickerFirst, kFlickerNames[0]);
  SetNamesLimitPair(pi::FlickerFirst + 2, kFlickerNames[1]);
}

void TDriverNames::FillFrequency() {
  // The nominal frequency is one simple name; the deviation limits fill four slots from
  // FrequencyDeviationFirst.
  CreateSimpleName(pi::NominalFrequency, kNominalFrequencyName);
  SetNamesUpDownSet(pi::FrequencyDeviationFirst, kFrequencyDeviationName);
}

void TDriverNames::FillIECChannel1() {
  // Channel 1 uses entry 0 of the channel text and both union text lists; FillIECChannel2 uses
  // entry 1.
  FillIECChannelBlock(pi::IECChannel1First, kIECChannelTexts[0]);
  FillIEC101Settings(pi::IEC101Channel1First, kIEC101Unions[0]);
  FillIEC104Settings(pi::IEC104Channel1First, kIEC104Unions[0]);
}

void TDriverNames::FillIECChannel2() {
  FillIECChannelBlock(pi::IECChannel2First, kIECChannelTexts[1]);
  FillIEC101Settings(pi::IEC101Channel2First, kIEC101Unions[1]);
  FillIEC104Settings(pi::IEC104Channel2First, kIEC104Unions[1]);
}

void TDriverNames::FillImpulseIO() { SimpleNames(pi::ImpulseIOTypes, kImpulseIONames); }

void TDriverNames::FillIndicator() { SimpleNames(pi::IndicatorShowTime, kIndicatorNames); }

void TDriverNames::FillMaxLoadZones() { CreateSimpleName(pi::MaxLoadZones, kMaxLoadZonesName); }

void TDriverNames::FillMeasuringCalcExtParams() {
  SimpleNames(pi::SyncUnionInterval, kMeasuringCalcNames);
  UnionNames(pi::StatisticsIntervalFirst, kStatisticsIntervalUnion, kStatisticsIntervalNames);
  UnionNames(pi::MarkedValuesFirst, kMarkedValuesUnion, kMarkedValuesNames);
}

void TDriverNames::FillMeterConstant() { CreateSimpleName(pi::MeterConstant, kMeterConstantName); }

void TDriverNames::FillModbus() { UnionNames(pi::ModbusMode, kModbusUnion, kModbusNames); }

void TDriverNames::FillDeviceInfo() { SimpleNames(pi::SoftwareVersion, kDeviceInfoNames); }

void TDriverNames::FillPasswords() { SimpleNames(pi::Password1, kPasswordNames); }

void TDriverNames::FillInterfaces() {
  // The main and the additional settings of a port carry the port's name alike.
  SimpleNames(pi::PortFirst, kPortNames);
  // The Ethernet union names sit between the main and the additional port names.
  UnionNames(pi::EthernetIPAddress, kEthernetUnion, kEthernetNames);
  SimpleNames(pi::PortAddFirst, kPortNames);
  UnionNames(pi::PppLogin, kPppUnion, kPppNames);
}

void TDriverNames::FillMaxPower() {
  // Profile 0 and profile 1 each fill 48 slots from their own first index.
  SetNamesMaxPowerProfile(pi::MaxPowerFirst, 0);
  SetNamesMaxPowerProfile(pi::MaxPowerProfileBFirst, 1);
}

void TDriverNames::FillSchedule() { SimpleNames(pi::ScheduleDays, kScheduleNames); }

void TDriverNames::FillStartStop() { SimpleNames(pi::StartDateTimeWanted, kStartStopNames); }

void TDriverNames::FillTimeCorrection() { SimpleNames(pi::AutoTimeCorrection, kTimeCorrectionNames); }

void TDriverNames::FillTransformationUse() {
  CreateSimpleName(pi::TransformationUse, kTransformationUseName);
}

void TDriverNames::FillVoltageInput() { SimpleNames(pi::VoltageInput, kVoltageInputNames); }

void TDriverNames::FillVoltageDeviationBlock(int first, TNameText prefix) {
  // Builds prefix + quantity text + superscript text as a new string for each set.
  auto base = [&](int quantity, int superscript) {
    std::string name(prefix.View());
    name.append(kVoltageDeviationQuantities[quantity]).append(kVoltageDeviationSuperscripts[superscript]);
    return name;
  };
  int index = first;
  // Each superscript takes 12 slots (two up/down sets and two limit pairs), so the second one
  // starts at first + 12.
  for (int superscript = 0; superscript < 2; ++superscript) {
    SetNamesUpDownSet(index, base(0, superscript));       // U
    SetNamesUpDownSet(index + 4, base(1, superscript));   // Uуст
    SetNamesLimitPair(index + 8, base(2, superscript));   // U+
    SetNamesLimitPair(index + 10, base(3, superscript));  // U-
    index += 12;
  }
  // The level names follow the 24 deviation slots, from first + 24 with one slot each, and carry
  // the same prefix as the sets above.
  for (S level : kVoltageDeviationLevels) CreateSimpleName(index++, std::string(prefix.View()).append(level));
}

void TDriverNames::FillVoltageDeviations() {
  // Phase and line deviations share one layout, using prefix 0 and prefix 1.
  FillVoltageDeviationBlock(pi::PhaseVoltageDeviationsFirst, kVoltageDeviationPrefixes[0]);
  FillVoltageDeviationBlock(pi::LineVoltageDeviationsFirst, kVoltageDeviationPrefixes[1]);
}

void TDriverNames::FillWebPages() {
  // Page numbers start at 1, as the display group numbers do.
  for (int k = 0; k < pi::WebPageCount; ++k)
    CreateSimpleName(pi::WebPageFirst + k, Format(kWebPageFormat, {k + 1}));
}

void TDriverNames::FillWorkRegime() { CreateSimpleName(pi::WorkRegime, kWorkRegimeName); }

void TDriverNames::FillOrbizAddress() { CreateUnionName(pi::OrbizAddress, kOrbisUnion, kOrbisName); }

void TDriverNames::FillNTP() { UnionNames(pi::NtpEnabled, kNtpUnion, kNtpNames); }

void TDriverNames::FillTemperature() {
  CreateUnionName(pi::Temperature, kTemperatureUnion, kTemperatureName);
}
