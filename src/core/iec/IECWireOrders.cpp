/*
 * Builds the fixed record-number sequences that the IEC list functions return, each as a span over
 * a function-local static vector. Short lists are written out as literals. Longer ones are put
 * together from helpers that append inclusive runs (AddRun, Runs), six-record units in a permuted
 * order (AddUnit), or the same run repeated in each of the six daily phase groups spaced 457
 * records apart (AddInGroups). Each vector is built on its function's first call, and the span
 * stays valid for the rest of the program.
 */
#include "core/iec/IECWireOrders.h"

#include <initializer_list>
#include <vector>

namespace {

// An inclusive range of record numbers: both First and Last are appended.
struct TRun {
  int First, Last;
};

// Appends first..last in ascending order; nothing is appended when first > last.
void AddRun(std::vector<int>& out, int first, int last) {
  for (int r = first; r <= last; ++r) out.push_back(r);
}

// Concatenates the runs in the order given, so {{1,1},{413,413},{2,2}} yields 1, 413, 2 rather
// than sorted numbers.
std::vector<int> Runs(std::initializer_list<TRun> runs) {
  std::vector<int> out;
  for (const TRun& r : runs) AddRun(out, r.First, r.Last);
  return out;
}

std::vector<int> Ascending(int first, int last) { return Runs({{first, last}}); }

// The daily sub-block: six phase groups of 457 records, then the common records from 2742.
constexpr int kDayGroupSize = 457;
constexpr int kDayGroups = 6;

// A six-record unit goes as u, u+3, u+1, u+2, u+4, u+5.
void AddUnit(std::vector<int>& out, int u) {
  // For example, u = 6 appends 6, 9, 7, 8, 10, 11.
  for (int k : {0, 3, 1, 2, 4, 5}) out.push_back(u + k);
}

// The records first..last of each phase group in turn.
void AddInGroups(std::vector<int>& out, int first, int last) {
  // The output is group by group: AddInGroups(out, 24, 27) appends 24..27, then 481..484, and so
  // on up to group 5 at 2309..2312.
  for (int g = 0; g < kDayGroups; ++g) AddRun(out, first + kDayGroupSize * g, last + kDayGroupSize * g);
}

}  // namespace

// The order is the literal order given here; it is not sorted.
std::span<const int> IECMSecFloatRecords() {
  static const std::vector<int> kRecords = {1,  10, 19, 28, 31, 34, 36, 41, 46, 3,  12, 21, 37, 42,
                                            47, 5,  14, 23, 51, 6,  15, 24, 52, 7,  16, 25, 53, 38,
                                            43, 48, 39, 44, 49, 40, 45, 50, 8,  17, 26, 54};
  return kRecords;
}

std::span<const int> IECSecFloatRecords() {
  // The lambda runs only once, on the first call, and its result initialises the static vector.
  static const std::vector<int> kRecords = [] {
    std::vector<int> out = Runs({
        {1, 1},       {413, 413},   {825, 825},   {1237, 1237}, {1344, 1344}, {1451, 1451}, {2, 2},
        {414, 414},   {826, 826},   {1238, 1238}, {1345, 1345}, {1452, 1452}, {1557, 1557}, {1563, 1563},
        {1569, 1569}, {1590, 1591}, {9, 9},       {421, 421},   {833, 833},   {1558, 1558}, {1564, 1564},
        {1570, 1570}, {10, 10},     {422, 422},   {834, 834},   {1592, 1593}, {13, 13},     {425, 425},
        {837, 837},   {1582, 1582}, {15, 15},     {427, 427},   {839, 839},   {1584, 1584}, {17, 17},
        {429, 429},   {841, 841},   {1586, 1586}, {1560, 1560}, {1566, 1566}, {1572, 1572}, {1561, 1561},
        {1567, 1567}, {1573, 1573}, {1562, 1562}, {1568, 1568}, {1574, 1574}, {19, 19},     {431, 431},
        {843, 843},   {1588, 1588},
    });
    // The per-phase power harmonics: P, Q and S of phase A, B, C (the fundamental, then the run),
    // then the total's fundamental and run.
    struct TPowerRun {
      int Single, First, Last, Total, TotalFirst, TotalLast;
    };
    // The stride between the same record in phases A, B and C.
    constexpr int kPhaseBlock = 412;
    // The first entry appends 14, 167..215, then 426, 579..627, then 838, 991..1039 (adding 412
    // each time), and after the three phases 1583 and 1594..1642.
    for (const TPowerRun& p :
         {TPowerRun{14, 167, 215, 1583, 1594, 1642}, TPowerRun{16, 216, 264, 1585, 1643, 1691},
          TPowerRun{18, 265, 313, 1587, 1692, 1740}}) {
      for (int g = 0; g < 3; ++g) {
        out.push_back(p.Single + kPhaseBlock * g);
        AddRun(out, p.First + kPhaseBlock * g, p.Last + kPhaseBlock * g);
      }
      out.push_back(p.Total);
      AddRun(out, p.TotalFirst, p.TotalLast);
    }
    return out;
  }();
  return kRecords;
}

