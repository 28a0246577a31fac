/*
 * Describes the measurement and archiving commands through field tables and fixed Info records,
 * and adds code where a block is more than plain copies. The measurement-settings command lets the
 * base class copy its plain fields first. It then encodes or decodes 265 floating-point parameters
 * as little-endian 16-bit scaled words from one lazily built table, which AtMeterResolution also
 * uses to round values the way the meter stores them. The 1 s - 2 h archiving flags form one
 * storage element, split between two slice commands by part number and entry count. The
 * registration table maps ranges of parameter indexes to the command that carries them.
 */
#include "core/lum/LumCommandsMeasuring.h"

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/params/ParameterIndexes.h"

namespace {

using D = TLumDirections;

// Forms for the scaled words, passed to TryScaleToWord and WordToScaled: the signed one serves the
// voltage and frequency deviations, the 1000 one the nominal frequency, and the unsigned 100 one
// all the rest.
constexpr TScaledWord kSigned100{100, true};
constexpr TScaledWord kUnsigned100{100, false};
constexpr TScaledWord kUnsigned1000{1000, false};

// The plain fields of the measurement-settings block, in gathering order.
constexpr TLumField kMeasurParamsFields[] = {
    {124, 1, pi::WiringScheme},
    {125, 1, pi::VoltageInput},
    {126, 4, pi::VoltageTransformerRatio},
    {130, 1, pi::NominalVoltageForDips},
    {0, 4, pi::NominalPhaseVoltage},
    {58, 4, pi::NominalLineVoltage},
    {131, 1, pi::TransformationUse},
    {546, 4, pi::CurrentTransformerRatio},
    {550, 1, pi::CurrentInputSignals},
};

// Word k of a voltage-deviation block carries the block's parameter at this offset: first the
// limits of the two voltage kinds (upper before lower), then the steady-state ones, the pairs of
// positive and negative deviation, and the dip, swell and interruption levels.
constexpr std::array<int, pi::VoltageDeviationsBlockSize> kDeviationWordOrder = {
    2, 3, 0, 1, 14, 15, 12, 13, 6, 7, 4, 5, 18, 19, 16, 17, 8, 9, 20, 21, 10, 11, 22, 23, 24, 25, 26};

// Built once, on the first call, and kept for the program's lifetime, so the span ScaledFields
// returns stays valid. Offsets are bytes into the 551-byte block: the 265 words take 530 bytes and
// the plain fields the other 21, with no overlap. For example, the phase block spans 4..57,
// NominalLineVoltage 58..61, the line block 62..115 and flicker 116..123.
const std::vector<TLumScaledField>& MeasurParamsScaledFields() {
  static const std::vector<TLumScaledField> fields = [] {
    std::vector<TLumScaledField> f;
    auto word = [&f](int offset, int parameter, TScaledWord form) {
      f.push_back({static_cast<uint16_t>(offset), parameter, form});
    };
    // Word k of a block sits at its offset + 2k and goes to parameter first +
    // kDeviationWordOrder[k]; for the phase block, k = 0 lands at byte 4 on
    // PhaseVoltageDeviationsFirst + 2.
    for (auto [offset, first] :
         {std::pair{4, pi::PhaseVoltageDeviationsFirst}, std::pair{62, pi::LineVoltageDeviationsFirst}})
      for (int k = 0; k < pi::VoltageDeviationsBlockSize; ++k)
        word(offset + 2 * k, first + kDeviationWordOrder[k], kSigned100);
    for (int k = 0; k < 4; ++k) word(116 + 2 * k, pi::FlickerFirst + k, kUnsigned100);
    // Frequency: nominal in thousandths, then the set upper limits before the lower ones.
    word(132, pi::NominalFrequency, kUnsigned1000);
    word(134, pi::FrequencyDeviationFirst + 2, kSigned100);
    word(136, pi::FrequencyDeviationFirst + 3, kSigned100);
    word(138, pi::FrequencyDeviationFirst + 1, kSigned100);
    word(140, pi::FrequencyDeviationFirst + 0, kSigned100);
    for (int k = 0; k < 4; ++k) word(142 + 2 * k, pi::AsymmetryFirst + k, kUnsigned100);
    // Harmonics and interharmonics: the normally permissible limits of a list, then its maximally
    // permissible ones.
    word(150, pi::AnharmonicityFirst + 1, kUnsigned100);
    // Entry n of the normally permissible list sits at 152 + 2(n - 2) and carries parameter 122 +
    // 2n: n = 2 gives byte 152 and parameter 126, n = 50 byte 248 and parameter 222, so these
    // limits take the even indexes.
    for (int n = 2; n <= 50; ++n) word(152 + 2 * (n - 2), 122 + 2 * n, kUnsigned100);
    word(250, pi::AnharmonicityFirst, kUnsigned100);
    // The maximally permissible list carries 121 + 2n, the odd index just below its normal
    // counterpart: n = 2 gives byte 252 and parameter 125.
    for (int n = 2; n <= 50; ++n) word(252 + 2 * (n - 2), 121 + 2 * n, kUnsigned100);
    // Interharmonics m = 1..49 likewise: normal limits at bytes 350..446 on parameters 224..320,
    // maximal ones at 448..544 on 223..319, ending just before CurrentTransformerRatio at 546.
    for (int m = 1; m <= 49; ++m) word(350 + 2 * (m - 1), 222 + 2 * m, kUnsigned100);
    for (int m = 1; m <= 49; ++m) word(448 + 2 * (m - 1), 221 + 2 * m, kUnsigned100);
    return f;
  }();
  return fields;
}

constexpr TLumField kCalculatingIntervalsFields[] = {
    {1, 1, pi::CalcIntervalSecondsMinutes},
    {2, 1, pi::CalcIntervalPowerProfileA},
    {3, 1, pi::CalcIntervalPowerProfileB},
};

constexpr TLumField kCalcExtParamsFields[] = {
    {0, 1, pi::SyncUnionInterval},
    {1, 1, pi::PkeCalcInterval},
    {2, 1, pi::StatisticsIntervalFirst + 0},
    {3, 1, pi::StatisticsIntervalFirst + 1},
    {4, 1, pi::StatisticsIntervalFirst + 2},
    {5, 1, pi::StatisticsIntervalFirst + 3},
    {6, 1, pi::StatisticsIntervalFirst + 4},
    {7, 1, pi::StatisticsIntervalFirst + 5},
    {8, 1, pi::StatisticsIntervalFirst + 6},
    {9, 1, pi::StatisticsIntervalFirst + 7},
    {10, 1, pi::StatisticsIntervalFirst + 8},
};

constexpr TLumField kMeterConstantFields[] = {{0, 4, pi::MeterConstant}};

constexpr TLumField kArchivingFields[] = {
    {400, 16, pi::ArchivingMinute},
    {416, 16, pi::Archiving10Minutes},
    {432, 16, pi::Archiving2Hours},
    {448, 16, pi::ArchivingDay},
};

constexpr TLumField kDeviationsFields[] = {{0, 240, pi::Deviations}};
constexpr TLumField kCalibrationFields[] = {{0, 112, pi::CalibrationCoefficients}};

// 1734 four-byte entries, 6936 bytes: 1000 travel in the first slice, 734 in the second.
constexpr int kArchivingSecondsWords = 1734;
// Bytes 0..399 of the code-3 block, ahead of the four 16-byte flag sets at 400..463.
constexpr size_t kArchivingUnusedBytes = 400;

// A single-precision value as the user entered it (its shortest decimal form), not as its double
// widening prints.
std::string ShortestText(float value) {
  // std::to_chars with no precision writes the shortest text that reads back as the same float.
  // Parsing that as a double gives the decimal value: 0.1f shows as 0.1 rather than
  // 0.100000001490116. If the conversion fails, the plain widening is kept.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double shown = value;
  if (ec == std::errc()) std::from_chars(text, end, shown);
  return FloatToStr(shown);
}
// The data block of each slice command; the entry count of a part decides how much of it is used.
constexpr int kSliceBytes = 4000;

}  // namespace

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields.
const TLumCommandInfo TLumCommandMeasurParamsSettings::Info{
    10, 15, 1, 551, 0, {4, 0}, D::ReadWrite, nullptr, kMeasurParamsFields};
