/*
 * Builds a factory-default configuration by writing a value into the parameters of a driver
 * storage. FillFactoryConfiguration creates a TFactoryFill, whose Run first zeroes every element's
 * bytes and then calls one filler per section. Each filler writes through typed_, a typed view
 * over the same storage, and addresses parameters by their pi:: indices. A parameter that no
 * filler touches keeps the zero bytes from that first loop, so the fillers only set non-zero
 * values. The zeroing has to come first, because several fillers write only part of a raw record
 * and rely on the rest being zero.
 */
#include "core/domain/FactoryConfiguration.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/common/Cp1251.h"
#include "core/domain/QualityStandards.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"

namespace {

class TFactoryFill {
 public:
  // storage_ gives the raw elements for zeroing, and typed_ wraps a pointer to the same storage,
  // so both write the same elements. The storage must outlive this object.
  explicit TFactoryFill(TCustomDriverStorage& storage) : storage_(storage), typed_(&storage) {}

  void Run() {
    // Start from all zero: empty lists, no dates, inactive IEC records, cleared flags.
    for (int i = 0; i < ParameterCount; ++i) {
      TDriverElementStorage* element = storage_.ElementAt(i);
      std::memset(element->Bytes().data(), 0, element->Bytes().size());
    }
    DateTime();
    DeviceInfo();
    Passwords();
    DisplayGroups();
    Indicator();
    Interfaces();
    typed_.VornDeviceStatus(pi::WorkRegime).SetValue(1);  // "Пуск"
    ImpulseIO();
    typed_.MeterConstant(pi::MeterConstant).SetValue(10000);
    MeasuringInputs();
    VoltageDeviations();
    Frequency();
    Anharmonicity();
    CalcIntervals();
    Schedule();
    MaxLoadZones();
    IEC();
    Network();
    CalcExtParams();
  }

 private:
  // Writes two consecutive float parameters: the maximal value at `first` and the normal value at
  // `first + 1`.
  void Pair(int first, float maximum, float normal) {
    typed_.Float(first).SetValue(maximum);
    typed_.Float(first + 1).SetValue(normal);
  }
  // Downward limits (maximal, normal), then upward (maximal, normal).
  void UpDown(int first, float limit, float normal) {
    // The downward limits are the negated values. For example, UpDown(f, 0.4, 0.2) writes -0.4,
    // -0.2, 0.4 and 0.2 into parameters f to f + 3.
    Pair(first, -limit, -normal);
    Pair(first + 2, limit, normal);
  }
  // Little-endian, low byte first: 65535 gives FF FF and 0x0172 gives 72 01.
  static void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }

  void DateTime() {
    typed_.DeviceDateTime(pi::CurrentDateTime).SetValue({1, 1, 24, 12, 0, 0});
    typed_.DeviceDateTime(pi::DeviceStartDateTime).SetValue({1, 1, 24, 0, 0, 0});
    typed_.Byte(pi::SeasonTimeKind).SetValue(1);  // always winter time
    typed_.Byte(pi::SummerTimeAuto).SetValue(1);
    typed_.Byte(pi::WinterTimeAuto).SetValue(1);
    typed_.Byte(pi::WeekStartDay).SetValue(1);  // Monday
    typed_.Byte(pi::MonthStartDay).SetValue(1);
    typed_.Shortint(pi::TimeZone).SetValue(3);  // Moscow
  }

  void DeviceInfo() {
    typed_.Chars5(pi::SoftwareVersion).SetText("06.40");
    typed_.Chars5(pi::DspSoftwareVersion).SetText("01.00");
    typed_.Chars8(pi::SoftwareBuildTime).SetText("12:00:00");
    typed_.Chars11(pi::SoftwareBuildDate).SetText("Jan 01 2024");
    typed_.Chars8(pi::DspSoftwareBuildDate).SetText("01.01.24");
    typed_.Chars2(pi::DeviceModification).SetText("52");
  }

  void Passwords() {
    typed_.Password(pi::Password1).SetText("11111111");
    typed_.Password(pi::Password2).SetText("22222222");
  }

