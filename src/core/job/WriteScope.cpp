/*
 * Sorts the held parameters that a write does not send into groups by reason. Two tables are built
 * once, on first use, and kept in function-local statics. The first maps each parameter that a
 * section writes only while one of its write boxes is ticked to that box. It finds them by
 * comparing the section's write set with every box ticked against the same set with that one box
 * cleared. The second is the set of everything any write can carry. LeftOutOfWrite combines both
 * with CarriedByMeter, which inspects the meter's command element for the parameter.
 */
#include "core/job/WriteScope.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/common/Format.h"
#include "core/domain/SectionCatalogue.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/lum/LumProtocolCommand.h"

namespace {

// Format fills %s with the box caption.
constexpr const char* kSwitchReasonText = "записывается только с отметкой «%s»";
constexpr const char* kNotChosenText = "не выбран для записи";
constexpr const char* kNotWritableText = "в прибор не записывается";

// Each parameter a section writes only while one of its "Запись ..." boxes is ticked: the box's
// position among all boxes (the window's order) and its caption.
struct TSwitchedParameters {
  std::vector<std::string> Captions;
  // Maps a parameter index to a position in Captions. Because emplace keeps the first entry, a
  // parameter tied to several boxes goes to the first box met in section order.
  std::unordered_map<int, size_t> BoxOf;

  TSwitchedParameters() {
    std::map<std::string, size_t> known;
    for (const TSectionDesc& section : Sections()) {
      for (size_t bit = 0; bit < section.WriteSwitches.size(); ++bit) {
        const std::string caption(section.WriteSwitches[bit]);
        // Equal captions from different sections share one slot; when the caption is already
        // known, `at` points at its existing position.
        auto [at, added] = known.emplace(caption, Captions.size());
        if (added) Captions.push_back(caption);
        // Sections that are per IEC channel are queried for channels 1 and 2; every other section
        // is queried for channel 1 only.
        for (int channel = 1; channel <= (section.PerIECChannel ? 2 : 1); ++channel) {
          // Suppose the section writes {5, 6, 7} with all boxes ticked but only {5, 6} with this
          // bit cleared. Then 7 is written only with this box, so BoxOf maps 7 to it.
          const std::vector<int> without = SectionParameterIndexes(
              section.Id, TSectionOperation::Write, kAllSwitches & ~(TSectionSwitches{1} << bit), channel);
          const std::unordered_set<int> kept(without.begin(), without.end());
          for (int index :
               SectionParameterIndexes(section.Id, TSectionOperation::Write, kAllSwitches, channel))
            if (!kept.count(index)) BoxOf.emplace(index, at->second);
        }
      }
    }
  }
};

const TSwitchedParameters& Switched() {
  static const TSwitchedParameters switched;
  return switched;
}

// Everything some write of the window can carry, every box ticked.
const std::unordered_set<int>& Writable() {
  static const std::unordered_set<int> writable = [] {
    const std::vector<int> all = DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Write);
    return std::unordered_set<int>(all.begin(), all.end());
  }();
  return writable;
}

}  // namespace

// Returns false for a missing element, a direction the element's allowed states exclude, an
// element that is neither kind, and an empty command list. Otherwise it returns true unless some
// Lum command in the list does not work in that direction; commands of other kinds are accepted as
// they are.
bool CarriedByMeter(const TCustomDriverCommands& commands, int index, TCommandMode mode) {
  const TDriverElementCommands* element = commands.ElementAt(index);
  if (element == nullptr || !element->AllowedStates().Contains(mode == cmRead ? cesRead : cesWrite))
    return false;
  const TProtocolCommandsList* list = nullptr;
  if (auto* same = dynamic_cast<const TDriverElementCommandsSame*>(element))
    list = &same->Commands();
  else if (auto* diff = dynamic_cast<const TDriverElementCommandsDiff*>(element))
    list = mode == cmRead ? &diff->ReadCommands() : &diff->WriteCommands();
  if (list == nullptr || list->Count() == 0) return false;
  for (TProtocolCommand* command : *list)
    if (auto* lum = dynamic_cast<const TLumProtocolCommand*>(command);
        lum && !(mode == cmRead ? lum->Reads() : lum->Writes()))
      return false;
  return true;
}

std::vector<TLeftOutGroup> LeftOutOfWrite(std::span<const int> held, std::span<const int> written,
                                          const TCustomDriverCommands& commands) {
  const TSwitchedParameters& switched = Switched();
  const std::unordered_set<int> sent(written.begin(), written.end());
  // One group per box, then the ones not chosen, then those no write carries.
  std::vector<TLeftOutGroup> groups(switched.Captions.size() + 2);
  for (size_t box = 0; box < switched.Captions.size(); ++box) {
    groups[box].Reason = Format(kSwitchReasonText, {switched.Captions[box]});
    groups[box].Box = switched.Captions[box];
  }
  TLeftOutGroup& notChosen = groups[switched.Captions.size()];
  TLeftOutGroup& notWritable = groups[switched.Captions.size() + 1];
  notChosen.Reason = kNotChosenText;
  notWritable.Reason = kNotWritableText;
  std::unordered_set<int> seen;
  for (int index : held) {
    // Skips what was sent, and any repeat of an index already held, so each parameter lands in one
    // group once.
    if (sent.count(index) || !seen.insert(index).second) continue;
    // Not writable takes precedence: a box-dependent parameter that the meter cannot carry goes to
    // the last group, not to its box.
    if (!Writable().count(index) || !CarriedByMeter(commands, index, cmWrite))
      notWritable.Indexes.push_back(index);
    else if (const auto box = switched.BoxOf.find(index); box != switched.BoxOf.end())
      groups[box->second].Indexes.push_back(index);
    else
      notChosen.Indexes.push_back(index);
  }
  // Dropping empty groups keeps the remaining ones in order and yields an empty result when
  // nothing is left out.
  std::erase_if(groups, [](const TLeftOutGroup& g) { return g.Indexes.empty(); });
  return groups;
}
