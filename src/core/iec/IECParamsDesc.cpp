/*
 * Builds, for one IEC channel's block of parameter indexes, a description for the first parameter
 * of each record: its label, wire address and value coding. The constructor runs one fill routine
 * per sub-block. Each routine walks the sub-block's records with a cursor, pairs them in order
 * with tables of quantities, and then checks that the tables covered every record. Addresses are
 * composed from type, phase and code. Element and RecordOf map a parameter index back to its
 * description, and the Build*List functions turn a run of records into parameter objects.
 */
#include "core/iec/IECParamsDesc.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/iec/IECWireOrders.h"
#include "core/names/NameElements.h"
#include "core/params/ParameterIndexes.h"

// For SWORD codings the bounds are the 16-bit word range over the scale: −32768 … 32767 over 100
// or 1000, and 0 … 65535 over 1000 for any other scale kind.
double IECValueMinimum(uint8_t sword, uint8_t scaleKind) {
  if (!sword) return -3.4e37;
  switch (scaleKind) {
    case iecskHundredths:
      return -327.68;
    case iecskThousandths:
      return -32.768;
    default:
      return 0.0;
  }
}

double IECValueMaximum(uint8_t sword, uint8_t scaleKind) {
  if (!sword) return 3.4e38;
  switch (scaleKind) {
    case iecskHundredths:
      return 327.67;
    case iecskThousandths:
      return 32.767;
    default:
      return 65.535;
  }
}

// Example: type 4, phase 2, code 15 gives 16384 + 1024 + 15 = 17423. The fields stay apart while
// code < 512 and phase < 8; the largest code built here, 268 + 48 = 316, plus the energy
// correction of 256 on codes up to 24, stays below 512.
int32_t IECMeasurementAddress(int type, int phase, int code) { return type * 4096 + phase * 512 + code; }

int32_t IECStatisticsAddress(int kind, int phase, int variant, int code) {
  // Example: kind 2, phase 1, variant 1, code 7 gives 65536 + 16384 + 1024 + 256 + 7 = 83207. The
  // fields stay apart while code < 256; the highest code used, 135 + 7 = 142, fits.
  return 65536 + kind * 8192 + phase * 1024 + variant * 256 + code;
}

