#include "sim/FactoryBlocks.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/common/Cp1251.h"
#include "core/lum/LumCodecs.h"
#include "core/names/MeasuredParams.h"

namespace {

class TBlockWriter {
 public:
  explicit TBlockWriter(size_t size) : bytes_(size, 0) {}
  TBlockWriter& Byte(size_t at, uint8_t v) {
    bytes_.at(at) = v;
    return *this;
  }
  TBlockWriter& Word(size_t at, uint16_t v) {
    Byte(at, static_cast<uint8_t>(v));
    return Byte(at + 1, static_cast<uint8_t>(v >> 8));
  }
  TBlockWriter& SignedWord(size_t at, int16_t v) { return Word(at, static_cast<uint16_t>(v)); }
  TBlockWriter& Long(size_t at, uint32_t v) {
    Word(at, static_cast<uint16_t>(v));
    return Word(at + 2, static_cast<uint16_t>(v >> 16));
  }
  TBlockWriter& Float(size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Long(at, bits);
  }
  // A float limit sent as a 16-bit integer of `scale` units.
  TBlockWriter& Scaled(size_t at, double v, int scale = 100) {
    return SignedWord(at, static_cast<int16_t>(std::nearbyint(v * scale)));
  }
  // cp1251 characters, not terminated; the rest of the field stays zero.
  TBlockWriter& Chars(size_t at, size_t width, const std::string& utf8) {
    const std::string bytes = Utf8ToCp1251(utf8);
    for (size_t i = 0; i < bytes.size() && i < width; ++i) Byte(at + i, static_cast<uint8_t>(bytes[i]));
    return *this;
  }
  TBlockWriter& DateTime(size_t at, double value) {
    EncodeDeviceDateTime(value, &bytes_.at(at + 5) - 5);
    return *this;
  }
  TBlockWriter& DateTime8(size_t at, double value) {
    EncodeDeviceDateTime8(value, &bytes_.at(at + 7) - 7);
    return *this;
  }
  TBlockWriter& IPv4(size_t at, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return Byte(at, a).Byte(at + 1, b).Byte(at + 2, c).Byte(at + 3, d);
  }
  TDevByteArray Take() { return std::move(bytes_); }

