#pragma once
// Storage elements: each parameter's value as a fixed-size little-endian byte record whose layout
// is given by the element's class. The same bytes go into meter data blocks, configuration files
// and between the two storages.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/params/Driver.h"

static_assert(std::endian::native == std::endian::little,
              "storage values are kept in the meter's little-endian byte order");

class TDriverElementStorage : public TDriverElement {
  K_CLASS(TDriverElementStorage, TDriverElement)
 public:
  using TDriverElement::TDriverElement;

  virtual int ValueSize() const = 0;
  virtual std::span<uint8_t> Bytes() = 0;
  virtual std::span<const uint8_t> Bytes() const = 0;

  // Copy `ValueSize` bytes in from / out to a caller's buffer.
  void WriteValue(const void* buffer);
  void ReadValue(void* buffer) const;
  // The source must be of this element's class or a descendant.
  void Assign(const TDriverElementStorage* source);
};

// The value buffer, embedded in the element.
template <int N>
class TElementStorageOfSize : public TDriverElementStorage {
 public:
  static constexpr int Size = N;
  using TDriverElementStorage::TDriverElementStorage;
  int ValueSize() const override { return N; }
  std::span<uint8_t> Bytes() override { return value_; }
  std::span<const uint8_t> Bytes() const override { return value_; }

 protected:
  uint8_t value_[N] = {};
};

// Typed read and write of a scalar value: the same byte copy through a variable of its type.
template <class T, int N = sizeof(T)>
class TElementStorageScalar : public TElementStorageOfSize<N> {
 public:
  using ValueType = T;
  using TElementStorageOfSize<N>::TElementStorageOfSize;
  T Value() const {
    T v;
    std::memcpy(&v, this->value_, N);
    return v;
  }
  void SetValue(T v) { std::memcpy(this->value_, &v, N); }
};

// Fixed-length cp1251 character array, not terminated when full.
template <int N>
class TElementStorageCharsOf : public TElementStorageOfSize<N> {
 public:
  using TElementStorageOfSize<N>::TElementStorageOfSize;
  // The characters up to the first zero byte, as UTF-8.
  std::string Text() const;
  // At most N cp1251 characters ("StringToCharsArray. Предусловия не выполнены." otherwise); the
  // rest zeros.
  void SetText(const std::string& text);
  // A text taken from a control: the one already held keeps every byte (those after its end, which
  // no control shows, included), so that an untouched text goes back exactly as it came; another
  // is set as SetText sets it.
  void SetEditedText(const std::string& text) {
    if (text != Text()) SetText(text);
  }
};

// Shared by every character array: text up to the first zero byte, and the checked copy in.
std::string CharsToString(std::span<const uint8_t> chars);
void StringToCharsArray(const std::string& text, std::span<uint8_t> chars);

template <int N>
std::string TElementStorageCharsOf<N>::Text() const {
  return CharsToString(this->Bytes());
}
template <int N>
void TElementStorageCharsOf<N>::SetText(const std::string& text) {
  StringToCharsArray(text, this->Bytes());
}

#define KONFIG_STORAGE_CLASS(NAME, BASE, PARENT)               \
  class TElementStorage##NAME : public BASE {                  \
    K_CLASS_FROM_INDEX(TElementStorage##NAME, PARENT)          \
   public:                                                     \
    explicit TElementStorage##NAME(int index) : BASE(index) {} \
  };

class TElementStorageBoolean : public TElementStorageOfSize<1> {
  K_CLASS_FROM_INDEX(TElementStorageBoolean, TDriverElementStorage)
 public:
  using TElementStorageOfSize<1>::TElementStorageOfSize;
  using ValueType = bool;
  bool Value() const { return value_[0] != 0; }
  void SetValue(bool v) { value_[0] = v ? 1 : 0; }
};

