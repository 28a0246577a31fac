// The records that list measured quantities: display groups, the monitoring archive's list, the
// deviations recorder.
#include <algorithm>
#include <cstring>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/presentation/QuantityLabels.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ScalarFormats.h"
#include "core/presentation/ValueText.h"
#include "core/selection/DeviationsRecord.h"
#include "core/selection/DisplayGroups.h"
#include "core/selection/MonitoringSelection.h"

using namespace value_text;

// --- every record -----------------------------------------------------------------------------------

TValueShape TRecordFormat::Shape() const {
  // A record is edited as a whole list, so the shape carries only its kind and the read-only flag
  // given at construction.
  TValueShape s;
  s.Kind = TValueKind::Record;
  s.ReadOnly = readOnly_;
  return s;
}

// Every entry Entries produces, joined into one line by JoinEntries.
std::string TRecordFormat::Text(std::span<const uint8_t> bytes, const TFormatContext& context) const {
  return JoinEntries(Entries(bytes, context));
}

bool TRecordFormat::Parse(std::string_view text, std::span<uint8_t> bytes, const TFormatContext& context,
                          TParseProblem& problem) const {
  const std::vector<std::string> entries = SplitEntries(text);
  return ParseEntries(entries, bytes, context, problem);
}

// Any record format's entries read back through here; subclasses only supply ParseChanged.
bool TRecordFormat::ParseEntries(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                 const TFormatContext& context, TParseProblem& problem) const {
  const std::vector<std::string> shown = Entries(bytes, context);
  // Entries equal to the shown ones, in number and text, leave the bytes untouched, including
  // bytes no entry shows.
  if (std::equal(entries.begin(), entries.end(), shown.begin(), shown.end())) return true;
  // ParseChanged works on a copy so that a failure part way through leaves the caller's bytes as
  // they were; the copy is written back only on success.
  std::vector<uint8_t> changed(bytes.begin(), bytes.end());
  if (!ParseChanged(entries, changed, context, problem)) return false;
  std::copy(changed.begin(), changed.end(), bytes.begin());
  return true;
}

// Positions count from 0 but are shown from 1: position 2 reads "элемент 3: ...". Returns whatever
// problem.Fail returns, so callers can return it directly.
bool EntryProblem(TParseProblem& problem, size_t position, std::string_view reason) {
  return problem.Fail(TParseProblem::Invalid,
                      Format("элемент %d: %s", {static_cast<int>(position + 1), reason}));
}

// An exact caption, after trimming, wins first, and the first of duplicate captions gives the
// code. Otherwise the unknown form is read: with the default prefix, "Неизвестное значение (12)"
// gives 12. Numbers outside 0 to 255 are refused.
bool CodeOfCaption(const TCodeList& list, std::string_view caption, int& code,
                   std::string_view unknownPrefix) {
  caption = Trimmed(caption);
  for (const TCodeName& e : list)
    if (caption == e.Name) {
      code = e.Code;
      return true;
    }
  long long n = 0;
  if (caption.starts_with(unknownPrefix) && caption.ends_with(")") &&
      ReadInteger(caption.substr(unknownPrefix.size(), caption.size() - unknownPrefix.size() - 1), n) &&
      n >= 0 && n <= 255) {
    code = static_cast<int>(n);
    return true;
  }
  return false;
}

std::string CaptionsOf(const TCodeList& list) {
  std::vector<std::string> names;
  for (const TCodeName& e : list) names.emplace_back(e.Name);
  return JoinParts(names);
}

namespace {

// A list entry is four bytes: measurer, phase, then the code low byte first; e.g. 01 02 34 12
// gives measurer 1, phase 2, code 0x1234.
TQuantityEntry EntryAt(std::span<const uint8_t> bytes, size_t at) {
  return {bytes[at], bytes[at + 1], static_cast<uint16_t>(bytes[at + 2] | bytes[at + 3] << 8)};
}

// The inverse of EntryAt, with the same four-byte layout.
void PutEntry(std::span<uint8_t> bytes, size_t at, const TQuantityEntry& e) {
  bytes[at] = e.Measurer;
  bytes[at + 1] = e.Phase;
  bytes[at + 2] = static_cast<uint8_t>(e.Code);
  bytes[at + 3] = static_cast<uint8_t>(e.Code >> 8);
}

// The measurers a display group's items may name.
bool DisplayMeasurer(int m) { return (m >= 1 && m <= 12) || m == 17; }
// The measurers the deviations recorder analyses; an entry with any other measurer ends its shown
// list.
bool AnalysedMeasurer(int m) { return m >= 1 && m <= 4; }
// Any measurer but none: the list ends at an entry without one.
bool AnyMeasurer(int m) { return m >= 1 && m <= 255; }

std::optional<TQuantityEntry> ListQuantity(std::string_view label, bool (*measurers)(int)) {
  return QuantityOfLabel(label, measurers);
}

}  // namespace

