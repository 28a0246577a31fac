/*
 * Checks the harmonic limit tables that CalculateHarmonicLimits fills for the two standards, the
 * registry that sorts transformation ratios into voltage classes, and the scaled 16-bit words used
 * for wire fields. Table and Harmonic wrap the calculation so each case reads one slot of a filled
 * table, while the registry tests build their own standard objects and fill them with
 * RegisterVornTransformationCoefficients. The refusal tests seed a table before the call and check
 * afterwards that a thrown exception or a false return left it as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/common/Exceptions.h"
#include "core/domain/QualityStandards.h"
#include "core/domain/WireFields.h"

namespace {

// Records a false return, which the tests expect only for an unknown standard, as a failure but
// still hands the table back so the calling test carries on.
TAnharmonicityTable Table(int standard, bool useTransformer, bool fourWire, float ratio) {
  TAnharmonicityTable table;
  EXPECT_TRUE(CalculateHarmonicLimits(standard, useTransformer, fourWire, ratio, table));
  return table;
}
// Harmonic n is stored at index n - 1, so harmonic 3 reads slot 2; slot 0 is checked separately by
// the tests.
TLimitPair Harmonic(const TAnharmonicityTable& t, int n) { return t[n - 1]; }

TEST(QualityStandards, Gost1310997ClassOneFourAndThreeWire) {
  TAnharmonicityTable four = Table(StandardGost1310997, true, true, 157.5f);
  EXPECT_EQ(four[0], (TLimitPair{5.0f, 8.0f}));
  EXPECT_EQ(Harmonic(four, 3), (TLimitPair{3.0f, 4.5f}));
  EXPECT_EQ(Harmonic(four, 9).Normal, 1.0f);
  TAnharmonicityTable three = Table(StandardGost1310997, true, false, 157.5f);
  EXPECT_EQ(Harmonic(three, 3), (TLimitPair{1.5f, 2.25f}));
  EXPECT_EQ(Harmonic(three, 9).Normal, 0.5f);
  // Only harmonics 3 and 9 depend on the scheme.
  for (int n = 2; n <= 40; ++n)
    if (n != 3 && n != 9) {
      EXPECT_EQ(Harmonic(three, n), Harmonic(four, n)) << n;
    }
}

// Each row fixes a standard, a ratio and a harmonic and expects the normal limit; every maximum
// must be exactly 1.5 times its normal.
TEST(QualityStandards, SpotValuesOfBothStandards) {
  struct TRow {
    int standard;
    float ratio;
    int n;
    float normal;
  };
  // The two formula rows compute 0.2 + k * 25 / n in double and then narrow it, e.g. ratio 1,
  // harmonic 29: 0.2 + 1.3 * 25 / 29 = 1.3207, and harmonic 37: 0.2 + 1.3 * 25 / 37 = 1.0784.
  const TRow rows[] = {
      {StandardGost1310997, 1, 5, 6.0f},
      {StandardGost1310997, 60, 11, 2.0f},
      {StandardGost1310997, 350, 7, 2.5f},
      {StandardGost1310997, 13800, 13, 0.7f},
      {StandardGost1310997, 1100, 15, 0.2f},
      {StandardGost1310997, 270, 12, 0.2f},
      {StandardGost1310997, 100, 21, 0.2f},
      {StandardGost1310997, 100, 40, 0.2f},
      {StandardGost1310997, 1, 29, static_cast<float>(0.2 + 1.3 * 25 / 29)},
      {StandardGost1310997, 5000, 37, static_cast<float>(0.2 + 0.2 * 25 / 37)},
      {StandardGost321442013, 1, 29, 1.5f},
      {StandardGost321442013, 7500, 29, 0.4f},
      {StandardGost321442013, 350, 35, 1.0f},
      {StandardGost321442013, 3300, 3, 1.5f},
      {StandardGost321442013, 66, 17, 1.5f},
      {StandardGost321442013, 150, 4, 0.7f},
  };
  for (const TRow& r : rows) {
    // The expectations inside the loop carry no message of their own, so the trace names the
    // standard, ratio and harmonic of any failing row.
    SCOPED_TRACE(testing::Message() << r.standard << " ratio " << r.ratio << " n " << r.n);
    TLimitPair pair = Harmonic(Table(r.standard, true, true, r.ratio), r.n);
    EXPECT_EQ(pair.Normal, r.normal);
    // The expected maximum is formed by a float multiplication, so the table's maximum has to
    // match that single-precision product bit for bit.
    EXPECT_EQ(pair.Maximum, r.normal * 1.5f);
  }
  // The formula values, as single-precision quotients.
  EXPECT_NEAR(Harmonic(Table(StandardGost1310997, true, true, 1), 29).Normal, 1.3207f, 1e-4f);
  EXPECT_NEAR(Harmonic(Table(StandardGost1310997, true, true, 1), 37).Normal, 1.0784f, 1e-4f);
  // GOST 32144-2013 class 3: harmonic 29 is 0.4 / 0.6, whatever the scheme.
  EXPECT_EQ(Harmonic(Table(StandardGost321442013, true, false, 13800), 29), (TLimitPair{0.4f, 0.4f * 1.5f}));
  // Slot 0 for the same class-3 three-wire table is 2.0 / 3.0.
  EXPECT_EQ(Table(StandardGost321442013, true, false, 13800)[0], (TLimitPair{2.0f, 3.0f}));
}

// The ratio 101 is refused with a transformer (see the refusal test) yet yields full tables here,
// so the ratio is consulted only when a transformer is used.
TEST(QualityStandards, DefaultTablesWithoutTransformer) {
  // A ratio no class holds does not matter without a transformer.
  TAnharmonicityTable old = Table(StandardGost1310997, false, false, 101);
  EXPECT_EQ(old[0], (TLimitPair{8.0f, 12.0f}));
  EXPECT_EQ(Harmonic(old, 3).Normal, 5.0f);  // four-wire values even for a three-wire scheme
  // Harmonics 29, 31, 35 and 37 are fixed values stepping down by 0.1, not the ratio formula used
  // for ratio 1 with a transformer.
  EXPECT_EQ(Harmonic(old, 29).Normal, 1.3f);
  EXPECT_EQ(Harmonic(old, 31).Normal, 1.2f);
  EXPECT_EQ(Harmonic(old, 35).Normal, 1.1f);
  EXPECT_EQ(Harmonic(old, 37), (TLimitPair{1.0f, 1.5f}));
  TAnharmonicityTable current = Table(StandardGost321442013, false, true, 101);
  // Under the newer standard the table without a transformer equals the transformer table for
  // ratio 1.
  EXPECT_EQ(current, Table(StandardGost321442013, true, true, 1));
}

// Runs every registered ratio through both standards and both schemes; no slot may hold zero in
// either value.
TEST(QualityStandards, EveryTableIsComplete) {
  for (int standard : {StandardGost1310997, StandardGost321442013})
    for (float ratio : kVornTransformationCoefficients)
      for (bool fourWire : {false, true})
        for (const TLimitPair& pair : Table(standard, true, fourWire, ratio)) {
          EXPECT_NE(pair.Normal, 0.0f);
          EXPECT_NE(pair.Maximum, 0.0f);
        }
}

TEST(QualityStandards, UnregisteredRatioAndUnknownStandard) {
  // The table is zeroed and slot 0 seeded with {1, 2}, so any write by a failing call would show.
  TAnharmonicityTable table{};
  table[0] = {1, 2};
  try {
    // 101 is in no ratio list, so with a transformer the call throws; reaching ADD_FAILURE means
    // it returned instead.
    CalculateHarmonicLimits(StandardGost1310997, true, true, 101, table);
    ADD_FAILURE();
  } catch (const EUnregisteredTranformationCoefficient& e) {
    // The message prints the ratio with two decimals and a comma separator, and Coefficient()
    // gives the ratio back as a float.
    EXPECT_STREQ(e.what(),
                 "Неизвестный коэффициент трансформации: 101,00. Не определена принадлежность данного "
                 "коэффициента к какому-либо диапазону рабочего напряжения. Обратитесь к разработчикам.");
    EXPECT_EQ(e.Coefficient(), 101.0f);
  }
  EXPECT_EQ(table[0], (TLimitPair{1, 2}));  // unchanged
  // Standard id 2 is neither known standard, so the call returns false instead of throwing, and
  // slot 0 stays {1, 2}.
  EXPECT_FALSE(CalculateHarmonicLimits(2, true, true, 100, table));
  EXPECT_EQ(table[0], (TLimitPair{1, 2}));
}

TEST(TransformationCoefficients, RegistryClassesAndRefusals) {
  TCoefficientsStandart321442013 standard;
  RegisterVornTransformationCoefficients(&standard);
  // One class per registered ratio in table order: one ratio of class 0, thirteen of class 1, one
  // of class 2 and seven of class 3, 22 in all; these counts reappear as List(1).Count() and
  // List(3).Count().
  const int expected[VornTransformationCoefficientCount] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                            1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3};
  for (int i = 0; i < VornTransformationCoefficientCount; ++i) {
    int voltageClass = -1;
    EXPECT_TRUE(standard.ClassOfRatio(kVornTransformationCoefficients[i], voltageClass));
    EXPECT_EQ(voltageClass, expected[i]) << kVornTransformationCoefficients[i];
  }
  EXPECT_EQ(standard.List(1).Count(), 13);
  // 157.5, the ratio of the first test, stands at position 8 of the class-1 list.
  EXPECT_EQ(standard.List(1).Find(157.5f), 8);
  // A ratio registered anywhere is refused by every list.
  EXPECT_EQ(standard.List(3).Add(100), -1);
  EXPECT_EQ(standard.List(3).Count(), 7);
  // 400 is new; Add returns its position 1 in the class-2 list, which held one ratio, and the
  // standard then knows it.
  EXPECT_EQ(standard.List(2).Add(400), 1);
  EXPECT_TRUE(standard.IsRegistered(400));
  int voltageClass;
  // 157.4 lies 0.1 from the registered 157.5 and is still not found.
  EXPECT_FALSE(standard.ClassOfRatio(157.4f, voltageClass));
  // Registering twice adds nothing.
  RegisterVornTransformationCoefficients(&standard);
  EXPECT_EQ(standard.List(1).Count(), 13);
}

TEST(TransformationCoefficients, ContractChecks) {
  TCoefficientsStandart1310997 standard;
  // Runs a call and returns the text of the Exception it throws, or "no exception" if it returns
  // normally.
  auto text = [](auto call) {
    try {
      call();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // A reversed range (3 to 2), a range ending at 22 in a 22-entry table, and a null list each
  // break the registration preconditions.
  EXPECT_EQ(text([&] { RegisterCoeffsInDiapason(&standard.List(0), 3, 2); }),
            "TTransformationCoefficientsList.RegisterCoeffsInDiapason. Предусловия не выполнены.");
  EXPECT_EQ(text([&] { RegisterCoeffsInDiapason(&standard.List(0), 0, 22); }),
            "TTransformationCoefficientsList.RegisterCoeffsInDiapason. Предусловия не выполнены.");
  EXPECT_EQ(text([&] { RegisterCoeffsInDiapason(nullptr, 0, 0); }),
            "TTransformationCoefficientsList.RegisterCoeffsInDiapason. Предусловия не выполнены.");
  EXPECT_EQ(text([&] { RegisterVornTransformationCoefficients(nullptr); }),
            "TCoefficientsStandart1310997.RegisterVornTransformationCoefficients. Предусловия не выполнены.");
  EXPECT_EQ(text([&] { TTransformationCoefficientsList list(&standard, nullptr); }),
            "TTransformationCoefficientsList.Create. Предусловия не выполнены.");
}

// 0.125 * 100 = 12.5 becomes 12 and 0.135 * 100 = 13.5 becomes 14, so halves go to the even
// neighbour.
TEST(WireFields, ScaledWordsRoundHalvesToEvenAndRefuseWhatDoesNotFit) {
  uint16_t w = 0;
  EXPECT_TRUE(TryScaleToWord(0.125f, {100, false}, w));
  EXPECT_EQ(w, 12);
  EXPECT_TRUE(TryScaleToWord(0.135f, {100, false}, w));
  EXPECT_EQ(w, 14);
  // 50 * 1000 = 50000 = 0xC350 fits an unsigned word.
  EXPECT_TRUE(TryScaleToWord(50.0f, {1000, false}, w));
  EXPECT_EQ(w, 0xC350);
  // Signed words use two's complement: -10 * 100 = -1000 is 65536 - 1000 = 0xFC18, and reading
  // that word as unsigned gives 64536 / 100 = 645.36.
  EXPECT_TRUE(TryScaleToWord(-10.0f, {100, true}, w));
  EXPECT_EQ(w, 0xFC18);
  EXPECT_EQ(WordToScaled(0xFC18, {100, true}), -10.0);
  EXPECT_NEAR(WordToScaled(0xFC18, {100, false}), 645.36, 1e-9);
  EXPECT_TRUE(TryScaleToWord(-0.2f, {1000, true}, w));
  EXPECT_EQ(w, 0xFF38);
  // The ranges are 0..65535 or -32768..32767 divided by the scale: 65.535 fits with scale 1000 and
  // 65.536 does not, -327.68 fits signed with scale 100 and 327.68 does not, and NaN never fits.
  EXPECT_TRUE(ScaledWordFits(65.535f, {1000, false}));
  EXPECT_FALSE(ScaledWordFits(65.536f, {1000, false}));
  EXPECT_FALSE(ScaledWordFits(-0.001f, {1000, false}));
  EXPECT_TRUE(ScaledWordFits(-327.68f, {100, true}));
  EXPECT_FALSE(ScaledWordFits(327.68f, {100, true}));
  EXPECT_FALSE(ScaledWordFits(std::nanf(""), {100, true}));
  EXPECT_EQ(ScaledWordMaximum({1000, true}), 32.767);
}

TEST(WireFields, IECWordListsCoverTheirSubBlocksOnce) {
  // Checks that a list has count entries, that all are distinct, and that each lies in [0,
  // records).
  auto check = [](std::span<const int> list, size_t count, int records) {
    std::set<int> unique(list.begin(), list.end());
    EXPECT_EQ(list.size(), count);
    EXPECT_EQ(unique.size(), count);
    EXPECT_GE(*unique.begin(), 0);
    EXPECT_LT(*unique.rbegin(), records);
  };
  check(IECMSecWordRecords(), 15, 55);
  check(IECSecWordRecords(), 1088, 1741);  // the other 653 go as floats
  // Spot checks the first, the thirty-seventh and the last word record.
  EXPECT_EQ(IECSecWordRecords()[0], 0);
  EXPECT_EQ(IECSecWordRecords()[36], 20);
  EXPECT_EQ(IECSecWordRecords().back(), 1581);
  // Each record has its own form: record 1576 is unsigned with scale 1000, 1577 is signed, and
  // record 0 has scale 100.
  EXPECT_EQ(IECSecWordForm(1576).Scale, 1000);
  EXPECT_FALSE(IECSecWordForm(1576).Signed);
  EXPECT_TRUE(IECSecWordForm(1577).Signed);
  EXPECT_EQ(IECSecWordForm(0).Scale, 100);
}

}  // namespace