std::span<const int> IECDayWordRecords() {
  static const std::vector<int> kRecords = [] {
    std::vector<int> out;
    // Unit-major: the unit at 0 for all six groups (0, 457, …, 2285), then the unit at 6 for all
    // six groups, and so on.
    for (int u : {0, 6, 12, 18})
      for (int g = 0; g < kDayGroups; ++g) AddUnit(out, u + kDayGroupSize * g);
    for (int b : {24, 28, 32, 36}) AddInGroups(out, b, b + 3);
    // From 2742 onward the records are common, so they are added once and are not repeated per
    // group.
    AddUnit(out, 2742);
    AddUnit(out, 2748);
    AddRun(out, 2760, 2763);
    AddRun(out, 2764, 2767);
    AddInGroups(out, 40, 43);
    AddInGroups(out, 52, 247);
    AddInGroups(out, 248, 443);
    AddUnit(out, 2754);
    AddInGroups(out, 44, 47);
    AddInGroups(out, 48, 51);
    // Unlike AddInGroups, this is record-major: 450 in each of the six groups, then 451 in each,
    // and so on.
    for (int k = 450; k <= 456; ++k)
      for (int g = 0; g < kDayGroups; ++g) out.push_back(k + kDayGroupSize * g);
    AddRun(out, 2772, 2792);
    return out;
  }();
  return kRecords;
}

std::span<const int> IECDayFloatRecords() {
  static const std::vector<int> kRecords = [] {
    std::vector<int> out;
    // Same interleaving as the 450..456 loop in the word list: each record across all six groups
    // before the next record.
    for (int k = 444; k <= 449; ++k)
      for (int g = 0; g < kDayGroups; ++g) out.push_back(k + kDayGroupSize * g);
    AddRun(out, 2768, 2771);
    return out;
  }();
  return kRecords;
}

std::span<const int> IECSurgeWordRecords() {
  static const std::vector<int> kRecords = {0,  7,  14, 21, 28, 35, 1,  8,  15, 22, 29, 36, 3,  10,
                                            17, 24, 31, 38, 4,  11, 18, 25, 32, 39, 42, 43, 45, 46};
  return kRecords;
}

std::span<const int> IECSurgeFloatRecords() {
  static const std::vector<int> kRecords = {2,  9, 16, 23, 30, 37, 5,  12, 19, 26, 33,
                                            40, 6, 13, 20, 27, 34, 41, 44, 47, 48};
  return kRecords;
}

std::span<const int> IECEnergyRecords() {
  // The length comes from the block table, so a change to the energy record count there changes
  // this list.
  static const std::vector<int> kRecords = Ascending(0, kIECBlockRuns[iecsbEnergy].Records - 1);
  return kRecords;
}

std::span<const int> IECPowerRecords() {
  // Sized by the power A sub-block's record count alone.
  static const std::vector<int> kRecords = Ascending(0, kIECBlockRuns[iecsbPowerA].Records - 1);
  return kRecords;
}

std::span<const int> IECShortTermFlickerRecords() {
  // Records 0..5 and, below, 6..11 split the flicker sub-block in two.
  static const std::vector<int> kRecords = Ascending(0, 5);
  return kRecords;
}

std::span<const int> IECLongTermFlickerRecords() {
  static const std::vector<int> kRecords = Ascending(6, 11);
  return kRecords;
}