// --- display groups ---------------------------------------------------------------------------------

std::vector<std::string> TDisplayGroupFormat::Entries(std::span<const uint8_t> bytes,
                                                      const TFormatContext&) const {
  // The group's name comes first as a quoted entry, so item k is entry k + 1 on the line.
  const TChosenGroups::TGroup group = TDisplayGroups::DecodeRecord(bytes);
  std::vector<std::string> entries{Quoted(group.Name)};
  for (const TChosenParam& item : group.Items)
    entries.push_back(QuantityLabel({item.Measurer, item.PhaseByte, item.Code}));
  return entries;
}

bool TDisplayGroupFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                       const TFormatContext&, TParseProblem& problem) const {
  std::string name;
  // Entry 0 is the quoted name; an empty list fails here before the item count is computed.
  if (entries.empty() || !Unquoted(entries[0], name))
    return EntryProblem(problem, 0, "ожидается имя группы в кавычках");
  if (std::string why; !value_text::Cp1251Only(name, why)) return EntryProblem(problem, 0, why);
  // The length is counted in characters of the UTF-8 text, after the text has been held to
  // characters code page 1251 can store.
  if (Utf8Length(name) > TDisplayGroups::kNameSize)
    return EntryProblem(
        problem, 0, Format("имя группы длиннее %d символов", {static_cast<int>(TDisplayGroups::kNameSize)}));
  // The name is not an item, so the capacity is compared with one entry fewer.
  if (entries.size() - 1 > static_cast<size_t>(TDisplayGroups::kCapacity))
    return problem.Fail(TParseProblem::Refused, DisplayGroupsCapacityTexts().GroupFull);
  TChosenGroups::TGroup group{name, {}};
  for (size_t i = 1; i < entries.size(); ++i) {
    const std::optional<TQuantityEntry> e = ListQuantity(entries[i], DisplayMeasurer);
    // The error position is the entry's index, which includes the name, so the first item is
    // reported as "элемент 2".
    if (!e) return EntryProblem(problem, i, "неизвестный параметр \"" + Excerpt(Trimmed(entries[i])) + "\"");
    group.Items.push_back(ChosenFromRecord(e->Measurer, e->Phase, e->Code));
  }
  TDisplayGroups::EncodeRecord(group, bytes);
  return true;
}

// --- the monitoring archive -----------------------------------------------------------------------

std::vector<std::string> TMonitoringListFormat::Entries(std::span<const uint8_t> bytes,
                                                        const TFormatContext&) const {
  std::vector<std::string> entries;
  // Entries run in four-byte steps until a zero measurer byte or the end of the record; a trailing
  // part shorter than four bytes is not shown.
  for (size_t at = 0; at + 4 <= bytes.size() && bytes[at] != 0; at += 4)
    entries.push_back(QuantityLabel(EntryAt(bytes, at)));
  return entries;
}