namespace {

// Catalogue groups used as address types.
constexpr int kVoltage = 1, kCurrent = 2, kAngle = 3, kPower = 4;

// Codings.
struct TCoding {
  uint8_t Sword, Scale;
};
// Sword 0 selects the float bounds, and the scale field is then not consulted by IECValueMinimum
// or IECValueMaximum.
constexpr TCoding kFloat{0, 0};
constexpr TCoding kWord{1, iecskHundredths};
constexpr TCoding kFrequencyWord{1, iecskUThousandths};
constexpr TCoding kDeviationWord{1, iecskThousandths};

// A record's quantity: address type (catalogue group), catalogue code and coding.
struct TQuantity {
  int Type, Code;
  TCoding Coding;
};

// A run starting at code c covers c … c + 48, so a run table entry stands for 49 records.
constexpr int kHarmonics = 49;  // n = 2 … 50, or m = 1 … 49

// 10–500 ms: the nine records of a phase, the three of a line, the sequence and total records.
constexpr TQuantity kTenTPhase[] = {
    {kVoltage, 0, kWord},  {kVoltage, 1, kFloat}, {kVoltage, 5, kWord},
    {kCurrent, 0, kFloat}, {kCurrent, 4, kWord},  {kPower, 0, kFloat},
    {kPower, 2, kFloat},   {kPower, 4, kFloat},   {kPower, 15, kFloat},
};
// FillTenT makes 3 × 9 + 3 × 3 + 19 = 55 records from these tables, and the cursor's end check
// ties that count to the sub-block.
constexpr TQuantity kTenTLine[] = {{kVoltage, 0, kWord}, {kVoltage, 1, kFloat}, {kVoltage, 5, kWord}};
constexpr TQuantity kTenTCommon[] = {
    {kVoltage, 2, kFloat}, {kCurrent, 1, kFloat}, {kPower, 6, kFloat},   {kPower, 9, kFloat},
    {kPower, 12, kFloat},  {kVoltage, 3, kFloat}, {kCurrent, 2, kFloat}, {kPower, 7, kFloat},
    {kPower, 10, kFloat},  {kPower, 13, kFloat},  {kVoltage, 4, kFloat}, {kCurrent, 3, kFloat},
    {kPower, 8, kFloat},   {kPower, 11, kFloat},  {kPower, 14, kFloat},  {kPower, 1, kFloat},
    {kPower, 3, kFloat},   {kPower, 5, kFloat},   {kPower, 16, kFloat},
};

// 1 s – 2 h: the 20 single records of a phase block, then its runs (first code of the run at
// n = 2 or m = 1).
constexpr TQuantity kSecPhase[] = {
    {kVoltage, 0, kWord},  {kVoltage, 114, kFloat}, {kVoltage, 115, kFloat}, {kVoltage, 1, kWord},
    {kVoltage, 2, kWord},  {kVoltage, 3, kWord},    {kVoltage, 4, kWord},    {kVoltage, 8, kWord},
    {kAngle, 53, kWord},   {kCurrent, 0, kFloat},   {kCurrent, 5, kFloat},   {kCurrent, 4, kWord},
    {kAngle, 0, kWord},    {kPower, 0, kFloat},     {kPower, 17, kFloat},    {kPower, 2, kFloat},
    {kPower, 117, kFloat}, {kPower, 4, kFloat},     {kPower, 217, kFloat},   {kPower, 15, kFloat},
};
constexpr TQuantity kSecPhaseRuns[] = {
    {kVoltage, 9, kWord},   // K_U(n): n + 7
    {kCurrent, 6, kWord},   // K_I(n): n + 4
    {kAngle, 1, kWord},     // φUI(n): n − 1
    {kPower, 18, kFloat},   // P(n): n + 16
    {kPower, 118, kFloat},  // Q(n): n + 116
    {kPower, 218, kFloat},  // S(n): n + 216
    {kVoltage, 58, kWord},  // K_U ig(m): m + 57
    {kCurrent, 55, kWord},  // K_I ig(m): m + 54
};
constexpr TQuantity kSecLine[] = {
    {kVoltage, 0, kWord}, {kVoltage, 114, kFloat}, {kVoltage, 115, kFloat},
    {kVoltage, 1, kWord}, {kVoltage, 2, kWord},    {kVoltage, 3, kWord},
    {kVoltage, 4, kWord}, {kVoltage, 8, kWord},    {kAngle, 53, kWord},
};
constexpr TQuantity kSecLineRuns[] = {{kVoltage, 9, kWord}, {kVoltage, 58, kWord}};
constexpr TQuantity kSecCommon[] = {
    {kVoltage, 116, kFloat},
    {kCurrent, 1, kFloat},
    {kAngle, 50, kWord},
    {kPower, 6, kFloat},
    {kPower, 9, kFloat},
    {kPower, 12, kFloat},
    {kVoltage, 117, kFloat},
    {kCurrent, 2, kFloat},
    {kAngle, 51, kWord},
    {kPower, 7, kFloat},
    {kPower, 10, kFloat},
    {kPower, 13, kFloat},
    {kVoltage, 118, kFloat},
    {kCurrent, 3, kFloat},
    {kAngle, 52, kWord},
    {kPower, 8, kFloat},
    {kPower, 11, kFloat},
    {kPower, 14, kFloat},
    {kVoltage, 107, kWord},           // "Маркер F"
    {kVoltage, 109, kFrequencyWord},  // "F"
    {kVoltage, 110, kDeviationWord},  // "@DF"
    {kVoltage, 6, kWord},
    {kVoltage, 7, kWord},
    {kCurrent, 106, kWord},
    {kCurrent, 107, kWord},
    {kPower, 1, kFloat},
    {kPower, 67, kFloat},
    {kPower, 3, kFloat},
    {kPower, 167, kFloat},
    {kPower, 5, kFloat},
    {kPower, 267, kFloat},
    {kPower, 16, kFloat},
    {kVoltage, 5, kWord},
    {kVoltage, 119, kFloat},
    {kVoltage, 120, kFloat},
    {kCurrent, 104, kFloat},
    {kCurrent, 105, kFloat},
};
constexpr TQuantity kSecTotalRuns[] = {{kPower, 68, kFloat}, {kPower, 168, kFloat}, {kPower, 268, kFloat}};

// These sizes hold only in the static_asserts, so changing a table's length fails the build: 20 +
// 8 × 49 = 412 and 9 + 2 × 49 = 107. 1557 is 3 × 412 + 3 × 107, and 1557 + 37 common + 3 × 49 =
// 1741.
constexpr int kSecPhaseBlock = 412, kSecLineBlock = 107, kSecCommonFirst = 1557;
static_assert(std::size(kSecPhase) + std::size(kSecPhaseRuns) * kHarmonics == kSecPhaseBlock);
static_assert(std::size(kSecLine) + std::size(kSecLineRuns) * kHarmonics == kSecLineBlock);
static_assert(kSecCommonFirst + std::size(kSecCommon) + std::size(kSecTotalRuns) * kHarmonics == 1741);

// Statistics: a group of six labels goes through the kinds "~н~б", "~в", "~н", "~н~м", "T1", "T2",
// a group of four through "~н~б", "~в", "T1", "T2".
constexpr int kSixKinds[] = {0, 2, 3, 1, 4, 5};
constexpr int kFourKinds[] = {0, 2, 4, 5};
// 457 is what one pass of the phase loop in FillStatistics creates: 24 + 16 + 12 + 196 + 196 + 6 +
// 7. 2742 is 6 × 457.
constexpr int kStatPhaseBlock = 457, kStatCommonFirst = 2742;

// Energy codes of the totals run and of the daily and period runs.
constexpr int kEnergyTotalCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  13, 14,
                                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// The energy sub-block gets 21 + 20 + 20 = 61 records from these tables.
constexpr int kEnergyRunCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// Dynamic events: the seven labels of a phase.
constexpr std::pair<int, int> kEventQuantities[] = {{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 2}};

}  // namespace

