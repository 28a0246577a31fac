/*
 * Converts floating-point values to and from 16-bit words scaled by 100 or 1000, checking the
 * range, and lists the IEC records whose limits travel as such words. TryScaleToWord rounds a
 * value and refuses it when it does not fit; WordToScaled reverses it, and the minimum and maximum
 * give the same bounds as values. The record lists keep wire order.
 */
#include "core/domain/WireFields.h"

#include <array>
#include <cmath>
#include <vector>

bool TryScaleToWord(double value, TScaledWord form, uint16_t& word) {
  if (!std::isfinite(value)) return false;
  // A single-precision value times 100 or 1000 is exact in double precision, so only the final
  // rounding decides; nearbyint rounds halves to even in the default rounding mode.
  const double scaled = std::nearbyint(value * form.Scale);
  const double lo = form.Signed ? -32768.0 : 0.0;
  const double hi = form.Signed ? 32767.0 : 65535.0;
  // For example, signed at scale 100: 327.68 scales to 32768, which is above 32767, so this
  // returns false; -327.68 scales to -32768 and fits.
  if (scaled < lo || scaled > hi) return false;
  // Going through int32_t keeps a negative result as its two's-complement word, so -1 becomes
  // 0xFFFF.
  word = static_cast<uint16_t>(static_cast<int32_t>(scaled));
  return true;
}

double WordToScaled(uint16_t word, TScaledWord form) {
  // A signed form reads the word as int16_t, so 0xFFFF comes back as -1, which is -0.01 at scale
  // 100.
  const double raw = form.Signed ? static_cast<double>(static_cast<int16_t>(word)) : word;
  return raw / form.Scale;
}

double ScaledWordMinimum(TScaledWord form) { return form.Signed ? -32768.0 / form.Scale : 0.0; }
double ScaledWordMaximum(TScaledWord form) { return (form.Signed ? 32767.0 : 65535.0) / form.Scale; }

namespace {

struct TRun {
  int First, Last;
};

// Each run includes both ends, so {20, 68} adds 49 indexes.
std::vector<int> Expand(std::initializer_list<TRun> runs) {
  std::vector<int> out;
  for (const TRun& r : runs)
    for (int i = r.First; i <= r.Last; ++i) out.push_back(i);
  return out;
}

}  // namespace

std::span<const int> IECMSecWordRecords() {
  static constexpr std::array<int, 15> kRecords{0, 9, 18, 27, 30, 33, 2, 11, 20, 29, 32, 35, 4, 13, 22};
  return kRecords;
}

std::span<const int> IECSecWordRecords() {
  // Built once, on the first call; the runs are in wire order, not sorted, and Expand keeps that
  // order.
  static const std::vector<int> kRecords = Expand({
      {0, 0},       {412, 412},   {824, 824},   {1236, 1236}, {1343, 1343}, {1450, 1450}, {3, 3},
      {415, 415},   {827, 827},   {1239, 1239}, {1346, 1346}, {1453, 1453}, {4, 4},       {416, 416},
      {828, 828},   {1240, 1240}, {1347, 1347}, {1454, 1454}, {5, 5},       {417, 417},   {829, 829},
      {1241, 1241}, {1348, 1348}, {1455, 1455}, {6, 6},       {418, 418},   {830, 830},   {1242, 1242},
      {1349, 1349}, {1456, 1456}, {7, 7},       {419, 419},   {831, 831},   {1243, 1243}, {1350, 1350},
      {1457, 1457}, {20, 68},     {432, 480},   {844, 892},   {1245, 1293}, {1352, 1400}, {1459, 1507},
      {1589, 1589}, {1578, 1579}, {314, 362},   {726, 774},   {1138, 1186}, {1294, 1342}, {1401, 1449},
      {1508, 1556}, {1575, 1577}, {11, 11},     {423, 423},   {835, 835},   {69, 117},    {481, 529},
      {893, 941},   {363, 411},   {775, 823},   {1187, 1235}, {12, 12},     {118, 166},   {424, 424},
      {530, 578},   {836, 836},   {942, 990},   {1559, 1559}, {1565, 1565}, {1571, 1571}, {8, 8},
      {420, 420},   {832, 832},   {1244, 1244}, {1351, 1351}, {1458, 1458}, {1580, 1581},
  });
  return kRecords;
}

TScaledWord IECSecWordForm(int record) {
  if (record == IECSecUnsignedMilliRecord) return {1000, false};
  if (record == IECSecSignedMilliRecord) return {1000, true};
  return {100, true};
}