 private:
  TDevByteArray bytes_;
};

double Encode(int year, int month, int day, int hour = 0, int minute = 0) {
  double v = 0;
  TryEncodeDateTime({year, month, day, hour, minute, 0, 0}, v);
  return v;
}

// Sunday 0 .. Saturday 6; day 0 of the date-time scale was a Saturday.
int DayOfWeek(double value) {
  const long long day = static_cast<long long>(std::floor(value));
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

double LastSunday(int year, int month, int hour) {
  const int lastDay = month == 3 || month == 10 ? 31 : 30;
  double v = Encode(year, month, lastDay, hour);
  while (DayOfWeek(v) != 0) v -= 1;
  return v;
}

// The voltage deviation limits, percent of nominal, in the order the measurement settings carry
// them: upper max, upper normal, lower max, lower normal for the slow and the fast values and for
// their steady-state forms; the positive and negative deviation pairs; then the dip, swell and
// interruption thresholds.
constexpr double kVoltageDeviationWords[27] = {
    10,  5,  -10, -5, 10, 5, -10, -5, 10, 5, -10, -5, 10, 5,
    -10, -5, 10,  5,  10, 5, 10,  5,  10, 5, -10, 10, -95};  // dip, swell, interruption: deviations, %

// Normally permissible harmonic content, percent, the usual limits of a low-voltage network.
double HarmonicNormal(int n) {
  if (n % 2 == 0) {
    if (n == 2) return 2.0;
    if (n == 4) return 1.0;
    if (n <= 10) return 0.5;
    return 0.2;
  }
  if (n % 3 == 0) {
    if (n == 3) return 5.0;
    if (n == 9) return 1.5;
    if (n == 15) return 0.3;
    return 0.2;
  }
  switch (n) {
    case 5:
      return 6.0;
    case 7:
      return 5.0;
    case 11:
      return 3.5;
    case 13:
      return 3.0;
    case 17:
      return 2.0;
    case 19:
    case 23:
    case 25:
      return 1.5;
    default:
      return std::round((0.2 + 1.3 * 25.0 / n) * 100) / 100;
  }
}

TDevByteArray MeasurementSettings() {
  TBlockWriter b(551);
  b.Float(0, 57.735f).Float(58, 100.0f);
  for (int k = 0; k < 27; ++k) {
    b.Scaled(4 + 2 * k, kVoltageDeviationWords[k]);
    b.Scaled(62 + 2 * k, kVoltageDeviationWords[k]);
  }
  // Flicker: short-term pair, long-term pair (maximally, then normally permissible).
  b.Scaled(116, 1.38).Scaled(118, 1.0).Scaled(120, 1.0).Scaled(122, 0.74);
  b.Byte(124, 0)           // wiring scheme
      .Byte(125, 0)        // voltage input
      .Float(126, 100.0f)  // voltage transformer 10 kV / 100 V
      .Byte(130, 0)        // nominal voltage for dips and swells
      .Byte(131, 1);       // transformation ratios used
  b.Word(132, 50000);      // 50 Hz
  b.Scaled(134, 0.4).Scaled(136, 0.2).Scaled(138, -0.2).Scaled(140, -0.4);
  b.Scaled(142, 4.0).Scaled(144, 2.0).Scaled(146, 4.0).Scaled(148, 2.0);
  b.Scaled(150, 8.0).Scaled(250, 12.0);
  for (int n = 2; n <= 50; ++n) {
    b.Scaled(152 + 2 * (n - 2), HarmonicNormal(n));
    b.Scaled(252 + 2 * (n - 2), HarmonicNormal(n) * 1.5);
  }
  for (int m = 1; m <= 49; ++m) {
    b.Scaled(350 + 2 * (m - 1), 0.2);
    b.Scaled(448 + 2 * (m - 1), 0.3);
  }
  b.Float(546, 40.0f)  // current transformer 200 A / 5 A
      .Byte(550, 0);   // current input signals
  return b.Take();
}

// Group n: 40 entries of (measurer, phase, code), then 30 characters of name.
TDevByteArray DisplayGroups() {
  struct TEntry {
    uint8_t Measurer, Phase;
    uint16_t Code;
  };
  struct TGroup {
    const char* Name;
    std::vector<TEntry> Entries;
  };
  const std::vector<TGroup> groups = {
      {"Напряжения",
       {{mpgVoltage, phA, 114}, {mpgVoltage, phB, 114}, {mpgVoltage, phC, 114}, {mpgVoltage, 0, 109}}},
      {"Токи", {{mpgCurrent, phA, 0}, {mpgCurrent, phB, 0}, {mpgCurrent, phC, 0}}},
      {"Мощность", {{mpgPower, 0, 1}, {mpgPower, 0, 3}, {mpgPower, 0, 5}}},
  };
  TBlockWriter b(1520);
  for (size_t g = 0; g < groups.size(); ++g) {
    const size_t base = 190 * g;
    for (size_t e = 0; e < groups[g].Entries.size(); ++e) {
      const TEntry& entry = groups[g].Entries[e];
      b.Byte(base + 4 * e, entry.Measurer)
          .Byte(base + 4 * e + 1, entry.Phase)
          .Word(base + 4 * e + 2, entry.Code);
    }
    b.Chars(base + 160, 30, groups[g].Name);
  }
  return b.Take();
}

// One tariff: zone 2 at night, zone 1 from 07:00 to 23:00, every day of the year.
void Schedule(std::map<TSimBlockKey, TDevByteArray>& blocks) {
  TBlockWriter days(768);
  for (int k = 0; k < 48; ++k) days.Byte(k, k >= 14 && k < 46 ? 1 : 2);
  TBlockWriter weeks(112);
  for (int j = 0; j < 7; ++j) weeks.Byte(j, 1);
  TBlockWriter seasons(60);
  seasons.Byte(0, 1).Byte(1, 1).Byte(2, 24).Byte(3, 1);
  blocks[{10, 17, 0}] = days.Take();
  blocks[{10, 18, 0}] = weeks.Take();
  blocks[{10, 19, 0}] = seasons.Take();
  blocks[{10, 20, 0}] = TDevByteArray(256, 0);
}

// Eight maxima per profile, at moments between the interval's start and now.
TDevByteArray MaxPower(double intervalStart, double now, float scale) {
  TBlockWriter b(196);
  for (int q = 0; q < 8; ++q) {
    const double at = intervalStart + (now - intervalStart) * (q + 1) / 10.0;
    const float value = scale * (12.5f + 1.25f * static_cast<float>(q));
    b.Float(12 * q, value).DateTime8(12 * q + 4, at);
    b.Float(98 + 12 * q, value * 0.8f).DateTime8(98 + 12 * q + 4, at);
  }
  return b.Take();
}

// ---- the odd contents of a meter from the field ----

void Entry4(TBlockWriter& b, size_t at, uint8_t measurer, uint8_t phase, uint16_t code) {
  b.Byte(at, measurer).Byte(at + 1, phase).Word(at + 2, code);
}

// Display groups as a meter with newer firmware may hold them: codes that lie in their measurer's
// range but that the configurator's catalogue does not list, between known ones.
TDevByteArray OddDisplayGroups() {
  struct TEntry {
    uint8_t Measurer, Phase;
    uint16_t Code;
  };
  struct TGroup {
    const char* Name;
    std::vector<TEntry> Entries;
  };
  const std::vector<TGroup> groups = {
      {"Напряжения",
       {{mpgVoltage, phA, 114},
        {mpgVoltage, phB, 114},
        {mpgVoltage, phC, 114},
        {mpgVoltage, phA, 111},
        {mpgVoltage, 0, 109}}},
      {"Токи", {{mpgCurrent, phA, 0}, {mpgCurrent, phB, 0}, {mpgCurrent, phC, 0}}},
      {"Мощность", {{mpgPower, 0, 1}, {mpgPowerProfileA, 0, 8}, {mpgPower, 0, 3}, {mpgPower, 0, 5}}},
      {"Прочее", {{mpgVoltage, phC, 112}, {mpgEnergyTotal, 0, 0}, {mpgPowerProfileB, 0, 8}}},
  };
  TBlockWriter b(1520);
  for (size_t g = 0; g < groups.size(); ++g) {
    const size_t base = 190 * g;
    for (size_t e = 0; e < groups[g].Entries.size(); ++e) {
      const TEntry& entry = groups[g].Entries[e];
      Entry4(b, base + 4 * e, entry.Measurer, entry.Phase, entry.Code);
    }
    b.Chars(base + 160, 30, groups[g].Name);
  }
  return b.Take();
}

// Archived quantities of the monitoring archive, voltage code 111 (not in the catalogue) among them.
TDevByteArray OddMonitoringPartOne() {
  const uint8_t entries[][3] = {{mpgVoltage, phA, 114}, {mpgVoltage, phA, 8},   {mpgVoltage, phB, 114},
                                {mpgVoltage, phB, 8},   {mpgVoltage, phC, 114}, {mpgVoltage, phC, 8},
                                {mpgVoltage, phA, 111}, {mpgVoltage, 0, 109},   {mpgCurrent, phA, 0},
                                {mpgCurrent, phB, 0},   {mpgCurrent, phC, 0},   {mpgPower, 0, 1}};
  TBlockWriter b(4000);
  size_t at = 0;
  for (const auto& e : entries) {
    Entry4(b, at, e[0], e[1], e[2]);
    at += 4;
  }
  return b.Take();
}

// The four archive flag sets: cells ticked here and there, and the bits that have no cell (63 and
// 121-127) set as well.
TDevByteArray OddArchiving() {
  TBlockWriter b(464);
  auto flags = [&b](size_t record, std::initializer_list<int> bits) {
    TDevByteArray bytes(16, 0);
    for (int bit : bits) bytes[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
    for (size_t i = 0; i < 16; ++i) b.Byte(400 + 16 * record + i, bytes[i]);
  };
  flags(0, {0, 1, 2, 6, 10, 11, 12, 60, 63, 121, 122, 123, 124, 125, 126, 127});
  flags(1, {0, 1, 2, 6, 7, 113, 63, 121, 127});
  flags(2, {0, 1, 2, 114, 63});
  flags(3, {0, 1, 2, 6, 7, 8, 9, 10, 115, 116, 117, 118, 119, 120, 127});
  // The 400 bytes before the records carry nothing; this meter left something there.
  for (size_t i = 0; i < 400; ++i) b.Byte(i, static_cast<uint8_t>(0x30 + i % 61));
  return b.Take();
}

// Texts as a meter keeps them after a shorter text was written over a longer one: characters after
// the terminating zero.
void TextWithTail(TBlockWriter& b, size_t at, size_t width, const std::string& text,
                  const std::string& tail) {
  b.Chars(at, width, text);
  const size_t end = Utf8ToCp1251(text).size();
  if (end + 1 < width) b.Chars(at + end + 1, width - end - 1, tail);
}

// Deviations: two quantities, an entry of no measurer that still carries limits, then two more.
TDevByteArray OddDeviations() {
  TBlockWriter b(240);
  auto entry = [&b](size_t i, uint8_t measurer, uint8_t phase, uint16_t code, float upper, float lower) {
    Entry4(b, 12 * i, measurer, phase, code);
    b.Float(12 * i + 4, upper).Float(12 * i + 8, lower);
  };
  entry(0, mpgVoltage, phA, 1, 10.0f, -10.0f);
  entry(1, mpgCurrent, phB, 0, 5.5f, 0.0f);
  entry(2, 0, 0, 0, 2.0f, 1.0f);
  entry(3, mpgPower, 0, 1, 1000.0f, -1000.0f);
  entry(4, mpgAngle, phC, 0, 90.0f, -90.0f);
  return b.Take();
}

// The condition lists of the impulse outputs, every list ended by the end marker (quantity 65535).
TBlockWriter EmptyConditions() {
  TBlockWriter b(2080);
  for (size_t e = 0; e < 8 * 20; ++e) b.Word(13 * e + 2, 0xFFFF);
  return b;
}

// Conditions as a meter from the field may hold them. Output 1: a known one, a voltage code the
// catalogue lacks, an entry of no measurer, a pulse input with a phase byte the configurator never
// writes, state bits beyond 0 and 1; after its end marker the erased memory's 0xFF. Output 3: a
// pulse input whose changes are logged and a phase-less mean voltage.
TDevByteArray OddConditions() {
  TBlockWriter b = EmptyConditions();
  auto entry = [&b](size_t out, size_t i, uint8_t group, uint8_t phase, uint16_t code, uint8_t bits,
                    float upper, float lower) {
    const size_t at = 260 * out + 13 * i;
    Entry4(b, at, group, phase, code);
    b.Byte(at + 4, bits).Float(at + 5, upper).Float(at + 9, lower);
  };
  entry(0, 0, mpgVoltage, phB, 1, 0x15, 10.0f, -10.0f);
  entry(0, 1, mpgVoltage, phA, 111, 0x15, 5.0f, 1.0f);
  entry(0, 2, 0, 0, 0, 0x04, 0.0f, 0.0f);
  entry(0, 3, mpgImpulseInputs, 9, 1, 0x11, 100.0f, 0.0f);
  entry(0, 4, mpgCurrent, phC, 0, 0xFF, 5.0f, 0.5f);
  for (size_t k = 260 * 0 + 13 * 5 + 4; k < 260; ++k) b.Byte(k, 0xFF);
  entry(2, 0, mpgImpulseInputs, 0, 2, 0x05, 20.0f, 3.0f);
  entry(2, 1, mpgVoltage, 0, 119, 0x25, 240.0f, 200.0f);
  return b.Take();
}

void ApplyOddContent(std::map<TSimBlockKey, TDevByteArray>& blocks) {
  blocks[{10, 3, 0}] = OddArchiving();
  blocks[{10, 7, 0}] = OddDisplayGroups();
  blocks[{10, 8, 0}] = {15, 35, 0};  // show time, contrast (-15), no backlight
  blocks[{10, 46, 0}] = {35};        // the contrast in force is the one kept
  // Output 1 sends energy pulses with bit 7 of its purpose set; output 2 is the meter's own with
  // bit 7 set; output 3 analyses conditions. The two further bytes of an energy setting hold values
  // the configurator hides, the fourth is not used and holds something; output 3 pulses for code
  // 8, which names no quantity.
  blocks[{10, 11, 0}] = {0x81, 0x80, 2, 0, 0, 0, 0, 0};
  blocks[{10, 12, 0}] =
      TBlockWriter(32).Byte(0, 9).Byte(1, 0x10).Byte(2, 0x20).Byte(3, 0x5A).Byte(5, 3).Byte(8, 8).Take();
  blocks[{10, 13, 0}] = OddConditions();
  blocks[{10, 14, 0}] = OddDeviations();
  blocks[{10, 16, 0}] = {0, 0x82, 15, 30};  // monitoring interval 2 minutes
  {
    TBlockWriter b(192);  // peak zones 08:15-11:00 and 17:00-20:45
    b.Byte(0, 8).Byte(1, 15).Byte(2, 11).Byte(4, 17).Byte(6, 20).Byte(7, 45);
    blocks[{10, 21, 0}] = b.Take();
  }
  // Union one minute, statistics over a week, mixed statistics intervals; the byte after them is
  // not used and holds something; marked values in some calculations, and bits after them.
  blocks[{10, 41, 0}] = {0, 1, 1, 3, 5, 3, 1, 5, 3, 1, 5, 0xA5, 0x5A, 0xCA};  // bits 12-15 not used
  blocks[{10, 61, 0}] = OddMonitoringPartOne();
  {
    // The second part of the 1 s - 2 h flags: no entries, then the unused rest of the block holding
    // the erased memory's 0xFF.
    TBlockWriter b(4000);
    for (size_t k = 2936; k < 4000; ++k) b.Byte(k, 0xFF);
    blocks[{10, 62, 0}] = b.Take();
  }
  {
    TBlockWriter b(384);
    const char* pages[6][2] = {{"Текущие", "значения"},  {"Энергия", "старое имя"}, {"Качество", "э/э"},
                               {"Профиль мощности", ""}, {"Журнал", "событий"},     {"Настройки", "x"}};
    for (size_t i = 0; i < 6; ++i) TextWithTail(b, 64 * i, 64, pages[i][0], pages[i][1]);
    blocks[{10, 35, 0}] = b.Take();
  }
  {
    TBlockWriter b(164);
    TextWithTail(b, 0, 9, "user", "adm");
    TextWithTail(b, 9, 9, "pw", "secret");
    b.Chars(18, 64, "AT&F");
    TextWithTail(b, 146, 16, "8312", "89161234567");
    b.Word(162, 60);
    blocks[{10, 37, 0}] = b.Take();
  }
  // RS-232 on the native protocol, which uses no framing, keeps 7 data bits, odd parity, 2 stop bits.
  blocks[{10, 36, 0}][6] = 7, blocks[{10, 36, 0}][7] = 2, blocks[{10, 36, 0}][8] = 2;
  // Seasonal time with transitions, summer calculated, winter entered by hand; neither date was ever
  // set (all zeros).
  blocks[{10, 48, 0}] = TBlockWriter(15).Byte(0, 2).Byte(1, 0).Byte(2, 1).Take();
  for (uint8_t interval : {kSimIntervalDay, kSimIntervalMonth}) {
    TDevByteArray& maxima = blocks.at({1, 7, interval});
    maxima[96] = 0x3C, maxima[97] = 0xC3, maxima[194] = 0x5A, maxima[195] = 0xA5;  // not used
  }
}

// Bytes the system-data and modification blocks do not use, filled as a meter may fill them.
void FillUnused(TDevByteArray& block, size_t from, size_t count, uint8_t seed) {
  for (size_t i = 0; i < count; ++i) block.at(from + i) = static_cast<uint8_t>(seed + 7 * i) | 1;
}

}  // namespace

const char* SimModification(TSimModel model) { return model == TSimModel::VornAS ? "52" : "51"; }

double SimSummerTransition(int year) { return LastSunday(year, 3, 2); }
double SimWinterTransition(int year) { return LastSunday(year, 10, 3); }

std::map<TSimBlockKey, TDevByteArray> SimFactoryBlocks(const TSimIdentity& identity, double now,
                                                       int timeZoneHours) {
  std::map<TSimBlockKey, TDevByteArray> blocks;
  const TDateTimeFields today = DecodeDateTime(now);

  blocks[{10, 1, 0}] = TDevByteArray(12, 0);  // no planned start or stop
  blocks[{10, 3, 0}] = TDevByteArray(464, 0);
  {
    // Calibration, per phase (36 bytes each): the gains of the two voltage channels, then gain and
    // phase correction of each of the eight current channels, 16-bit; gains near 16384 (unity),
    // corrections of a few units, as a meter leaves the factory.
    TBlockWriter b(112);
    for (int p = 0; p < 3; ++p) {
      const size_t phase = 36 * static_cast<size_t>(p);
      for (int u = 0; u < 2; ++u)
        b.Word(phase + 2 * u, static_cast<uint16_t>(16384 + (p * 17 + u * 5) % 41 - 20));
      for (int i = 0; i < 8; ++i) {
        const size_t at = phase + 4 + 4 * static_cast<size_t>(i);
        b.Word(at, static_cast<uint16_t>(16384 + (p * 13 + i * 7) % 37 - 18))
            .SignedWord(at + 2, static_cast<int16_t>((p * 7 + i * 3) % 11 - 5));
      }
    }
    blocks[{10, 4, 0}] = b.Take();
  }
  blocks[{10, 7, 0}] = DisplayGroups();
  blocks[{10, 8, 0}] = {10, 7, 1};  // show time, contrast, backlight
  // RS-485(1), RS-485(2), RS-232, IrDA: a computer at 9600 baud on the native protocol.
  blocks[{10, 9, 0}] = {1, 0, 7, 0, 1, 1, 0, 7, 0, 1, 0, 0, 7, 0, 1, 2, 0, 7, 0, 1};
  blocks[{10, 10, 0}] = {1};  // running
  blocks[{10, 11, 0}] = TDevByteArray(8, 0);
  blocks[{10, 12, 0}] = TDevByteArray(32, 0);
  blocks[{10, 13, 0}] = EmptyConditions().Take();
  blocks[{10, 14, 0}] = TDevByteArray(240, 0);
  blocks[{10, 15, 0}] = MeasurementSettings();
  blocks[{10, 16, 0}] = {0, 3, 30, 3};
  Schedule(blocks);
  {
    TBlockWriter b(192);  // peak zones 08:00-11:00 and 17:00-21:00
    b.Byte(0, 8).Byte(2, 11).Byte(4, 17).Byte(6, 21);
    blocks[{10, 21, 0}] = b.Take();
  }
  blocks[{10, 23, 0}] = {0, 0};
  {
    TBlockWriter b(54);
    for (size_t at : {size_t{0}, size_t{8}})  // IEC-101 link of each channel
      b.Byte(at, 1)
          .Word(at + 1, identity.Address)
          .Byte(at + 3, 2)
          .Byte(at + 4, 3)
          .Byte(at + 5, 2)
          .Word(at + 6, 1);
    for (size_t at : {size_t{16}, size_t{35}})  // IEC-104 link of each channel
      b.Byte(at, 2)
          .Word(at + 1, 1)
          .Long(at + 3, 15000)
          .Long(at + 7, 10000)
          .Long(at + 11, 20000)
          .Word(at + 15, 12)
          .Word(at + 17, 8);  // t1..t3 in ms
    blocks[{10, 24, 0}] = b.Take();
  }
  // IEC lists: nothing sent until the user picks the values.
  for (const auto& [code, size] : std::initializer_list<std::pair<uint8_t, size_t>>{{25, 150},
                                                                                    {26, 720},
                                                                                    {27, 5440},
                                                                                    {28, 5877},
                                                                                    {29, 610},
                                                                                    {30, 54},
                                                                                    {31, 54},
                                                                                    {32, 2753},
                                                                                    {33, 56},
                                                                                    {34, 42},
                                                                                    {39, 12},
                                                                                    {40, 12},
                                                                                    {52, 5440},
                                                                                    {54, 2753},
                                                                                    {56, 5877},
                                                                                    {57, 610},
                                                                                    {58, 80}})
    blocks[{10, code, 0}] = TDevByteArray(size, 0);
  {
    TBlockWriter b(384);
    const char* pages[6] = {"Текущие значения", "Энергия",        "Качество электроэнергии",
                            "Профиль мощности", "Журнал событий", "Настройки"};
    for (int i = 0; i < 6; ++i) b.Chars(64 * i, 64, pages[i]);
    blocks[{10, 35, 0}] = b.Take();
  }
  {
    TBlockWriter b(12);  // 8 data bits, no parity, 1 stop bit on every port
    for (int p = 0; p < 4; ++p) b.Byte(3 * p, 8).Byte(3 * p + 1, 0).Byte(3 * p + 2, 1);
    blocks[{10, 36, 0}] = b.Take();
  }
  {
    TBlockWriter b(164);
    b.Chars(0, 9, "user").Chars(9, 9, "user").Chars(18, 64, "AT&F").Word(162, 60);
    blocks[{10, 37, 0}] = b.Take();
  }
  blocks[{10, 38, 0}] = {0, 1};
  blocks[{10, 41, 0}] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  blocks[{10, 42, 0}] = {static_cast<uint8_t>(identity.Address), static_cast<uint8_t>(identity.Address >> 8)};
  blocks[{10, 46, 0}] = {7};
  blocks[{10, 47, 0}] = TBlockWriter(4).Long(0, 5000).Take();
  {
    TBlockWriter b(15);  // no seasonal shift, transitions calculated automatically
    b.Byte(0, 0)
        .Byte(1, 1)
        .Byte(2, 1)
        .DateTime(3, SimSummerTransition(today.Year))
        .DateTime(9, SimWinterTransition(today.Year));
    blocks[{10, 48, 0}] = b.Take();
  }
  blocks[{10, 49, 0}] = {0, 1, 1};  // day from 00 h, week from Monday, month from the 1st
  blocks[{10, 50, 0}] = TBlockWriter(7).DateTime(0, now).Byte(6, static_cast<uint8_t>(timeZoneHours)).Take();
  {
    TBlockWriter b(12);
    b.IPv4(0, 192, 168, 0, 2).IPv4(4, 192, 168, 0, 1).IPv4(8, 255, 255, 255, 0);
    blocks[{10, 51, 0}] = b.Take();
  }
  blocks[{10, 59, 0}] = {0};
  {
    TBlockWriter b(9);
    b.Byte(0, 0).IPv4(1, 192, 168, 0, 1).Word(5, 123).Word(7, 3600);
    blocks[{10, 60, 0}] = b.Take();
  }
  blocks[{10, 61, 0}] = TDevByteArray(4000, 0);
  blocks[{10, 62, 0}] = TDevByteArray(4000, 0);

  const double dayStart = std::floor(now);
  const double monthStart = Encode(today.Year, today.Month, 1);
  blocks[{1, 7, kSimIntervalDay}] = MaxPower(dayStart, now, 1.0f);
  blocks[{1, 7, kSimIntervalMonth}] = MaxPower(monthStart, now, 1.2f);
  if (identity.Content == TSimContent::Odd) ApplyOddContent(blocks);
  return blocks;
}

TDevByteArray SimSystemDataBlock(const TSimIdentity& identity, double startTime, double now) {
  TBlockWriter b(105);
  b.DateTime(0, now).DateTime(6, startTime);
  b.Chars(30, 5, FormatFirmwareVersion(identity.Firmware))
      .Chars(35, 5, kSimDspVersion)
      .Chars(40, 8, kSimBuildTime)
      .Chars(48, 11, kSimBuildDate)
      .Chars(59, 8, kSimDspBuildDate)
      .Chars(79, 2, SimModification(identity.Model));
  TDevByteArray block = b.Take();
  if (identity.Content == TSimContent::Odd) {
    FillUnused(block, 12, 18, 0x11);
    FillUnused(block, 67, 12, 0x42);
    FillUnused(block, 81, 24, 0x73);
  }
  return block;
}

TDevByteArray SimModificationExtBlock(const TSimIdentity& identity) {
  TDevByteArray block = TBlockWriter(10).Chars(9, 1, "1").Take();
  if (identity.Content == TSimContent::Odd) FillUnused(block, 0, 9, 0x20);
  return block;
}

TDevByteArray SimModificationFullBlock(const TSimIdentity& identity) {
  const char* text = identity.Model == TSimModel::VornAS
                         ? "Vorn AS-5A-57.7V-RS485x2-RS232-IrDA-Ethernet"
                         : "Tarvik-8.80L-5A-57.7V-RS485x2-RS232-IrDA-Ethernet-GSM";
  return TBlockWriter(64).Chars(0, 64, text).Take();
}

TDevByteArray SimTemperatureBlock(double now) {
  const double dayFraction = now - std::floor(now);
  const double hundredths = 2450 + 150 * std::sin(2 * std::numbers::pi * (dayFraction - 0.375));
  return TBlockWriter(2).SignedWord(0, static_cast<int16_t>(std::lround(hundredths))).Take();
}
