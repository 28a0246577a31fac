/*
 * Builds the voltage-harmonic limit tables of GOST 13109-97 and GOST 32144-2013 and keeps the
 * registry of transformer ratios by voltage class. CalculateHarmonicLimits creates a standard
 * object and fills its four class lists from kVornTransformationCoefficients. It then calls
 * CalculateStandartAnharmonicity, which looks up the ratio's class with ClassOfRatio. The virtual
 * ClassTable or DefaultTable fills the table in three steps: StartTable, then the standard's own
 * harmonics, then FinishTable. FinishTable must run last because each maximum is derived from the
 * final normal value.
 */
#include "core/domain/QualityStandards.h"

#include "core/common/DbC.h"
#include "core/common/Format.h"

// The message carries the ratio formatted with %f, and the object also keeps the value for
// Coefficient().
EUnregisteredTranformationCoefficient::EUnregisteredTranformationCoefficient(float coefficient)
    : Exception(Format(
          "Неизвестный коэффициент трансформации: %f. Не определена принадлежность данного коэффициента к "
          "какому-либо диапазону рабочего напряжения. Обратитесь к разработчикам.",
          {coefficient})),
      coefficient_(coefficient) {}

// --- registry ---

TTransformationCoefficientsList::TTransformationCoefficientsList(TCoefficientsStandart1310997* owner,
                                                                 TCheckFunction check)
    : owner_(owner), check_(std::move(check)) {
  // An empty std::function is rejected here, because Add calls check_ without testing it.
  CheckPreConditions(static_cast<bool>(check_), std::string(ClassName()) + ".Create");
}

int TTransformationCoefficientsList::Add(float coefficient) {
  // check_ is the owner's IsRegistered, which searches every class list, so a ratio held by any
  // class is refused. A ratio therefore sits in at most one class, and a refused one leaves the
  // list unchanged.
  if (check_(coefficient)) return -1;
  items_.push_back(coefficient);
  return Count() - 1;
}

// The comparison is exact float equality, so 157.5f matches only a value equal to that float.
int TTransformationCoefficientsList::Find(float coefficient) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i] == coefficient) return i;
  return -1;
}

TCoefficientsStandart1310997::TCoefficientsStandart1310997() {
  // Each list's check calls back into this object, so the lists, owned through lists_, cannot
  // outlive it.
  for (auto& list : lists_)
    list =
        std::make_unique<TTransformationCoefficientsList>(this, [this](float c) { return IsRegistered(c); });
  // IsRegistered dereferences all four lists, so every one must exist before the first Add.
  bool all = true;
  for (const auto& list : lists_) all = all && list != nullptr;
  CheckPostConditions(all, std::string(ClassName()) + ".Create");
}

TCoefficientsStandart1310997::~TCoefficientsStandart1310997() {
  for (auto& list : lists_) list.reset();
}

// Returns a mutable list from a const method, since lists_ holds pointers; registration goes
// through this.
TTransformationCoefficientsList& TCoefficientsStandart1310997::List(int voltageClass) const {
  CheckPreConditions(voltageClass >= 0 && voltageClass < VoltageClassCount,
                     std::string(ClassName()) + ".List");
  return *lists_[voltageClass];
}

// The lists are searched in class order, and voltageClass is written only on success, so the
// caller's value survives a miss.
bool TCoefficientsStandart1310997::ClassOfRatio(float coefficient, int& voltageClass) const {
  for (int c = 0; c < VoltageClassCount; ++c) {
    if (lists_[c]->Find(coefficient) >= 0) {
      voltageClass = c;
      return true;
    }
  }
  return false;
}

bool TCoefficientsStandart1310997::IsRegistered(float coefficient) const {
  int unused;
  return ClassOfRatio(coefficient, unused);
}

// Holds 1 + 13 + 1 + 7 = 22 ratios; the class boundaries must agree with kRanges.
const std::array<float, VornTransformationCoefficientCount> kVornTransformationCoefficients = {
    1,                                                                           // class 0
    60,   63,   66,   100,  105,  110,  138,   150, 157.5f, 180, 200, 240, 270,  // class 1
    350,                                                                         // class 2
    1100, 1500, 2200, 3300, 5000, 7500, 13800,                                   // class 3
};

// The range must be non-empty and inside the table. Add's -1 is ignored, so an already registered
// ratio is skipped without error.
void RegisterCoeffsInDiapason(TTransformationCoefficientsList* list, int first, int last) {
  CheckPreConditions(
      list != nullptr && first >= 0 && first <= last && last < VornTransformationCoefficientCount,
      "TTransformationCoefficientsList.RegisterCoeffsInDiapason");
  for (int i = first; i <= last; ++i) list->Add(kVornTransformationCoefficients[i]);
}

