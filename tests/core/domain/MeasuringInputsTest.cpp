#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/domain/MeasuringInputs.h"

namespace {

// A transformer input with the ratio given and the ratios used, on the transformer defaults.
TMeasuringVoltages Transformer(double ratio) {
  TMeasuringVoltages v;
  v.SetRatio(ratio);
  v.SetKind(vikTransformer);
  return v;
}

TEST(MeasuringVoltages, EnteringALineVoltageBehindATransformer) {
  struct TRow {
    double entered;
    bool accepted;
    double shownLine;
  };
  // Ratio 100: 10000 shown, 8000 .. 12000 accepted, anything else gives the default (not the
  // previous value).
  const TRow rows[] = {{11000, true, 11000},  {8000, true, 8000},   {12000, true, 12000},
                       {15000, false, 10000}, {7999, false, 10000}, {12001, false, 10000},
                       {0, false, 10000},     {-9000, false, 10000}};
  for (const TRow& row : rows) {
    TMeasuringVoltages v = Transformer(100);
    EXPECT_DOUBLE_EQ(v.ShownLine(), 10000);
    v.EnterLine(9000);  // a previous value that must not come back
    EXPECT_EQ(v.EnterLine(row.entered), row.accepted) << row.entered;
    EXPECT_NEAR(v.ShownLine(), row.shownLine, 1e-9) << row.entered;
    EXPECT_NEAR(v.ShownPhase(), row.shownLine / std::sqrt(3.0), 1e-9) << row.entered;
  }
  TMeasuringVoltages v = Transformer(100);
  v.EnterLine(15000);
  EXPECT_EQ(NominalVoltageText(v.ShownPhase()), "5773,5");
  EXPECT_EQ(NominalVoltageText(v.ShownLine()), "10000");
  const TVoltageRange range = v.AllowedRange();
  EXPECT_DOUBLE_EQ(range.Min, 8000);
  EXPECT_DOUBLE_EQ(range.Max, 12000);
}

TEST(MeasuringVoltages, DirectInputEditsThePhaseVoltage) {
  TMeasuringVoltages v = Transformer(100);
  v.SetKind(vikDirect);
  // The ratio does not count on a direct input.
  EXPECT_DOUBLE_EQ(v.EffectiveRatio(), 1);
  EXPECT_FALSE(v.LineEditable());
  EXPECT_DOUBLE_EQ(v.ShownPhase(), 220);
  EXPECT_NEAR(v.ShownLine(), 381.05118, 1e-5);
  EXPECT_DOUBLE_EQ(v.AllowedRange().Min, 176);
  EXPECT_DOUBLE_EQ(v.AllowedRange().Max, 264);
  EXPECT_TRUE(v.EnterPhase(230));
  EXPECT_NEAR(v.ShownLine(), 230 * std::sqrt(3.0), 1e-9);
  EXPECT_FALSE(v.EnterPhase(57.7));
  EXPECT_DOUBLE_EQ(v.ShownPhase(), 220);
  // Back to the transformer: its line default.
  v.SetKind(vikTransformer);
  EXPECT_DOUBLE_EQ(v.ShownLine(), 10000);
}

TEST(MeasuringVoltages, RatioAndItsUseChangeOnlyWhatIsShown) {
  TMeasuringVoltages v = Transformer(100);
  v.SetRatiosUsed(false);
  EXPECT_EQ(RatiosUsedCode(v.RatiosUsed()), 1);
  EXPECT_EQ(NominalVoltageText(v.ShownLine()), "100");
  EXPECT_EQ(NominalVoltageText(v.ShownPhase()), "57,735");
  EXPECT_FLOAT_EQ(v.StoredLine(), 100);
  v.SetRatiosUsed(true);
  v.SetRatio(157.5);
  EXPECT_DOUBLE_EQ(v.ShownLine(), 15750);
  EXPECT_FLOAT_EQ(v.StoredLine(), 15750);
}

TEST(MeasuringVoltages, LoadedValuesGoBackUnchangedUntilTheUserChangesThem) {
  // Whatever the meter holds, odd or not, is what is stored back untouched.
  const std::vector<std::tuple<TVoltageInputKind, double, bool, float, float>> loads = {
      {vikTransformer, 100, true, 5773.5f, 10000.1f},
      {vikTransformer, 157.5, true, 9093.27f, 15750.3f},
      {vikDirect, 100, false, 57.735f, 100.0f},
      {vikTransformer, 13800, true, 1.0f, 3.0e-7f},
      {vikTransformer, 0.3, true, 17.3f, 30.0f}};
  for (const auto& [kind, ratio, used, phase, line] : loads) {
    TMeasuringVoltages v;
    v.Load(kind, ratio, used, phase, line);
    EXPECT_EQ(v.StoredPhase(), phase);
    EXPECT_EQ(v.StoredLine(), line);
    EXPECT_NEAR(v.ShownPhase(), phase, std::fabs(phase) * 1e-12);
  }
  // Secondary values are what the ratio divides out of the stored ones, and a changed ratio then
  // scales what is stored.
  TMeasuringVoltages v;
  v.Load(vikTransformer, 100, true, 5773.5f, 10000);
  EXPECT_DOUBLE_EQ(v.Secondary().Line, 100);
  v.SetRatio(60);
  EXPECT_FLOAT_EQ(v.StoredLine(), 6000);
  // Loading a kind never resets the voltages to its defaults.
  v.Load(vikDirect, 100, true, 57.735f, 100);
  EXPECT_FLOAT_EQ(v.StoredPhase(), 57.735f);
}

// The window's fields hold the texts the model gave them; a take finds no pending edit and stores
// what the meter holds, whatever its bytes.
TEST(MeasuringVoltages, TextsNobodyChangedStoreTheLoadedValues) {
  TMeasuringVoltages v;
  v.Load(vikTransformer, 157.49999f, true, 9093.27f, 15750.3f);
  EXPECT_EQ(v.AppliedRatioText(), "157,500");
  EXPECT_EQ(v.LineText(), "15750");
  EXPECT_EQ(v.PhaseText(), "9093,3");
  EXPECT_FALSE(v.RatioPending(v.AppliedRatioText()));
  EXPECT_FALSE(v.EntryPending(v.LineText()));
  // The phase field is not the editable one behind a transformer.
  EXPECT_TRUE(v.EntryPending(v.PhaseText()));
  EXPECT_TRUE(v.StoredRatio().Holds("157,500"));
  EXPECT_EQ(v.StoredLine(), 15750.3f);
  EXPECT_EQ(v.StoredPhase(), 9093.27f);
}

TEST(MeasuringVoltages, PendingTextsAreAppliedOnce) {
  TMeasuringVoltages v;
  v.Load(vikTransformer, 100, true, 5773.5f, 10000.1f);
  // The same ratio written differently is a new text but no new ratio: the voltages stay loaded.
  EXPECT_TRUE(v.RatioPending("100,0"));
  EXPECT_TRUE(v.ApplyRatioText("100,0"));
  EXPECT_FALSE(v.ApplyRatioText("100,0"));
  EXPECT_EQ(v.StoredLine(), 10000.1f);
  EXPECT_TRUE(v.ApplyRatioText("150,5"));
  EXPECT_EQ(v.LineText(), "15050");
  EXPECT_FALSE(v.RatioPending("150,5"));
  // Typed into the line field: a number in range is taken, anything else gives the default.
  const struct {
    const char* typed;
    const char* line;
  } rows[] = {{"16000", "16000"}, {"16000.4", "16000"}, {"abc", "15050"}, {"", "15050"}, {"99999", "15050"}};
  for (const auto& row : rows) {
    v.EnterText("13000");
    EXPECT_TRUE(v.EntryPending(row.typed)) << row.typed;
    v.EnterText(row.typed);
    EXPECT_EQ(v.LineText(), row.line) << row.typed;
    EXPECT_FALSE(v.EntryPending(v.LineText())) << row.typed;
  }
  // A direct input edits the phase field.
  v.SetKind(vikDirect);
  EXPECT_FALSE(v.EntryPending("220"));
  v.EnterText("230,5");
  EXPECT_EQ(v.PhaseText(), "230,5");
}

// The default is put in place of a value only when the user changes the kind or enters a value
// the field does not allow, and the note beside the field says so. Entering the text the field was
// given (focus in and out) changes nothing, even a meter's value outside the range.
TEST(MeasuringVoltages, DefaultsComeOnlyFromTheUsersChangesWithANote) {
  using E = TMeasuringVoltages::TEntry;
  const struct {
    const char* Typed;  // nullptr: the field's own text
    E Outcome;
    float Phase;  // stored afterwards
    const char* Note;
  } rows[] = {
      {nullptr, E::Unchanged, 57.735f, ""},
      {"230,5", E::Taken, 230.5f, ""},
      {"300", E::Defaulted, 220.0f,
       "300 — вне диапазона от 176 до 264: подставлено значение по умолчанию 220 В."},
      {"57,7", E::Defaulted, 220.0f,
       "57,7 — вне диапазона от 176 до 264: подставлено значение по умолчанию 220 В."},
      {" abc ", E::Defaulted, 220.0f, "\"abc\" — не число: подставлено значение по умолчанию 220 В."},
      {"", E::Defaulted, 220.0f, "Значение не введено: подставлено значение по умолчанию 220 В."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed ? row.Typed : "(as shown)");
    // A direct input holding a transformer's voltages, as a meter from the field may.
    TMeasuringVoltages v;
    v.Load(vikDirect, 100, false, 57.735f, 100.0f);
    const std::string typed = row.Typed ? row.Typed : v.PhaseText();
    EXPECT_EQ(v.EnterText(typed), row.Outcome);
    EXPECT_FLOAT_EQ(v.StoredPhase(), row.Phase);
    EXPECT_EQ(v.Note(), row.Note);
    // Entered again, the field's new text changes nothing and the note stays.
    EXPECT_EQ(v.EnterText(v.PhaseText()), E::Unchanged);
    EXPECT_EQ(v.Note(), row.Note);
  }

  // A change of kind puts the kind's default and says so; a value then taken clears the note, as
  // does a new read.
  TMeasuringVoltages v;
  v.Load(vikDirect, 100, false, 57.735f, 100.0f);
  v.SetKind(vikTransformer);
  EXPECT_EQ(v.Note(), "Вход напряжения \"Трансформаторный\": подставлено значение по умолчанию 100 В.");
  EXPECT_FLOAT_EQ(v.StoredLine(), 100.0f);
  EXPECT_EQ(v.EnterText("110"), E::Taken);
  EXPECT_EQ(v.Note(), "");
  v.SetKind(vikDirect);
  EXPECT_EQ(v.Note(), "Вход напряжения \"Прямой\": подставлено значение по умолчанию 220 В.");
  v.Load(vikDirect, 100, false, 57.735f, 100.0f);
  EXPECT_EQ(v.Note(), "");
  // Behind a transformer whose ratio is used, a new ratio scales what the note spoke of: it goes.
  v.Load(vikTransformer, 100, true, 5773.5f, 10000.0f);
  EXPECT_EQ(v.EnterText("20000"), E::Defaulted);
  EXPECT_EQ(v.Note(), "20000 — вне диапазона от 8000 до 12000: подставлено значение по умолчанию 10000 В.");
  v.SetRatio(60);
  EXPECT_EQ(v.Note(), "");
}

TEST(MeasuringInputs, RatioEntryStoresOnlyChangedTexts) {
  TRatioEntry entry("cannot read");
  EXPECT_EQ(entry.Load(157.49999f), "157,500");
  EXPECT_TRUE(entry.Holds("157,500"));
  EXPECT_FALSE(entry.Holds("157,5"));
  EXPECT_EQ(entry.Take("200"), 200.0f);
  EXPECT_TRUE(entry.Holds("200"));
  // Back to the loaded text after another was taken: the text's value is stored.
  EXPECT_FALSE(entry.Holds("157,500"));
  EXPECT_EQ(entry.Take("157,500"), 157.5f);
  try {
    entry.Take("abc");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "cannot read");
  }
  EXPECT_TRUE(entry.Holds("157,500"));
  // What a ratio box refuses, with the reason it gives (nothing is put in its place).
  for (auto [typed, refusal] :
       std::vector<std::pair<const char*, const char*>>{{"abc", "ожидается число больше 0"},
                                                        {"", "ожидается число больше 0"},
                                                        {"0", "ожидается число больше 0"},
                                                        {"-5", "ожидается число больше 0"},
                                                        {"150,5", ""},
                                                        {"1.5", ""}})
    EXPECT_EQ(RatioRefusal(typed), refusal) << typed;
}

