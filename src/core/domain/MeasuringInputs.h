#pragma once
// How the meter's inputs are wired to the grid: the voltage input kind and its transformer ratio,
// the nominal phase and line voltages tied to each other and to the ratio, the ratio lists and
// their text rules, the current-phases list, and the observers that other sections register to
// hear about the wiring (the archive about the scheme, the harmonics about a standard's limits).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

enum TVoltageInputKind : uint8_t { vikDirect = 0, vikTransformer = 1 };

// Secondary nominal voltages, volts.
struct TNominalVoltages {
  double Phase = 0;
  double Line = 0;
};

// 220 / 220·√3 for a direct input, 100/√3 / 100 behind a voltage transformer.
TNominalVoltages DefaultNominalVoltages(TVoltageInputKind kind);

// An entered voltage is accepted within this share of the kind's default either way.
constexpr double kNominalVoltageTolerance = 0.2;

struct TVoltageRange {
  double Min = 0;
  double Max = 0;
};

// The ratio the nominal voltages are shown and stored multiplied by: the transformer ratio when the
// input is a transformer and the ratios are used in calculations, else 1 (a ratio that is no
// positive number divides nothing).
double EffectiveVoltageRatio(TVoltageInputKind kind, double ratio, bool ratiosUsed);
// What a nominal voltage field takes: the kind's default (the line voltage's or the phase
// voltage's) ±20 %, times the effective ratio.
TVoltageRange NominalVoltageRange(TVoltageInputKind kind, double ratio, bool ratiosUsed, bool line);

// A nominal voltage typed into its field, against the field's range. The one rule of what a
// nominal voltage may be set to: the window puts the default in place of a value it does not take
// (and says why in its note); a text read into a configuration is refused with the same reason.
struct TNominalVoltageEntry {
  bool Taken = false;
  double Value = 0;  // the number typed, once taken
  // Why it was not taken: "Значение не введено", "\"abc\" — не число",
  // "300 — вне диапазона от 176 до 264".
  std::string Reason;
};
TNominalVoltageEntry EnterNominalVoltage(std::string_view text, TVoltageRange range);

// A transformer ratio box tied to the value the storage holds: the text that stands for that value
// (as the storage put it, or as last taken). While the box shows that text the storage keeps its
// value, so a ratio nobody changed goes back as the meter holds it, not as its text rounds it.
class TRatioEntry {
 public:
  // `takeError`: what a take raises for a text that does not read as a ratio.
  explicit TRatioEntry(std::string takeError) : error_(std::move(takeError)) {}

  // The storage put `ratio`: the text the box shows for it.
  const std::string& Load(double ratio);
  // Whether the box's text still stands for what the storage holds.
  bool Holds(std::string_view text) const { return text == held_; }
  // The value a changed text stores (one RatioRefusal takes); from now on the text
  // stands for what the storage holds.
  float Take(std::string_view text);

 private:
  std::string error_;
  std::string held_;
};

// The nominal voltages as the section keeps them: secondary values, shown and stored multiplied
// by the effective ratio (the transformer ratio when the input is a transformer and the ratios
// are used in calculations, else 1); the line voltage is the phase voltage times √3 whenever the
// user sets either.
//
// The model also keeps the fields' texts tied to the values. The voltage fields show PhaseText
// and LineText, the ratio box the text the voltages were computed with; a field whose text differs
// holds an edit of the user's not yet applied (typed, but the values are taken before Enter or
// leaving it). What nobody changed goes back into the storage as the meter holds it.
class TMeasuringVoltages {
 public:
  // A transformer input, ratio 1, ratios used, the transformer defaults.
  TMeasuringVoltages();

  TVoltageInputKind Kind() const { return kind_; }
  double Ratio() const { return ratio_; }
  bool RatiosUsed() const { return ratiosUsed_; }
  double EffectiveRatio() const;
  TNominalVoltages Defaults() const { return DefaultNominalVoltages(kind_); }
  const TNominalVoltages& Secondary() const { return secondary_; }

  // Values arriving from the storage, all at once so that the ratio they were stored with is the
  // one that divides them. Nothing is checked or retied: what the meter holds is what is shown,
  // and stored back unchanged while the user changes nothing. The ratio box shows the ratio's text.
  void Load(TVoltageInputKind kind, double ratio, bool ratiosUsed, float storedPhase, float storedLine);

  // The user's changes. A new kind takes its defaults and resets the editable voltage to its
  // default (the note says so); a new ratio or flag keeps the secondary values (the shown ones
  // follow).
  void SetKind(TVoltageInputKind kind);
  void SetRatio(double ratio);
  void SetRatiosUsed(bool used);
  // A value typed into the line (phase) field, as shown. Within ±20 % of the default (times the
  // effective ratio) it is taken; otherwise the default is, not the previous value. The other
  // voltage follows by √3. True when the typed value was taken.
  bool EnterLine(double shown);
  bool EnterPhase(double shown);

  // The line field is the editable one behind a transformer, the phase field on a direct input.
  bool LineEditable() const { return kind_ == vikTransformer; }
  // The range the editable field accepts.
  TVoltageRange AllowedRange() const;

