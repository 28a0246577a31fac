#pragma once
// The impulse outputs: the energy each output pulses for and the conditions that switch an output
// in condition mode, with the byte records the meter keeps for them (#50 and #51 carry all eight
// outputs' records whole).
//
// Reading a record and writing it back unchanged gives the same bytes: a condition the program
// does not know (a group or code outside the catalogue) and the bytes the program does not use are
// kept as read, so that a configuration read from one meter never loses what another firmware put
// there.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/domain/Interfaces.h"

struct TMeasuredParamDesc;

constexpr int ImpulseOutCount = 8;

// An output's mode, one byte per output: bits 0-6 the mode, bit 7 kept as the meter holds it.
enum TImpulseOutMode : uint8_t { iomMeter = 0, iomEnergy = 1, iomConditions = 2 };
constexpr uint8_t ImpulseOutModeMask = 0x7F;
// "Управляется прибором", "Генерация импульсов по энергии", "Анализ условий".
const TCodeList& ImpulseOutModes();
// The mode byte for a chosen mode: the other bits as they were.
uint8_t ImpulseOutModeByte(uint8_t previous, int mode);
// The energy quantities an output pulses for, "Wa+" 0 ... "Wpc" 12 (no code 8).
const TCodeList& EnergyQuantities();

// The energy setting of one output.
class TOneOutEneregy {
 public:
  static constexpr int RecordSize = 4;

  uint8_t Code = 0;  // energy quantity code
  uint8_t Duration1 = 0;  // "Длительность состояния 1" (hidden; 0 when the section stores a choice)
  uint8_t Duration0 = 0;  // "Длительность состояния 0" (likewise)

  // Bytes 0-2 of the value; byte 3 is left alone.
  void SetValue(uint32_t value);
  // byte0 + byte1 × 256 + byte2 × 65536.
  uint32_t Value() const;
  // What the energy section stores for a chosen quantity: the code with both durations 0.
  void StoreChoice(uint8_t code);
  // The section's choice: another code is stored as a choice; the code held keeps every byte.
  void Choose(uint8_t code) {
    if (code != Code) StoreChoice(code);
  }
  // Bytes 1-3 hold something the program does not show (hidden durations, the unused byte).
  bool HasHiddenBytes() const { return Duration1 != 0 || Duration0 != 0 || unused_ != 0; }
  // "Байты 1-3, неизвестные программе: 10 20 00" (hexadecimal); empty without such bytes.
  std::string HiddenBytesText() const;

  void ReadRecord(const uint8_t* record);
  // Bytes 0-2, then the fourth byte as it was read (0 for an output never read).
  void WriteRecord(uint8_t* record) const;

 private:
  uint8_t unused_ = 0;
};

class TAllOutsEnergy {
 public:
  static constexpr int RecordSize = ImpulseOutCount * TOneOutEneregy::RecordSize;

  // Output at index 0..7 (EListError beyond).
  TOneOutEneregy& Items(int index);
  const TOneOutEneregy& Items(int index) const;

  void ReadRecord(const uint8_t* record);
  void WriteRecord(uint8_t* record) const;

 private:
  std::array<TOneOutEneregy, ImpulseOutCount> outs_{};
};

// The fields of a condition, comparable as a whole.
struct TOutLogicalFields {
  const TMeasuredParamDesc* Quantity = nullptr;  // none: no watched quantity
  uint8_t Group = 1;
  // The phase index of a per-phase quantity; 6 without phases; the raw byte for a pulse input.
  uint8_t Phase = 0;
  uint8_t State1 = 1;  // "Состояние1": when the value crosses the lower bound
  uint8_t State2 = 1;  // "Состояние2": while it lies between the bounds
  uint8_t State3 = 1;  // "Состояние3": when it crosses the upper bound
  float UpperBound = 0;
  float LowerBound = 0;
  bool Sign1 = false;       // negation of the condition
  bool Sign2 = false;       // negation of the disjunction of all conditions
  bool LogChanges = false;  // pulse inputs only
};

// One condition of an output in condition mode.
class TOneOutLogicalParam : public TOutLogicalFields {
 public:
  static constexpr int RecordSize = 13;
  static constexpr uint16_t EndMarkerCode = 0xFFFF;
  static constexpr uint8_t PulseInputGroup = 24;

  // Every field, and the record it was read from.
  void Assign(const TOneOutLogicalParam& source);
  // The defaults; forgets the record read.
  void Reset();

  // Reads a 13-byte record; the result is the log-changes flag so read.
  bool ReadRecord(const uint8_t* record);
  // A condition read and not changed since is written as it was read; otherwise its fields are
  // packed (without a quantity only the end-marker code is written). A pulse input's phase field
  // takes the byte written for it.
  void WriteRecord(uint8_t* record);

