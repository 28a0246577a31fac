/*
 * Defines the format title, the unused-bytes message, the version words and the section classes.
 * Each base section virtual throws EPseudoAbstract; the custom classes hold the data. A save
 * copies each listed parameter's storage bytes into records tagged with its file identifier. A
 * load first checks with FitsDrivers that every record of a known identifier matches its storage
 * element's size, then copies the values back, skipping identifiers that the table does not know.
 */
#include "core/configfile/FileSections.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/configfile/CustomDriverFile.h"
#include "core/configfile/ParametersIDs.h"
#include "core/params/DriverStorage.h"

const char* const kFormatTitle = "Конфигуратор Tarvik-8.80";

std::string UnusedFileBytesText(const TUnusedFileBytes& unused) {
  // Example: AfterDescription 0 and AfterRecords 8 give "...(после последней записи: 8)."; the
  // zero count is left out entirely.
  if (unused.Total() == 0) return {};
  std::string where;
  auto add = [&where](const char* place, size_t count) {
    // The separator goes only between two entries, so a single entry has no leading comma.
    if (count == 0) return;
    where += (where.empty() ? "" : ", ") + std::string(place) + std::to_string(count);
  };
  add("после описания: ", unused.AfterDescription);
  add("после последней записи: ", unused.AfterRecords);
  return "Файл содержит байты, не используемые программой (" + where + ").";
}

#ifndef KONFIG_VERSION_MAJOR
#error "KONFIG_VERSION_MAJOR comes from the project version in CMake"
#endif

uint32_t ProgramVersionMS() {
  // The minor is masked to 16 bits so it cannot spill into the major's half. Example: version 8.80
  // gives 8 << 16 | 80 = 524368.
  return (uint32_t{KONFIG_VERSION_MAJOR} << 16) | (uint32_t{KONFIG_VERSION_MINOR} & 0xFFFF);
}

// The project version has no build number; the build word is 0.
uint32_t ProgramVersionLS() { return uint32_t{KONFIG_VERSION_PATCH} << 16; }

const std::string& TTitleSection::GetDescription() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".GetDescription");
}

void TTitleSection::SetDescription(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".SetDescription");
}

void TDataSection::SetDataFromDrivers(const TCustomDriverFile* file, const TCustomDriverStorage* storage,
                                      const TParametersList* list) {
  // The public wrappers reject null arguments before dispatching to the virtual Do methods.
  CheckPreConditions(file != nullptr && storage != nullptr && list != nullptr,
                     std::string(ClassName()) + ".SetDataFromDrivers");
  DoSetDataFromDrivers(file, storage, list);
}

void TDataSection::GetDataToDrivers(const TCustomDriverFile* file, TCustomDriverStorage* storage,
                                    TParametersList* list) {
  CheckPreConditions(file != nullptr && storage != nullptr && list != nullptr,
                     std::string(ClassName()) + ".GetDataToDrivers");
  DoGetDataToDrivers(file, storage, list);
}

bool TDataSection::FitsDrivers(const TCustomDriverFile*, const TCustomDriverStorage*) const {
  throw EPseudoAbstract(std::string(ClassName()) + ".FitsDrivers");
}

TAllFileParameters& TDataSection::Parameters() {
  throw EPseudoAbstract(std::string(ClassName()) + ".Parameters");
}

void TDataSection::DoSetDataFromDrivers(const TCustomDriverFile*, const TCustomDriverStorage*,
                                        const TParametersList*) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoSetDataFromDrivers");
}

void TDataSection::DoGetDataToDrivers(const TCustomDriverFile*, TCustomDriverStorage*, TParametersList*) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoGetDataToDrivers");
}

