/*
 * Maps each value of the connection enumerations to a fixed display string by its integer value,
 * and finds values from their stored identifier names. Every name function goes through At, which
 * throws ECaseOutOfBounds for a value outside its table, so an integer cast to an enum without a
 * check fails with an exception instead of reading past the array. Full device names are derived
 * once from the short names.
 */
#include "core/connections/ConnectionTypes.h"

#include <array>

#include "core/common/Exceptions.h"

namespace {

// The names the user sees; copied from the model's texts, some mix Cyrillic and Latin letters.
const std::array<std::string, DeviceTypeCount> kDeviceTypeShortNames = {"Selin",
                                                                        "Tarvik",
                                                                        "TarvikМ",
                                                                        "TarvikС",
                                                                        "Tarvik(A)",
                                                                        "TarvikМ(A)",
                                                                        "TarvikC(A)",
                                                                        "Ирта 1.х (x=1..5)",
                                                                        "Ирта 2.х",
                                                                        "Ирта 1.7",
                                                                        "Vorn",
                                                                        "Vorn (A/S v4..6)",
                                                                        "Vorn (A/S v20+)",
                                                                        "Tarvik-8.80L1 (v4..6)",
                                                                        "Tarvik-8.80L1 (v20+)",
                                                                        "Tarvik-8.80L2 (v20+)",
                                                                        "ЖЭ",
                                                                        "Ф7",
                                                                        "ЦЛ",
                                                                        "Tarvik-8.80 (ВИРС v10+)",
                                                                        "Преобразователь Ольм"};

// Ordered as TDeviceProtocolType: index 0 is dptOrbis and 4 is dptModbusTCP. A new value needs its
// name at the same position, and a std::array given too few names still compiles, leaving empty
// strings at the end.
const std::array<std::string, DeviceProtocolTypeCount> kDeviceProtocolTypeNames = {
    "Орбис", "МЭК 101", "МЭК 104", "Modbus RTU", "Modbus TCP"};

// In TConModeType order, so ConModeTypeName(cmtDirectTCPIP), value 3, returns the fourth name.
const std::array<std::string, ConModeTypeCount> kConModeTypeNames = {"COM-порт", "Модем", "Радиомодем",
                                                                     "TCP/IP", "ОП - RS232 (USB)"};

// Indexed by TPhoneModemConnectType: pmctDialing is 0 and pmctDirect is 1.
const std::array<std::string, 2> kPhoneModemConnectTypeNames = {"Коммутируемый (АТС)", "Прямой"};

const std::array<std::string, 2> kPhoneModemDialTypeNames = {"Тональный", "Импульсный"};

// Models of the maker's line are named "Орбис–" and the short name; the last one is not of the line.
const std::string kOrbisPrefix = "Орбис–";

// Checks the enum value, taken as an int, against the table size; operation names the caller in
// the exception. The returned reference points into a static array, so it stays valid for the life
// of the program.
template <class Array>
const std::string& At(const Array& names, int index, const char* operation) {
  if (index < 0 || static_cast<size_t>(index) >= names.size()) throw ECaseOutOfBounds(operation);
  return names[static_cast<size_t>(index)];
}

}  // namespace

// Only the ASCII letters A to Z are compared without case; every other byte, including those of
// non-Latin text, must match exactly. The first matching name wins, and index is left unchanged
// when nothing matches.
bool EnumIndexFromName(std::string_view name, const std::string_view* names, size_t count, int& index) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < count; ++i) {
    const std::string_view n = names[i];
    // A name of a different length is skipped before any character is compared.
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < n.size() && same; ++k) same = lower(n[k]) == lower(name[k]);
    if (same) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

const std::string& DeviceTypeShortName(TDeviceType type) {
  return At(kDeviceTypeShortNames, type, "DeviceTypeShortName");
}

const std::string& DeviceTypeFullName(TDeviceType type) {
  // Built once, on first use.
  static const std::array<std::string, DeviceTypeCount> fullNames = [] {
    std::array<std::string, DeviceTypeCount> names;
    // Every entry except dtConverterOlm gets kOrbisPrefix in front; for example, index 0 becomes
    // kOrbisPrefix followed by the first short name.
    for (int i = 0; i < DeviceTypeCount; ++i)
      names[static_cast<size_t>(i)] = (i == dtConverterOlm ? std::string() : kOrbisPrefix) +
                                      kDeviceTypeShortNames[static_cast<size_t>(i)];
    return names;
  }();
  return At(fullNames, type, "DeviceTypeFullName");
}

const std::string& DeviceProtocolTypeName(TDeviceProtocolType type) {
  return At(kDeviceProtocolTypeNames, type, "DeviceProtocolTypeName");
}

const std::string& ConModeTypeName(TConModeType type) {
  return At(kConModeTypeNames, type, "ConModeTypeName");
}

const std::string& PhoneModemConnectTypeName(TPhoneModemConnectType type) {
  return At(kPhoneModemConnectTypeNames, type, "PhoneModemConnectTypeName");
}

const std::string& PhoneModemDialTypeName(TPhoneModemDialType type) {
  return At(kPhoneModemDialTypeNames, type, "PhoneModemDialTypeName");
}
