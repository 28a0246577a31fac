#pragma once
// The power-quality limits the meter judges against, as the "ПКЭ" sections lay them out: every
// field with its parameter, caption (index markup), range and decimals; the copy commands of the
// voltage deviations; the harmonic grids' cells and columns. The limits a standard gives the
// harmonics are CalculateHarmonicLimits (QualityStandards.h).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/domain/QualityStandards.h"

// One numeric field: the parameter (or, for a voltage deviation, the offset in its set), its
// caption in index markup, the range its box clamps to and the decimals it shows.
struct TLimitField {
  int Parameter;
  std::string_view Caption;
  float Min;
  float Max;
  int Decimals = 2;
  bool PlusSign = false;  // "+" before positive values
  float Initial = 0;      // what the box shows before anything is read
};

// A group of fields under one caption, laid out Columns fields to a row.
struct TLimitGroup {
  std::string_view Caption;
  std::vector<TLimitField> Fields;
  int Columns = 1;
};

// Voltage deviations ------------------------------------------------------------------------------

// A set of voltage deviation limits (phase or line voltages) by offset from the set's first
// parameter: for levels II (offsets 0..11) and I (12..23) the deviation δU and the steady-state
// deviation δUу, each maximum-lower, normal-lower, maximum-upper, normal-upper; then the positive
// and negative deviations, each maximum and normal; then the dip, swell and interruption levels.
constexpr int VoltageDeviationSetSize = 27;
using TVoltageDeviationSet = std::array<double, VoltageDeviationSetSize>;

// The groups of one set in screen order, Parameter being the offset in the set.
const std::vector<TLimitGroup>& VoltageDeviationGroups();

// "Копировать уставки dU -> dUу": every δU value to the same place of δUу.
void CopyDeviationToSteady(TVoltageDeviationSet& set);
// "Копировать уставки dU -> dU+, dU-": δU+ takes the absolute upper δU limits, δU− the lower.
void CopyDeviationToPlusMinus(TVoltageDeviationSet& set);

// The unit a field's caption ends with ("Номинальная частота, Гц"); none without a comma.
std::string_view CaptionUnit(std::string_view caption);

// The name and unit of a parameter as the field that shows it among the groups of this file calls
// it: its caption's quantity ("@dU^I~н~д ~н"), after "Фазное: " or "Междуфазное: " for a voltage
// deviation, and the unit after its caption's comma ("%"). Messages about two limits name them so:
// the table's names of the deviations lack the quantity's δ, and no name carries a unit. Nullopt
// for a parameter no such field shows.
struct TLimitFieldName {
  std::string Name;
  std::string_view Unit;
};
std::optional<TLimitFieldName> LimitFieldName(int parameter);

// Frequency, unbalance, flicker, total distortion ---------------------------------------------------

const std::vector<TLimitGroup>& FrequencyGroups();
const std::vector<TLimitGroup>& AsymmetryGroups();
const std::vector<TLimitGroup>& FlickerGroups();
// "K~U ~н~д, %" and "K~U ~п~р~е~д, %".
const std::vector<TLimitGroup>& TotalDistortionGroups();

// Harmonic grids -------------------------------------------------------------------------------------

// The harmonics grid has columns for n = 2 .. 50, the interharmonics grid for m = 1 .. 49; row 1
// holds the normally permissible limit, row 2 the maximally permissible one.
struct THarmonicGridDesc {
  std::string_view Heading;  // "№ гармоники"
  std::string_view NormalCaption;
  std::string_view MaximumCaption;
  int FirstNumber;
  int Columns;
  int FirstParameter;  // the pair of the first number: maximum, then normal
  int NormalParameter(int number) const { return FirstParameter + 2 * (number - FirstNumber) + 1; }
  int MaximumParameter(int number) const { return FirstParameter + 2 * (number - FirstNumber); }
};
const THarmonicGridDesc& HarmonicsGrid();
const THarmonicGridDesc& InterharmonicsGrid();

// A limit cell left by the user: a number above 30 becomes 30, below 0 becomes 0, text that is not
// a number becomes 0.
constexpr float kHarmonicCellMax = 30;
float HarmonicCellValue(std::string_view text);
// How a cell shows its value: "0,00".
std::string HarmonicCellText(float value);
