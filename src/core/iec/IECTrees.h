#pragma once
// The folder trees of the IEC channel pages: for each parameter list a fixed tree of folders, and
// the rule that puts every record into the folder of its quantity (and phase, harmonic or
// statistics variant), read from its label and its information-object address. The 10–500 ms
// tree alone is given record by record.
#include <memory>
#include <string>
#include <vector>

#include "core/iec/IECFolders.h"
#include "core/iec/IECParams.h"

// The seven list sections of a channel page.
enum class TIECListSection { MSec, Sec, Day, Surge, Energy, Power, Flickers };

// The names (index markup) of the folders from the root down to the one that holds the parameter;
// `record` is the parameter's position in its list. Raises Exception for a parameter no rule
// places.
std::vector<std::string> IECFolderPath(TIECListSection section, const TCustomIECParam& param, int record);

// The section's tree with every parameter of `list` as a leaf of its folder: one root folder,
// the folders in their fixed order, the leaves in record order (in the 10T tree, in its own
// order).
std::unique_ptr<TFolderComposite> BuildIECFolderTree(TIECListSection section,
                                                     const TCustomIECParamList& list);