TIECParamsDesc::TIECParamsDesc(const TCustomDriverNames* names, int baseIndex)
    : names_(names), base_(baseIndex), slots_(IECChannelBlockSize) {
  // Only the two channel bases are accepted. Slots exist for the whole block, but only the first
  // parameter of each record gets a description; the others stay null.
  if (baseIndex != pi::IECChannel1First && baseIndex != pi::IECChannel2First)
    throw Exception(InvalidInputText("TIECParamsDesc.Create"));
  FillTenT();
  FillSecondsToHours();
  FillStatistics();
  FillPower();
  // The energy run is filled twice, with the second copy's addresses 256 higher.
  FillEnergy(kIECBlockRuns[iecsbEnergy].Offset, 0);
  FillEnergy(kIECBlockRuns[iecsbEnergyCorrection].Offset, 256);
  FillEvents();
  FillFlicker();
}

TIECParamsDesc::~TIECParamsDesc() = default;

void TIECParamsDesc::CreateDescription(int index, int32_t address, uint8_t sword, uint8_t scaleKind) {
  // Without names the label stays empty. With names, the element at `index` must be an IEC name or
  // the build throws.
  if (names_ == nullptr) {
    slots_[index - base_] =
        std::make_unique<TIECParamDescElement>(index, std::string(), address, sword, scaleKind);
    return;
  }
  const TDriverElementNames* name = names_->ElementAt(index);
  if (name == nullptr || !name->InheritsFrom(TElementNameIEC::ClassInfo))
    throw Exception("Ошибка при определении имени МЭК-параметра");
  const std::string label = static_cast<const TElementNameIEC*>(name)->Label().Str();
  slots_[index - base_] = std::make_unique<TIECParamDescElement>(index, label, address, sword, scaleKind);
}

