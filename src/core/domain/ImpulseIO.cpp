/*
 * Decodes and encodes the impulse-output records: 4 bytes of energy setting per output, and per
 * output 20 condition entries of 13 bytes. Reading keeps each record's raw bytes and its decoded
 * fields, so a write can give back the original bytes when nothing has changed. Only when
 * something has changed are the fields packed anew. An edit from the panel goes through
 * ChangeCondition. That call first puts the fields into Canonical form, then runs Validate, then
 * checks for duplicates, so that a condition entered by hand compares equal to the same condition
 * read from the meter.
 */
#include "core/domain/ImpulseIO.h"

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/names/MeasuredParams.h"

namespace {

// Little-endian, low byte first: bytes 0x34, 0x12 give 0x1234.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// memcpy reads the 4 bytes as a float in host byte order without an aligned pointer.
float GetFloat(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void PutFloat(uint8_t* p, float v) { std::memcpy(p, &v, sizeof v); }

// Bits of the states-and-signs byte.
constexpr int kState3Shift = 0, kState1Shift = 2, kState2Shift = 4;
// Each state takes two bits (State3 bits 0-1, State1 bits 2-3, State2 bits 4-5); Sign1 is bit 6
// and Sign2 bit 7.
constexpr uint8_t kSign1Bit = 0x40, kSign2Bit = 0x80;

// The groups that supply quantities for conditions.
bool ConditionGroup(int group) {
  // A record whose group fails this test gets no catalogue lookup, so its Quantity stays null and
  // it counts as unknown once read.
  return (group >= mpgVoltage && group <= mpgPower) || group == mpgImpulseInputs || group == mpgTimeUnits;
}

// Compares bit patterns, so a NaN equals itself and 0.0 differs from -0.0, unlike the == that
// IsEqual uses.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameFields(const TOutLogicalFields& a, const TOutLogicalFields& b) {
  return a.Quantity == b.Quantity && a.Group == b.Group && a.Phase == b.Phase && a.State1 == b.State1 &&
         a.State2 == b.State2 && a.State3 == b.State3 && SameBits(a.UpperBound, b.UpperBound) &&
         SameBits(a.LowerBound, b.LowerBound) && a.Sign1 == b.Sign1 && a.Sign2 == b.Sign2 &&
         a.LogChanges == b.LogChanges;
}

// Throws EListError for an index outside 0 .. N - 1 before touching the array.
template <class T, size_t N>
T& CheckedItem(std::array<T, N>& items, int index) {
  if (index < 0 || index >= static_cast<int>(N)) throw EListError(index);
  return items[index];
}

}  // namespace

// --- modes and lists ---

const TCodeList& ImpulseOutModes() {
  static const TCodeList list = {{iomMeter, "Управляется прибором"},
                                 {iomEnergy, "Генерация импульсов по энергии"},
                                 {iomConditions, "Анализ условий"}};
  return list;
}

uint8_t ImpulseOutModeByte(uint8_t previous, int mode) {
  // Bit 7 of the previous byte survives. For example, previous 0x81 with mode 2 gives 0x82.
  return static_cast<uint8_t>((previous & ~ImpulseOutModeMask) | (mode & ImpulseOutModeMask));
}

const TCodeList& EnergyQuantities() {
  static const TCodeList list = {{0, "Wa+"}, {1, "Wa-"}, {2, "Wp1"}, {3, "Wp2"},  {4, "Wp3"},  {5, "Wp4"},
                                 {6, "Ws+"}, {7, "Ws-"}, {9, "Wp+"}, {10, "Wp-"}, {11, "Wpl"}, {12, "Wpc"}};
  return list;
}

// --- energy ---

void TOneOutEneregy::SetValue(uint32_t value) {
  // Value 0x030201 gives Code 1, Duration1 2 and Duration0 3; bits above the third byte are
  // dropped.
  Code = static_cast<uint8_t>(value);
  Duration1 = static_cast<uint8_t>(value >> 8);
  Duration0 = static_cast<uint8_t>(value >> 16);
}