  // The display groups the meter starts with: name and (measurer, code, phase) entries.
  void DisplayGroups() {
    // One display entry takes 4 bytes of the group's record: the measurer byte, the phase byte,
    // then the 16-bit code.
    struct TEntry {
      uint8_t Measurer;
      uint16_t Code;
      uint8_t Phase;
    };
    // Appends `count` entries of one measurer and code with phases 0 to count - 1. For example,
    // phases(v, 2, 0, 3) adds (measurer 2, code 0, phase 0), then phase 1, then phase 2.
    auto phases = [](std::vector<TEntry>& v, uint8_t m, uint16_t code, int count) {
      for (int ph = 0; ph < count; ++ph) v.push_back({m, code, static_cast<uint8_t>(ph)});
    };
    // The code fills groups 0 to 7, and kNames has eight names indexed by the same g, so this
    // relies on pi::DisplayGroupCount being 8.
    std::vector<TEntry> groups[pi::DisplayGroupCount];
    // Group 0 ends up with 6 + 3 + 3 + 3 + 1 + 3 + 1 = 20 entries.
    phases(groups[0], 1, 114, 6);
    phases(groups[0], 2, 0, 3);
    phases(groups[0], 3, 0, 3);
    phases(groups[0], 4, 0, 3);
    groups[0].push_back({4, 1, 0});
    phases(groups[0], 4, 15, 3);
    groups[0].push_back({1, 109, 0});
    groups[1] = {{4, 1, 0}, {4, 3, 0}, {4, 5, 0}, {4, 16, 0}};
    for (uint16_t c = 0; c <= 8; ++c) groups[2].push_back({5, c, 0});
    phases(groups[3], 1, 2, 6);
    groups[3].insert(groups[3].end(), {{1, 5, 0}, {1, 110, 0}, {1, 6, 0}, {1, 7, 0}});
    phases(groups[3], 1, 8, 6);
    groups[4].push_back({1, 115, 0});
    // Code 115 at phase 0 comes first, then per k: code 8 at phase k and code 115 at phase k + 1.
    // The code 8 entry at phase 5 below closes the alternation.
    for (uint8_t k = 0; k <= 4; ++k) {
      groups[4].push_back({1, 8, k});
      groups[4].push_back({1, 115, static_cast<uint8_t>(k + 1)});
    }
    groups[4].insert(
        groups[4].end(),
        {{1, 8, 5}, {1, 116, 0}, {1, 117, 0}, {1, 118, 0}, {1, 119, 0}, {1, 120, 0}, {1, 109, 0}});
    groups[5] = {{2, 5, 0}, {2, 4, 0}, {2, 5, 1},   {2, 4, 1},   {2, 5, 2},   {2, 4, 2},  {2, 1, 0},
                 {2, 2, 0}, {2, 3, 0}, {2, 106, 0}, {2, 107, 0}, {2, 104, 0}, {2, 105, 0}};
    for (uint16_t code : {10, 12, 14}) phases(groups[6], 1, code, 6);
    // For each pair, and for each phase 0 to 2, a measurer 2 entry with the current code is
    // followed by a measurer 3 entry with the angle code, giving 18 entries.
    for (auto [current, angle] : {std::pair<uint16_t, uint16_t>{7, 2}, {9, 4}, {11, 6}})
      for (uint8_t ph = 0; ph < 3; ++ph) {
        groups[7].push_back({2, current, ph});
        groups[7].push_back({3, angle, ph});
      }
    static constexpr const char* kNames[] = {"Общие",      "Мощность", "Энергия",     "ПКЭ",
                                             "Напряжение", "Ток",      "Гармоники U", "Гармоники I"};
    for (int g = 0; g < pi::DisplayGroupCount; ++g) {
      uint8_t* b = typed_.DisplayOneGroup(pi::DisplayGroupFirst + g).Bytes().data();
      // Entries fill bytes 0 to 159, and the name starts at byte 160, so at most 40 entries fit
      // (40 × 4 = 160). The longest list here has 20.
      for (size_t e = 0; e < groups[g].size() && e < 40; ++e) {
        b[e * 4] = groups[g][e].Measurer;
        b[e * 4 + 1] = groups[g][e].Phase;
        Put16(b + e * 4 + 2, groups[g][e].Code);
      }
      // The name is converted to CP1251 and copied without a terminator, at most 30 bytes. The
      // zeroed record supplies whatever follows it.
      const std::string name = Utf8ToCp1251(kNames[g]);
      std::memcpy(b + 160, name.data(), std::min<size_t>(name.size(), 30));
    }
  }

  void Indicator() {
    typed_.Byte(pi::IndicatorShowTime).SetValue(10);
    typed_.Byte(pi::IndicatorContrast).SetValue(50);
    typed_.Byte(pi::IndicatorBacklight).SetValue(30);
    typed_.Byte(pi::IndicatorContrastUntilOff).SetValue(50);
  }

