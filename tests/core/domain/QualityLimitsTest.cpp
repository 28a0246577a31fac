#include <gtest/gtest.h>

#include <set>

#include "core/domain/QualityLimits.h"
#include "core/params/ParameterIndexes.h"

namespace {

TEST(QualityLimits, VoltageDeviationFieldsCoverTheSetOnce) {
  std::set<int> offsets;
  int count = 0;
  for (const TLimitGroup& group : VoltageDeviationGroups())
    for (const TLimitField& field : group.Fields) {
      offsets.insert(field.Parameter);
      ++count;
      EXPECT_TRUE(field.PlusSign);
      EXPECT_EQ(field.Decimals, 2);
      EXPECT_LT(field.Min, field.Max);
    }
  EXPECT_EQ(count, VoltageDeviationSetSize);
  EXPECT_EQ(offsets.size(), size_t(VoltageDeviationSetSize));
  EXPECT_EQ(*offsets.rbegin(), VoltageDeviationSetSize - 1);
}

TEST(QualityLimits, CopyCommands) {
  TVoltageDeviationSet set{};
  for (int i = 0; i < VoltageDeviationSetSize; ++i) set[i] = 100 + i;
  // Level II deviation: maximum lower -10, normal lower 3 (odd but allowed), maximum upper 10,
  // normal upper -5; level I the same plus one.
  const double deviation[4] = {-10, 3, 10, -5};
  for (int k = 0; k < 4; ++k) set[k] = deviation[k], set[12 + k] = deviation[k] + 1;
  TVoltageDeviationSet steady = set;
  CopyDeviationToSteady(steady);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(steady[4 + k], deviation[k]);
    EXPECT_EQ(steady[16 + k], deviation[k] + 1);
  }
  TVoltageDeviationSet plusMinus = set;
  CopyDeviationToPlusMinus(plusMinus);
  // δU+ from the upper limits, δU− from the lower ones, as absolute values.
  EXPECT_EQ(plusMinus[9], 5);    // normal δU+ II
  EXPECT_EQ(plusMinus[8], 10);   // maximum δU+ II
  EXPECT_EQ(plusMinus[11], 3);   // normal δU− II
  EXPECT_EQ(plusMinus[10], 10);  // maximum δU− II
  EXPECT_EQ(plusMinus[21], 4);
  EXPECT_EQ(plusMinus[23], 4);
  EXPECT_EQ(plusMinus[22], 9);
  // Nothing else moves.
  for (int i = 0; i < VoltageDeviationSetSize; ++i) {
    const bool copiedToSteady = (i >= 4 && i < 8) || (i >= 16 && i < 20);
    const bool copiedToPlusMinus = (i >= 8 && i < 12) || (i >= 20 && i < 24);
    if (!copiedToSteady) {
      EXPECT_EQ(steady[i], set[i]) << i;
    }
    if (!copiedToPlusMinus) {
      EXPECT_EQ(plusMinus[i], set[i]) << i;
    }
  }
}

TEST(QualityLimits, OtherSectionsFieldsAndGrids) {
  auto parameters = [](const std::vector<TLimitGroup>& groups) {
    std::set<int> p;
    for (const TLimitGroup& g : groups)
      for (const TLimitField& f : g.Fields) p.insert(f.Parameter);
    return p;
  };
  EXPECT_EQ(parameters(FrequencyGroups()), (std::set<int>{114, 115, 116, 117, 118}));
  // A nominal frequency of 0 would be refused: the box starts at 50 Hz.
  EXPECT_EQ(FrequencyGroups()[0].Fields[0].Initial, 50);
  EXPECT_EQ(parameters(AsymmetryGroups()), (std::set<int>{119, 120, 121, 122}));
  EXPECT_EQ(parameters(FlickerGroups()), (std::set<int>{325, 326, 327, 328}));
  EXPECT_EQ(parameters(TotalDistortionGroups()), (std::set<int>{123, 124}));
  // The normal total distortion limit is the second of its pair.
  EXPECT_EQ(TotalDistortionGroups()[0].Fields[0].Parameter, pi::AnharmonicityFirst + 1);
  EXPECT_EQ(HarmonicsGrid().NormalParameter(2), 126);
  EXPECT_EQ(HarmonicsGrid().MaximumParameter(50), 221);
  EXPECT_EQ(InterharmonicsGrid().MaximumParameter(1), 223);
  EXPECT_EQ(InterharmonicsGrid().NormalParameter(49), 320);
}

TEST(QualityLimits, HarmonicCells) {
  struct TRow {
    const char* text;
    float value;
    const char* shown;
  };
  const TRow rows[] = {{"45", 30, "30,00"}, {"30", 30, "30,00"},       {"abc", 0, "0,00"},
                       {"", 0, "0,00"},     {"1,5", 1.5f, "1,50"},     {"1.25", 1.25f, "1,25"},
                       {"-3", 0, "0,00"},   {"0,004", 0.004f, "0,00"}, {"12,346", 12.346f, "12,35"}};
  for (const TRow& row : rows) {
    EXPECT_FLOAT_EQ(HarmonicCellValue(row.text), row.value) << row.text;
    EXPECT_EQ(HarmonicCellText(HarmonicCellValue(row.text)), row.shown) << row.text;
  }
}

}  // namespace