// The reverse of SetValue: 1 + 2 × 256 + 3 × 65536 = 0x030201.
uint32_t TOneOutEneregy::Value() const { return Code + Duration1 * 256u + Duration0 * 65536u; }

void TOneOutEneregy::StoreChoice(uint8_t code) {
  Code = code;
  Duration1 = 0;
  Duration0 = 0;
}

std::string TOneOutEneregy::HiddenBytesText() const {
  if (!HasHiddenBytes()) return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "Байты 1-3, неизвестные программе:";
  // Each of bytes 1, 2 and 3 is written as two upper-case hex digits after a space.
  for (uint8_t b : {Duration1, Duration0, unused_}) {
    text += ' ';
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

void TOneOutEneregy::ReadRecord(const uint8_t* record) {
  Code = record[0];
  Duration1 = record[1];
  Duration0 = record[2];
  unused_ = record[3];
}

void TOneOutEneregy::WriteRecord(uint8_t* record) const {
  record[0] = Code;
  record[1] = Duration1;
  record[2] = Duration0;
  record[3] = unused_;
}

TOneOutEneregy& TAllOutsEnergy::Items(int index) { return CheckedItem(outs_, index); }
const TOneOutEneregy& TAllOutsEnergy::Items(int index) const {
  // The const_cast only lets the const overload reuse CheckedItem; the result is handed out as
  // const.
  return CheckedItem(const_cast<std::array<TOneOutEneregy, ImpulseOutCount>&>(outs_), index);
}

void TAllOutsEnergy::ReadRecord(const uint8_t* record) {
  for (int i = 0; i < ImpulseOutCount; ++i) outs_[i].ReadRecord(record + i * TOneOutEneregy::RecordSize);
}

void TAllOutsEnergy::WriteRecord(uint8_t* record) const {
  for (int i = 0; i < ImpulseOutCount; ++i) outs_[i].WriteRecord(record + i * TOneOutEneregy::RecordSize);
}

// --- one condition ---

void TOneOutLogicalParam::Assign(const TOneOutLogicalParam& source) { *this = source; }

void TOneOutLogicalParam::Reset() { *this = TOneOutLogicalParam(); }

// The fields are decoded first and normalised second: an unknown group leaves Quantity null, and a
// quantity without phases gets phNone. Only then are the record and the fields saved, so
// UnchangedSinceRead compares against the normalised fields.
bool TOneOutLogicalParam::ReadRecord(const uint8_t* record) {
  Group = record[0];
  Phase = record[1];
  const uint8_t bits = record[4];
  State3 = (bits >> kState3Shift) & 3;
  State1 = (bits >> kState1Shift) & 3;
  State2 = (bits >> kState2Shift) & 3;
  Sign1 = (bits & kSign1Bit) != 0;
  Sign2 = (bits & kSign2Bit) != 0;
  Quantity =
      ConditionGroup(Group) ? TMeasuredParamCatalogue::Instance().Lookup(Group, Get16(record + 2)) : nullptr;
  if (HasQuantityWithoutPhases()) Phase = phNone;
  UpperBound = GetFloat(record + 5);
  LowerBound = GetFloat(record + 9);
  // Taken from raw byte 1 whatever the group, so for a per-phase quantity, phase 0 also reads as
  // logging.
  LogChanges = record[1] == 0;

  read_ = true;
  std::memcpy(record_.data(), record, RecordSize);
  readFields_ = *this;
  return LogChanges;
}

// Bytes 2-3 of the saved record, which for an unknown condition is the code the catalogue lacks.
uint16_t TOneOutLogicalParam::ReadCode() const { return read_ ? Get16(record_.data() + 2) : EndMarkerCode; }

// Packs the fields and reads them back, so the rules of both Pack and ReadRecord apply. For
// example, a pulse input with LogChanges set gets byte 1 = 0 and so Phase 0. Fields without a
// quantity are returned unchanged, and the result is only the TOutLogicalFields part of `back`.
TOutLogicalFields TOneOutLogicalParam::Canonical(const TOutLogicalFields& fields) {
  if (fields.Quantity == nullptr) return fields;
  TOneOutLogicalParam packed;
  static_cast<TOutLogicalFields&>(packed) = fields;
  std::array<uint8_t, RecordSize> record{};
  packed.Pack(record.data());
  TOneOutLogicalParam back;
  back.ReadRecord(record.data());
  return back;
}

bool TOneOutLogicalParam::HasQuantityWithoutPhases() const {
  return Quantity != nullptr && !IsPulseInput() && !Quantity->Indexed;
}

// Compares with SameFields, so a bound set back to its read value counts as unchanged.
bool TOneOutLogicalParam::UnchangedSinceRead() const { return read_ && SameFields(*this, readFields_); }

void TOneOutLogicalParam::WriteRecord(uint8_t* record) {
  if (UnchangedSinceRead()) {
    std::memcpy(record, record_.data(), RecordSize);
    return;
  }
  // The phase is set to the byte Pack will write, so the fields held match the record afterwards.
  if (Quantity != nullptr && IsPulseInput()) Phase = LogChanges ? 0 : 1;
  Pack(record);
}

// Zeroing first makes the unused bytes of a changed entry 0, and a quantity-less entry is just the
// end marker at bytes 2-3. Byte 1 is the logging flag for a pulse input (0 means log), the phase
// for an indexed quantity, and 0 otherwise.
void TOneOutLogicalParam::Pack(uint8_t* record) const {
  std::memset(record, 0, RecordSize);
  if (Quantity == nullptr) {
    Put16(record + 2, EndMarkerCode);
    return;
  }
  record[0] = Group;
  if (IsPulseInput())
    record[1] = LogChanges ? 0 : 1;
  else
    record[1] = Quantity->Indexed ? Phase : 0;
  Put16(record + 2, Quantity->Code);
  // Each state is masked to two bits, so a value above 3 cannot spill into the neighbouring state
  // or the sign bits.
  uint8_t bits = static_cast<uint8_t>((State3 & 3) << kState3Shift | (State1 & 3) << kState1Shift |
                                      (State2 & 3) << kState2Shift);
  if (Sign1) bits |= kSign1Bit;
  if (Sign2) bits |= kSign2Bit;
  record[4] = bits;
  PutFloat(record + 5, UpperBound);
  PutFloat(record + 9, LowerBound);
}

float TOneOutLogicalParam::RangeMinimum() const { return Quantity ? Quantity->Minimum : 0.0f; }
float TOneOutLogicalParam::RangeMaximum() const { return Quantity ? Quantity->Maximum : 0.0f; }

int TOneOutLogicalParam::Validate() const {
  // The order check comes first, so reversed bounds report 1 even when they are also out of range.
  // Equal range ends, including 0 and 0 without a quantity, accept any ordered bounds. For
  // example, range 0 to 100 with bounds 50 to 150 gives 2.
  if (UpperBound < LowerBound) return 1;
  const float lo = RangeMinimum(), hi = RangeMaximum();
  if (lo == hi) return 0;
  const bool inside = LowerBound >= lo && LowerBound <= hi && UpperBound >= lo && UpperBound <= hi;
  return inside ? 0 : 2;
}

std::string TOneOutLogicalParam::ValidationText(int result) const {
  switch (result) {
    case 1:
      return "Неверное значение границ. Нижняя граница не должна превышать верхнюю.";
    case 2:
      return Format("Выход границ(ы) за допустимые пределы (от %s до %s).",
                    {RangeMinimumText(), RangeMaximumText()});
    default:
      return {};
  }
}

bool TOneOutLogicalParam::IsEqual(const TOneOutLogicalParam& other) const {
  return Quantity == other.Quantity && Group == other.Group && Phase == other.Phase &&
         State1 == other.State1 && State2 == other.State2 && State3 == other.State3 &&
         UpperBound == other.UpperBound && LowerBound == other.LowerBound && Sign1 == other.Sign1 &&
         Sign2 == other.Sign2 && LogChanges == other.LogChanges;
}

namespace {
const char* YesNo(bool v) { return v ? "да" : "нет"; }
}  // namespace

std::string TOneOutLogicalParam::ParameterText() const {
  if (Quantity != nullptr) return Quantity->NumberedSymbol;
  // The group is in the "Модуль" column beside it.
  if (IsUnknown()) return "Неизвестный параметр № " + std::to_string(ReadCode());
  return {};
}

std::string TOneOutLogicalParam::ModuleText() const {
  const std::string_view name = MeasuredParamGroupName(Group);
  return name.empty() ? "Измеритель № " + std::to_string(Group) : std::string(name);
}

std::string TOneOutLogicalParam::PhaseText() const {
  // A pulse input, a missing quantity or a quantity without phases shows "-".
  if (IsPulseInput() || Quantity == nullptr || !Quantity->Indexed) return "-";
  return std::string(PhaseNodeName(Phase));
}

std::string TOneOutLogicalParam::State1Text() const { return IntToStr(State1); }
std::string TOneOutLogicalParam::State2Text() const { return IsPulseInput() ? "-" : IntToStr(State2); }
std::string TOneOutLogicalParam::State3Text() const { return IntToStr(State3); }

std::string TOneOutLogicalParam::LowerBoundText() const {
  // Pulse input bounds show as whole numbers, other bounds with four decimals.
  return FormatFloat(IsPulseInput() ? "0" : "0.0000", LowerBound);
}
std::string TOneOutLogicalParam::UpperBoundText() const {
  return FormatFloat(IsPulseInput() ? "0" : "0.0000", UpperBound);
}

std::string TOneOutLogicalParam::LogChangesText() const { return IsPulseInput() ? YesNo(LogChanges) : "-"; }
std::string TOneOutLogicalParam::Sign1Text() const { return YesNo(Sign1); }
std::string TOneOutLogicalParam::Sign2Text() const { return YesNo(Sign2); }
std::string TOneOutLogicalParam::RangeMinimumText() const { return FormatFloat("0.0000", RangeMinimum()); }
std::string TOneOutLogicalParam::RangeMaximumText() const { return FormatFloat("0.0000", RangeMaximum()); }

std::string DecimalsPattern(int decimals) {
  switch (decimals) {
    case 1:
      return "0.0";
    case 2:
      return "0.00";
    case 3:
      return "0.000";
    case 4:
      return "0.0000";
    default:
      return "0";
  }
}

// --- one output ---

int TOneOutLogical::Add() {
  if (!CanAdd()) return -1;
  // Each condition is held by unique_ptr, so erasing or appending does not move a condition
  // already handed out by reference.
  items_.push_back(std::make_unique<TOneOutLogicalParam>());
  return Count() - 1;
}

TOneOutLogicalParam& TOneOutLogical::Items(int index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  return *items_[index];
}

const TOneOutLogicalParam& TOneOutLogical::Items(int index) const {
  // The const overload reuses the checked non-const one; the result is handed out as const.
  return const_cast<TOneOutLogical*>(this)->Items(index);
}

void TOneOutLogical::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(index);
  items_.erase(items_.begin() + index);
}

void TOneOutLogical::Clear() { items_.clear(); }

int TOneOutLogical::FindEqual(const TOneOutLogicalParam& condition) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->IsEqual(condition)) return i;
  return -1;
}

