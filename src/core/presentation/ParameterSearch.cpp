/*
 * Builds a list of every parameter that some page places, sorted by the window's page order. Each
 * entry carries its display name with its unit, folded both as shown and in the Latin form the
 * names are written in. Find folds the query the same way, splits it into words, and lists first
 * the parameter whose number the query is. It then lists every other entry in which each word
 * occurs in either folded form. Because both sides pass through Folded, matching is a plain
 * substring search. Find also stores the uncapped count for LastTotal.
 */
#include "core/presentation/ParameterSearch.h"

#include <algorithm>

#include "core/common/Cp1251.h"
#include "core/common/TextCase.h"
#include "core/domain/SectionCatalogue.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/Presentation.h"

namespace {

// The words of a folded query.
std::vector<std::string> Words(const std::string& folded) {
  // The query is split at single spaces. Folded has already collapsed runs of spaces, and the
  // `space > at` check also skips any empty word.
  std::vector<std::string> words;
  size_t at = 0;
  while (at < folded.size()) {
    const size_t space = std::min(folded.find(' ', at), folded.size());
    if (space > at) words.push_back(folded.substr(at, space - at));
    at = space + 1;
  }
  return words;
}

// The number a query names ("27240", "#27240", "№27240"); -1 when it is not one.
int NumberOf(const std::string& folded) {
  // "#" and then "№" are each stripped once if present. Each is compared by its byte length, since
  // "№" takes more than one byte in UTF-8.
  std::string_view text = folded;
  for (std::string_view sign : {"#", "№"})
    if (text.substr(0, sign.size()) == sign) text.remove_prefix(sign.size());
  // At most six digits, so the value stays within 999999 and cannot overflow an int. For example,
  // "#27240" gives 27240, while "27240a" gives -1.
  if (text.empty() || text.size() > 6) return -1;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string TParameterSearch::Folded(std::string_view text) {
  // Index forms are first made plain and the case folded. Then, code point by code point: "ё"
  // becomes "е", and the Greek capitals U+0391 to U+03A9 move by 0x20 to their small letters,
  // except U+03A2, which has no capital. Tabs and no-break spaces become spaces. Leading and
  // repeated spaces are dropped, and trailing ones trimmed. For example, " ё\tx " gives "е x".
  const std::string lower = FoldCase(IndexFormsToPlain(text));
  std::string out;
  out.reserve(lower.size());
  size_t pos = 0;
  while (pos < lower.size()) {
    char32_t c = NextUtf8(lower, pos);
    if (c == U'ё') c = U'е';
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) c += 0x20;  // Greek capitals
    if (c == U'\t' || c == 0xA0) c = U' ';
    if (c == U' ' && (out.empty() || out.back() == ' ')) continue;
    AppendUtf8(out, c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TParameterSearch::TParameterSearch(const TCustomDriverNames* names) {
  const TPresentation presentation(names);
  std::vector<std::pair<int, int>> shown;  // order, index
  for (int i = 0; i < ParameterCount; ++i)
    if (ParameterPlace(i).Place >= 0) shown.emplace_back(ParameterPlace(i).Order, i);
  std::sort(shown.begin(), shown.end());
  entries_.reserve(shown.size());
  for (const auto& [order, index] : shown) {
    const std::string_view unit = presentation.Unit(index);
    std::string name = presentation.DisplayName(index);
    const std::string markup = names != nullptr ? names->Name(index) : std::string();
    // Without a names source, or for an unnamed parameter, the Latin form is the display name
    // itself.
    std::string latin = markup.empty() ? name : IndexMarkupToLatin(markup);
    if (!unit.empty()) {
      name += ", " + std::string(unit);
      latin += ", " + std::string(unit);
    }
    TEntry entry{index, name, Folded(name), Folded(latin)};
    entries_.push_back(std::move(entry));
  }
}

std::vector<TParameterFound> TParameterSearch::Find(std::string_view query, size_t limit) const {
  std::vector<TParameterFound> found;
  // The count is reset on each call. The member is mutable so that the const Find can set it.
  lastTotal_ = 0;
  const std::string folded = Folded(query);
  const std::vector<std::string> words = Words(folded);
  if (words.empty()) return found;
  auto add = [&](const TEntry& entry) {
    ++lastTotal_;
    // Every match is counted, but only the first `limit` are kept. With a limit of 0 the list is
    // empty while the count is still set.
    if (found.size() >= limit) return;
    const TParameterPlace& place = ParameterPlace(entry.Index);
    found.push_back({entry.Index, entry.Name, place.Chapter, place.ChapterCaption, place.Page, place.Tab});
  };
  const int number = NumberOf(folded);
  const TEntry* numbered = nullptr;
  // The numbered parameter is listed first and then skipped in the name search, so it is never
  // listed twice. It is found only if it is among the shown entries.
  if (number >= 0)
    for (const TEntry& entry : entries_)
      if (entry.Index == number) {
        numbered = &entry;
        add(entry);
        break;
      }
  for (const TEntry& entry : entries_) {
    if (&entry == numbered) continue;
    const bool all = std::all_of(words.begin(), words.end(), [&entry](const std::string& word) {
      return entry.Shown.find(word) != std::string::npos || entry.Latin.find(word) != std::string::npos;
    });
    if (all) add(entry);
  }
  return found;
}
