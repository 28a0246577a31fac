/*
 * Builds the folder tree for one section of an IEC parameter list and files each parameter under a
 * folder in it. TreeOf gives a nested TFolderSpec layout; Build turns it into TFolderComposite
 * nodes and records every node in a map keyed by its full path. IECFolderPath computes each
 * parameter's path from its address, label or record number, and BuildIECFolderTree looks that
 * path up and adds a TParamLeaf there. The path functions must produce exactly the names the
 * layouts use, because placement matches strings. Any parameter with no matching folder makes
 * Unplaced throw.
 */
#include "core/iec/IECTrees.h"

#include <array>
#include <functional>
#include <map>
#include <string_view>

#include "core/common/Exceptions.h"
#include "core/names/MeasuredParams.h"

namespace {

using TPath = std::vector<std::string>;

// Phase suffixes in markup: a and c Latin, в Cyrillic; the seventh is all three phases.
constexpr std::array<std::string_view, 7> kPhaseSuffixes = {"~a",   "~в",   "~c",    "~a~в",
                                                            "~в~c", "~c~a", "~a~в~c"};

constexpr std::string_view kMinLoads = "Время мин. нагрузок";   // the "^I^I" forms, variant 0
constexpr std::string_view kMaxLoads = "Время макс. нагрузок";  // the "^I" forms, variant 1

// Turns a view into an owned string so it can be joined with operator+.
std::string S(std::string_view s) { return std::string(s); }
std::string Harmonic(int n) { return "Гармоника " + std::to_string(n); }
std::string Interharmonic(int m) { return "Интергармоника " + std::to_string(m); }
// substr clamps to the string's length, so a string shorter than the prefix compares unequal
// without a separate length check.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
// The length test comes first because a suffix longer than s would make the substr start position
// wrap around, and substr would throw.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Declared noreturn so that every path function can end with this call instead of a return.
[[noreturn]] void Unplaced(const TCustomIECParam& param) {
  throw Exception("Не найдена папка МЭК-параметра \"" + param.Name + "\"");
}

// A fixed tree of folders, built by nesting.
struct TFolderSpec {
  std::string Name;
  std::vector<TFolderSpec> Children;
};

// A folder with no subfolders; parameter leaves are added to it later by BuildIECFolderTree.
TFolderSpec Leafless(std::string name) { return {std::move(name), {}}; }
TFolderSpec Folder(std::string name, std::vector<TFolderSpec> children) {
  return {std::move(name), std::move(children)};
}
std::vector<TFolderSpec> Names(std::initializer_list<std::string_view> names) {
  std::vector<TFolderSpec> list;
  for (std::string_view n : names) list.push_back(Leafless(S(n)));
  return list;
}
// symbol + suffix for the six phases (and all three when asked).
std::vector<TFolderSpec> PerPhase(std::string_view symbol, std::string_view tail = {}, bool allPhases = false,
                                  std::vector<TFolderSpec> inside = {}) {
  // Indices 0–5 give the six suffixes, and allPhases adds index 6, the three-phase one;
  // PerPhase("K~U", "(3)") yields "K~U~a(3)" through "K~U~c~a(3)". Each entry gets its own copy of
  // `inside`.
  std::vector<TFolderSpec> list;
  for (int p = 0; p < (allPhases ? 7 : 6); ++p)
    list.push_back({S(symbol) + S(kPhaseSuffixes[p]) + S(tail), inside});
  return list;
}
// Variant 0 (minimum loads) comes first, then variant 1 (maximum loads).
std::vector<TFolderSpec> LoadTimes() { return Names({kMinLoads, kMaxLoads}); }

// 10–500 ms ---------------------------------------------------------------------------------------

struct TTenTFolder {
  const char* Branch;
  const char* Name;
  // Record indices into the 10–500 ms list; their order here is the order in which leaves are
  // added to the folder.
  std::vector<int> Records;
};
// Built once on first use and shared by TenTPath and BuildIECFolderTree, so the records that are
// placed and the folder each one gets come from one table.
const std::vector<TTenTFolder>& TenTFolders() {
  static const std::vector<TTenTFolder> folders = {
      {"Сигнал", "Мощность", {51, 52, 53, 54, 5, 14, 23, 6, 15, 24, 7, 16, 25, 8, 17, 26}},
      {"Сигнал", "Напряжение", {1, 10, 19, 28, 31, 34}},
      {"Сигнал", "Ток", {3, 12, 21}},
      {"Сигнал", "Искажение синусоидальности напряжения", {2, 11, 20, 29, 32, 35}},
      {"Сигнал", "Искажение синусоидальности тока", {4, 13, 22}},
      {"Сигнал", "Маркеры", {0, 9, 18, 27, 30, 33}},
      {"Симметричные составляющие", "Мощность", {43, 38, 48, 44, 39, 49, 45, 40, 50}},
      {"Симметричные составляющие", "Напряжение", {41, 36, 46}},
      {"Симметричные составляющие", "Ток", {42, 37, 47}},
  };
  return folders;
}

// The branch and folder names must match the Branch/Name pairs in TenTFolders, or the lookup in
// BuildIECFolderTree fails.
TFolderSpec TenTTree() {
  return Folder(
      "10T",
      {Folder("Сигнал", Names({"Мощность", "Напряжение", "Ток", "Искажение синусоидальности напряжения",
                               "Искажение синусоидальности тока", "Маркеры"})),
       Folder("Симметричные составляющие", Names({"Мощность", "Напряжение", "Ток"}))});
}

// The address is not used here. The search is linear, and a record listed twice goes to its first
// folder.
TPath TenTPath(const TCustomIECParam& param, int record) {
  for (const TTenTFolder& f : TenTFolders())
    for (int r : f.Records)
      if (r == record) return {"10T", f.Branch, f.Name};
  Unplaced(param);
}

// 1 s – 2 h ---------------------------------------------------------------------------------------

constexpr std::string_view kSignal = "Сигнал";
constexpr std::string_view kFundamental = "Основная частота и Симметричные составляющие";
constexpr std::string_view kHarmonics = "Гармонические составляющие";
constexpr std::string_view kInterharmonics = "Интергармонические составляющие";
constexpr std::string_view kDeviation = "Отклонение напряжения";

// Harmonic folders cover orders 2–50 and interharmonic folders 1–49; SecPath paths outside these
// ranges are not in the index and are rejected during placement.
TFolderSpec SecTree() {
  std::vector<TFolderSpec> harmonics, interharmonics;
  for (int n = 2; n <= 50; ++n) harmonics.push_back(Leafless(Harmonic(n)));
  for (int m = 1; m <= 49; ++m) interharmonics.push_back(Leafless(Interharmonic(m)));
  return Folder(
      "1с-2ч",
      {
          Folder(S(kSignal), {Leafless("Мощность"), Leafless("Напряжение"),
                              Folder(S(kDeviation), Names({"@dU", "@dU~+", "@dU~-"})), Leafless("Ток"),
                              Leafless("Искажение синусоидальности напряжения"),
                              Leafless("Искажение синусоидальности тока"), Leafless("Маркеры")}),
          Folder(S(kFundamental),
                 {Leafless("Мощность"), Leafless("Напряжение"), Folder(S(kDeviation), Names({"@dU(1)"})),
                  Leafless("Ток"), Leafless("Частота"), Leafless("Угол фазового сдвига"),
                  Leafless("Несимметрия напряжений"), Leafless("Несимметрия токов")}),
          Folder(S(kHarmonics), harmonics),
          Folder(S(kInterharmonics), interharmonics),
      });
}

// The record's quantity comes from its address (type = catalogue group, code = catalogue code);
// its folder from the quantity's kind, and the branch from the harmonic order the catalogue gives.
TPath SecPath(const TCustomIECParam& param) {
  // Markers are identified by their label before the address is decoded, so they never reach the
  // catalogue lookup.
  if (StartsWith(param.Name, "Маркер")) return {"1с-2ч", S(kSignal), "Маркеры"};
  // Follows type × 4096 + phase × 512 + code, with the phase dropped because these folders are not
  // per phase. For example, address 9738 gives type 2 and code 10.
  const int type = param.IECAddress / 4096, code = param.IECAddress % 512;
  const TMeasuredParamDesc* desc = TMeasuredParamCatalogue::Instance().Lookup(type, code);
  // A quantity missing from the catalogue cannot be placed.
  if (desc == nullptr) Unplaced(param);
  const std::string_view symbol = desc->Symbol;
  // The interharmonic test must come first: an interharmonic also shows a number and can have an
  // order of 2 or more, so it would otherwise be filed as a harmonic.
  if (desc->NumberShown && symbol.find(" ig ") != std::string_view::npos)
    return {"1с-2ч", S(kInterharmonics), Interharmonic(desc->HarmonicOrder)};
  if (desc->NumberShown && desc->HarmonicOrder >= 2)
    return {"1с-2ч", S(kHarmonics), Harmonic(desc->HarmonicOrder)};
  // Order 1 sends power, voltage and current to the fundamental branch; any other order sends them
  // to the signal branch.
  const bool fundamental = desc->HarmonicOrder == 1;
  auto in = [](std::string_view branch, std::string_view folder) -> TPath {
    return {"1с-2ч", S(branch), S(folder)};
  };
  switch (type) {
    case mpgPower:
      return in(fundamental ? kFundamental : kSignal, "Мощность");
    case mpgAngle:
      return in(kFundamental, "Угол фазового сдвига");
    case mpgVoltage:
      // Unbalance symbols share the "K~" start with distortion symbols, so they are tested before
      // the distortion test on the next lines.
      if (StartsWith(symbol, "K~0") || StartsWith(symbol, "K~2"))
        return in(kFundamental, "Несимметрия напряжений");
      // The distortion coefficient is a property of the whole signal.
      if (StartsWith(symbol, "K~U")) return in(kSignal, "Искажение синусоидальности напряжения");
      if (symbol == "F" || symbol == "@DF") return in(kFundamental, "Частота");
      if (StartsWith(symbol, "@dU")) {
        // Only "@dU(1)" goes one level deeper; other fundamental deviation symbols stop at the
        // deviation folder itself, which is valid because Build indexes inner folders too.
        if (fundamental) {
          TPath path = in(kFundamental, kDeviation);
          if (symbol == "@dU(1)") path.push_back("@dU(1)");
          return path;
        }
        TPath path = in(kSignal, kDeviation);
        // The "(+)" and "(-)" forms map to the "@dU~+" and "@dU~-" subfolders; every other
        // deviation symbol goes to "@dU".
        path.push_back(symbol == "@dU(+)" ? "@dU~+" : symbol == "@dU(-)" ? "@dU~-" : "@dU");
        return path;
      }
      if (StartsWith(symbol, "U")) return in(fundamental ? kFundamental : kSignal, "Напряжение");
      // Voltage symbols matching none of the tests fall through to Unplaced.
      break;
    case mpgCurrent:
      if (StartsWith(symbol, "K~0") || StartsWith(symbol, "K~2"))
        return in(kFundamental, "Несимметрия токов");
      if (StartsWith(symbol, "K~I")) return in(kSignal, "Искажение синусоидальности тока");
      if (StartsWith(symbol, "I")) return in(fundamental ? kFundamental : kSignal, "Ток");
      break;
    default:
      break;
  }
  Unplaced(param);
}

// Statistics --------------------------------------------------------------------------------------

constexpr std::array<std::string_view, 4> kDeviationSymbols = {"@dU", "@dU(1)", "@dU~(~+~)", "@dU~(~-~)"};
constexpr std::string_view kPositiveDeviation = "@dU1";  // the positive-sequence deviation, all phases
constexpr std::string_view kMarkedVoltage = "N~м~а~р~к U";

// Each deviation symbol gets six phase folders, each holding the two load-time folders; "@dU(1)"
// also gets the all-phase positive-sequence folder. Marked-voltage counts get all seven phase
// folders.
TFolderSpec DayTree() {
  std::vector<TFolderSpec> deviation;
  for (std::string_view symbol : kDeviationSymbols) {
    std::vector<TFolderSpec> phases = PerPhase(symbol, {}, false, LoadTimes());
    if (symbol == "@dU(1)") phases.push_back(Folder(S(kPositiveDeviation), LoadTimes()));
    deviation.push_back(Folder(S(symbol), phases));
  }
  std::vector<TFolderSpec> harmonics, interharmonics;
  for (int n = 2; n <= 50; ++n)
    harmonics.push_back(Folder(Harmonic(n), PerPhase("K~U", "(" + std::to_string(n) + ")")));
  for (int m = 1; m <= 49; ++m)
    interharmonics.push_back(Folder(Interharmonic(m), PerPhase("K~U ig ", "(" + std::to_string(m) + ")")));
  std::vector<TFolderSpec> marked = PerPhase(kMarkedVoltage, {}, true);
  return Folder(
      "Статистика",
      {
          Folder(S(kDeviation), deviation),
          Leafless("K0"),
          Leafless("K2"),
          Leafless("@DF"),
          Folder("Ku", PerPhase("K~U")),
          Folder("Ku(n)", harmonics),
          Folder("Ku(m)", interharmonics),
          Folder("Доза фликера", {Folder("Кратковременная доза фликера", PerPhase("P~s~t")),
                                  Folder("Длительная доза фликера", PerPhase("P~l~t"))}),
          Folder("Провалы", LoadTimes()),
          Folder("Перенапряжения", LoadTimes()),
          Folder("Прерывания", LoadTimes()),
          Leafless("Работа"),
          Folder("Число маркированных данных", {Folder(S(kMarkedVoltage), marked), Leafless("N~м~а~р~к F"),
                                                Leafless("Непрерывность измерений")}),
      });
}

// Statistics address: 65536 + kind × 8192 + phase × 1024 + variant × 256 + code.
TPath DayPath(const TCustomIECParam& param) {
  // Addresses below the statistics base are not statistics and cannot be placed.
  const int rest = param.IECAddress - 65536;
  if (rest < 0) Unplaced(param);
  // The statistic kind (rest / 8192) is not used. For example, 76052 gives rest 10516, phase 2,
  // variant 1 and code 20, which files it under harmonic 14 as "K~U~c(14)".
  const int phase = rest % 8192 / 1024, variant = rest % 1024 / 256, code = rest % 256;
  // Phases 6 and 7 are rejected, which also keeps the kPhaseSuffixes index in range; the
  // three-phase suffix is only used explicitly below.
  if (phase > 5) Unplaced(param);
  const std::string suffix = S(kPhaseSuffixes[phase]);
  // Variant 0 is the minimum-loads folder; every other variant is the maximum-loads folder.
  const std::string loadTime = S(variant == 0 ? kMinLoads : kMaxLoads);
  const std::string root = "Статистика";
  // Codes 0–3 index kDeviationSymbols directly.
  if (code <= 3)
    return {root, S(kDeviation), S(kDeviationSymbols[code]), S(kDeviationSymbols[code]) + suffix, loadTime};
  if (code == 4) return {root, S(kDeviation), "@dU(1)", S(kPositiveDeviation), loadTime};
  if (code == 5) return {root, "K0"};
  if (code == 6) return {root, "K2"};
  if (code == 7) return {root, "Ku", "K~U" + suffix};
  // Code 7 is the total coefficient, so codes 8–56 are harmonics 2–50 (code − 6).
  if (code <= 56) {
    const std::string n = std::to_string(code - 6);
    return {root, "Ku(n)", Harmonic(code - 6), "K~U" + suffix + "(" + n + ")"};
  }
  // Codes 57–105 are interharmonics 1–49 (code − 56).
  if (code <= 105) {
    const std::string m = std::to_string(code - 56);
    return {root, "Ku(m)", Interharmonic(code - 56), "K~U ig " + suffix + "(" + m + ")"};
  }
  if (code == 107) return {root, "@DF"};
  if (code == 108) return {root, "Доза фликера", "Кратковременная доза фликера", "P~s~t" + suffix};
  if (code == 109) return {root, "Доза фликера", "Длительная доза фликера", "P~l~t" + suffix};
  if (code == 110) return {root, "Провалы", loadTime};
  if (code == 111) return {root, "Перенапряжения", loadTime};
  // Both codes share the single leafless work folder.
  if (code == 112 || code == 113) return {root, "Работа"};
  if (code == 114) return {root, "Прерывания", loadTime};
  const std::string counts = "Число маркированных данных";
  // Marked-voltage counts in this range take the record's own phase. The next seven codes, up to
  // 128, go to the three-phase folder whatever their phase.
  if (code <= 121) return {root, counts, S(kMarkedVoltage), S(kMarkedVoltage) + suffix};
  if (code <= 128) return {root, counts, S(kMarkedVoltage), S(kMarkedVoltage) + S(kPhaseSuffixes[6])};
  if (code <= 135) return {root, counts, "N~м~а~р~к F"};
  if (code <= 142) return {root, counts, "Непрерывность измерений"};
  // Codes above 142 have no folder.
  Unplaced(param);
}

// Dynamic events, energy, power, flicker ------------------------------------------------------------

constexpr std::array<std::string_view, 3> kEventKinds = {"Провалы", "Перенапряжения", "Прерывания"};

// Each event kind gets seven phase folders, including the three-phase one.
TFolderSpec SurgeTree() {
  std::vector<TFolderSpec> kinds;
  for (std::string_view kind : kEventKinds)
    kinds.push_back(Folder(S(kind), PerPhase("Напряжение U", {}, true)));
  return Folder("Динамические события", kinds);
}

// Address type 1 dips, 2 swells, 3 interruptions; phase 0–6.
TPath SurgePath(const TCustomIECParam& param) {
  // Uses the same layout as the measurement address: type above 4096 and phase in the bits from
  // 512.
  const int type = param.IECAddress / 4096, phase = param.IECAddress % 4096 / 512;
  // Phase 7 is rejected, since kPhaseSuffixes has only seven entries.
  if (type < 1 || type > 3 || phase > 6) Unplaced(param);
  // Types 1–3 index kEventKinds from zero.
  return {"Динамические события", S(kEventKinds[type - 1]), "Напряжение U" + S(kPhaseSuffixes[phase])};
}

TFolderSpec EnergyTree() {
  const auto runs = Names({"С накоплением", "За РП", "За сутки"});
  return Folder("Энергия", {Folder("Основная величина", runs), Folder("Величина коррекции", runs)});
}

// Type 5 totals, 7 day, 9 billing period; the correction block adds 256 to the code.
TPath EnergyPath(const TCustomIECParam& param) {
  const int type = param.IECAddress / 4096;
  // Within a type, codes from 256 upward belong to the correction block.
  const bool correction = param.IECAddress % 4096 >= 256;
  const char* run = type == 5 ? "С накоплением" : type == 7 ? "За сутки" : type == 9 ? "За РП" : nullptr;
  if (run == nullptr) Unplaced(param);
  return {"Энергия", correction ? "Величина коррекции" : "Основная величина", run};
}

TFolderSpec PowerTree() { return Folder("Мощность", Names({"Профиль A", "Профиль B"})); }

// Both profiles have the same addresses: the label's ending tells them apart.
TPath PowerPath(const TCustomIECParam& param) {
  // The address cannot tell the two profiles apart, so a label ending in neither " A" nor " B" is
  // unplaceable.
  if (EndsWith(param.Name, " A")) return {"Мощность", "Профиль A"};
  if (EndsWith(param.Name, " B")) return {"Мощность", "Профиль B"};
  Unplaced(param);
}

TFolderSpec FlickerTree() { return Folder("Доза фликера", Names({"P~S~t", "P~L~t"})); }

TPath FlickerPath(const TCustomIECParam& param) {
  // Only codes 111 (short-term) and 112 (long-term) are flicker doses; the type and phase bits are
  // ignored.
  const int code = param.IECAddress % 512;
  if (code == 111) return {"Доза фликера", "P~S~t"};
  if (code == 112) return {"Доза фликера", "P~L~t"};
  Unplaced(param);
}

TFolderSpec TreeOf(TIECListSection section) {
  switch (section) {
    case TIECListSection::MSec:
      return TenTTree();
    case TIECListSection::Sec:
      return SecTree();
    case TIECListSection::Day:
      return DayTree();
    case TIECListSection::Surge:
      return SurgeTree();
    case TIECListSection::Energy:
      return EnergyTree();
    case TIECListSection::Power:
      return PowerTree();
    case TIECListSection::Flickers:
      return FlickerTree();
  }
  // Reached only for a value outside the enumerators.
  throw ECaseOutOfBounds("TreeOf");
}

// Every name is followed by a newline, so paths like {"a","bc"} and {"ab","c"} get different keys.
std::string Key(const TPath& path) {
  std::string key;
  for (const std::string& name : path) key.append(name).push_back('\n');
  return key;
}

// Depth-first: `path` is pushed and popped so that it always holds the current folder's names from
// the root. Every folder, inner or leaf, is indexed, and a repeated path keeps the last folder
// built.
void Build(const TFolderSpec& layout, TFolderComposite& folder, TPath& path,
           std::map<std::string, TFolderComposite*>& index) {
  path.push_back(layout.Name);
  index[Key(path)] = &folder;
  for (const TFolderSpec& child : layout.Children) {
    // AddChild's returned pointer is cast back to the folder type so the recursion can fill the
    // new child.
    auto* node =
        static_cast<TFolderComposite*>(folder.AddChild(std::make_unique<TFolderComposite>(child.Name)));
    Build(child, *node, path, index);
  }
  path.pop_back();
}

}  // namespace

