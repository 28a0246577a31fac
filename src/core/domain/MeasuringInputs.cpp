/*
 * Implements the voltage-input model of the measuring-inputs section. Free functions give the
 * default nominal voltages, the effective ratio and the accepted range, and TMeasuringVoltages
 * keeps secondary voltages whose line value follows the phase value by √3. Load marks the storage
 * values as loaded so that StoredPhase and StoredLine return them unchanged, and any change to the
 * voltages through the apply helpers clears that mark. The field texts are compared with the
 * model's own formatting to tell pending edits from untouched fields. The file also holds the
 * ratio lists, the current-phases code mapping and the observer registry.
 */
#include "core/domain/MeasuringInputs.h"

#include <cmath>
#include <cstdlib>

#include "core/common/Decimal.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/domain/ChoiceNames.h"
#include "core/domain/QualityStandards.h"
#include "core/params/ParameterIndexes.h"

namespace {
const double kSqrt3 = std::sqrt(3.0);
}  // namespace

TNominalVoltages DefaultNominalVoltages(TVoltageInputKind kind) {
  // A direct input gives 220 V phase and about 381.05 V line; behind a transformer the defaults
  // are about 57.735 V phase and 100 V line.
  if (kind == vikDirect) return {220.0, 220.0 * kSqrt3};
  return {100.0 / kSqrt3, 100.0};
}

double EffectiveVoltageRatio(TVoltageInputKind kind, double ratio, bool ratiosUsed) {
  // Zero, negative, NaN and infinite ratios all fall back to 1, so Load and the Enter methods
  // never divide by them.
  const bool usable = ratio > 0 && std::isfinite(ratio);
  return usable && ratiosUsed && kind == vikTransformer ? ratio : 1.0;
}

TVoltageRange NominalVoltageRange(TVoltageInputKind kind, double ratio, bool ratiosUsed, bool line) {
  const double k = EffectiveVoltageRatio(kind, ratio, ratiosUsed);
  const TNominalVoltages defaults = DefaultNominalVoltages(kind);
  const double nominal = line ? defaults.Line : defaults.Phase;
  // Example: a transformer with ratio 100, ratios used, line field gives 100 × 0.8 × 100 = 8000 to
  // 100 × 1.2 × 100 = 12000.
  return {k * (1 - kNominalVoltageTolerance) * nominal, k * (1 + kNominalVoltageTolerance) * nominal};
}

TNominalVoltageEntry EnterNominalVoltage(std::string_view text, TVoltageRange range) {
  TNominalVoltageEntry entry;
  // Only spaces are trimmed, at both ends. An all-space text becomes empty and is reported as not
  // entered.
  const size_t first = text.find_first_not_of(' ');
  const std::string trimmed(first == std::string_view::npos
                                ? std::string_view()
                                : text.substr(first, text.find_last_not_of(' ') - first + 1));
  double value = 0;
  if (trimmed.empty()) {
    entry.Reason = "Значение не введено";
  } else if (!ReadDecimal(trimmed, value)) {
    entry.Reason = Format("\"%s\" — не число", {trimmed});
  } else if (value < range.Min || value > range.Max) {
    entry.Reason = Format("%s — вне диапазона от %s до %s",
                          {trimmed, NominalVoltageText(range.Min), NominalVoltageText(range.Max)});
  } else {
    entry.Taken = true;
    entry.Value = value;
  }
  return entry;
}

const std::string& TRatioEntry::Load(double ratio) { return held_ = RatioText(ratio); }

float TRatioEntry::Take(std::string_view text) {
  double ratio = 0;
  // On failure held_ keeps its previous text, so the box still counts as changed.
  if (!ParseRatio(text, ratio)) throw Exception(error_);
  held_ = text;
  return static_cast<float>(ratio);
}

// appliedRatio_ is declared after ratio_, so it is built from the already-set ratio 1.
TMeasuringVoltages::TMeasuringVoltages()
    : secondary_(DefaultNominalVoltages(vikTransformer)),
      appliedRatio_(RatioText(ratio_)),
      storedRatio_("Ошибка вычисления коэффициента трасформации напряжения. Обратитесь к разработчикам.") {}

double TMeasuringVoltages::EffectiveRatio() const {
  return EffectiveVoltageRatio(kind_, ratio_, ratiosUsed_);
}

void TMeasuringVoltages::Load(TVoltageInputKind kind, double ratio, bool ratiosUsed, float storedPhase,
                              float storedLine) {
  kind_ = kind;
  ratio_ = ratio;
  ratiosUsed_ = ratiosUsed;
  // k comes from the arguments just stored, so the stored values are divided by the ratio they
  // were saved with.
  const double k = EffectiveRatio();
  secondary_ = {storedPhase / k, storedLine / k};
  // The exact floats are kept so that StoredPhase and StoredLine return them without the
  // divide-then-multiply rounding of the shown values.
  loaded_ = true;
  loadedPhase_ = storedPhase;
  loadedLine_ = storedLine;
  appliedRatio_ = storedRatio_.Load(ratio);
  note_.clear();
}