namespace {

// Walks the records of one sub-block in order.
class TRecordCursor {
 public:
  TRecordCursor(int base, TIECSubBlock subBlock)
      : first_(base + kIECBlockRuns[subBlock].Offset),
        size_(kIECBlockRuns[subBlock].RecordSize),
        count_(kIECBlockRuns[subBlock].Records) {}
  // The first parameter of the next record.
  int Next() {
    // More table entries than records throws. The end check in each fill catches the opposite
    // case, fewer entries than records.
    if (record_ >= count_) throw Exception(InvalidInputText("TIECParamsDesc.Create"));
    // Example: with offset O and record size 4, successive calls give base + O, base + O + 4, base
    // + O + 8 and so on.
    return first_ + size_ * record_++;
  }
  bool AtEnd() const { return record_ == count_; }

 private:
  int first_, size_, count_, record_ = 0;
};

}  // namespace

void TIECParamsDesc::FillTenT() {
  TRecordCursor cursor(base_, iecsbMSec);
  auto put = [&](const TQuantity& q, int phase) {
    CreateDescription(cursor.Next(), IECMeasurementAddress(q.Type, phase, q.Code), q.Coding.Sword,
                      q.Coding.Scale);
  };
  for (int phase = 0; phase < 3; ++phase)
    for (const TQuantity& q : kTenTPhase) put(q, phase);
  for (int phase = 3; phase < 6; ++phase)
    for (const TQuantity& q : kTenTLine) put(q, phase);
  // The common records all take phase 0.
  for (const TQuantity& q : kTenTCommon) put(q, 0);
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillTenT");
}

void TIECParamsDesc::FillSecondsToHours() {
  TRecordCursor cursor(base_, iecsbSec);
  auto put = [&](const TQuantity& q, int phase) {
    CreateDescription(cursor.Next(), IECMeasurementAddress(q.Type, phase, q.Code), q.Coding.Sword,
                      q.Coding.Scale);
  };
  auto runs = [&](std::span<const TQuantity> list, int phase) {
    for (const TQuantity& q : list)
      for (int k = 0; k < kHarmonics; ++k) put({q.Type, q.Code + k, q.Coding}, phase);
  };
  for (int phase = 0; phase < 3; ++phase) {
    for (const TQuantity& q : kSecPhase) put(q, phase);
    runs(kSecPhaseRuns, phase);
  }
  for (int phase = 3; phase < 6; ++phase) {
    for (const TQuantity& q : kSecLine) put(q, phase);
    runs(kSecLineRuns, phase);
  }
  for (const TQuantity& q : kSecCommon) put(q, 0);
  runs(kSecTotalRuns, 0);
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillSecondsToHours");
}