TEST(MeasuringInputs, RatioTexts) {
  EXPECT_EQ(RatioText(100), "100");
  EXPECT_EQ(RatioText(157.5), "157,500");
  EXPECT_EQ(RatioText(13800), "13800");
  double r = 0;
  for (auto [text, value] : std::vector<std::pair<const char*, double>>{
           {"100", 100}, {"157,5", 157.5}, {"157.5", 157.5}, {" 2 000 ", 2000}, {"0,1", 0.1}}) {
    EXPECT_TRUE(ParseRatio(text, r)) << text;
    EXPECT_DOUBLE_EQ(r, value) << text;
  }
  for (const char* bad : {"", "abc", "0", "0,0", "-5", "+5", "1,2,3", ",", "1e3"})
    EXPECT_FALSE(ParseRatio(bad, r)) << bad;
  EXPECT_EQ(VoltageRatios().size(), 22u);
  EXPECT_EQ(VoltageRatios()[9], 157.5);
  EXPECT_EQ(CurrentRatios().back(), 12000);
  for (char32_t ok : {U'0', U'9', U',', U'.', U'\b'}) EXPECT_TRUE(IsNumberInputChar(ok));
  for (char32_t bad : {U'a', U'-', U'+', U'ж', U' '}) EXPECT_FALSE(IsNumberInputChar(bad));
}