void TMeasuringVoltages::SetKind(TVoltageInputKind kind) {
  kind_ = kind;
  const TNominalVoltages defaults = Defaults();
  // ApplyLine and ApplyPhase both clear loaded_, so a kind change always stores the new defaults.
  if (LineEditable())
    ApplyLine(defaults.Line);
  else
    ApplyPhase(defaults.Phase);
  note_ =
      Format("Вход напряжения \"%s\": подставлено значение по умолчанию %s В.",
             {std::string(ChoiceName(pi::VoltageInput, kind)), LineEditable() ? LineText() : PhaseText()});
}

void TMeasuringVoltages::SetRatio(double ratio) {
  // The comparison is exact, so re-applying the same ratio keeps the loaded values and the note.
  if (ratio == ratio_) return;
  ratio_ = ratio;
  // Only in this case can the ratio change the shown values, so only then are the loaded values
  // dropped.
  if (kind_ == vikTransformer && ratiosUsed_) {
    loaded_ = false;
    note_.clear();  // the value it spoke of is shown scaled now
  }
}

void TMeasuringVoltages::SetRatiosUsed(bool used) {
  if (used == ratiosUsed_) return;
  ratiosUsed_ = used;
  // With ratio 1 the effective ratio stays 1 either way, so the loaded values remain valid.
  if (kind_ == vikTransformer && ratio_ != 1) {
    loaded_ = false;
    note_.clear();
  }
}

bool TMeasuringVoltages::EnterLine(double shown) {
  const TVoltageRange range = NominalVoltageRange(kind_, ratio_, ratiosUsed_, true);
  const bool accepted = shown >= range.Min && shown <= range.Max;
  // An accepted value is turned back into a secondary one. With ratio 100 in use, 11000 shown
  // gives 110 V line and about 63.51 V phase; a rejected value gets the default.
  ApplyLine(accepted ? shown / EffectiveRatio() : Defaults().Line);
  return accepted;
}

bool TMeasuringVoltages::EnterPhase(double shown) {
  const TVoltageRange range = NominalVoltageRange(kind_, ratio_, ratiosUsed_, false);
  const bool accepted = shown >= range.Min && shown <= range.Max;
  ApplyPhase(accepted ? shown / EffectiveRatio() : Defaults().Phase);
  return accepted;
}

void TMeasuringVoltages::ApplyPhase(double secondary) {
  // Both values are rebuilt together, so line = phase × √3 holds after every user change; only
  // Load sets an untied pair.
  secondary_ = {secondary, secondary * kSqrt3};
  loaded_ = false;
}

void TMeasuringVoltages::ApplyLine(double secondary) {
  secondary_ = {secondary / kSqrt3, secondary};
  loaded_ = false;
}

TMeasuringVoltages::TEntry TMeasuringVoltages::EnterText(std::string_view text) {
  // A text equal to the field's current rendering is no edit, so a loaded value outside the range
  // is not replaced by the default.
  if (!EntryPending(text)) return TEntry::Unchanged;
  const TNominalVoltageEntry entry = EnterNominalVoltage(text, AllowedRange());
  const TNominalVoltages defaults = Defaults();
  // The entered text is a shown value, so it is divided back by the effective ratio before it is
  // kept.
  const double k = EffectiveRatio();
  if (LineEditable())
    ApplyLine(entry.Taken ? entry.Value / k : defaults.Line);
  else
    ApplyPhase(entry.Taken ? entry.Value / k : defaults.Phase);
  if (entry.Taken) {
    note_.clear();
    return TEntry::Taken;
  }
  note_ = Format("%s: подставлено значение по умолчанию %s В.",
                 {entry.Reason, LineEditable() ? LineText() : PhaseText()});
  return TEntry::Defaulted;
}

bool TMeasuringVoltages::ApplyRatioText(std::string_view text) {
  if (!RatioPending(text)) return false;
  // The text is recorded before SetRatio, so RatioPending is false for it even when the parsed
  // ratio equals the current one.
  appliedRatio_ = text;
  double ratio = 1;
  // If the text does not parse, ratio keeps its initial 1 and SetRatio receives 1.
  ParseRatio(text, ratio);
  SetRatio(ratio);
  return true;
}

TVoltageRange TMeasuringVoltages::AllowedRange() const {
  return NominalVoltageRange(kind_, ratio_, ratiosUsed_, LineEditable());
}

float TMeasuringVoltages::StoredPhase() const {
  // While loaded_ is set, the exact stored float goes back; otherwise the shown value is rounded
  // to float.
  return loaded_ ? loadedPhase_ : static_cast<float>(ShownPhase());
}

float TMeasuringVoltages::StoredLine() const {
  return loaded_ ? loadedLine_ : static_cast<float>(ShownLine());
}

std::string TMeasuringVoltages::PhaseText() const { return NominalVoltageText(ShownPhase()); }

std::string TMeasuringVoltages::LineText() const { return NominalVoltageText(ShownLine()); }

bool TMeasuringVoltages::EntryPending(std::string_view text) const {
  // Only the editable field's text is compared, since the other field is never edited.
  return text != (LineEditable() ? LineText() : PhaseText());
}

// --- ratios ---