void TIECParamsDesc::FillStatistics() {
  TRecordCursor cursor(base_, iecsbDay);
  auto put = [&](int kind, int phase, int variant, int code, TCoding coding) {
    CreateDescription(cursor.Next(), IECStatisticsAddress(kind, phase, variant, code), coding.Sword,
                      coding.Scale);
  };
  auto six = [&](int phase, int code, int variant) {
    for (int kind : kSixKinds) put(kind, phase, variant, code, kFloat);
  };
  auto four = [&](int phase, int code, int variant) {
    for (int kind : kFourKinds) put(kind, phase, variant, code, kFloat);
  };
  // Marked-value counts over 1 … 7 days.
  auto counts = [&](int phase, int firstCode) {
    // counts(phase, 114) writes codes 115 … 121 with the word coding, kind 0 and variant 0.
    for (int n = 1; n <= 7; ++n) put(0, phase, 0, firstCode + n, kWord);
  };
  for (int phase = 0; phase < 6; ++phase) {
    six(phase, 0, 0);  // "@dU" ^I^I
    six(phase, 0, 1);  // "@dU" ^I
    six(phase, 1, 0);  // "@dU(1)"
    six(phase, 1, 1);
    four(phase, 2, 0);  // "@dU~(~+~)"
    four(phase, 2, 1);
    four(phase, 3, 0);  // "@dU~(~-~)"
    four(phase, 3, 1);
    four(phase, 7, 0);    // "K~U"
    four(phase, 108, 0);  // "P~s~t "
    four(phase, 109, 0);  // "P~l~t "
    // n = 2 … 50 gives codes 8 … 56, and m = 1 … 49 gives codes 57 … 105, four kinds each.
    for (int n = 2; n <= 50; ++n) four(phase, n + 6, 0);
    for (int m = 1; m <= 49; ++m) four(phase, m + 56, 0);
    for (int code : {110, 111, 114})  // "@S @Dt~п", "@S @Dt~п~е~р", "@S @Dt~п~р", ^I^I then ^I
      for (int variant : {0, 1}) put(0, phase, variant, code, kFloat);
    counts(phase, 114);  // the phase voltage
  }
  // After the six phase passes come the common records, all at phase 0.
  six(0, 4, 0);  // "@dU1"
  six(0, 4, 1);
  six(0, 107, 0);              // "@DF"
  four(0, 5, 0);               // "K~0~u"
  four(0, 6, 0);               // "K~2~u"
  for (int code : {112, 113})  // "TC…~р~а~б", "TC…~п~р~о~с~т"
    for (int variant : {0, 1}) put(0, 0, variant, code, kFloat);
  counts(0, 121);  // "a~в~c"
  counts(0, 128);  // "F"
  counts(0, 135);  // "Непр-ть изм."
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillStatistics");
}

void TIECParamsDesc::FillPower() {
  // Both power sub-blocks get the same 27 addresses: codes 1 … 9 at phase 0, code 9 at phases 1
  // and 2, then codes 10 … 25.
  for (TIECSubBlock subBlock : {iecsbPowerA, iecsbPowerB}) {
    TRecordCursor cursor(base_, subBlock);
    auto put = [&](int phase, int code) {
      CreateDescription(cursor.Next(), IECMeasurementAddress(kPower, phase, code), kFloat.Sword,
                        kFloat.Scale);
    };
    for (int code = 1; code <= 9; ++code) put(0, code);
    put(1, 9);
    put(2, 9);
    for (int code = 10; code <= 25; ++code) put(0, code);
    CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillPower");
  }
}

void TIECParamsDesc::FillEnergy(int offset, int correction) {
  // The sub-block is chosen from the offset, so only the two energy offsets give a meaningful
  // cursor.
  TRecordCursor cursor(base_,
                       offset == kIECBlockRuns[iecsbEnergy].Offset ? iecsbEnergy : iecsbEnergyCorrection);
  auto run = [&](int type, std::span<const int> codes) {
    for (int code : codes)
      CreateDescription(cursor.Next(), IECMeasurementAddress(type, 0, code) + correction, kFloat.Sword,
                        kFloat.Scale);
  };
  run(5, kEnergyTotalCodes);
  run(7, kEnergyRunCodes);
  run(9, kEnergyRunCodes);
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillEnergy");
}

void TIECParamsDesc::FillEvents() {
  TRecordCursor cursor(base_, iecsbSurge);
  // Phases 0 … 6 with seven quantities each make 49 records.
  for (int phase = 0; phase < 7; ++phase)
    for (const auto& [type, code] : kEventQuantities)
      CreateDescription(cursor.Next(), IECMeasurementAddress(type, phase, code), kFloat.Sword, kFloat.Scale);
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillEvents");
}

