#pragma once
// The flag sets of the four power-quality archives: 128 bits each (bit k in bit k mod 8 of byte
// k div 8), one per stored quantity; which bits each archive offers as cells, in which grid and
// with which label; the size of one record and the depth the archive then reaches. Bits without a
// cell (63, 121-127) are never touched.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class TQualityArchive : uint8_t { Minute, TenMinutes, TwoHours, DayWeek };
inline constexpr int kQualityArchiveCount = 4;
// The tree entries, in archive order.
const char* QualityArchiveCaption(TQualityArchive archive);

enum class TArchiveGrid : uint8_t { Phases, PerPhase, Harmonics, Interharmonics, Main };
inline constexpr int kArchiveGridCount = 5;
const char* ArchiveGridCaption(TArchiveGrid grid);

struct TArchiveCell {
  int Bit;
  std::string Label;  // index markup
  int Row, Column;    // place in its grid
};

// The cells of a grid for an archive, in bit order.
const std::vector<TArchiveCell>& ArchiveGridCells(TQualityArchive archive, TArchiveGrid grid);

class TArchiveFlags {
 public:
  static constexpr size_t kSize = 16;
  // A new section starts with every bit set.
  TArchiveFlags() { bytes_.fill(0xFF); }

  bool Bit(int k) const { return (bytes_[static_cast<size_t>(k / 8)] >> (k % 8)) & 1; }
  void SetBit(int k, bool on);
  void Invert(int k) { SetBit(k, !Bit(k)); }
  // Every cell of one grid (or of all five) of the archive: on, off or inverted.
  void SetGrid(TQualityArchive archive, TArchiveGrid grid, bool on);
  void InvertGrid(TQualityArchive archive, TArchiveGrid grid);
  void SetAll(TQualityArchive archive, bool on);
  // The connection scheme changed and the user agreed to follow it: the per-phase quantities of
  // phases A, B and C are archived (four-wire) or not (three-wire); AB, BC and CA stay as they are.
  void SetPhaseArchiving(bool fourWire);

  const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }
  void SetBytes(const uint8_t* bytes);

  // Ticked cells of a grid.
  int Count(TQualityArchive archive, TArchiveGrid grid) const;
  int64_t RecordSize(TQualityArchive archive) const;
  // "Глубина хранения: " follows; the daily/weekly archive shows "day / week".
  std::string DepthText(TQualityArchive archive) const;

 private:
  std::array<uint8_t, kSize> bytes_{};
};