  void Interfaces() {
    // RS-485(1), RS-485(2), RS-232, IrDA: the native protocol at 9600 baud, 8 data bits, no parity,
    // one stop bit.
    static constexpr uint8_t kKinds[pi::PortCount] = {1, 1, 0, 2};
    for (int p = 0; p < pi::PortCount; ++p) {
      const uint8_t port[5] = {kKinds[p], 0, 7, 0, 1};
      typed_.InterfaceOnePort(pi::PortFirst + p).WriteValue(port);
      const uint8_t add[3] = {8, 0, 1};
      typed_.InterfaceOnePortAdd(pi::PortAddFirst + p).WriteValue(add);
    }
    typed_.IPAddress(pi::EthernetIPAddress).SetValue(0x0200A8C0);   // 192.168.0.2
    typed_.IPAddress(pi::EthernetSubnetMask).SetValue(0x00FFFFFF);  // 255.255.255.0
    typed_.IPAddress(pi::EthernetGateway).SetValue(0x0100A8C0);     // 192.168.0.1
    typed_.Word(pi::PppConnectTime).SetValue(60);
    typed_.Byte(pi::ModbusAddress).SetValue(1);
    for (int k = 0; k < pi::WebPageCount; ++k)
      typed_.Chars64(pi::WebPageFirst + k).SetText("Web-страница №" + std::to_string(k + 1));
    typed_.Word(pi::OrbizAddress).SetValue(1);
  }

  void ImpulseIO() {
    // Every condition slot empty (quantity number 65535).
    uint8_t* b = typed_.ImpulseIOTelealarm(pi::ImpulseIOTelealarm).Bytes().data();
    // The record holds 8 outputs × 20 conditions of 13 bytes, the layout ImpulseIO reads. Bytes
    // 2-3 of each are the quantity code, so every entry holds TOneOutLogicalParam::EndMarkerCode
    // and each output reads as an empty list.
    for (int e = 0; e < 8 * 20; ++e) Put16(b + e * 13 + 2, 65535);
  }

  void MeasuringInputs() {
    typed_.Byte(pi::VoltageInput).SetValue(1);  // through a voltage transformer
    typed_.Float(pi::VoltageTransformerRatio).SetValue(100.0f);
    // The phase voltage is the line voltage divided by √3: 10000 / 1.7320508 ≈ 5773.5027.
    typed_.Float(pi::NominalPhaseVoltage).SetValue(5773.5027f);
    typed_.Float(pi::NominalLineVoltage).SetValue(10000.0f);
    typed_.Byte(pi::WiringScheme).SetValue(1);  // four-wire
    typed_.Byte(pi::NominalVoltageForDips).SetValue(1);
    typed_.Byte(pi::CurrentInput).SetValue(5);
    typed_.Float(pi::CurrentTransformerRatio).SetValue(100.0f);
    typed_.Byte(pi::TransformationUse).SetValue(0);  // ratios used in calculations
    Pair(pi::AsymmetryFirst, 4.0f, 2.0f);
    Pair(pi::AsymmetryFirst + 2, 4.0f, 2.0f);
    Pair(pi::FlickerFirst, 1.38f, 1.0f);
    Pair(pi::FlickerFirst + 2, 1.0f, 0.74f);
  }

  void VoltageDeviations() {
    for (int first : {pi::PhaseVoltageDeviationsFirst, pi::LineVoltageDeviationsFirst}) {
      // Per block the offsets tile 0 to 26 without gaps. UpDown fills four floats at 0, 4, 12 and
      // 16, Pair fills two at 8, 10, 20 and 22, and single values follow at 24, 25 and 26.
      for (int offset : {0, 4, 12, 16}) UpDown(first + offset, 10.0f, 5.0f);
      for (int offset : {8, 10, 20, 22}) Pair(first + offset, 10.0f, 5.0f);
      typed_.Float(first + 24).SetValue(-10.0f);  // dip
      typed_.Float(first + 25).SetValue(10.0f);   // swell
      typed_.Float(first + 26).SetValue(-95.0f);  // interruption
    }
  }

  void Frequency() {
    typed_.Float(pi::NominalFrequency).SetValue(50.0f);
    UpDown(pi::FrequencyDeviationFirst, 0.4f, 0.2f);
  }