const std::array<double, VoltageRatioCount>& VoltageRatios() {
  static const std::array<double, VoltageRatioCount> ratios = [] {
    std::array<double, VoltageRatioCount> r{};
    // The same ratios the standards' voltage classes register.
    static_assert(VoltageRatioCount == VornTransformationCoefficientCount);
    // The table is filled once, on first call, from the standards' coefficients; the static_assert
    // keeps both counts equal.
    for (int i = 0; i < VoltageRatioCount; ++i) r[i] = kVornTransformationCoefficients[i];
    return r;
  }();
  return ratios;
}

const std::array<double, CurrentRatioCount>& CurrentRatios() {
  static const std::array<double, CurrentRatioCount> ratios = {
      1,    2,    3,    4,    6,    8,    10,   15,   16,   20,   30,   40,   60,   80,
      100,  120,  150,  160,  200,  240,  300,  400,  600,  800,  1000, 1200, 1600, 2000,
      2400, 2800, 3200, 3600, 4000, 5000, 5600, 6000, 6400, 7000, 8000, 12000};
  return ratios;
}

// For example, 100 gives "100", while 0.5 gets three decimals.
std::string RatioText(double ratio) { return FormatFloat(ratio == std::trunc(ratio) ? "0" : "0.000", ratio); }

std::string NominalVoltageText(double volts) {
  int wholeDigits = 1;
  // Whole digits are counted up to five and the rest are left as optional decimals. 57.735 has 2
  // whole digits, giving "0.###"; 10000 and larger get no decimals.
  for (double a = std::fabs(volts); a >= 10 && wholeDigits < 5; a /= 10) ++wholeDigits;
  return FormatFloat(wholeDigits >= 5 ? std::string("0") : "0." + std::string(5 - wholeDigits, '#'), volts);
}

bool ParseRatio(std::string_view text, double& ratio) {
  double v = 0;
  // !(v > 0) also rejects NaN and zero, and any sign character is refused whatever ReadDecimal
  // read. On failure, ratio is left untouched.
  if (!ReadDecimal(text, v) || !(v > 0) || text.find_first_of("+-") != std::string_view::npos) return false;
  ratio = v;
  return true;
}

std::string RatioRefusal(std::string_view text) {
  double ratio = 0;
  return ParseRatio(text, ratio) ? std::string() : std::string("ожидается число больше 0");
}

bool IsNumberInputChar(char32_t ch) {
  // Codes below 32 let control keys such as Backspace through; the point is accepted as well as
  // the program's separator.
  return ch < 32 || (ch >= U'0' && ch <= U'9') || ch == static_cast<char32_t>(kDecimalSeparator) ||
         ch == U'.';
}

// --- current phases ---

const std::array<std::string_view, CurrentPhasesCount>& CurrentPhasesTexts() {
  static const std::array<std::string_view, CurrentPhasesCount> texts = {"A B C", "A _ C", "A B _", "_ B C"};
  return texts;
}

namespace {
// List position -> stored code; the meter numbers the pairs A-B, B-C, A-C.
constexpr std::array<uint8_t, CurrentPhasesCount> kCurrentPhasesCodes = {0, 3, 1, 2};
}  // namespace

// Position 1 ("A _ C") gives code 3. A position outside 0..3 throws instead of indexing the array.
uint8_t CurrentPhasesCode(int position) {
  if (position < 0 || position >= CurrentPhasesCount)
    throw Exception(Format("Неизвестный вариант входных сигналов тока в списке (%d)", {position}));
  return kCurrentPhasesCodes[position];
}

// This is the inverse of CurrentPhasesCode: code 3 gives position 1, and codes above 3 throw.
int CurrentPhasesPosition(int code) {
  for (int p = 0; p < CurrentPhasesCount; ++p)
    if (kCurrentPhasesCodes[p] == code) return p;
  throw Exception(Format("Неизвестный вариант входных сигналов тока в хранилище (%d)", {code}));
}

// --- observers ---

int TMeasuringInputsObservers::RegisterPhaseChange(TPhaseChangeObserver observer) {
  // next_ is shared with the standard observers, so ids are unique across both maps and Unregister
  // can erase from both.
  phase_[next_] = std::move(observer);
  return next_++;
}

int TMeasuringInputsObservers::RegisterStandardCalculation(TStandardObserver observer,
                                                           TStandardCalculation current) {
  const int id = next_++;
  standard_[id] = std::move(observer);
  // The caller's Standard is overridden, and the observer is called once before its id is
  // returned.
  current.Standard = StandardGost321442013;
  standard_[id](current);
  return id;
}

void TMeasuringInputsObservers::Unregister(int id) {
  phase_.erase(id);
  standard_.erase(id);
}

void TMeasuringInputsObservers::NotifyPhaseChange(bool fourWire) const {
  // A copy: an observer may unregister while being told.
  const auto observers = phase_;
  // Observers are called in ascending id order, which is registration order.
  for (const auto& [id, observer] : observers) observer(fourWire);
}

void TMeasuringInputsObservers::NotifyStandardCalculation(const TStandardCalculation& calculation) const {
  const auto observers = standard_;
  for (const auto& [id, observer] : observers) observer(calculation);
}