// `record` matters only for the 10–500 ms section, whose paths come from the record number rather
// than the address.
std::vector<std::string> IECFolderPath(TIECListSection section, const TCustomIECParam& param, int record) {
  switch (section) {
    case TIECListSection::MSec:
      return TenTPath(param, record);
    case TIECListSection::Sec:
      return SecPath(param);
    case TIECListSection::Day:
      return DayPath(param);
    case TIECListSection::Surge:
      return SurgePath(param);
    case TIECListSection::Energy:
      return EnergyPath(param);
    case TIECListSection::Power:
      return PowerPath(param);
    case TIECListSection::Flickers:
      return FlickerPath(param);
  }
  throw ECaseOutOfBounds("IECFolderPath");
}

std::unique_ptr<TFolderComposite> BuildIECFolderTree(TIECListSection section,
                                                     const TCustomIECParamList& list) {
  // The layout is rebuilt on each call, and its root name is also the first element of every path
  // key.
  const TFolderSpec layout = TreeOf(section);
  auto root = std::make_unique<TFolderComposite>(layout.Name);
  std::map<std::string, TFolderComposite*> index;
  TPath path;
  Build(layout, *root, path, index);
  // Parameters go into each folder in the order they are placed, after that folder's subfolders.
  auto place = [&](TCustomIECParam* param, int record) {
    auto it = index.find(Key(IECFolderPath(section, *param, record)));
    if (it == index.end()) Unplaced(*param);
    it->second->AddChild(std::make_unique<TParamLeaf>(param));
  };
  // The 10–500 ms section places only the records listed in TenTFolders, in table order, and skips
  // records whose item is null. Other sections place every record of the list in index order.
  if (section == TIECListSection::MSec) {
    for (const TTenTFolder& f : TenTFolders())
      for (int r : f.Records)
        if (TCustomIECParam* param = list.Items(r)) place(param, r);
  } else {
    for (int r = 0; r < list.Count(); ++r) place(list.Items(r), r);
  }
  return root;
}