  bool IsPulseInput() const { return Group == PulseInputGroup; }
  // Read from the meter with a group or code the catalogue does not offer for conditions: shown
  // as unknown and written back as read.
  bool IsUnknown() const { return read_ && Quantity == nullptr; }
  // The quantity code of the record read (the end-marker code for a condition never read).
  uint16_t ReadCode() const;
  // The fields as a write and a read back give them: a pulse input's phase byte from its logging
  // flag, phase 6 and logging as byte 1 = 0 for a quantity without phases. The editing panel's
  // condition so compares equal with the same condition read from the meter.
  static TOutLogicalFields Canonical(const TOutLogicalFields& fields);
  // The quantity's catalogue range (0 and 0 without a quantity).
  float RangeMinimum() const;
  float RangeMaximum() const;

  // 0 valid, 1 bounds in the wrong order, 2 bounds outside the quantity's range.
  int Validate() const;
  // The message the condition section shows for a validation result; empty for 0.
  std::string ValidationText(int result) const;

  // Equal in every field (bounds by exact float equality).
  bool IsEqual(const TOneOutLogicalParam& other) const;

  // The cells of the condition grid.
  // "Параметр": the numbered symbol; an unknown condition "Неизвестный параметр № 111".
  std::string ParameterText() const;
  std::string ModuleText() const;  // "Модуль"; a group without a name "Измеритель № N"
  std::string PhaseText() const;   // "Фаза"
  std::string State1Text() const;
  std::string State2Text() const;
  std::string State3Text() const;
  std::string LowerBoundText() const;
  std::string UpperBoundText() const;
  std::string LogChangesText() const;  // "Протокол изменений"
  std::string Sign1Text() const;
  std::string Sign2Text() const;
  std::string RangeMinimumText() const;
  std::string RangeMaximumText() const;

 private:
  bool HasQuantityWithoutPhases() const;
  void Pack(uint8_t* record) const;
  bool UnchangedSinceRead() const;

  bool read_ = false;
  std::array<uint8_t, RecordSize> record_{};
  TOutLogicalFields readFields_;
};

// 1 → "0.0", 2 → "0.00", 3 → "0.000", 4 → "0.0000", anything else → "0".
std::string DecimalsPattern(int decimals);

// What adding or changing a condition came to: the row (from 0) it is now in, or the message that
// refused it.
struct TConditionEdit {
  int Row = -1;
  std::string Message;
  bool Done() const { return Message.empty(); }
};

// The conditions of one output, at most 20, in the order they were added.
class TOneOutLogical {
 public:
  static constexpr int MaxConditions = 20;
  static constexpr int RecordSize = MaxConditions * TOneOutLogicalParam::RecordSize;

  // Appends a condition with the defaults; its index. A full list takes no more (-1).
  int Add();
  bool CanAdd() const { return Count() < MaxConditions; }
  int Count() const { return static_cast<int>(items_.size()); }
  TOneOutLogicalParam& Items(int index);
  const TOneOutLogicalParam& Items(int index) const;
  void Delete(int index);
  void Clear();
  // The first condition equal to `condition` in every field; -1 when none.
  int FindEqual(const TOneOutLogicalParam& condition) const;

  // "Добавить" and "Изменить" of the editing panel's condition (taken in its canonical form):
  // a quantity must be chosen, the bounds must validate, and no other condition may equal it
  // ("Такой параметр у данного выхода уже существует (параметр №N)."). A changed condition keeps
  // the record it was read with, so that changing it back restores its bytes.
  TConditionEdit AddCondition(const TOutLogicalFields& fields);
  TConditionEdit ChangeCondition(int index, const TOutLogicalFields& fields);

  // Conditions from entry 0 up to the first end marker (or all 20).
  void ReadRecord(const uint8_t* record);
  // The conditions in list order, then end markers up to entry 19. A list unchanged since it was
  // read is written as it was read, including what lay behind its end marker. A condition that
  // would write an end marker (no quantity, nothing read) is left out, so that it cannot cut off
  // the conditions after it.
  void WriteRecord(uint8_t* record);

 private:
  std::vector<std::unique_ptr<TOneOutLogicalParam>> items_;
  bool read_ = false;
  int readCount_ = 0;
  std::array<uint8_t, RecordSize> record_{};
};

class TAllOutsLogical {
 public:
  static constexpr int RecordSize = ImpulseOutCount * TOneOutLogical::RecordSize;

  TOneOutLogical& Items(int index);
  const TOneOutLogical& Items(int index) const;

  void ReadRecord(const uint8_t* record);
  void WriteRecord(uint8_t* record);

 private:
  std::array<TOneOutLogical, ImpulseOutCount> outs_;
};
