/*
 * Builds, once, the cell layout of every grid of every archive from the tables here, and keeps one
 * archive's 16-byte flag set whose bits those cells address. TArchiveFlags edits single bits or
 * whole grids through ArchiveGridCells and counts ticked cells. It also turns the ticked bits into
 * a record size, which together with each archive's memory and interval gives its storage depth
 * text.
 */
#include "core/domain/QualityArchiveFlags.h"

#include "core/domain/StorageDepth.h"

namespace {

using A = TQualityArchive;
using G = TArchiveGrid;

struct TArchiveProps {
  const char* Caption;
  TArchiveMemory Memory;
  int32_t Interval;
};
// Indexed by the TQualityArchive value, so the rows must stay in enum order.
constexpr TArchiveProps kArchives[] = {
    {"1 минута", kQualityArchive1Minute, 60},
    {"10 минут", kQualityArchive10Minutes, 600},
    {"2 часа", kQualityArchive2Hours, 7200},
    {"ПКЭ (сутки/неделя)", kQualityArchiveDay, 86400},
};

// Per-phase and main cells: bit, label, and the archives that offer it (bit i of Archives for
// archive i).
struct TNamedBit {
  int Bit;
  const char* Label;
  uint8_t Archives;
};
// Bit i of Archives stands for archive i in TQualityArchive order: kAll is all four and kDay the
// day/week archive alone, while 0b1010 offers P~s~t in the ten-minute and day/week archives.
constexpr uint8_t kAll = 0b1111, kDay = 0b1000;
constexpr TNamedBit kPerPhase[] = {
    {6, "@dU", kAll},       {7, "@dUу", kAll},        {8, "@dU+", kAll},      {9, "@dU-", kAll},
    {10, "K~u", kAll},      {113, "P~s~t", 0b1010},   {114, "P~l~t", 0b1100}, {115, "T~п~р~о~в", kDay},
    {116, "T~п~е~р", kDay}, {117, "T~п~р~е~р", kDay},
};
constexpr TNamedBit kMain[] = {
    {60, "@dU~1", kAll}, {61, "K~0~u", kAll},    {62, "K~2~u", kAll},
    {118, "@DF", kDay},  {119, "T~р~а~б", kDay}, {120, "T~п~р~о~с~т", kDay},
};
constexpr const char* kPhaseLabels[] = {"А", "В", "С", "АВ", "ВС", "СА"};

std::vector<TArchiveCell> BuildCells(A archive, G grid) {
  std::vector<TArchiveCell> cells;
  // The minute archive gets mask 1 and the day/week archive gets 8, matching the Archives bits
  // above.
  const uint8_t mask = static_cast<uint8_t>(1u << static_cast<int>(archive));
  auto named = [&](const auto& table) {
    for (const TNamedBit& b : table)
      if (b.Archives & mask) {
        // Five to a column: the daily archive's ten per-phase cells take two.
        const int n = static_cast<int>(cells.size());
        // Row is n mod 5 and column n div 5, so the sixth offered cell (n = 5) starts column 1 at
        // row 0.
        cells.push_back({b.Bit, b.Label, n % 5, n / 5});
      }
  };
  switch (grid) {
    case G::Phases:
      // Phase p uses bit p, with all six in column 0, one per row.
      for (int p = 0; p < 6; ++p) cells.push_back({p, kPhaseLabels[p], p, 0});
      break;
    case G::PerPhase:
      named(kPerPhase);
      break;
    case G::Main:
      named(kMain);
      break;
    // Harmonic n uses bit 9 + n, so numbers 2..50 cover bits 11..59; n = 2 is at row 1, column 0
    // and n = 50 at row 9, column 4.
    case G::Harmonics:
      // Down the columns from the second row of the first one.
      for (int n = 2; n <= 50; ++n) cells.push_back({9 + n, std::to_string(n), (n - 1) % 10, (n - 1) / 10});
      break;
    case G::Interharmonics:
      // Interharmonic m uses bit 63 + m, covering bits 64..112, ten to a column from row 0.
      for (int m = 1; m <= 49; ++m) cells.push_back({63 + m, std::to_string(m), (m - 1) % 10, (m - 1) / 10});
      break;
  }
  return cells;
}

}  // namespace

const char* QualityArchiveCaption(TQualityArchive archive) {
  return kArchives[static_cast<int>(archive)].Caption;
}