  double ShownPhase() const { return secondary_.Phase * EffectiveRatio(); }
  double ShownLine() const { return secondary_.Line * EffectiveRatio(); }
  // What goes into the storage: the loaded values themselves until something changed them.
  float StoredPhase() const;
  float StoredLine() const;

  // The texts of the two voltage fields.
  std::string PhaseText() const;
  std::string LineText() const;
  // Whether the editable field's text is an edit not yet entered.
  bool EntryPending(std::string_view text) const;
  // What entering the editable field's text did.
  enum class TEntry { Unchanged, Taken, Defaulted };
  // The editable field's text entered (Enter, or leaving the field). The text the field was given
  // changes nothing, whatever the value (a meter's value outside the range stays as held). A new
  // text in range is taken; one out of range, or no number, puts the default there and says so in
  // the note.
  TEntry EnterText(std::string_view text);
  // Beside the editable field: what was put there in place of the user's value, and why; empty
  // while the field shows what the meter holds or what the user entered.
  const std::string& Note() const { return note_; }

  // The ratio box's text the voltages were computed with.
  const std::string& AppliedRatioText() const { return appliedRatio_; }
  bool RatioPending(std::string_view text) const { return text != appliedRatio_; }
  // The ratio box left with `text`, a ratio RatioRefusal takes: a text other than the applied one
  // sets the ratio. True when the text was new (the voltages are shown again).
  bool ApplyRatioText(std::string_view text);
  // The storage's side of the ratio box.
  TRatioEntry& StoredRatio() { return storedRatio_; }

 private:
  void ApplyPhase(double secondary);
  void ApplyLine(double secondary);

  TVoltageInputKind kind_ = vikTransformer;
  double ratio_ = 1;
  bool ratiosUsed_ = true;
  TNominalVoltages secondary_;
  bool loaded_ = false;  // the stored values below are still the shown ones
  float loadedPhase_ = 0;
  float loadedLine_ = 0;
  std::string appliedRatio_;
  TRatioEntry storedRatio_;
  std::string note_;
};

// The ratios offered in the two ratio boxes.
constexpr int VoltageRatioCount = 22;
constexpr int CurrentRatioCount = 40;
const std::array<double, VoltageRatioCount>& VoltageRatios();
const std::array<double, CurrentRatioCount>& CurrentRatios();

// A nominal voltage as the fields show it: five significant digits, no exponent ("10000",
// "5773,5", "57,735").
std::string NominalVoltageText(double volts);

// A ratio as the boxes show it: three decimals when it has a fraction, a whole number otherwise.
std::string RatioText(double ratio);
// A ratio box's text: a number (decimal comma, or a point) greater than 0.
bool ParseRatio(std::string_view text, double& ratio);
// Why a ratio box's text is no ratio (the rule of the boxes and of every text read into a
// configuration): "ожидается число больше 0"; empty for a ratio.
std::string RatioRefusal(std::string_view text);
// A number typed into a ratio box or a limit cell: digits and the decimal separator (a typed point
// counts as one); control characters pass.
bool IsNumberInputChar(char32_t ch);

// The current-phases list: its texts in list order and the stored codes behind them. Both
// conversions raise Exception for a value outside 0 .. 3.
constexpr int CurrentPhasesCount = 4;
const std::array<std::string_view, CurrentPhasesCount>& CurrentPhasesTexts();
uint8_t CurrentPhasesCode(int position);
int CurrentPhasesPosition(int code);

// The stored use-of-ratios flag is inverted: 0 when the ratios are used.
inline uint8_t RatiosUsedCode(bool used) { return used ? 0 : 1; }
inline bool RatiosUsedFromCode(uint8_t code) { return code == 0; }

// What the harmonics section hears when a standard's limits are asked for: the voltage input is
// a transformer, the scheme is four-wire, the standard (0 GOST 13109-97, 1 GOST 32144-2013) and
// the voltage transformer ratio as entered.
struct TStandardCalculation {
  bool Transformer = true;
  bool FourWire = true;
  int Standard = 1;
  double Ratio = 1;
};

// The measuring inputs' two observer lists. Observers register when created and unregister when
// destroyed; a standard-calculation observer is told the current state (with GOST 32144-2013) at
// once.
class TMeasuringInputsObservers {
 public:
  using TPhaseChangeObserver = std::function<void(bool fourWire)>;
  using TStandardObserver = std::function<void(const TStandardCalculation&)>;

  int RegisterPhaseChange(TPhaseChangeObserver observer);
  int RegisterStandardCalculation(TStandardObserver observer, TStandardCalculation current);
  void Unregister(int id);

  void NotifyPhaseChange(bool fourWire) const;
  void NotifyStandardCalculation(const TStandardCalculation& calculation) const;

  int Count() const { return static_cast<int>(phase_.size() + standard_.size()); }

 private:
  int next_ = 1;
  std::map<int, TPhaseChangeObserver> phase_;
  std::map<int, TStandardObserver> standard_;
};