KONFIG_STORAGE_CLASS(Byte, TElementStorageScalar<uint8_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Shortint, TElementStorageScalar<int8_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Word, TElementStorageScalar<uint16_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Longword, TElementStorageScalar<uint32_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Float, TElementStorageScalar<float>, TDriverElementStorage)
// Days since 1899-12-30; the fraction is the time of day.
KONFIG_STORAGE_CLASS(DateTime, TElementStorageScalar<double>, TDriverElementStorage)
// One cp1251 character byte.
KONFIG_STORAGE_CLASS(Char, TElementStorageScalar<uint8_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars5, TElementStorageCharsOf<5>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars8, TElementStorageCharsOf<8>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars9, TElementStorageCharsOf<9>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars11, TElementStorageCharsOf<11>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars16, TElementStorageCharsOf<16>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Chars64, TElementStorageCharsOf<64>, TDriverElementStorage)

class TElementStorageChars2 : public TElementStorageCharsOf<2> {
  K_CLASS_FROM_INDEX(TElementStorageChars2, TDriverElementStorage)
 public:
  using TElementStorageCharsOf<2>::TElementStorageCharsOf;
  // The two characters as one 16-bit word.
  uint16_t AsWord() const { return static_cast<uint16_t>(value_[0] | (value_[1] << 8)); }
  void SetAsWord(uint16_t w) {
    value_[0] = static_cast<uint8_t>(w);
    value_[1] = static_cast<uint8_t>(w >> 8);
  }
};

// The meter's work-mode byte.
KONFIG_STORAGE_CLASS(VornDeviceStatus, TElementStorageByte, TElementStorageByte)

// The meter's six-byte date-time; all six zero means no date is set.
struct TDeviceDateTimeValue {
  uint8_t Day = 0, Month = 0, Year = 0 /* year - 2000 */, Hour = 0, Minute = 0, Second = 0;
  bool IsEmpty() const { return !Day && !Month && !Year && !Hour && !Minute && !Second; }
  bool operator==(const TDeviceDateTimeValue&) const = default;
};
static_assert(sizeof(TDeviceDateTimeValue) == 6);
KONFIG_STORAGE_CLASS(DeviceDateTime, TElementStorageScalar<TDeviceDateTimeValue>, TDriverElementStorage)

// IPv4 address; the least significant byte is the first octet.
KONFIG_STORAGE_CLASS(IPAddress, TElementStorageScalar<uint32_t>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(MeterConstant, TElementStorageScalar<uint32_t>, TDriverElementStorage)

// Up to 8 characters, zero padded.
class TElementStoragePassword : public TElementStorageOfSize<8> {
  K_CLASS_FROM_INDEX(TElementStoragePassword, TDriverElementStorage)
 public:
  using TElementStorageOfSize<8>::TElementStorageOfSize;
  std::string Text() const { return CharsToString(Bytes()); }
  void SetText(const std::string& text) { StringToCharsArray(text, Bytes()); }
};

// Records kept whole; their fields are read by the commands and sections that use them.
KONFIG_STORAGE_CLASS(InterfaceOnePort, TElementStorageOfSize<5>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(InterfaceOnePortAdd, TElementStorageOfSize<3>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ArchivingSeconds, TElementStorageOfSize<6936>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ArchivingMinPkeHistograms, TElementStorageOfSize<16>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(CalibrationCoefficients, TElementStorageOfSize<112>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(DisplayOneGroup, TElementStorageOfSize<190>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ImpulseIOTypes, TElementStorageOfSize<8>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ImpulseIOTelemetry, TElementStorageOfSize<32>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ImpulseIOTelealarm, TElementStorageOfSize<2080>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(Deviations, TElementStorageOfSize<240>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ScheduleDays, TElementStorageOfSize<768>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ScheduleWeeks, TElementStorageOfSize<112>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ScheduleSeasons, TElementStorageOfSize<60>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(ScheduleEspecials, TElementStorageOfSize<256>, TDriverElementStorage)
KONFIG_STORAGE_CLASS(MaxLoadZones, TElementStorageOfSize<192>, TDriverElementStorage)

#undef KONFIG_STORAGE_CLASS

// The storage class of each kind of the layout table.
const TClassRef& StorageClassOf(TStorageKind kind);