  void Anharmonicity() {
    TAnharmonicityTable table;
    CalculateHarmonicLimits(StandardGost321442013, true, true, 100.0f, table);
    // table[0] gives the pair at AnharmonicityFirst; table entry n - 1 belongs to harmonic n.
    Pair(pi::AnharmonicityFirst, table[0].Maximum, table[0].Normal);
    for (int n = 2; n <= 50; ++n) {
      // Harmonic n goes to pair n - 2, so n = 2 writes HarmonicPairsFirst and +1, and n = 50
      // writes +96 and +97. Harmonics beyond AnharmonicityTableSize take the fixed pair 0.2, 0.3.
      const TLimitPair limits = n <= AnharmonicityTableSize ? table[n - 1] : TLimitPair{0.2f, 0.3f};
      Pair(pi::HarmonicPairsFirst + (n - 2) * 2, limits.Maximum, limits.Normal);
    }
    // Interharmonic m goes to pair m - 1: 49 pairs, 98 floats.
    for (int m = 1; m <= 49; ++m) Pair(pi::InterharmonicPairsFirst + (m - 1) * 2, 0.3f, 0.2f);
  }

  void CalcIntervals() {
    typed_.Byte(pi::CalcIntervalMilliseconds).SetValue(20);
    typed_.Byte(pi::CalcIntervalSecondsMinutes).SetValue(3);  // 3 s
    typed_.Byte(pi::CalcIntervalPowerProfileA).SetValue(30);
    typed_.Byte(pi::CalcIntervalPowerProfileB).SetValue(60);
  }

  void Schedule() {
    // One tariff all day, every day, from 1 January 2024.
    std::memset(typed_.ScheduleDays(pi::ScheduleDays).Bytes().data(), 1, 48);
    std::memset(typed_.ScheduleWeeks(pi::ScheduleWeeks).Bytes().data(), 1, 7);
    uint8_t* season = typed_.ScheduleSeasons(pi::ScheduleSeasons).Bytes().data();
    season[0] = 1;
    season[1] = 1;
    season[2] = 24;
    season[3] = 1;
  }

  void MaxLoadZones() {
    // 08:00-11:00 and 17:00-21:00.
    const uint8_t zones[8] = {8, 0, 11, 0, 17, 0, 21, 0};
    std::memcpy(typed_.MaxLoadZones(pi::MaxLoadZones).Bytes().data(), zones, sizeof zones);
  }

  void IEC() {
    for (int base : {pi::IEC101Channel1First, pi::IEC101Channel2First}) {
      typed_.Byte(base).SetValue(1);
      typed_.Word(base + 1).SetValue(1);
      typed_.Byte(base + 2).SetValue(2);
      typed_.Byte(base + 3).SetValue(3);
      typed_.Byte(base + 4).SetValue(1);
      typed_.Word(base + 5).SetValue(1);
    }
    for (int base : {pi::IEC104Channel1First, pi::IEC104Channel2First}) {
      typed_.Byte(base).SetValue(2);
      typed_.Word(base + 1).SetValue(1);
      typed_.Longword(base + 2).SetValue(15000);
      typed_.Longword(base + 3).SetValue(10000);
      typed_.Longword(base + 4).SetValue(20000);
      typed_.Word(base + 5).SetValue(12);
      typed_.Word(base + 6).SetValue(8);
    }
    // Records with limits: lower 0, upper 10; increments 10 (the list defaults), all inactive.
    for (int base : {pi::IECChannel1First, pi::IECChannel2First}) {
      // The parameter index of record r in a run is base + Offset + r × RecordSize. For example,
      // Offset 0, RecordSize 4, r = 2 gives base + 8, with its upper limit at base + 11. Records
      // of any other size keep their zeros.
      for (const TIECBlockRun& run : kIECBlockRuns) {
        for (int r = 0; r < run.Records; ++r) {
          const int first = base + run.Offset + r * run.RecordSize;
          if (run.RecordSize == 4) typed_.Float(first + 3).SetValue(10.0f);
          if (run.RecordSize == 3) typed_.Float(first + 2).SetValue(10.0f);
        }
      }
    }
  }

  void Network() {
    typed_.IPAddress(pi::NtpServerAddress).SetValue(0x0200A8C0);  // 192.168.0.2
    typed_.Word(pi::NtpPort).SetValue(123);
    typed_.Word(pi::NtpAllowedOfflineTime).SetValue(3600);
  }

  void CalcExtParams() {
    typed_.Byte(pi::SyncUnionInterval).SetValue(1);
    typed_.Byte(pi::PkeCalcInterval).SetValue(1);
    // Nine consecutive statistics intervals, each set to 5.
    for (int k = 0; k < 9; ++k) typed_.Byte(pi::StatisticsIntervalFirst + k).SetValue(5);
  }

  TCustomDriverStorage& storage_;
  TTypedStorageElements typed_;
};

}  // namespace

// The filler holds only references, so it is built and run within this one call.
void FillFactoryConfiguration(TCustomDriverStorage& storage) { TFactoryFill(storage).Run(); }
