/*
 * Chooses the parameter indexes a write sends, checking each index the user named before any is
 * accepted. With --params, the list comes back as given and in its order once the checks pass.
 * Without it, the catalogue's writable set, widened by named, is filtered by the file and by the
 * meter's commands.
 */
#include "cli/WriteSelection.h"

#include <algorithm>
#include <unordered_set>

#include "core/common/Format.h"
#include "core/domain/SectionCatalogue.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/params/Parameters.h"

namespace {

constexpr const char* kNotWrittenText = "Параметр #%d не записывается ни одной командой прибора";
constexpr const char* kNotInFileText = "Параметр #%d отсутствует в файле \"%s\"";
constexpr const char* kNotInParamsText = "Параметр #%d не входит в список --params";

}  // namespace

bool WriteSelection(const TParametersList& fileList, const std::string& filePath,
                    const std::optional<std::vector<int>>& params, const std::vector<int>& named,
                    const TCustomDriverCommands& commands, std::vector<int>& indexes, std::string& error) {
  std::unordered_set<int> inFile;
  for (const TIndexedParameter* p : fileList) inFile.insert(p->Index);
  // Every parameter named must be in the file, then every one must be written by a command.
  auto strict = [&](const std::vector<int>& list) {
    for (int i : list)
      if (!inFile.count(i)) {
        error = Format(kNotInFileText, {i, filePath});
        return false;
      }
    for (int i : list)
      if (!CarriedByMeter(commands, i, cmWrite)) {
        error = Format(kNotWrittenText, {i});
        return false;
      }
    return true;
  };
  // Cleared first, so a false return always leaves indexes empty, whatever the caller passed in.
  indexes.clear();
  if (params) {
    if (!strict(*params)) return false;
    for (int i : named)
      if (std::find(params->begin(), params->end(), i) == params->end()) {
        error = Format(kNotInParamsText, {i});
        return false;
      }
    indexes = *params;
    return true;
  }
  if (!strict(named)) return false;
  const std::vector<int> writable = DataSetParameterIndexes(TDataSetKind::All, TSectionOperation::Write,
                                                            [](TSectionId) { return TSectionSwitches{0}; });
  std::unordered_set<int> chosen(writable.begin(), writable.end());
  chosen.insert(named.begin(), named.end());
  // The walk goes over the file's list rather than over chosen, so the result keeps the file's
  // order and holds only indexes the file has.
  for (const TIndexedParameter* p : fileList)
    if (chosen.count(p->Index) && CarriedByMeter(commands, p->Index, cmWrite)) indexes.push_back(p->Index);
  return true;
}