void RegisterVornTransformationCoefficients(TCoefficientsStandart1310997* standard) {
  // The name is built before the precondition so that the failure message can be formed even for a
  // null standard.
  const std::string name =
      std::string(standard != nullptr ? standard->ClassName() : "TCoefficientsStandart1310997") +
      ".RegisterVornTransformationCoefficients";
  CheckPreConditions(standard != nullptr, name);
  // Each row gives {first, last} table positions for a class. For example, class 1 gets positions
  // 1..13, the ratios 60 through 270.
  static constexpr int kRanges[VoltageClassCount][2] = {{0, 0}, {1, 13}, {14, 14}, {15, 21}};
  for (int c = 0; c < VoltageClassCount; ++c)
    RegisterCoeffsInDiapason(&standard->List(c), kRanges[c][0], kRanges[c][1]);
  bool all = true;
  // Fails if kRanges leaves any table position without a class.
  for (float ratio : kVornTransformationCoefficients) all = all && standard->IsRegistered(ratio);
  CheckPostConditions(all, name);
}

// --- tables ---

namespace {

// K_U per class as {normal, maximum}, e.g. class 0 = 8 and 12. FinishTable starts at n = 2, so
// these maximums stay as given rather than 1.5 × normal.
constexpr TLimitPair kKU[VoltageClassCount] = {{8.0f, 12.0f}, {5.0f, 8.0f}, {4.0f, 6.0f}, {2.0f, 3.0f}};

// Normal values of the harmonics that are not 0.2, per class. The formula harmonics 29, 31, 35
// and 37 of GOST 13109-97 are computed separately.
struct THarmonicRow {
  int N;
  float Values[VoltageClassCount];
};
// Overrides the 0.2 default. A harmonic that is neither listed nor a formula harmonic, such as 12
// or 14, keeps 0.2.
constexpr THarmonicRow kHarmonics[] = {
    {2, {2.0f, 1.5f, 1.0f, 0.5f}},  {3, {5.0f, 3.0f, 3.0f, 1.5f}},  {4, {1.0f, 0.7f, 0.5f, 0.3f}},
    {5, {6.0f, 4.0f, 3.0f, 1.5f}},  {6, {0.5f, 0.3f, 0.3f, 0.2f}},  {7, {5.0f, 3.0f, 2.5f, 1.0f}},
    {8, {0.5f, 0.3f, 0.3f, 0.2f}},  {9, {1.5f, 1.0f, 1.0f, 0.4f}},  {10, {0.5f, 0.3f, 0.3f, 0.2f}},
    {11, {3.5f, 2.0f, 2.0f, 1.0f}}, {13, {3.0f, 2.0f, 1.5f, 0.7f}}, {15, {0.3f, 0.3f, 0.3f, 0.2f}},
    {17, {2.0f, 1.5f, 1.0f, 0.5f}}, {19, {1.5f, 1.0f, 1.0f, 0.4f}}, {23, {1.5f, 1.0f, 1.0f, 0.4f}},
    {25, {1.5f, 1.0f, 1.0f, 0.4f}},
};
// GOST 13109-97 in a three-wire network.
constexpr THarmonicRow kThreeWire[] = {
    {3, {2.5f, 1.5f, 1.5f, 0.75f}},
    {9, {0.75f, 0.5f, 0.5f, 0.2f}},
};
constexpr int kFormulaHarmonics[] = {29, 31, 35, 37};
// 0.2 + k × 25 / n in GOST 13109-97; GOST 32144-2013 keeps the values of the 19th harmonic.
constexpr double kFormulaFactor[VoltageClassCount] = {1.3, 0.8, 0.6, 0.2};
// These equal the 19th harmonic row of kHarmonics.
constexpr float kFormula32144[VoltageClassCount] = {1.5f, 1.0f, 1.0f, 0.4f};

// n must be 2 .. 40; harmonic n lives at index n - 1.
void SetNormal(TAnharmonicityTable& table, int n, float normal) { table[n - 1].Normal = normal; }

// K_U and every harmonic at 0.2, then the listed values of the class.
void StartTable(TAnharmonicityTable& table, int voltageClass) {
  // Zeroes the whole table so nothing from the caller's previous contents survives.
  table = {};
  table[0] = kKU[voltageClass];
  for (int n = 2; n <= AnharmonicityTableSize; ++n) SetNormal(table, n, 0.2f);
  for (const THarmonicRow& row : kHarmonics) SetNormal(table, row.N, row.Values[voltageClass]);
}

// The maximum of every harmonic is 1.5 × its normal value, in single precision.
void FinishTable(TAnharmonicityTable& table) {
  // Example: a normal of 0.2 gives 0.3, and harmonic 5 of class 0 goes from 6 to 9.
  for (int n = 2; n <= AnharmonicityTableSize; ++n) table[n - 1].Maximum = table[n - 1].Normal * 1.5f;
}

}  // namespace

