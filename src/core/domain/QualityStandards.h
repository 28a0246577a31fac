#pragma once
// Voltage-harmonic limits of the two power-quality standards, GOST 13109-97 and GOST 32144-2013,
// and the registry of voltage transformer ratios that decides which working-voltage class (and so
// which limits) applies to a network.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/common/Exceptions.h"

// One normally and one maximally permissible value.
struct TLimitPair {
  float Normal = 0;
  float Maximum = 0;
  bool operator==(const TLimitPair&) const = default;
};

// Pair 0 is K_U; pair n - 1 is the harmonic n, n = 2 .. 40.
constexpr int AnharmonicityTableSize = 40;
using TAnharmonicityTable = std::array<TLimitPair, AnharmonicityTableSize>;

// Voltage classes 0 .. 3, from the lowest working voltage up.
constexpr int VoltageClassCount = 4;

// A ratio that no voltage class holds.
class EUnregisteredTranformationCoefficient : public Exception {
 public:
  explicit EUnregisteredTranformationCoefficient(float coefficient);
  float Coefficient() const { return coefficient_; }

 private:
  float coefficient_;
};

class TCoefficientsStandart1310997;

// The registered ratios of one voltage class, in registration order.
class TTransformationCoefficientsList : public TObject {
  K_CLASS(TTransformationCoefficientsList, TObject)
 public:
  // Whether a ratio is registered already, in this or any other class.
  using TCheckFunction = std::function<bool(float)>;

  // A check function is required.
  TTransformationCoefficientsList(TCoefficientsStandart1310997* owner, TCheckFunction check);

  // Position of the added ratio, or -1 (nothing added) when it is registered already.
  int Add(float coefficient);
  // Position of the ratio (exact equality), or -1.
  int Find(float coefficient) const;
  int Count() const { return static_cast<int>(items_.size()); }
  float Items(int position) const { return items_.at(position); }
  TCoefficientsStandart1310997* Owner() const { return owner_; }

 private:
  TCoefficientsStandart1310997* owner_;
  TCheckFunction check_;
  std::vector<float> items_;
};

// GOST 13109-97: the ratio registry and the standard's limit tables.
class TCoefficientsStandart1310997 : public TObject {
  K_CLASS(TCoefficientsStandart1310997, TObject)
 public:
  TCoefficientsStandart1310997();
  ~TCoefficientsStandart1310997() override;

  // The table used without a voltage transformer.
  virtual void DefaultTable(TAnharmonicityTable& table) const;
  // The table of a voltage class; three-wire networks have their own values for some harmonics.
  virtual void ClassTable(int voltageClass, bool fourWire, TAnharmonicityTable& table) const;

  // The class whose list holds the ratio (lists searched in class order); false when none does.
  bool ClassOfRatio(float coefficient, int& voltageClass) const;
  bool IsRegistered(float coefficient) const;
  TTransformationCoefficientsList& List(int voltageClass) const;

  // With a transformer, the table of the ratio's class (EUnregisteredTranformationCoefficient for a
  // ratio no class holds); without one, the default table.
  void CalculateStandartAnharmonicity(bool useTransformer, bool fourWire, TAnharmonicityTable& table,
                                      float coefficient) const;

 private:
  std::array<std::unique_ptr<TTransformationCoefficientsList>, VoltageClassCount> lists_;
};

// GOST 32144-2013: the same registry, its own tables; the scheme makes no difference.
class TCoefficientsStandart321442013 : public TCoefficientsStandart1310997 {
  K_CLASS(TCoefficientsStandart321442013, TCoefficientsStandart1310997)
 public:
  void DefaultTable(TAnharmonicityTable& table) const override;
  void ClassTable(int voltageClass, bool fourWire, TAnharmonicityTable& table) const override;
};

// The ratios the meter supports, class by class: class 0 positions 0..0, class 1 1..13, class 2
// 14..14, class 3 15..21.
constexpr int VornTransformationCoefficientCount = 22;
extern const std::array<float, VornTransformationCoefficientCount> kVornTransformationCoefficients;

// Adds the ratios at positions first .. last of the table above to `list`.
void RegisterCoeffsInDiapason(TTransformationCoefficientsList* list, int first, int last);
// Registers the whole table; afterwards every ratio has a class.
void RegisterVornTransformationCoefficients(TCoefficientsStandart1310997* standard);

// Standard codes of the harmonics section.
constexpr int StandardGost1310997 = 0;
constexpr int StandardGost321442013 = 1;

// What the harmonics section does on a standard choice: the standard's object with the ratios
// registered, then its table. False (the table untouched) for an unknown standard code; a ratio
// no class holds raises EUnregisteredTranformationCoefficient.
bool CalculateHarmonicLimits(int standard, bool useTransformer, bool fourWire, float coefficient,
                             TAnharmonicityTable& table);
