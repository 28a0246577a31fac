#pragma once
// The catalogue of the meter's measured quantities. The meter names a quantity it measures,
// archives, shows or watches by (group, phase or zone, code); the catalogue turns (group, code) into
// a description with a symbol in index markup. Built once, read-only afterwards; entries are
// referred to by address for the whole run. "No such quantity" is a null result, never an error.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum TMeasuredParamGroup : uint8_t {
  mpgNone = 0,
  mpgVoltage = 1,
  mpgCurrent = 2,
  mpgAngle = 3,
  mpgPower = 4,
  mpgEnergyTotal = 5,
  mpgEnergyTotalZones = 6,
  mpgEnergyDay = 7,
  mpgEnergyDayZones = 8,
  mpgEnergyPeriod = 9,
  mpgEnergyPeriodZones = 10,
  mpgPowerProfileA = 11,
  mpgPowerProfileB = 12,
  mpgEnergyTotalAtDayStart = 17,
  mpgImpulseInputs = 24,
  mpgTimeUnits = 25,
};
// Groups 0..25; those without entries are empty.
constexpr int MeasuredParamGroupCount = 26;

// Phase index; phNone for quantities that are not per phase.
enum TPhase : uint8_t { phA = 0, phB = 1, phC = 2, phAB = 3, phBC = 4, phCA = 5, phNone = 6 };

struct TMeasuredParamDesc {
  bool Indexed = false;       // per phase; per tariff zone in the zone groups 6, 8 and 10
  bool TwoPhase = false;      // measured between a phase and the next phase
  bool NumberShown = false;   // the harmonic order is part of the name
  uint8_t HarmonicOrder = 0;  // 0 whole signal, 1 fundamental, n the n-th (inter)harmonic
  uint8_t Group = mpgNone;
  uint16_t Code = 0;
  std::string Description;     // at most 70 characters
  std::string NumberedSymbol;  // the symbol, with "(n)" when the number is shown; at most 30
  std::string Symbol;          // index markup, at most 30 characters
  float Minimum = 0;           // no range when Minimum equals Maximum
  float Maximum = 0;
  uint8_t ArchiveSize = 0;  // bytes per value in the fast archive; 0: not archived there
};

constexpr size_t MeasuredDescriptionLimit = 70;
constexpr size_t MeasuredSymbolLimit = 30;

// The three code spaces of the telemeasuring list.
enum class TTelemeasuringSpace : uint8_t { Voltage, Current, Power };

// An entry together with the phase or zone under which a list names it.
struct TMeasuredParamRef {
  const TMeasuredParamDesc* Desc = nullptr;
  uint8_t PhaseOrZone = phNone;
  explicit operator bool() const { return Desc != nullptr; }
};

class TMeasuredParamCatalogue {
 public:
  // Builds the main catalogue, then the telemeasuring list.
  TMeasuredParamCatalogue();
  TMeasuredParamCatalogue(const TMeasuredParamCatalogue&) = delete;
  TMeasuredParamCatalogue& operator=(const TMeasuredParamCatalogue&) = delete;

  // The program's catalogue, built on first use.
  static const TMeasuredParamCatalogue& Instance();

  // All 1052 entries, group by group.
  std::span<const TMeasuredParamDesc> Entries() const { return entries_; }
  // The entries of a group in their order; empty for a group without entries or out of range.
  std::span<const TMeasuredParamDesc> Group(int group) const;
  // First entry of the group with this code, or null.
  const TMeasuredParamDesc* Lookup(int group, int code) const;
  // The entry of a parameter ID (null when there is none). A quantity that is not per phase is
  // reported under phNone whatever the ID's phase byte holds.
  TMeasuredParamRef LookupID(uint32_t id) const;
  // The same for a (group, phase or zone, code) triple.
  TMeasuredParamRef Lookup(int group, uint8_t phaseOrZone, int code) const;

  // The telemeasuring list (no group, no range), voltage, current and power rows in order.
  std::span<const TMeasuredParamDesc> Telemeasuring() const { return telemeasuring_; }
  std::span<const TMeasuredParamDesc> Telemeasuring(TTelemeasuringSpace space) const;
  const TMeasuredParamDesc* LookupTelemeasuring(TTelemeasuringSpace space, int code) const;

 private:
  void BuildMain();
  void BuildTelemeasuring();
  std::vector<TMeasuredParamDesc> entries_;
  struct TRange {
    size_t First = 0, Count = 0;
  };
  TRange groups_[MeasuredParamGroupCount];
  std::vector<TMeasuredParamDesc> telemeasuring_;
  TRange spaces_[3];
};

// The name a tree shows for a group ("Напряжение"); empty for groups without a name.
std::string_view MeasuredParamGroupName(int group);

// "Фаза А" ... "Фаза СА"; none (and anything beyond) has no node name.
std::string_view PhaseNodeName(uint8_t phase);
// "а", "в", "с", "ав", "вс", "са" (Cyrillic); empty for none and beyond.
std::string_view PhaseShortName(uint8_t phase);
// A→B, B→C, C→A, AB→BC, BC→CA, CA→AB, none→none.
uint8_t NextPhase(uint8_t phase);

// Group in bits 31-24, phase or zone in 23-16 (phase none written as 0), code in 15-0.
uint32_t MeasuredParamID(int group, uint8_t phaseOrZone, int code);
// The ID of an entry under a phase or zone; a quantity that is not per phase or zone has 0 there.
uint32_t MeasuredParamID(const TMeasuredParamDesc& desc, uint8_t phaseOrZone);
inline uint8_t MeasuredParamIDGroup(uint32_t id) { return static_cast<uint8_t>(id >> 24); }
inline uint8_t MeasuredParamIDPhase(uint32_t id) { return static_cast<uint8_t>(id >> 16); }
inline uint16_t MeasuredParamIDCode(uint32_t id) { return static_cast<uint16_t>(id); }

// Whether the group's indexed quantities are per tariff zone rather than per phase.
bool IsZoneGroup(int group);

// The markup name of an enabled quantity under phase or zone `phaseOrZone`: the symbol, the
// subscripted phase (or " з" + zone number), the subscripted "-" + next phase for two-phase
// quantities, and " (n)" when the number is shown. Harmonic 5 of the phase A voltage: "K~U~а (5)".
std::string EnabledParamDisplayName(const TMeasuredParamDesc& desc, uint8_t phaseOrZone);
