#pragma once
// Finding a parameter among the 27 000 the window shows on some forty pages: by its number, or by
// any part of its name as `show` prints it, with Greek letters and subscripts typed plainly
// ("dU1" and "δU1" find "δU₁"); letter case and "ё"/"е" do not matter, and several words must all
// occur. Each match comes with the chapter, page and tab that show it (the places the comparison
// lists values under), so the window can open them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TCustomDriverNames;

struct TParameterFound {
  int Index = 0;
  // As `show` prints it: the name with the unit the section writes beside the value.
  std::string Name;
  int Chapter = -1;
  std::string ChapterCaption;
  std::string Page;
  std::string Tab;  // empty for a page without tabs
};

class TParameterSearch {
 public:
  // The names come from `names` (none: parameters are found by number only). Only parameters that
  // a page of the window shows are found.
  explicit TParameterSearch(const TCustomDriverNames* names);

  // The matches of `query`: the parameter whose number it is ("27240", "#27240") first, then those
  // whose name holds it, in the window's order of pages; at most `limit`. Nothing for a blank query.
  std::vector<TParameterFound> Find(std::string_view query, size_t limit = 200) const;
  // How many parameters the last query could have listed without the limit.
  size_t LastTotal() const { return lastTotal_; }

  // A text as the search compares it: lower case, "ё" as "е", subscripts and superscripts as their
  // plain characters, runs of spaces as one.
  static std::string Folded(std::string_view text);

 private:
  struct TEntry {
    int Index;
    std::string Name;
    // The name folded in each form it may be typed in: as shown, and with each Greek letter as the
    // Latin letter the names are written with.
    std::string Shown, Latin;
  };
  std::vector<TEntry> entries_;  // in the window's order
  mutable size_t lastTotal_ = 0;
};
