/*
 * Packs and unpacks the IEC list commands. Each concrete class returns one TIECWireList (a
 * sub-block, its records and the element kind). The shared base turns that list into the first
 * parameter of every element and then copies element by element between storage and the data
 * block. ChannelBases decides whether one channel's block or both are walked, and the count check
 * in ElementRecords ties each list's length to the data size in Info. IECCommandRows lists the
 * seventeen commands, and IECCommandsRegistrations derives from those rows which command owns each
 * parameter of both channel blocks.
 */
#include "core/lum/LumCommandsIEC.h"

#include <cstring>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/params/ParameterIndexes.h"

// The state byte plus two 16-bit words (5), plus two floats (9), plus one float (5), or the state
// byte alone (1).
int IECElementSize(TIECElementKind kind) {
  switch (kind) {
    case TIECElementKind::WordLimits:
      return 5;
    case TIECElementKind::FloatLimits:
      return 9;
    case TIECElementKind::Increment:
      return 5;
    case TIECElementKind::Simple:
      return 1;
  }
  // Reached only for a value outside the four enumerators.
  throw ECaseOutOfBounds("IECElementSize");
}

namespace {

using K = TIECElementKind;
using D = TLumDirections;

// The text is thrown by ElementRecords when the record count does not fit the data size. Here 150
// bytes / (2 channels * 5) must equal 15 records.
const TIECWireList kMSecWord{
    iecsbMSec, IECMSecWordRecords, K::WordLimits,
    "Некорректное заполнение массива SWord-пар-ров МЭК 10-500мс. Обратитесь к разработчикам"};
// 720 / (2 * 9) requires 40 records.
const TIECWireList kMSecFloat{
    iecsbMSec, IECMSecFloatRecords, K::FloatLimits,
    "Некорректное заполнение массива Float-пар-ров МЭК 10-500мс. Обратитесь к разработчикам"};
// Used by the one-channel socket commands: 5440 / (1 * 5) requires 1088 records.
const TIECWireList kSecWord{
    iecsbSec, IECSecWordRecords, K::WordLimits,
    "Некорректное заполнение массива SWord-пар-ров МЭК 1с-2ч. Обратитесь к разработчикам"};
// 5877 / (1 * 9) requires 653 records.
const TIECWireList kSecFloat{
    iecsbSec, IECSecFloatRecords, K::FloatLimits,
    "Некорректное заполнение массива Float-пар-ров МЭК 1с-2ч. Обратитесь к разработчикам"};
// Energy and its correction share IECEnergyRecords but differ in sub-block; 610 / (2 * 5) requires
// 61 records.
const TIECWireList kEnergy{
    iecsbEnergy, IECEnergyRecords, K::Increment,
    "Некорректное заполнение массива пар-ров МЭК для энергии. Обратитесь к разработчикам"};
const TIECWireList kEnergyCorrection{
    iecsbEnergyCorrection, IECEnergyRecords, K::Increment,
    "Некорректное заполнение массива пар-ров МЭК для энергии. Обратитесь к разработчикам"};
// Both power lists share IECPowerRecords; 54 / (2 * 1) requires 27 records.
const TIECWireList kPowerA{
    iecsbPowerA, IECPowerRecords, K::Simple,
    "Некорректное заполнение массива пар-ров МЭК для профиля мощности. Обратитесь к разработчикам"};
const TIECWireList kPowerB{
    iecsbPowerB, IECPowerRecords, K::Simple,
    "Некорректное заполнение массива пар-ров МЭК для профиля мощности. Обратитесь к разработчикам"};
// The day word list is packed per channel, so 2753 / 1 requires 2753 records; the day float
// command, with both channels, needs 80 / 2 = 40.
const TIECWireList kDayWord{
    iecsbDay, IECDayWordRecords, K::Simple,
    "Некорректное заполнение массива SWord-пар-ров МЭК за сутки. Обратитесь к разработчикам"};
const TIECWireList kDayFloat{
    iecsbDay, IECDayFloatRecords, K::Simple,
    "Некорректное заполнение массива Float-пар-ров МЭК за сутки. Обратитесь к разработчикам"};
// 56 / (2 * 1) requires 28 records, and the float list below needs 42 / 2 = 21.
const TIECWireList kSurgeWord{
    iecsbSurge, IECSurgeWordRecords, K::Simple,
    "Некорректное заполнение массива SWord-пар-ров МЭК для Провалов/перенапряжений/колебаний. "
    "Обратитесь к разработчикам"};
const TIECWireList kSurgeFloat{
    iecsbSurge, IECSurgeFloatRecords, K::Simple,
    "Некорректное заполнение массива Float-пар-ров МЭК для Провалов/перенапряжений/колебаний. "
    "Обратитесь к разработчикам"};
// Each flicker list needs 12 / (2 * 1) = 6 records.
const TIECWireList kShortTermFlicker{
    iecsbFlicker, IECShortTermFlickerRecords, K::Simple,
    "Некорректное заполнение массива пар-ров МЭК для доз фликера. Обратитесь к разработчикам"};
const TIECWireList kLongTermFlicker{
    iecsbFlicker, IECLongTermFlickerRecords, K::Simple,
    "Некорректное заполнение массива пар-ров МЭК для доз фликера. Обратитесь к разработчикам"};

// The word form of a 16-bit limit: 100, signed, except the two 1 s – 2 h records of their own.
TScaledWord WordForm(TIECSubBlock subBlock, int record) {
  // Only the 1 s – 2 h sub-block chooses a form per record; every other sub-block uses
  // IECMSecWordForm.
  return subBlock == iecsbSec ? IECSecWordForm(record) : IECMSecWordForm;
}

// Writes the low byte first whatever the host order: 0x1234 becomes 34 12.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// The inverse of Put16.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// --- the base ---

std::vector<int> TLumCommandIECCustomParams::ChannelBases() const {
  // A per-channel command packs only its own block; otherwise channel 1 then channel 2, which
  // fixes the element order in the data block.
  if (SocketBase() >= 0) return {SocketBase()};
  return {pi::IECChannel1First, pi::IECChannel2First};
}

// Each element's first parameter is base + sub-block offset + record * record size. For example,
// with offset O, record size 4 and record 3 it is base + O + 12. The outer loop over bases puts
// all of channel 1's elements before channel 2's.
std::vector<int> TLumCommandIECCustomParams::ElementRecords() const {
  const TIECWireList& list = WireList();
  const std::vector<int> bases = ChannelBases();
  const std::span<const int> records = list.Records();
  // The number of records per channel the data block holds; e.g. 150 / (2 * 5) = 15.
  const size_t expected = DataSize() / (bases.size() * IECElementSize(list.Element));
  if (records.size() != expected) throw Exception(list.CountError);
  // The run, chosen by sub-block, gives where that sub-block starts inside a channel block and how
  // many parameters each record has.
  const TIECBlockRun& run = kIECBlockRuns[list.SubBlock];
  std::vector<int> out;
  out.reserve(records.size() * bases.size());
  for (int base : bases)
    for (int r : records) out.push_back(base + run.Offset + r * run.RecordSize);
  return out;
}

// Per record, first is the activity flag, first+1 the send mode, and first+2 and first+3 the
// limits or increment; p advances one element size per element.
void TLumCommandIECCustomParams::GatherParameters() {
  const TIECWireList& list = WireList();
  const std::span<const int> records = list.Records();
  const TTypedStorageElements typed(&Storage());
  const std::vector<int> firsts = ElementRecords();
  const int size = IECElementSize(list.Element);
  auto refuse = [&](int index) {
    throw Exception(
        Format("%s.GatherParameters. Значение параметра с индексом %d не помещается в поле данных.",
               {ClassName(), index}));
  };
  uint8_t* p = Data();
  for (size_t e = 0; e < firsts.size(); ++e, p += size) {
    const int first = firsts[e];
    const uint8_t mode = typed.Byte(first + 1).Value();
    // Bit 0 of the state byte is taken by activity, so a mode of 0x80 or more is refused, naming
    // the mode parameter's index.
    if (mode > 0x7F) refuse(first + 1);
    // Active with mode 5 gives 1 | 5 << 1 = 0x0B.
    p[0] = static_cast<uint8_t>((typed.Boolean(first).Value() ? 1 : 0) | mode << 1);
    switch (list.Element) {
      case K::WordLimits: {
        // The element list repeats the records once per channel, so e modulo the record count
        // finds the record; with 15 records, e = 17 is record index 2 of channel 2.
        const TScaledWord form = WordForm(list.SubBlock, records[e % records.size()]);
        for (int k = 0; k < 2; ++k) {
          uint16_t word = 0;
          // A limit the word form cannot hold is refused with that limit's index instead of being
          // clipped.
          if (!TryScaleToWord(typed.Float(first + 2 + k).Value(), form, word)) refuse(first + 2 + k);
          // The lower limit goes to bytes 1–2 and the upper to bytes 3–4.
          Put16(p + 1 + 2 * k, word);
        }
        break;
      }
      case K::FloatLimits:
        // The stored bytes of each float are copied as they are, four each, with no conversion.
        std::memcpy(p + 1, typed.Float(first + 2).Bytes().data(), 4);
        std::memcpy(p + 5, typed.Float(first + 3).Bytes().data(), 4);
        break;
      case K::Increment:
        std::memcpy(p + 1, typed.Float(first + 2).Bytes().data(), 4);
        break;
      // A simple element carries the state byte only.
      case K::Simple:
        break;
    }
  }
}

// Mirrors GatherParameters over the same element order and offsets, so a gather followed by a
// parse gives back the same values.
void TLumCommandIECCustomParams::ParseParameters() {
  const TIECWireList& list = WireList();
  const std::span<const int> records = list.Records();
  const TTypedStorageElements typed(&Storage());
  const std::vector<int> firsts = ElementRecords();
  const int size = IECElementSize(list.Element);
  const uint8_t* p = Data();
  for (size_t e = 0; e < firsts.size(); ++e, p += size) {
    const int first = firsts[e];
    typed.Boolean(first).SetValue(p[0] & 1);
    // The top seven bits give the mode, so a parsed mode never exceeds 0x7F, which
    // GatherParameters accepts again.
    typed.Byte(first + 1).SetValue(p[0] >> 1);
    switch (list.Element) {
      case K::WordLimits: {
        // The same per-record form as on gather, chosen the same way.
        const TScaledWord form = WordForm(list.SubBlock, records[e % records.size()]);
        for (int k = 0; k < 2; ++k)
          typed.Float(first + 2 + k).SetValue(static_cast<float>(WordToScaled(Get16(p + 1 + 2 * k), form)));
        break;
      }
      case K::FloatLimits:
        // The raw bytes go straight into the float parameters' storage.
        std::memcpy(typed.Float(first + 2).Bytes().data(), p + 1, 4);
        std::memcpy(typed.Float(first + 3).Bytes().data(), p + 5, 4);
        break;
      case K::Increment:
        std::memcpy(typed.Float(first + 2).Bytes().data(), p + 1, 4);
        break;
      case K::Simple:
        break;
    }
  }
}

// --- the seventeen ---

const TIECWireList& TLumCommandIECParamsMSecSWord::WireList() const { return kMSecWord; }
const TIECWireList& TLumCommandIECParamsMSecFloat::WireList() const { return kMSecFloat; }
// The socket classes inherit this list and differ only in SocketBase.
const TIECWireList& TLumCommandIECParamsSecSWord::WireList() const { return kSecWord; }
const TIECWireList& TLumCommandIECParamsSecFloat::WireList() const { return kSecFloat; }
const TIECWireList& TLumCommandIECParamsEnergyFloat::WireList() const { return kEnergy; }
const TIECWireList& TLumCommandIECParamsEnergyCorrectionFloat::WireList() const { return kEnergyCorrection; }
const TIECWireList& TLumCommandIECParamsPowerAFloat::WireList() const { return kPowerA; }
const TIECWireList& TLumCommandIECParamsPowerBFloat::WireList() const { return kPowerB; }
const TIECWireList& TLumCommandIECParamsDaySWord::WireList() const { return kDayWord; }
const TIECWireList& TLumCommandIECParamsDayFloat::WireList() const { return kDayFloat; }
const TIECWireList& TLumCommandIECParamsSurgeSWord::WireList() const { return kSurgeWord; }
const TIECWireList& TLumCommandIECParamsSurgeFloat::WireList() const { return kSurgeFloat; }
const TIECWireList& TLumCommandIECParamsShortTermFlicker::WireList() const { return kShortTermFlicker; }
const TIECWireList& TLumCommandIECParamsLongTermFlicker::WireList() const { return kLongTermFlicker; }

// Overriding SocketBase makes ChannelBases return a single base; channel 2's commands have codes
// of their own (52, 56, 54).
int TLumCommandIECSocket1ParamsSecSWord::SocketBase() const { return pi::IECChannel1First; }
int TLumCommandIECSocket2ParamsSecSWord::SocketBase() const { return pi::IECChannel2First; }
int TLumCommandIECSocket1ParamsSecFloat::SocketBase() const { return pi::IECChannel1First; }
int TLumCommandIECSocket2ParamsSecFloat::SocketBase() const { return pi::IECChannel2First; }
int TLumCommandIECSocket1ParamsDaySWord::SocketBase() const { return pi::IECChannel1First; }
int TLumCommandIECSocket2ParamsDaySWord::SocketBase() const { return pi::IECChannel2First; }

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields (the
// lists move the fields themselves).
const TLumCommandInfo TLumCommandIECParamsMSecSWord::Info{10,     25,           1,       150, 0,
                                                          {4, 0}, D::ReadWrite, nullptr, {}};
// The field tables are empty, so changing a data size here without its record list makes
// ElementRecords throw the list's text on the next gather or parse.
const TLumCommandInfo TLumCommandIECParamsMSecFloat::Info{10,     26,           1,       720, 0,
                                                          {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket1ParamsSecSWord::Info{10,     27,           1,       5440, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket2ParamsSecSWord::Info{10,     52,           1,       5440, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket1ParamsSecFloat::Info{10,     28,           1,       5877, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket2ParamsSecFloat::Info{10,     56,           1,       5877, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket1ParamsDaySWord::Info{10,     32,           1,       2753, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECSocket2ParamsDaySWord::Info{10,     54,           1,       2753, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsDayFloat::Info{10, 58, 1, 80, 0, {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsEnergyFloat::Info{10,     29,           1,       610, 0,
                                                            {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsEnergyCorrectionFloat::Info{10,     57,           1,       610, 0,
                                                                      {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsPowerAFloat::Info{10,     30,           1,       54, 0,
                                                            {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsPowerBFloat::Info{10,     31,           1,       54, 0,
                                                            {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsSurgeSWord::Info{10,     33,           1,       56, 0,
                                                           {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsSurgeFloat::Info{10,     34,           1,       42, 0,
                                                           {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsShortTermFlicker::Info{10,     39,           1,       12, 0,
                                                                 {4, 0}, D::ReadWrite, nullptr, {}};
const TLumCommandInfo TLumCommandIECParamsLongTermFlicker::Info{10,     40,           1,       12, 0,
                                                                {4, 0}, D::ReadWrite, nullptr, {}};

// SocketBase -1 marks a both-channel command. The row order matters to IECCommandsRegistrations,
// where a later row overwrites an earlier owner of the same parameter.
std::span<const TIECCommandRow> IECCommandRows() {
  constexpr int c1 = pi::IECChannel1First, c2 = pi::IECChannel2First;
  static const TIECCommandRow kRows[] = {
      {&TLumCommandIECParamsMSecSWord::ClassInfo, &kMSecWord, -1},
      {&TLumCommandIECParamsMSecFloat::ClassInfo, &kMSecFloat, -1},
      {&TLumCommandIECSocket1ParamsSecSWord::ClassInfo, &kSecWord, c1},
      {&TLumCommandIECSocket2ParamsSecSWord::ClassInfo, &kSecWord, c2},
      {&TLumCommandIECSocket1ParamsSecFloat::ClassInfo, &kSecFloat, c1},
      {&TLumCommandIECSocket2ParamsSecFloat::ClassInfo, &kSecFloat, c2},
      {&TLumCommandIECSocket1ParamsDaySWord::ClassInfo, &kDayWord, c1},
      {&TLumCommandIECSocket2ParamsDaySWord::ClassInfo, &kDayWord, c2},
      {&TLumCommandIECParamsDayFloat::ClassInfo, &kDayFloat, -1},
      {&TLumCommandIECParamsEnergyFloat::ClassInfo, &kEnergy, -1},
      {&TLumCommandIECParamsEnergyCorrectionFloat::ClassInfo, &kEnergyCorrection, -1},
      {&TLumCommandIECParamsPowerAFloat::ClassInfo, &kPowerA, -1},
      {&TLumCommandIECParamsPowerBFloat::ClassInfo, &kPowerB, -1},
      {&TLumCommandIECParamsSurgeSWord::ClassInfo, &kSurgeWord, -1},
      {&TLumCommandIECParamsSurgeFloat::ClassInfo, &kSurgeFloat, -1},
      {&TLumCommandIECParamsShortTermFlicker::ClassInfo, &kShortTermFlicker, -1},
      {&TLumCommandIECParamsLongTermFlicker::ClassInfo, &kLongTermFlicker, -1},
  };
  // The array is static, so the span stays valid after the call.
  return kRows;
}

// The function-local static is built once, on the first call.
std::span<const TLumRegistration> IECCommandsRegistrations() {
  // Record by record, channel 1's block then channel 2's, each record's parameters with the command
  // whose list holds it; neighbouring records of one command make one row.
  static const std::vector<TLumRegistration> kRegistrations = [] {
    // One slot for every parameter of each channel block: channel 1 in the first half, channel 2
    // in the second.
    std::vector<const TClassRef*> owner(2 * IECChannelBlockSize, nullptr);
    // Any base other than channel 1's is taken as channel 2.
    auto slot = [](int base, int offset) {
      return (base == pi::IECChannel1First ? 0 : IECChannelBlockSize) + offset;
    };
    for (const TIECCommandRow& row : IECCommandRows()) {
      const TIECBlockRun& run = kIECBlockRuns[row.List->SubBlock];
      for (int base : {pi::IECChannel1First, pi::IECChannel2First}) {
        // A per-channel row marks only its own channel's parameters.
        if (row.SocketBase >= 0 && row.SocketBase != base) continue;
        // Every parameter of each listed record (RecordSize of them) gets the row's class.
        for (int r : row.List->Records())
          for (int k = 0; k < run.RecordSize; ++k)
            owner[slot(base, run.Offset + r * run.RecordSize + k)] = row.Class;
      }
    }
    std::vector<TLumRegistration> rows;
    for (int base : {pi::IECChannel1First, pi::IECChannel2First}) {
      for (int offset = 0; offset < IECChannelBlockSize; ++offset) {
        const TClassRef* cls = owner[slot(base, offset)];
        // A parameter that no list covers gets no registration.
        if (cls == nullptr) continue;
        const int p = base + offset;
        // A parameter adjoining the last row and owned by the same class extends that row. Two
        // neighbouring records of one command with record size 4 give one row of 8 parameters; a
        // gap or another class starts a new row.
        if (!rows.empty() && rows.back().Last == p - 1 && rows.back().Command.Class == cls)
          rows.back().Last = p;
        else
          rows.push_back({p, p, {cls, 0}});
      }
    }
    // Rows come out in ascending parameter order within each channel, channel 1 first.
    return rows;
  }();
  return kRegistrations;
}
