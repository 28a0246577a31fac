#pragma once
// The enumerations of the connection model, their value names (the identifiers of the stored
// form) and the names the user sees.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum TDeviceType : int {
  dtSelin,
  dtTarvik,
  dtTarvikM,
  dtTarvikC,
  dtTarvikA,
  dtTarvikAM,
  dtTarvikAC,
  dtIrta1x,
  dtIrta2x,
  dtIrta17,
  dtVorn,
  dtVornAS,
  dtVornAS2020,
  dtTarvik880,
  dtTarvik880L12020,
  dtTarvik880L22020,
  dtZhel,
  dtF7,
  dtCl,
  dtTarvik880Virs,
  dtConverterOlm,
};
constexpr int DeviceTypeCount = 21;

enum TDeviceProtocolType : int { dptOrbis, dptIEC101, dptIEC104, dptModbusRTU, dptModbusTCP };
constexpr int DeviceProtocolTypeCount = 5;

enum TConModeType : int {
  cmtDirect232,
  cmtPhoneModem232,
  cmtRadioModem232,
  cmtDirectTCPIP,
  cmtLumOptoAttach232,
};
constexpr int ConModeTypeCount = 5;

enum TPhoneModemConnectType : int { pmctDialing, pmctDirect };
enum TPhoneModemDialType : int { pmdtTone, pmdtPulse };

// The value names of each enumeration, in value order: what the stored form writes.
template <class E>
struct TEnumNames;
template <>
struct TEnumNames<TDeviceType> {
  static constexpr std::array<std::string_view, DeviceTypeCount> Names = {
      "dtSelin",      "dtTarvik",        "dtTarvikM",         "dtTarvikC",         "dtTarvikA", "dtTarvikAM",
      "dtTarvikAC",   "dtIrta1x",        "dtIrta2x",          "dtIrta17",          "dtVorn",    "dtVornAS",
      "dtVornAS2020", "dtTarvik880",     "dtTarvik880L12020", "dtTarvik880L22020", "dtZhel",    "dtF7",
      "dtCl",         "dtTarvik880Virs", "dtConverterOlm"};
};
template <>
struct TEnumNames<TDeviceProtocolType> {
  static constexpr std::array<std::string_view, DeviceProtocolTypeCount> Names = {
      "dptOrbis", "dptIEC101", "dptIEC104", "dptModbusRTU", "dptModbusTCP"};
};
template <>
struct TEnumNames<TConModeType> {
  static constexpr std::array<std::string_view, ConModeTypeCount> Names = {
      "cmtDirect232", "cmtPhoneModem232", "cmtRadioModem232", "cmtDirectTCPIP", "cmtLumOptoAttach232"};
};
template <>
struct TEnumNames<TPhoneModemConnectType> {
  static constexpr std::array<std::string_view, 2> Names = {"pmctDialing", "pmctDirect"};
};
template <>
struct TEnumNames<TPhoneModemDialType> {
  static constexpr std::array<std::string_view, 2> Names = {"pmdtTone", "pmdtPulse"};
};

template <class E>
std::string_view EnumName(E value) {
  const auto& names = TEnumNames<E>::Names;
  const auto i = static_cast<size_t>(value);
  return i < names.size() ? names[i] : std::string_view();
}

// The value of a name, without regard to case (as identifiers are compared); false when none.
bool EnumIndexFromName(std::string_view name, const std::string_view* names, size_t count, int& index);
template <class E>
bool EnumFromName(std::string_view name, E& value) {
  int i;
  if (!EnumIndexFromName(name, TEnumNames<E>::Names.data(), TEnumNames<E>::Names.size(), i)) return false;
  value = static_cast<E>(i);
  return true;
}

// A set of enumeration values (the sets of protocols and connection modes).
template <class E, int N>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> values) {
    for (E v : values) Include(v);
  }
  static constexpr TEnumSet All() {
    TEnumSet s;
    s.bits_ = (1u << N) - 1;
    return s;
  }
  constexpr void Include(E v) { bits_ |= 1u << static_cast<int>(v); }
  constexpr bool Contains(E v) const {
    const int i = static_cast<int>(v);
    return i >= 0 && i < N && (bits_ >> i & 1u) != 0;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  uint32_t bits_ = 0;
};
using TDeviceProtocolTypes = TEnumSet<TDeviceProtocolType, DeviceProtocolTypeCount>;
using TConModeTypes = TEnumSet<TConModeType, ConModeTypeCount>;

// Names the user sees.
const std::string& DeviceTypeShortName(TDeviceType type);
// "Орбис–" and the short name for the models of the maker's line; the short name for the converter.
const std::string& DeviceTypeFullName(TDeviceType type);
const std::string& DeviceProtocolTypeName(TDeviceProtocolType type);
const std::string& ConModeTypeName(TConModeType type);
const std::string& PhoneModemConnectTypeName(TPhoneModemConnectType type);
const std::string& PhoneModemDialTypeName(TPhoneModemDialType type);