TEST(MeasuringInputs, CurrentPhasesMapBothWays) {
  const int codes[] = {0, 3, 1, 2};
  for (int position = 0; position < CurrentPhasesCount; ++position) {
    EXPECT_EQ(CurrentPhasesCode(position), codes[position]);
    EXPECT_EQ(CurrentPhasesPosition(codes[position]), position);
  }
  EXPECT_EQ(CurrentPhasesTexts()[1], "A _ C");
  auto message = [](auto f) {
    try {
      f();
    } catch (const Exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([] { CurrentPhasesCode(4); }), "Неизвестный вариант входных сигналов тока в списке (4)");
  EXPECT_EQ(message([] { CurrentPhasesPosition(7); }),
            "Неизвестный вариант входных сигналов тока в хранилище (7)");
  EXPECT_EQ(message([] { CurrentPhasesPosition(-1); }),
            "Неизвестный вариант входных сигналов тока в хранилище (-1)");
}

TEST(MeasuringInputs, ObserversHearUntilTheyUnregister) {
  TMeasuringInputsObservers observers;
  std::vector<TStandardCalculation> heard;
  std::vector<bool> phases;
  const int standard = observers.RegisterStandardCalculation(
      [&](const TStandardCalculation& c) { heard.push_back(c); }, {false, false, 0, 60});
  // Told at once, with GOST 32144-2013 whatever was asked before.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].Standard, 1);
  EXPECT_FALSE(heard[0].Transformer);
  EXPECT_EQ(heard[0].Ratio, 60);
  const int phase = observers.RegisterPhaseChange([&](bool fourWire) { phases.push_back(fourWire); });
  observers.NotifyStandardCalculation({true, true, 0, 100});
  observers.NotifyPhaseChange(false);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].Standard, 0);
  EXPECT_EQ(phases, std::vector<bool>{false});
  observers.Unregister(standard);
  observers.Unregister(phase);
  observers.NotifyStandardCalculation({true, true, 0, 100});
  observers.NotifyPhaseChange(true);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(phases.size(), 1u);
  EXPECT_EQ(observers.Count(), 0);
}

}  // namespace