void TCustomDataSection::DoSetDataFromDrivers(const TCustomDriverFile* file,
                                              const TCustomDriverStorage* storage,
                                              const TParametersList* list) {
  // Building the table is the consistency test of the identifiers: a save never writes a file in
  // which two parameters share an identifier.
  TParametersIDsHashTable check(file);
  // The table is built before this test, so even an empty save checks the identifiers. An empty
  // list leaves any earlier records in the section as they were.
  if (list->Count() == 0) return;
  parameters_.Parameters.clear();
  parameters_.Parameters.reserve(list->Count());
  for (const TIndexedParameter* parameter : *list) {
    const TDriverElementFile* fileElement = file->ElementAt(parameter->Index);
    if (fileElement == nullptr) throw Exception("TCustomDataSection.Не найден эл-т драйвера файла");
    const TDriverElementStorage* storageElement = storage->ElementAt(parameter->Index);
    if (storageElement == nullptr) throw Exception("TCustomDataSection.Не найден эл-т драйвера хранилища");
    auto bytes = storageElement->Bytes();
    parameters_.Parameters.push_back(
        {fileElement->ParameterID(), parameter->Index, std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  // Count is kept equal to the number of records; FitsDrivers and DoGetDataToDrivers refuse or
  // fail when the two differ.
  parameters_.Count = static_cast<int32_t>(parameters_.Parameters.size());
}

bool TCustomDataSection::FitsDrivers(const TCustomDriverFile* file,
                                     const TCustomDriverStorage* storage) const {
  if (parameters_.Count != static_cast<int32_t>(parameters_.Parameters.size())) return false;
  TParametersIDsHashTable table(file);
  for (const TFileParameter& record : parameters_.Parameters) {
    int index;
    // Unknown identifiers are skipped here exactly as the load skips them, so this check covers
    // the same records the load will write.
    if (!table.Lookup(record.ParameterID, index)) continue;
    const TDriverElementStorage* element = storage->ElementAt(index);
    // Example: a 4-byte record for a 2-byte storage element rejects the whole file.
    if (element == nullptr || element->ValueSize() != record.ValueSize()) return false;
  }
  return true;
}

void TCustomDataSection::DoGetDataToDrivers(const TCustomDriverFile* file, TCustomDriverStorage* storage,
                                            TParametersList* list) {
  CheckPreConditions(parameters_.Count == static_cast<int32_t>(parameters_.Parameters.size()),
                     "TCustomDataSection.DoGetDataToDrivers");
  // The list is cleared first, so afterwards it holds only the parameters this load filled.
  list->Clear();
  TParametersIDsHashTable table(file);
  TParameters& catalogue = file->Parameters();
  for (const TFileParameter& record : parameters_.Parameters) {
    int index;
    if (!table.Lookup(record.ParameterID, index)) continue;  // written by a later program
    TDriverElementStorage* element = storage->ElementAt(index);
    // After a passing FitsDrivers this does not fire; otherwise it stops the load part-way, with
    // earlier values already written.
    if (element == nullptr || element->ValueSize() != record.ValueSize())
      CheckPreConditions(false, "SetStorageElementFromOneFileParameter");
    element->WriteValue(record.Value.data());
    list->Add(catalogue[index]);
  }
}

void TFileSections::InitializeObjects() {
  throw EPseudoAbstract(std::string(ClassName()) + ".InitializeObjects");
}

void TFileSections::FinalizeObjects() {
  throw EPseudoAbstract(std::string(ClassName()) + ".FinalizeObjects");
}

TConnectionSection* TFileSections::GetConnection() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".GetConnection");
}

TDataSection* TFileSections::GetData() const { throw EPseudoAbstract(std::string(ClassName()) + ".GetData"); }

TTitleSection* TFileSections::GetTitle() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".GetTitle");
}

TCustomFileSections::TCustomFileSections() { InitializeObjects(); }

TCustomFileSections::~TCustomFileSections() { FinalizeObjects(); }

void TCustomFileSections::InitializeObjects() {
  // Each section object is created once; a repeated call fails the precondition instead of
  // replacing them.
  CheckPreConditions(!connection_ && !data_ && !title_, "TCustomFileSections.InitializeObjects");
  connection_ = std::make_unique<TCustomConnectionSection>();
  data_ = std::make_unique<TCustomDataSection>();
  title_ = std::make_unique<TCustomTitleSection>();
  CheckPostConditions(connection_ && data_ && title_, "TCustomFileSections.InitializeObjects");
}

void TCustomFileSections::FinalizeObjects() {
  connection_.reset();
  data_.reset();
  title_.reset();
}