const char* ArchiveGridCaption(TArchiveGrid grid) {
  static constexpr const char* kCaptions[] = {"Карта фаз (для параметров и гармоник)", "Параметры",
                                              "Гармоники Ku(n)", "Интергармоники Ku ig (m)",
                                              "Общие параметры"};
  return kCaptions[static_cast<int>(grid)];
}

const std::vector<TArchiveCell>& ArchiveGridCells(TQualityArchive archive, TArchiveGrid grid) {
  // Every layout is built on the first call, and the references returned stay valid for the rest
  // of the program.
  static const auto cells = [] {
    std::array<std::array<std::vector<TArchiveCell>, kArchiveGridCount>, kQualityArchiveCount> all;
    for (int a = 0; a < kQualityArchiveCount; ++a)
      for (int g = 0; g < kArchiveGridCount; ++g)
        all[a][g] = BuildCells(static_cast<A>(a), static_cast<G>(g));
    return all;
  }();
  return cells[static_cast<size_t>(archive)][static_cast<size_t>(grid)];
}

void TArchiveFlags::SetBit(int k, bool on) {
  // Bit 113 is bit 1 of byte 14; k must lie within 0..127 to stay inside the 16 bytes.
  uint8_t& byte = bytes_[static_cast<size_t>(k / 8)];
  const uint8_t bit = static_cast<uint8_t>(1u << (k % 8));
  byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

void TArchiveFlags::SetGrid(TQualityArchive archive, TArchiveGrid grid, bool on) {
  for (const TArchiveCell& c : ArchiveGridCells(archive, grid)) SetBit(c.Bit, on);
}

void TArchiveFlags::InvertGrid(TQualityArchive archive, TArchiveGrid grid) {
  for (const TArchiveCell& c : ArchiveGridCells(archive, grid)) Invert(c.Bit);
}

void TArchiveFlags::SetAll(TQualityArchive archive, bool on) {
  for (int g = 0; g < kArchiveGridCount; ++g) SetGrid(archive, static_cast<G>(g), on);
}

void TArchiveFlags::SetPhaseArchiving(bool fourWire) {
  // Bits 0..2 are the A, B and C cells of the Phases grid.
  for (int phase : {0, 1, 2}) SetBit(phase, fourWire);
}

void TArchiveFlags::SetBytes(const uint8_t* bytes) {
  // Reads exactly kSize bytes from the pointer, which must supply all 16.
  for (size_t i = 0; i < kSize; ++i) bytes_[i] = bytes[i];
}

int TArchiveFlags::Count(TQualityArchive archive, TArchiveGrid grid) const {
  int n = 0;
  for (const TArchiveCell& c : ArchiveGridCells(archive, grid)) n += Bit(c.Bit) ? 1 : 0;
  return n;
}

int64_t TArchiveFlags::RecordSize(TQualityArchive archive) const {
  const int64_t phases = Count(archive, G::Phases);
  const int64_t harmonics = Count(archive, G::Harmonics), inter = Count(archive, G::Interharmonics);
  // Outside the day/week archive each ticked per-phase quantity, harmonic and interharmonic takes
  // 2 bytes per ticked phase, plus 1 byte per phase, 2 per main quantity and 24 bytes of header.
  // With every bit set the minute archive gives 6 × 207 + 6 + 24 = 1272.
  if (archive != A::DayWeek)
    return phases * ((Count(archive, G::PerPhase) + harmonics + inter) * 2 + 1) +
           Count(archive, G::Main) * 2 + 24;
  // The day/week record weighs each quantity by its own bit. With every bit set that is 6 × (128 +
  // 392 + 392) + 68 + 24 = 5564.
  auto b = [this](int k) -> int64_t { return Bit(k) ? 1 : 0; };
  const int64_t h = 24 * b(6) + 24 * b(7) + 16 * b(8) + 16 * b(9) + 8 * b(10) +
                    8 * (b(113) + b(114) + b(115) + b(116) + b(117));
  return phases * (h + 8 * harmonics + 8 * inter) + 24 * b(60) + 8 * b(61) + 8 * b(62) + 12 * b(118) +
         8 * b(119) + 8 * b(120) + 24;
}

std::string TArchiveFlags::DepthText(TQualityArchive archive) const {
  const TArchiveProps& p = kArchives[static_cast<int>(archive)];
  const int64_t size = RecordSize(archive);
  std::string text = StorageDepthText(p.Memory.HeaderSize, p.Memory.Memory, p.Interval, size);
  if (archive == A::DayWeek)
    text +=
        " / " + StorageDepthText(kQualityArchiveWeek.HeaderSize, kQualityArchiveWeek.Memory, 604800, size);
  return text;
}