TConditionEdit TOneOutLogical::AddCondition(const TOutLogicalFields& fields) {
  // The full-list check comes before the field checks, so a full list reports it is full even for
  // an invalid condition.
  if (!CanAdd()) return {-1, "Список условий выхода заполнен: не более 20 условий."};
  return ChangeCondition(-1, fields);
}

TConditionEdit TOneOutLogical::ChangeCondition(int index, const TOutLogicalFields& fields) {
  if (fields.Quantity == nullptr)
    return {-1, "Параметр не выбран. Выберите параметр из списка возможных параметров."};
  TOneOutLogicalParam condition;
  // Only the TOutLogicalFields part is assigned, so `condition` has no read record and Validate
  // and IsEqual see the canonical fields.
  static_cast<TOutLogicalFields&>(condition) = TOneOutLogicalParam::Canonical(fields);
  const int result = condition.Validate();
  if (result != 0) return {-1, condition.ValidationText(result)};
  // The row being changed is skipped, so saving a condition unchanged is not refused as its own
  // duplicate; the message numbers rows from 1.
  for (int i = 0; i < Count(); ++i)
    if (i != index && items_[i]->IsEqual(condition))
      return {-1, Format("Такой параметр у данного выхода уже существует (параметр №%d).", {i + 1})};
  // Index -1 appends a row. If the list is full, Add gives -1 and Items throws EListError.
  if (index < 0) index = Add();
  // Assigning only the fields keeps the row's read record and read fields, so changing it back
  // makes it unchanged again.
  static_cast<TOutLogicalFields&>(Items(index)) = condition;
  return {index, {}};
}

