// The quality archives' flag sets: cells per archive, record sizes and depths, bulk switching
// that never touches the bits without a cell.
#include <gtest/gtest.h>

#include "core/domain/QualityArchiveFlags.h"

namespace {

using A = TQualityArchive;
using G = TArchiveGrid;

TArchiveFlags With(std::initializer_list<int> bits) {
  TArchiveFlags f;
  f.SetBytes(std::array<uint8_t, 16>{}.data());
  for (int b : bits) f.SetBit(b, true);
  return f;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(QualityArchiveFlags, SizesAndDepths) {
  struct TCase {
    A archive;
    std::vector<int> bits;
    int64_t size;
    std::string depth;
  } cases[] = {
      // phases A, B, C, δU, harmonics 2..5
      {A::TenMinutes, {0, 1, 2, 6, 11, 12, 13, 14}, 57, "2059 дн."},
      {A::Minute, {}, 24, "0 дн."},
      {A::Minute, {6, 60}, 26, "2482 дн."},  // no phase: only the main cell counts
      // 2 hours: Pst is not shown there, Plt is
      {A::TwoHours, {0, 113, 114}, 24 + 3, "52186 дн."},
      {A::TenMinutes, {0, 113, 114}, 24 + 3, "4348 дн."},
      // daily/weekly: phase A with δU, δUу and Tпров, harmonic 2, δU1 and ΔF
      {A::DayWeek, {0, 6, 7, 115, 11, 60, 118}, 24 + 24 + 8 + 8 + 24 + 12 + 24, "7399 дн. / 36995 дн."},
      {A::DayWeek, {}, 24, "0 дн. / 0 дн."},
  };
  for (const TCase& c : cases) {
    TArchiveFlags f;
    f.SetBytes(std::array<uint8_t, 16>{}.data());
    for (int b : c.bits) f.SetBit(b, true);
    EXPECT_EQ(f.RecordSize(c.archive), c.size) << QualityArchiveCaption(c.archive);
    EXPECT_EQ(f.DepthText(c.archive), c.depth) << QualityArchiveCaption(c.archive);
  }
}

TEST(QualityArchiveFlags, CellsPerArchive) {
  struct TCase {
    A archive;
    G grid;
    std::vector<int> bits;
  } cases[] = {
      {A::Minute, G::PerPhase, {6, 7, 8, 9, 10}},
      {A::TenMinutes, G::PerPhase, {6, 7, 8, 9, 10, 113}},
      {A::TwoHours, G::PerPhase, {6, 7, 8, 9, 10, 114}},
      {A::DayWeek, G::PerPhase, {6, 7, 8, 9, 10, 113, 114, 115, 116, 117}},
      {A::Minute, G::Main, {60, 61, 62}},
      {A::DayWeek, G::Main, {60, 61, 62, 118, 119, 120}},
      {A::TwoHours, G::Phases, Range(0, 5)},
      {A::Minute, G::Harmonics, Range(11, 59)},
      {A::DayWeek, G::Interharmonics, Range(64, 112)},
  };
  for (const TCase& c : cases) {
    std::vector<int> bits;
    for (const TArchiveCell& cell : ArchiveGridCells(c.archive, c.grid)) bits.push_back(cell.Bit);
    EXPECT_EQ(bits, c.bits) << ArchiveGridCaption(c.grid);
  }
  // Harmonics start at the second row of the first column; interharmonics at the first cell.
  const auto& h = ArchiveGridCells(A::Minute, G::Harmonics);
  EXPECT_EQ(h[0].Label, "2");
  EXPECT_EQ(std::pair(h[0].Row, h[0].Column), std::pair(1, 0));
  EXPECT_EQ(std::pair(h[9].Row, h[9].Column), std::pair(0, 1));  // 11
  const auto& ig = ArchiveGridCells(A::Minute, G::Interharmonics);
  EXPECT_EQ(std::pair(ig[0].Row, ig[0].Column), std::pair(0, 0));
  EXPECT_EQ(std::pair(ig[48].Row, ig[48].Column), std::pair(8, 4));
  EXPECT_EQ(ArchiveGridCells(A::Minute, G::Phases)[3].Label, "АВ");
}

TEST(QualityArchiveFlags, BulkSwitchingLeavesCelllessBitsAlone) {
  for (A archive : {A::Minute, A::TenMinutes, A::TwoHours, A::DayWeek}) {
    TArchiveFlags f = With({63, 121, 127});
    f.SetAll(archive, true);
    EXPECT_TRUE(f.Bit(63));
    EXPECT_FALSE(f.Bit(122));
    f.SetAll(archive, false);
    for (int k = 0; k < 128; ++k) EXPECT_EQ(f.Bit(k), k == 63 || k == 121 || k == 127) << k;
    TArchiveFlags all;  // a new set: every bit
    all.SetAll(archive, false);
    for (int k : {63, 121, 122, 123, 124, 125, 126, 127}) EXPECT_TRUE(all.Bit(k));
  }
  // Bits another archive shows are not this archive's cells.
  TArchiveFlags f = With({});
  f.SetAll(A::Minute, true);
  EXPECT_FALSE(f.Bit(113));
  EXPECT_FALSE(f.Bit(118));
  f.InvertGrid(A::Minute, G::Main);
  EXPECT_FALSE(f.Bit(60));
  EXPECT_TRUE(f.Bit(59));
  f.SetGrid(A::Minute, G::Harmonics, false);
  EXPECT_FALSE(f.Bit(11));
  EXPECT_TRUE(f.Bit(64));
}

TEST(QualityArchiveFlags, SchemeChangeSwitchesPhasesABCOnly) {
  // A three-wire scheme has no phase voltages: A, B and C go off, everything else stays.
  TArchiveFlags f = With({0, 1, 2, 3, 6, 63, 127});
  f.SetPhaseArchiving(false);
  for (int k = 0; k < 128; ++k) EXPECT_EQ(f.Bit(k), k == 3 || k == 6 || k == 63 || k == 127) << k;
  f.SetPhaseArchiving(true);
  for (int k = 0; k < 128; ++k) EXPECT_EQ(f.Bit(k), k <= 3 || k == 6 || k == 63 || k == 127) << k;
}

}  // namespace