bool TMonitoringListFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                         const TFormatContext&, TParseProblem& problem) const {
  if (entries.size() > static_cast<size_t>(TMonitoringSelection::kCapacity))
    return problem.Fail(TParseProblem::Refused, MonitoringCapacityTexts().NoPlaces);
  // The new list starts from zeros, so whatever follows the last entry begins with measurer 0 and
  // ends the list. AnyMeasurer refuses 0, so no parsed entry can end it early.
  std::vector<uint8_t> out(bytes.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::optional<TQuantityEntry> e = ListQuantity(entries[i], AnyMeasurer);
    if (!e) return EntryProblem(problem, i, "неизвестный параметр \"" + Excerpt(Trimmed(entries[i])) + "\"");
    PutEntry(out, 4 * i, *e);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}

// --- the deviations recorder ----------------------------------------------------------------------

namespace {

constexpr std::string_view kFrom = ": от ";
constexpr std::string_view kTo = " до ";
// The limit boxes: four decimals, no sign added.
constexpr int kLimitDecimals = 4;

// A deviation entry holds the quantity at offset 0, the upper limit as a float at 4 and the lower
// at 8; the text shows lower first, as "label: от lower до upper".
std::string DeviationText(std::span<const uint8_t> entry) {
  return QuantityLabel(EntryAt(entry, 0)) + std::string(kFrom) +
         DecimalText(StoredFloat(entry.subspan(8, 4)), kLimitDecimals) + std::string(kTo) +
         DecimalText(StoredFloat(entry.subspan(4, 4)), kLimitDecimals);
}

// The entries shown: up to the first of a measurer the recorder does not analyse.
size_t ShownDeviations(std::span<const uint8_t> bytes) {
  size_t n = 0;
  // Counting stops at kCapacity or at the first entry whose measurer is outside 1 to 4, whichever
  // comes first.
  while (n < static_cast<size_t>(TDeviationsRecord::kCapacity) &&
         AnalysedMeasurer(bytes[TDeviationsRecord::kEntrySize * n]))
    ++n;
  return n;
}

}  // namespace

std::vector<std::string> TDeviationsFormat::Entries(std::span<const uint8_t> bytes,
                                                    const TFormatContext&) const {
  std::vector<std::string> entries;
  for (size_t i = 0; i < ShownDeviations(bytes); ++i)
    entries.push_back(
        DeviationText(bytes.subspan(TDeviationsRecord::kEntrySize * i, TDeviationsRecord::kEntrySize)));
  return entries;
}

bool TDeviationsFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                     const TFormatContext&, TParseProblem& problem) const {
  constexpr size_t kSize = TDeviationsRecord::kEntrySize;
  if (entries.size() > static_cast<size_t>(TDeviationsRecord::kCapacity))
    return problem.Fail(TParseProblem::Refused, DeviationsCapacityTexts().GroupFull);
  const size_t shown = ShownDeviations(bytes);
  // Slots after the last entry stay zero; measurer 0 is not analysed, so ShownDeviations stops
  // there when the record is read again.
  std::vector<uint8_t> out(bytes.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = out.data() + kSize * i;
    // An entry as shown keeps the limits it has, whatever their text rounds.
    bool kept = false;
    // A line equal to any shown entry's text copies that entry's bytes whole, so its limits keep
    // full float precision. This holds even when the entry has moved, and the first of equal texts
    // is taken.
    for (size_t k = 0; k < shown && !kept; ++k)
      if (DeviationText(bytes.subspan(kSize * k, kSize)) == Trimmed(entries[i])) {
        std::copy_n(bytes.begin() + static_cast<long>(kSize * k), kSize, entry);
        kept = true;
      }
    if (kept) continue;
    const std::string_view line = Trimmed(entries[i]);
    // The last ": от " separates the label from the limits and " до " is looked for only after it,
    // so ": от " inside a label still splits correctly. E.g. "X: от 10 до 20" gives label "X",
    // lower 10, upper 20.
    const size_t from = line.rfind(kFrom);
    // With no ": от " both positions stay npos, and the line is refused by the test below.
    const size_t to = from == std::string_view::npos ? from : line.find(kTo, from + kFrom.size());
    double lower = 0, upper = 0;
    if (to == std::string_view::npos ||
        !ReadDecimal(line.substr(from + kFrom.size(), to - from - kFrom.size()), lower) ||
        !ReadDecimal(line.substr(to + kTo.size()), upper))
      return EntryProblem(problem, i, "ожидается \"параметр: от нижний до верхний\"");
    const std::optional<TQuantityEntry> e = ListQuantity(line.substr(0, from), AnalysedMeasurer);
    if (!e) return EntryProblem(problem, i, "неизвестный параметр \"" + Excerpt(line.substr(0, from)) + "\"");
    PutEntry(std::span<uint8_t>(entry, kSize), 0, *e);
    // Limits are stored in the order the record keeps them: upper at offset 4, lower at 8, the
    // reverse of the text.
    PutStoredFloat(static_cast<float>(upper), std::span<uint8_t>(entry + 4, 4));
    PutStoredFloat(static_cast<float>(lower), std::span<uint8_t>(entry + 8, 4));
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}