// Data size 4: byte 0, the millisecond interval, has no field and is set by code.
const TLumCommandInfo TLumCommandCalculatingIntervals::Info{
    10, 16, 1, 4, 0, {4, 0}, D::ReadWrite, nullptr, kCalculatingIntervalsFields};
// Byte 11 carries nothing and goes back as the meter holds it.
const TLumCommandInfo TLumCommandMeasuringCalcExtParams::Info{
    10, 41, 1, 14, 0, {4, 0}, D::ReadWrite, nullptr, kCalcExtParamsFields, nullptr, true};
const TLumCommandInfo TLumCommandMeterConstant::Info{
    10, 47, 1, 4, 0, {4, 0}, D::ReadWrite, nullptr, kMeterConstantFields};
// 464 bytes: the 400 unused ones plus four 16-byte flag sets.
const TLumCommandInfo TLumCommandArchiving::Info{
    10, 3, 1, 464, 0, {4, 0}, D::ReadWrite, nullptr, kArchivingFields};
// Neither slice has a field table: their code moves the bytes of the single ArchivingSeconds
// element.
const TLumCommandInfo TLumCommandArchivingSecSliceOne::Info{10,     61,           1,       kSliceBytes, 0,
                                                            {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandArchivingSecSliceTwo::Info{10,     62,           1,       kSliceBytes, 0,
                                                            {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandDeviations::Info{
    10, 14, 1, 240, 0, {4, 0}, D::ReadWrite, nullptr, kDeviationsFields};
const TLumCommandInfo TLumCommandCalibrationCoeffs::Info{
    10, 4, 1, 112, 0, {4, 0}, D::ReadWrite, nullptr, kCalibrationFields};

// --- measurement settings ---

std::span<const TLumScaledField> TLumCommandMeasurParamsSettings::ScaledFields() {
  return MeasurParamsScaledFields();
}

void TLumCommandMeasurParamsSettings::GatherParameters() {
  // The base call stores the plain fields first; each scaled word is then written over its own
  // offset, low byte first, so 0x1234 becomes 34 12.
  TLumProtocolCommand::GatherParameters();
  const TTypedStorageElements typed(&Storage());
  for (const TLumScaledField& f : ScaledFields()) {
    const float value = typed.Float(f.Parameter).Value();
    uint16_t word;
    // A value that cannot fit stops the whole gathering with an exception naming the value in its
    // shortest form and the parameter index; words written before it stay in the block.
    if (!TryScaleToWord(value, f.Form, word))
      throw Exception(
          Format("%s.GatherParameters. Значение %s параметра с индексом %d не помещается в поле "
                 "блока данных.",
                 {ClassName(), ShortestText(value), f.Parameter}));
    Data()[f.Offset] = static_cast<uint8_t>(word);
    Data()[f.Offset + 1] = static_cast<uint8_t>(word >> 8);
  }
}

void TLumCommandMeasurParamsSettings::ParseParameters() {
  TLumProtocolCommand::ParseParameters();
  const TTypedStorageElements typed(&Storage());
  for (const TLumScaledField& f : ScaledFields()) {
    // Reassembled low byte first and turned back into a float through the same form.
    const uint16_t word = static_cast<uint16_t>(Data()[f.Offset] | (Data()[f.Offset + 1] << 8));
    typed.Float(f.Parameter).SetValue(static_cast<float>(WordToScaled(word, f.Form)));
  }
}

// Uses the same table as the settings command, so only parameters sent as scaled words are
// touched; every other entry in values stays as it is.
void AtMeterResolution(TParameterValues& values) {
  for (const TLumScaledField& f : MeasurParamsScaledFields()) {
    const std::vector<uint8_t>* bytes = values.Find(f.Parameter);
    // Only a value held as exactly four bytes, a float, is rounded; absent or differently sized
    // entries are skipped.
    if (bytes == nullptr || bytes->size() != sizeof(float)) continue;
    float value;
    std::memcpy(&value, bytes->data(), sizeof value);
    uint16_t word;
    if (!TryScaleToWord(value, f.Form, word)) continue;
    // The round trip through the word gives the value the meter will report; its bytes replace the
    // entry under the same parameter.
    const float kept = static_cast<float>(WordToScaled(word, f.Form));
    uint8_t held[sizeof kept];
    std::memcpy(held, &kept, sizeof kept);
    values.Set(f.Parameter, held);
  }
}

// --- calculating intervals ---

void TLumCommandCalculatingIntervals::GatherParameters() {
  TLumProtocolCommand::GatherParameters();
  // Byte 0 has no field, so after the base copy it is set here: the millisecond interval always
  // goes out as 0.
  Data()[0] = 0;
}

void TLumCommandCalculatingIntervals::ParseParameters() {
  TLumProtocolCommand::ParseParameters();
  // Whatever the meter returns in byte 0, the stored millisecond interval becomes
  // kMillisecondInterval.
  TTypedStorageElements(&Storage()).Byte(pi::CalcIntervalMilliseconds).SetValue(kMillisecondInterval);
}

// --- extra calculation settings ---

void TLumCommandMeasuringCalcExtParams::GatherParameters() {
  TLumProtocolCommand::GatherParameters();
  const TTypedStorageElements typed(&Storage());
  // Bits 12-15 carry nothing and go to the meter cleared, whatever its last reply held.
  uint16_t mask = 0;
  // Flag j sets bit j: with flags 0 and 3 on, the mask is 0x0009, so bytes 12 and 13 get 09 and
  // 00.
  for (int j = 0; j < kMarkedValuesCount; ++j)
    if (typed.Boolean(pi::MarkedValuesFirst + j).Value()) mask |= static_cast<uint16_t>(1u << j);
  Data()[kMaskOffset] = static_cast<uint8_t>(mask);
  Data()[kMaskOffset + 1] = static_cast<uint8_t>(mask >> 8);
}

void TLumCommandMeasuringCalcExtParams::ParseParameters() {
  TLumProtocolCommand::ParseParameters();
  const TTypedStorageElements typed(&Storage());
  // Only bits 0..11 are read back, one per flag.
  const uint16_t mask = static_cast<uint16_t>(Data()[kMaskOffset] | (Data()[kMaskOffset + 1] << 8));
  for (int j = 0; j < kMarkedValuesCount; ++j)
    typed.Boolean(pi::MarkedValuesFirst + j).SetValue((mask >> j) & 1u);
}

// --- archiving ---

void TLumCommandArchiving::GatherParameters() {
  // The first 400 bytes carry nothing: they go out zeroed, whatever the meter last sent there.
  std::memset(Data(), 0, kArchivingUnusedBytes);
  // The zeroing comes first so that the base call's fields at 400..463 are not wiped.
  TLumProtocolCommand::GatherParameters();
}

// --- the 1 s - 2 h archiving flags ---

TLumCommandArchivingSecSliceOne::TLumCommandArchivingSecSliceOne(TCustomDriverStorage* storage,
                                                                 TParameters* parameters)
    : TLumCommandArchivingSecSliceCustom(storage, parameters, ClassInfo, Info) {
  partNumber_ = 1;
}

TLumCommandArchivingSecSliceTwo::TLumCommandArchivingSecSliceTwo(TCustomDriverStorage* storage,
                                                                 TParameters* parameters)
    : TLumCommandArchivingSecSliceCustom(storage, parameters, ClassInfo, Info) {
  partNumber_ = 2;
  // Part two carries 1734 - 1000 = 734 entries, 2936 bytes.
  wordCount_ = kArchivingSecondsWords - kWordsPerPart;
}

void TLumCommandArchivingSecSliceCustom::CheckPartNumber() const {
  // A slice built without a part number stops here rather than copying from a wrong place.
  if (partNumber_ == 0)
    throw Exception(
        "Номер части данных для команды работы с флагами архивирования 1с-2ч не прпоинициализирован. Ошибка "
        "проектирования. Обратитесь к разработчикам");
}

void TLumCommandArchivingSecSliceCustom::GatherParameters() {
  if (!Writes()) Refuse(true);
  // The element must hold all 6936 bytes, because part two reads bytes 4000..6935.
  const std::span<const uint8_t> value = Storage().ElementAt(pi::ArchivingSeconds)->Bytes();
  CheckPartNumber();
  // The unused rest of the second part goes out zeroed, whatever the meter last sent there.
  std::memset(Data(), 0, kSliceBytes);
  // Part one copies element bytes 0..3999. Part two copies element bytes 4000..6935 into data
  // 0..2935, leaving 2936..3999 zero.
  std::memcpy(Data(), value.data() + (partNumber_ - 1) * kSliceBytes, wordCount_ * 4);
}

void TLumCommandArchivingSecSliceCustom::ParseParameters() {
  if (!Reads()) Refuse(false);
  const std::span<uint8_t> value = Storage().ElementAt(pi::ArchivingSeconds)->Bytes();
  CheckPartNumber();
  // Only this part's entries are written into the element and the other part's bytes stay as they
  // were, so reading both parts fills it whole.
  std::memcpy(value.data() + (partNumber_ - 1) * kSliceBytes, Data(), wordCount_ * 4);
}

// --- registrations ---

namespace {
// A reference to a command class, with 0 in its second member.
constexpr TLumCommandRef Ref(const TClassRef& cls) { return {&cls, 0}; }

// Built on the first call. Each row gives an inclusive range of parameter indexes and the command
// carrying them. CurrentInput is left out of the settings ranges, because the system-data read
// command registers it.
const std::vector<TLumRegistration>& Registrations() {
  static const std::vector<TLumRegistration> rows = [] {
    const TLumCommandRef settings = Ref(TLumCommandMeasurParamsSettings::ClassInfo);
    std::vector<TLumRegistration> r = {
        {pi::VoltageInput, pi::NominalVoltageForDips, settings},
        {pi::PhaseVoltageDeviationsFirst, pi::NominalFrequency - 1, settings},
        {pi::NominalFrequency, pi::FrequencyDeviationFirst + 3, settings},
        {pi::AsymmetryFirst, pi::AsymmetryFirst + 3, settings},
        {pi::AnharmonicityFirst, pi::CurrentInput - 1, settings},
        {pi::CurrentTransformerRatio, pi::TransformationUse, settings},
        {pi::FlickerFirst, pi::FlickerFirst + 3, settings},
        {pi::CalcIntervalMilliseconds, pi::CalcIntervalPowerProfileB,
         Ref(TLumCommandCalculatingIntervals::ClassInfo)},
        {pi::SyncUnionInterval,
         pi::MarkedValuesFirst + TLumCommandMeasuringCalcExtParams::kMarkedValuesCount - 1,
         Ref(TLumCommandMeasuringCalcExtParams::ClassInfo)},
        {pi::MeterConstant, pi::MeterConstant, Ref(TLumCommandMeterConstant::ClassInfo)},
        {pi::ArchivingMinute, pi::ArchivingDay, Ref(TLumCommandArchiving::ClassInfo)},
        // #23 travels in both parts, the first part first.
        {pi::ArchivingSeconds,
         pi::ArchivingSeconds,
         Ref(TLumCommandArchivingSecSliceOne::ClassInfo),
         {},
         kAllCommandStates,
         Ref(TLumCommandArchivingSecSliceTwo::ClassInfo)},
        {pi::Deviations, pi::Deviations, Ref(TLumCommandDeviations::ClassInfo)},
        {pi::CalibrationCoefficients,
         pi::CalibrationCoefficients,
         Ref(TLumCommandCalibrationCoeffs::ClassInfo),
         {},
         kReadOnlyStates},
    };
    return r;
  }();
  return rows;
}
}  // namespace

// The span refers to the static vector, so it stays valid after the call.
std::span<const TLumRegistration> MeasuringCommandsRegistrations() { return Registrations(); }
