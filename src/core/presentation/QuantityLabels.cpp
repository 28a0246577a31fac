/*
 * Converts a quantity entry (measurer, phase byte, code) into one line of text and back. On first
 * use, an index is built from the catalogue. It maps each catalogued entry's key to its display
 * name, and each name to every entry that carries it. QuantityLabel uses the name only when
 * exactly one entry carries it; otherwise it writes a raw form with code, measurer and phase byte,
 * which QuantityOfLabel parses back. MeasurerOfName resolves the measurer part of that raw form
 * from a group name or from a numbered form.
 */
#include "core/presentation/QuantityLabels.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParams.h"
#include "core/presentation/ValueText.h"

namespace {

constexpr std::string_view kUnknownPrefix = "Неизвестный параметр № ";
constexpr std::string_view kRawPrefix = "Параметр № ";
constexpr std::string_view kPhasePart = ", фаза ";
constexpr std::string_view kMeasurerPrefix = "измеритель № ";
// Zones a zone quantity's byte may name in a list.
constexpr int kZoneBytes = 48;

// Packs an entry into one map key: measurer in the top byte, phase in the next, code in the low 16
// bits; e.g. measurer 1, phase 2, code 5 give 0x01020005.
uint32_t Key(const TQuantityEntry& e) { return e.Measurer << 24 | e.Phase << 16 | e.Code; }

// The name of a catalogued entry under a phase byte that names a phase or zone; empty otherwise.
std::string CataloguedName(const TMeasuredParamDesc& desc, uint8_t phase) {
  if (desc.Indexed && (IsZoneGroup(desc.Group) ? phase >= kZoneBytes : phase >= phNone)) return {};
  if (!desc.Indexed && phase != 0) return {};
  // An unindexed entry, whose byte the check above has held to 0, is named under phNone rather
  // than under its stored byte.
  return IndexMarkupToUnicode(
      EnabledParamDisplayName(desc, desc.Indexed ? phase : static_cast<uint8_t>(phNone)));
}

// Every catalogued entry's name, and the entries each name stands for.
struct TNameIndex {
  std::unordered_map<std::string, std::vector<TQuantityEntry>> Entries;
  std::unordered_map<uint32_t, std::string> Names;
};

const TNameIndex& Index() {
  // A function-local static, so the catalogue is walked once, on the first call, and every later
  // call gets the same index.
  static const TNameIndex index = [] {
    TNameIndex x;
    for (const TMeasuredParamDesc& desc : TMeasuredParamCatalogue::Instance().Entries()) {
      // One entry per phase byte the name can carry: a single byte 0 for an unindexed entry, 0 to
      // 47 for a zone group, 0 up to phNone - 1 otherwise.
      const int phases = !desc.Indexed ? 1 : IsZoneGroup(desc.Group) ? kZoneBytes : phNone;
      for (int p = 0; p < phases; ++p) {
        // The first entry of a group with a code is the catalogue's answer for it.
        if (TMeasuredParamCatalogue::Instance().Lookup(desc.Group, desc.Code) != &desc) continue;
        const TQuantityEntry entry{desc.Group, static_cast<uint8_t>(p), desc.Code};
        const std::string name = CataloguedName(desc, entry.Phase);
        // Different entries can come out with the same name; such a name maps to several entries
        // and is then treated as ambiguous by both directions of conversion.
        x.Entries[name].push_back(entry);
        x.Names.emplace(Key(entry), name);
      }
    }
    return x;
  }();
  return index;
}

std::string MeasurerName(int measurer) {
  const std::string_view name = MeasuredParamGroupName(measurer);
  return name.empty() ? std::string(kMeasurerPrefix) + std::to_string(measurer) : std::string(name);
}

}  // namespace

// The numbered forms accept 0 to 255, anything else gives -1; a group name is compared with groups
// 1 up to MeasuredParamGroupCount - 1 and the first equal one wins.
int MeasurerOfName(std::string_view name) {
  // A list writes "измеритель № N", the conditions' grid "Измеритель № N".
  constexpr std::string_view kCapitalPrefix = "Измеритель № ";
  if (name.starts_with(kMeasurerPrefix) || name.starts_with(kCapitalPrefix)) {
    long long m = 0;
    const size_t skip = name.starts_with(kMeasurerPrefix) ? kMeasurerPrefix.size() : kCapitalPrefix.size();
    return value_text::ReadInteger(name.substr(skip), m) && m >= 0 && m <= 255 ? static_cast<int>(m) : -1;
  }
  for (int g = 1; g < MeasuredParamGroupCount; ++g)
    if (!name.empty() && MeasuredParamGroupName(g) == name) return g;
  return -1;
}

std::string QuantityLabel(const TQuantityEntry& entry) {
  const TNameIndex& index = Index();
  const auto found = index.Names.find(Key(entry));
  // A name that stands for one entry only reads back to it.
  if (found != index.Names.end() && index.Entries.at(found->second).size() == 1) return found->second;
  // The prefix tells only whether the catalogue has this measurer and code at all. A catalogued
  // code under a phase byte its name cannot carry gets "Параметр № ". A code the catalogue lacks
  // gets "Неизвестный параметр № ".
  const bool known = TMeasuredParamCatalogue::Instance().Lookup(entry.Measurer, entry.Code) != nullptr;
  return std::string(known ? kRawPrefix : kUnknownPrefix) + std::to_string(entry.Code) + " (" +
         MeasurerName(entry.Measurer) + ")" + std::string(kPhasePart) + std::to_string(entry.Phase);
}

std::optional<TQuantityEntry> QuantityOfLabel(std::string_view label, bool (*measurers)(int)) {
  label = value_text::Trimmed(label);
  // Either prefix is accepted, whatever the catalogue holds for the code. A line that starts with
  // a prefix but does not parse is rejected outright, not looked up as a name.
  for (std::string_view prefix : {kUnknownPrefix, kRawPrefix}) {
    if (!label.starts_with(prefix)) continue;
    // "<prefix>N (group), фаза P"
    const std::string_view rest = label.substr(prefix.size());
    // The measurer part runs from the first " (" to the last "), фаза ". E.g. "7 (измеритель №
    // 20), фаза 3" gives code 7, measurer 20 and phase 3.
    const size_t open = rest.find(" ("), close = rest.rfind(")" + std::string(kPhasePart));
    long long code = 0, phase = 0;
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
      return std::nullopt;
    const int measurer = MeasurerOfName(rest.substr(open + 2, close - open - 2));
    if (!value_text::ReadInteger(rest.substr(0, open), code) || code < 0 || code > 65535 || measurer < 0 ||
        !value_text::ReadInteger(rest.substr(close + 1 + kPhasePart.size()), phase) || phase < 0 ||
        phase > 255)
      return std::nullopt;
    if (!measurers(measurer)) return std::nullopt;
    return TQuantityEntry{static_cast<uint8_t>(measurer), static_cast<uint8_t>(phase),
                          static_cast<uint16_t>(code)};
  }
  const TNameIndex& index = Index();
  const auto found = index.Entries.find(std::string(label));
  // A name carried by several entries is rejected, just as QuantityLabel never writes it; so is a
  // unique name whose measurer the caller's filter refuses.
  if (found == index.Entries.end() || found->second.size() != 1 || !measurers(found->second.front().Measurer))
    return std::nullopt;
  return found->second.front();
}