void TOneOutLogical::ReadRecord(const uint8_t* record) {
  Clear();
  for (int e = 0; e < MaxConditions; ++e) {
    const uint8_t* entry = record + e * TOneOutLogicalParam::RecordSize;
    // Reading stops at the first end marker; entries behind it live only in record_.
    if (Get16(entry + 2) == TOneOutLogicalParam::EndMarkerCode) break;
    Items(Add()).ReadRecord(entry);
  }
  read_ = true;
  readCount_ = Count();
  std::memcpy(record_.data(), record, RecordSize);
}

// Entries are built in `out` first. A condition that wrote an end marker is zeroed and its slot
// reused, so later conditions move up.
void TOneOutLogical::WriteRecord(uint8_t* record) {
  std::array<uint8_t, RecordSize> out{};
  int written = 0;
  for (auto& condition : items_) {
    if (written == MaxConditions) break;
    uint8_t* entry = out.data() + written * TOneOutLogicalParam::RecordSize;
    condition->WriteRecord(entry);
    if (Get16(entry + 2) == TOneOutLogicalParam::EndMarkerCode) {
      std::memset(entry, 0, TOneOutLogicalParam::RecordSize);
      continue;
    }
    ++written;
  }
  const size_t used = static_cast<size_t>(written) * TOneOutLogicalParam::RecordSize;
  // When the list matches what was read in count and bytes, the saved record is written whole,
  // including the bytes behind the end marker.
  if (read_ && written == readCount_ && std::memcmp(out.data(), record_.data(), used) == 0) {
    std::memcpy(record, record_.data(), RecordSize);
    return;
  }
  // For example, 3 conditions fill bytes 0-38; entries 3 to 19 get 0xFFFF at bytes 2-3 and zero
  // elsewhere.
  for (int e = written; e < MaxConditions; ++e)
    Put16(out.data() + e * TOneOutLogicalParam::RecordSize + 2, TOneOutLogicalParam::EndMarkerCode);
  std::memcpy(record, out.data(), RecordSize);
}

// --- all outputs ---

TOneOutLogical& TAllOutsLogical::Items(int index) { return CheckedItem(outs_, index); }
const TOneOutLogical& TAllOutsLogical::Items(int index) const {
  return CheckedItem(const_cast<std::array<TOneOutLogical, ImpulseOutCount>&>(outs_), index);
}

void TAllOutsLogical::ReadRecord(const uint8_t* record) {
  // Each output reads its own 260-byte slice, 2080 bytes for all eight.
  for (int i = 0; i < ImpulseOutCount; ++i) outs_[i].ReadRecord(record + i * TOneOutLogical::RecordSize);
}

void TAllOutsLogical::WriteRecord(uint8_t* record) {
  for (int i = 0; i < ImpulseOutCount; ++i) outs_[i].WriteRecord(record + i * TOneOutLogical::RecordSize);
}