void TIECParamsDesc::FillFlicker() {
  TRecordCursor cursor(base_, iecsbFlicker);
  // Code is the outer loop, so all six phases of 111 come before those of 112, 12 records in all.
  for (int code : {111, 112})  // "P~S~t", "P~L~t"
    for (int phase = 0; phase < 6; ++phase)
      CreateDescription(cursor.Next(), IECMeasurementAddress(kVoltage, phase, code), kFloat.Sword,
                        kFloat.Scale);
  CheckPostConditions(cursor.AtEnd(), "TIECParamsDesc.FillFlicker");
}

const TIECParamDescElement* TIECParamsDesc::Element(int parameterIndex) const {
  const int slot = parameterIndex - base_;
  // Null outside the block, and also for any index that is not a record's first parameter.
  if (slot < 0 || slot >= IECChannelBlockSize) return nullptr;
  return slots_[slot].get();
}

int TIECParamsDesc::RecordSizeAt(int subBlockFirst) const {
  const int offset = subBlockFirst - base_;
  // The record size of the run containing the offset, or 0 when the index lies in none.
  for (const TIECBlockRun& run : kIECBlockRuns)
    if (offset >= run.Offset && offset < run.Offset + run.Records * run.RecordSize) return run.RecordSize;
  return 0;
}

const TIECParamDescElement* TIECParamsDesc::RecordOf(int subBlockFirst, int count, int parameterIndex) const {
  const int size = RecordSizeAt(subBlockFirst);
  // With size 4, first F and count 3: F, F + 4 and F + 8 resolve, while F + 2 and F + 12 give
  // null.
  if (size == 0 || parameterIndex < subBlockFirst || parameterIndex >= subBlockFirst + count * size ||
      (parameterIndex - subBlockFirst) % size != 0)
    return nullptr;
  return Element(parameterIndex);
}

namespace {

template <class TList, class TMake>
std::unique_ptr<TList> BuildList(const TIECParamsDesc& desc, int first, int count, int recordSize,
                                 const char* missing, TMake make) {
  auto list = std::make_unique<TList>();
  for (int r = 0; r < count; ++r) {
    const TIECParamDescElement* element = desc.Element(first + r * recordSize);
    if (element == nullptr) throw Exception(missing);
    list->Add(make(*element));
  }
  return list;
}

}  // namespace

std::unique_ptr<TIECParamLimitList> TIECParamsDesc::BuildLimitList(int subBlockFirst, int count) const {
  // Step 4 matches the limit record: activity, mode, lower and upper.
  return BuildList<TIECParamLimitList>(
      *this, subBlockFirst, count, 4, "Не найдено описание параметра МЭК с лимитами",
      [](const TIECParamDescElement& e) {
        return std::make_unique<TIECParamLimit>(e.Index, e.Label, e.IECAddress, e.Sword, e.ScaleKind);
      });
}

std::unique_ptr<TIECParamIncrementList> TIECParamsDesc::BuildIncrementList(int subBlockFirst,
                                                                           int count) const {
  // Step 3 matches the increment record: activity, mode and increment.
  return BuildList<TIECParamIncrementList>(
      *this, subBlockFirst, count, 3, "Не найдено описание параметра МЭК с приращениями",
      [](const TIECParamDescElement& e) {
        return std::make_unique<TIECParamIncrement>(e.Index, e.Label, e.IECAddress);
      });
}

std::unique_ptr<TIECParamSimpleList> TIECParamsDesc::BuildSimpleList(int subBlockFirst, int count) const {
  // Step 2 matches a record of activity and the mode byte.
  return BuildList<TIECParamSimpleList>(
      *this, subBlockFirst, count, 2, "Не найдено описание простого параметра МЭК",
      [](const TIECParamDescElement& e) {
        return std::make_unique<TIECParamSimple>(e.Index, e.Label, e.IECAddress);
      });
}
