/*
 * Implements the file driver's element creation, saving, loading, title reading and identifier
 * assignment. Each save or load makes a short-lived TCustomConfigurationFileManager whose sections
 * carry the values between the storage and the file. A load reads the whole file and checks it
 * with FitsDrivers before any value is copied into the storage.
 */
#include "core/configfile/DriverFile.h"

#include <unordered_set>

#include "core/configfile/ConfigurationFileManager.h"
#include "core/configfile/ParametersIDs.h"

TDriverElementFile* TDriverFileReadWrite::CreateFileElement(const TIndexedParameter* parameter, int32_t id) {
  auto* element =
      static_cast<TDriverElementFile*>(SetDriverElement(parameter, &TDriverElementFile::ClassInfo));
  element->SetParameterID(id);
  return element;
}

bool TDriverFileReadWrite::DoWriteData(const std::string& fileName, const TParametersList& list,
                                       const std::string& description) {
  TCustomConfigurationFileManager manager;
  TFileSections* sections = manager.GetFileSections();
  sections->GetTitle()->SetDescription(description);
  sections->GetData()->SetDataFromDrivers(this, &Storage(), &list);
  return manager.DoWriteFile(fileName);
}

bool TDriverFileReadWrite::DoReadData(const std::string& fileName, TParametersList& list,
                                      std::string& description) {
  TCustomConfigurationFileManager manager;
  if (!manager.DoReadFile(fileName)) return false;
  TFileSections* sections = manager.GetFileSections();
  // The whole data section is checked before anything is copied, so a mismatch returns false with
  // the description, the list and the storage unchanged.
  if (!sections->GetData()->FitsDrivers(this, &Storage())) return false;
  description = sections->GetTitle()->GetDescription();
  sections->GetData()->GetDataToDrivers(this, &Storage(), &list);
  // The unused-byte report is replaced only on success; a failed read leaves the previous report
  // in place.
  SetLastReadUnused(sections->Unused());
  return true;
}

bool TDriverFileReadWrite::DoReadTitleDataOnly(const std::string& fileName, std::string& description) {
  TCustomConfigurationFileManager manager;
  if (!manager.DoReadTitleDataOnly(fileName)) return false;
  description = manager.GetFileSections()->GetTitle()->GetDescription();
  return true;
}

void TDriverFile::FillElements() {
  TNewParametersList added(&Parameters());
  // A set of the new parameters, so that each index in the loop below tests membership in constant
  // time.
  std::unordered_set<const TIndexedParameter*> isNew(added.begin(), added.end());
  int32_t id = 0;
  for (int index = 0; index < ParameterCount; ++index) {
    const TIndexedParameter* parameter = Parameters()[index];
    // Old parameters take consecutive identifiers in index order, skipping new ones, and the new
    // ones continue the count. Example with five parameters where index 2 is new: indices 0, 1, 3
    // and 4 get 0 to 3, and index 2 gets 4.
    if (!isNew.count(parameter)) CreateFileElement(parameter, id++);
  }
  for (const TIndexedParameter* parameter : added) CreateFileElement(parameter, id++);
  TDriverFileReadWrite::FillElements();
}