void TCoefficientsStandart1310997::ClassTable(int voltageClass, bool fourWire,
                                              TAnharmonicityTable& table) const {
  CheckPreConditions(voltageClass >= 0 && voltageClass < VoltageClassCount,
                     std::string(ClassName()) + ".ClassTable");
  StartTable(table, voltageClass);
  // Example for class 0, n = 29: 0.2 + 1.3 × 25 / 29 ≈ 1.321, so its maximum later becomes ≈
  // 1.981.
  for (int n : kFormulaHarmonics)
    SetNormal(table, n, static_cast<float>(0.2 + kFormulaFactor[voltageClass] * 25.0 / n));
  // Three-wire values replace harmonics 3 and 9 before FinishTable, so their maximums follow the
  // replaced normals.
  if (!fourWire)
    for (const THarmonicRow& row : kThreeWire) SetNormal(table, row.N, row.Values[voltageClass]);
  FinishTable(table);
}

void TCoefficientsStandart1310997::DefaultTable(TAnharmonicityTable& table) const {
  ClassTable(0, true, table);
  SetNormal(table, 29, 1.3f);
  SetNormal(table, 31, 1.2f);
  SetNormal(table, 35, 1.1f);
  SetNormal(table, 37, 1.0f);
  // A second FinishTable is needed because ClassTable already derived maximums from the formula
  // normals. Without it, harmonic 29 would keep ≈ 1.981 instead of 1.3 × 1.5 = 1.95.
  FinishTable(table);
}

// The fourWire flag is ignored; three-wire and four-wire networks get the same table.
void TCoefficientsStandart321442013::ClassTable(int voltageClass, bool, TAnharmonicityTable& table) const {
  CheckPreConditions(voltageClass >= 0 && voltageClass < VoltageClassCount,
                     std::string(ClassName()) + ".ClassTable");
  StartTable(table, voltageClass);
  for (int n : kFormulaHarmonics) SetNormal(table, n, kFormula32144[voltageClass]);
  FinishTable(table);
}

void TCoefficientsStandart321442013::DefaultTable(TAnharmonicityTable& table) const {
  // This standard's default table is simply the class 0 table.
  ClassTable(0, true, table);
}

void TCoefficientsStandart1310997::CalculateStandartAnharmonicity(bool useTransformer, bool fourWire,
                                                                  TAnharmonicityTable& table,
                                                                  float coefficient) const {
  if (useTransformer) {
    int voltageClass = 0;
    // An unknown ratio throws before the table is touched.
    if (!ClassOfRatio(coefficient, voltageClass)) throw EUnregisteredTranformationCoefficient(coefficient);
    ClassTable(voltageClass, fourWire, table);
  } else {
    // Without a transformer the coefficient is not looked at.
    DefaultTable(table);
  }
  bool complete = true;
  // Every pair, K_U included, must end with a nonzero normal and maximum.
  for (const TLimitPair& pair : table) complete = complete && pair.Normal != 0 && pair.Maximum != 0;
  CheckPostConditions(complete, std::string(ClassName()) + ".CalculateStandartAnharmonicity");
}

bool CalculateHarmonicLimits(int standard, bool useTransformer, bool fourWire, float coefficient,
                             TAnharmonicityTable& table) {
  // A fresh object, with a freshly built registry, is made on every call.
  std::unique_ptr<TCoefficientsStandart1310997> object;
  if (standard == StandardGost1310997)
    object = std::make_unique<TCoefficientsStandart1310997>();
  else if (standard == StandardGost321442013)
    object = std::make_unique<TCoefficientsStandart321442013>();
  else
    return false;
  RegisterVornTransformationCoefficients(object.get());
  // The table is computed into a local so that a throw leaves the caller's table unchanged.
  TAnharmonicityTable result;
  object->CalculateStandartAnharmonicity(useTransformer, fourWire, result, coefficient);
  table = result;
  return true;
}
