// The power-quality archives' flag sets: a line per grid of the archive's section, naming its
// ticked cells.
#include "core/common/Format.h"
#include "core/names/IndexMarkup.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ValueText.h"

using namespace value_text;

namespace {

// Both lines of a flag set end their caption with this; Items accepts the caption followed by its
// trimmed form ":", so the space after the colon may be missing when a line is typed by hand.
constexpr std::string_view kCaptionEnd = ": ";
// Stands for an empty list of items in both directions: Line writes it when nothing is ticked and
// Items reads it back as no items.
constexpr std::string_view kNone = "нет";
// Bits no grid offers a cell for.
constexpr std::string_view kOtherBits = "Прочие биты";
// Entries and ParseChanged both consider bits 0 to 127 only; a set bit at 128 or above is neither
// listed nor accepted.
constexpr int kBits = 128;

// Scans every cell of every grid of the archive, so each "other bit" test walks all cells; a bit
// counts as having a cell if any grid offers one for it.
bool HasCell(TQualityArchive archive, int bit) {
  for (int g = 0; g < kArchiveGridCount; ++g)
    for (const TArchiveCell& cell : ArchiveGridCells(archive, static_cast<TArchiveGrid>(g)))
      if (cell.Bit == bit) return true;
  return false;
}

// Gives "caption: a, b" or "caption: нет"; Items below is its reverse.
std::string Line(std::string_view caption, const std::vector<std::string>& items) {
  return std::string(caption) + std::string(kCaptionEnd) +
         (items.empty() ? std::string(kNone) : JoinParts(items));
}

// The items of a line after its caption; false when the line has another caption.
bool Items(std::string_view line, std::string_view caption, std::vector<std::string>& items) {
  // The line is trimmed first so leading and trailing spaces do not break the caption match; the
  // items after the caption are trimmed one by one as well.
  line = Trimmed(line);
  const std::string head = std::string(caption) + std::string(Trimmed(kCaptionEnd));
  if (!line.starts_with(head)) return false;
  const std::string_view rest = Trimmed(line.substr(head.size()));
  items.clear();
  // Any text other than "нет" is split into parts, so an empty rest gives whatever SplitParts
  // makes of an empty text.
  if (rest != kNone)
    for (const std::string& part : SplitParts(rest)) items.emplace_back(Trimmed(part));
  return true;
}

}  // namespace

// One line per grid that has cells, written even when none is ticked (then with "нет"), in grid
// order; a final "Прочие биты" line appears only when some set bit has no cell. Labels go through
// IndexMarkupToUnicode here and in ParseChanged, so shown and parsed labels compare alike.
std::vector<std::string> TArchiveFlagsFormat::Entries(std::span<const uint8_t> bytes,
                                                      const TFormatContext&) const {
  TArchiveFlags flags;
  flags.SetBytes(bytes.data());
  std::vector<std::string> entries;
  for (int g = 0; g < kArchiveGridCount; ++g) {
    const auto grid = static_cast<TArchiveGrid>(g);
    const std::vector<TArchiveCell>& cells = ArchiveGridCells(archive_, grid);
    if (cells.empty()) continue;
    std::vector<std::string> ticked;
    for (const TArchiveCell& cell : cells)
      if (flags.Bit(cell.Bit)) ticked.push_back(IndexMarkupToUnicode(cell.Label));
    entries.push_back(Line(ArchiveGridCaption(grid), ticked));
  }
  std::vector<std::string> others;
  for (int bit = 0; bit < kBits; ++bit)
    if (flags.Bit(bit) && !HasCell(archive_, bit)) others.push_back(std::to_string(bit));
  if (!others.empty()) entries.push_back(Line(kOtherBits, others));
  return entries;
}

// The result is built from a cleared flag set, so every bit the entries do not name ends up 0 and
// the old bytes are not consulted. Each entry must match a grid caption or the other-bits caption;
// lines may come in any order, and a repeated line only sets its bits again.
bool TArchiveFlagsFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                       const TFormatContext&, TParseProblem& problem) const {
  TArchiveFlags flags;
  for (int bit = 0; bit < kBits; ++bit) flags.SetBit(bit, false);
  std::vector<std::string> items;
  for (size_t i = 0; i < entries.size(); ++i) {
    bool matched = false;
    for (int g = 0; g < kArchiveGridCount && !matched; ++g) {
      const auto grid = static_cast<TArchiveGrid>(g);
      const std::vector<TArchiveCell>& cells = ArchiveGridCells(archive_, grid);
      if (cells.empty() || !Items(entries[i], ArchiveGridCaption(grid), items)) continue;
      matched = true;
      for (const std::string& item : items) {
        const TArchiveCell* found = nullptr;
        for (const TArchiveCell& cell : cells)
          if (IndexMarkupToUnicode(cell.Label) == item) found = &cell;
        if (found == nullptr) return EntryProblem(problem, i, "нет ячейки \"" + Excerpt(item) + "\"");
        flags.SetBit(found->Bit, true);
      }
    }
    if (!matched && Items(entries[i], kOtherBits, items)) {
      matched = true;
      for (const std::string& item : items) {
        long long bit = 0;
        // An other bit must be an integer in 0..127 that no grid offers; a bit with a cell can
        // only be set through its grid's label.
        if (!ReadInteger(item, bit) || bit < 0 || bit >= kBits || HasCell(archive_, static_cast<int>(bit)))
          return EntryProblem(problem, i, "\"" + Excerpt(item) + "\" не является битом без ячейки");
        flags.SetBit(static_cast<int>(bit), true);
      }
    }
    if (!matched) return EntryProblem(problem, i, "ожидается \"таблица: отмеченные ячейки\"");
  }
  // Written only after every entry parsed, so a failed parse leaves `bytes` as it was; `bytes`
  // must hold at least the flag set's bytes.
  std::copy(flags.Bytes().begin(), flags.Bytes().end(), bytes.begin());
  return true;
}
