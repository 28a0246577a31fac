/*
 * Builds every label list of an IEC channel block by expanding the fixed texts of NameTexts into
 * numbered runs and formatted families. SecondsToHoursLabels and StatisticsLabels produce the two
 * large lists and Build fills the rest, and IECNameLists keeps the result in a function-local
 * static built on the first call. Append order is record order, so reordering any loop assigns
 * labels to different records.
 */
#include "core/names/IECNameLists.h"

#include <string>

#include "core/common/Format.h"
#include "core/names/NameTexts.h"

using namespace name_text;

namespace {

std::string Concat(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

// prefix + number + ")" for number = first..last.
void AddRun(std::vector<TNameText>& list, std::string_view prefix, int first, int last) {
  // Inclusive at both ends: first 2 and last 50 give 49 labels, each the prefix, the number and
  // kIECRunClose.
  for (int n = first; n <= last; ++n)
    list.emplace_back(Concat(prefix, std::to_string(n)).append(kIECRunClose));
}

std::vector<TNameText> SecondsToHoursLabels() {
  std::vector<TNameText> list;
  list.reserve(1741);
  for (int phase = 0; phase < 3; ++phase) {
    for (const auto& record : kIECPhaseRecords) list.emplace_back(record[phase]);
    for (size_t run = 0; run < kIECPhaseRuns.size(); ++run) {
      // Both kinds of run give 49 labels: harmonic runs count 2..50, the later runs 1..49.
      bool harmonic = run < 6;  // then the two interharmonic runs
      AddRun(list, kIECPhaseRuns[run][phase], harmonic ? 2 : 1, harmonic ? 50 : 49);
    }
  }
  // The line blocks come after all three phase blocks, each with one harmonic and one
  // interharmonic run.
  for (int line = 0; line < 3; ++line) {
    for (const auto& record : kIECLineRecords) list.emplace_back(record[line]);
    AddRun(list, kIECLineRuns[0][line], 2, 50);
    AddRun(list, kIECLineRuns[1][line], 1, 49);
  }
  for (S record : kIECCommonRecords) list.emplace_back(record);
  for (S prefix : kIECTotalRuns) AddRun(list, prefix, 2, 50);
  return list;
}

std::vector<TNameText> StatisticsLabels() {
  std::vector<TNameText> list;
  list.reserve(2793);
  // A six-label group uses all formats; a four-label group those of the largest, upper, T1 and T2.
  auto group = [&](S symbol, S superscript, S phase, bool six) {
    static constexpr int kFour[] = {0, 1, 4, 5};
    for (int k = 0; k < (six ? 6 : 4); ++k)
      list.emplace_back(Format(kIECStatFormats[six ? k : kFour[k]], {symbol, superscript, phase}));
  };
  auto marked = [&](S what, S phase) {
    for (int days = 1; days <= 7; ++days)
      list.emplace_back(Format(kIECStatMarkedFormat, {what, phase, std::to_string(days)}));
  };
  const S up2 = kIECStatSuperscripts[0], up1 = kIECStatSuperscripts[1];
  for (size_t block = 0; block < kIECStatPhases.size(); ++block) {
    const S phase = kIECStatPhases[block];
    group(kIECStatDeviation, up2, phase, true);
    group(kIECStatDeviation, up1, phase, true);
    group(kIECStatDeviation1, up2, phase, true);
    group(kIECStatDeviation1, up1, phase, true);
    group(kIECStatDeviationPlus, up2, phase, false);
    group(kIECStatDeviationPlus, up1, phase, false);
    group(kIECStatDeviationMinus, up2, phase, false);
    group(kIECStatDeviationMinus, up1, phase, false);
    group(kIECStatNonsinusoidality, "", phase, false);
    group(kIECStatPst, "", phase, false);
    group(kIECStatPlt, "", phase, false);
    // Each harmonic order 2..50 gets its own four-label group, with the order written into the
    // block's phase text.
    for (int n = 2; n <= 50; ++n)
      group(kIECStatNonsinusoidality, "", Format(kIECStatHarmonicPhaseFormats[block], {n}), false);
    for (int m = 1; m <= 49; ++m)
      group(kIECStatInterharmonic, "", Format(kIECStatHarmonicPhaseFormats[block], {m}), false);
    // The duration labels are written for the first block; the others change the phase ending.
    const S firstEnding = kIECStatDurationEndings[0];
    // Each label must end with as many bytes as the first ending; those bytes are cut and the
    // block's ending appended, so block 0 gets its labels unchanged.
    for (S label : kIECStatDurationLabels)
      list.emplace_back(
          Concat(label.substr(0, label.size() - firstEnding.size()), kIECStatDurationEndings[block]));
    marked(kIECStatMarkedVoltage, phase);
  }
  // After all phase blocks come the groups with an empty phase argument, then the work-time,
  // marked and fault-day labels.
  group(kIECStatDeviationPositive, up2, "", true);
  group(kIECStatDeviationPositive, up1, "", true);
  group(kIECStatFrequencyDeviation, kIECStatFrequencySuperscript, "", true);
  group(kIECStatAsymmetry[0], "", "", false);
  group(kIECStatAsymmetry[1], "", "", false);
  for (S label : kIECStatWorkTimes) list.emplace_back(label);
  marked(kIECStatMarkedVoltage, kIECStatAllPhases);
  marked(kIECStatFrequency, "");
  for (int days = 1; days <= 7; ++days)
    list.emplace_back(Format(kIECStatFaultFormat, {kIECStatFaultText, std::to_string(days)}));
  return list;
}

TIECNameLists Build() {
  TIECNameLists lists;
  for (S label : kIEC10TLabels) lists.TenT.emplace_back(label);
  lists.SecondsToHours = SecondsToHoursLabels();
  // Each run yields one energy and one correction block text, plus two label lists that differ
  // only by the correction suffix.
  for (int run = 0; run < 3; ++run) {
    lists.EnergyBlocks[run] = Concat(kIECBlockEnergy, kIECEnergyRunSuffixes[run]);
    lists.EnergyCorrectionBlocks[run] = Concat(kIECBlockEnergyCorrection, kIECEnergyRunSuffixes[run]);
    for (S symbol : kIECEnergySymbols) {
      if (run > 0 && symbol == kIECEnergyLossSymbol) continue;  // kept for the totals only
      std::string label = Concat(symbol, kIECEnergyLabelSuffixes[run]);
      lists.Energy[run].emplace_back(label);
      // label is copied into Energy before it is extended with the correction suffix, so swapping
      // these two lines would give the Energy list the suffixed text.
      lists.EnergyCorrection[run].emplace_back(label.append(kIECEnergyCorrectionSuffix));
    }
  }
  for (int profile = 0; profile < 2; ++profile) {
    lists.PowerBlocks[profile] = Concat(kIECBlockPower, kIECPowerProfiles[profile]);
    for (S label : kIECPowerLabels)
      lists.Power[profile].emplace_back(Concat(label, kIECPowerLabelSuffixes[profile]));
  }
  lists.Statistics = StatisticsLabels();
  // Phase-major: every format for the first phase, then every format for the next.
  for (S phase : kIECEventPhases)
    for (S format : kIECEventFormats) lists.Events.emplace_back(Format(format, {phase}));
  for (S label : kIECFlickerLabels) lists.Flicker.emplace_back(label);
  return lists;
}

}  // namespace

const TIECNameLists& IECNameLists() {
  // A function-local static is initialised once, even when first called from several threads, and
  // the reference stays valid for the rest of the program.
  static const TIECNameLists lists = Build();
  return lists;
}
