#include "core/configfile/ParametersIDs.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/configfile/CustomDriverFile.h"
#include "core/params/Parameters.h"

// Two IEC channel blocks of 13366 parameters start at 340 and 13706; the runs below are records of
// those blocks (two parameters per record unless noted), channel 1 then channel 2.
const std::array<TIndexRange, 28> kNewParameterRanges = {{
    {13668, 13681},  // records 43-49 of the 49 dynamic-event records
    {27034, 27047},
    {21, 21},      // construction variant
    {7707, 7889},  // the 61 energy-correction triples
    {21073, 21255},
    {7936, 7943},  // records 24-27 of the first power profile
    {7990, 7997},  // records 24-27 of the second power profile
    {21302, 21309},
    {21356, 21363},
    // Nine runs of 7 statistics records; the last one ends with the first dynamic-event record.
    {8900, 8913},
    {9814, 9827},
    {10728, 10741},
    {11642, 11655},
    {12556, 12569},
    {13470, 13483},
    {13544, 13557},
    {13558, 13571},
    {13572, 13585},
    {22266, 22279},
    {23180, 23193},
    {24094, 24107},
    {25008, 25021},
    {25922, 25935},
    {26836, 26849},
    {26910, 26923},
    {26924, 26937},
    {26938, 26951},
    {22, 22},  // full device modification
}};

TNewParametersList::TNewParametersList(const TParameters* parameters) {
  if (parameters == nullptr) throw Exception(Format("%s.Create. Ошибочные входные данные.", {ClassName()}));
  items_.reserve(NewParameterCount);
  for (const TIndexRange& range : kNewParameterRanges)
    for (int index = range.First; index <= range.Last; ++index) items_.push_back(parameters->Param(index));
}

TIndexesByIDsList::TIndexesByIDsList(int32_t maxID) : maxID_(maxID) {
  CheckPreConditions(maxID >= 0, "TIndexesByIDsList.Create");
  indexes_.assign(static_cast<size_t>(maxID) + 1, -1);
  CheckPostConditions(indexes_.size() == static_cast<size_t>(maxID) + 1, "TIndexesByIDsList.Create");
}

// The checker is reached only when a check fails: these run for every parameter of every load.
int32_t TIndexesByIDsList::GetIndexes(int32_t id) const {
  if (id < 0 || id > maxID_) CheckPreConditions(false, "TIndexesByIDsList.GetIndexes");
  return indexes_[id];
}

void TIndexesByIDsList::SetIndexes(int32_t id, int32_t index) {
  if (id < 0 || id > maxID_) CheckPreConditions(false, "TIndexesByIDsList.SetIndexes");
  indexes_[id] = index;
}

TParametersIDsHashTable::TParametersIDsHashTable(const TCustomDriverFile* driver) : elements_(driver) {
  CheckPreConditions(driver != nullptr, "TParametersIDsHashTable.Create");
  list_ = std::make_unique<TIndexesByIDsList>(CalculateMaximumParameterID());
  InitializeHashTable();
  CheckPostConditions(elements_ != nullptr && list_ != nullptr, "TParametersIDsHashTable.Create");
}

TParametersIDsHashTable::~TParametersIDsHashTable() = default;

int32_t TParametersIDsHashTable::CalculateMaximumParameterID() const {
  int32_t maxID = -1;
  for (int index = 0; index < ParameterCount; ++index) {
    const TDriverElementFile* element = elements_->ElementAt(index);
    if (element == nullptr)
      throw Exception(
          "TParametersIDsHashTable.CalculateMaximumParameterID. Неинициализированный параметр в "
          "драйвере файла.");
    if (element->ParameterID() > maxID) maxID = element->ParameterID();
  }
  return maxID;
}

void TParametersIDsHashTable::InitializeHashTable() {
  for (int index = 0; index < ParameterCount; ++index) {
    int32_t id = elements_->ElementAt(index)->ParameterID();
    if (list_->GetIndexes(id) != -1)
      throw Exception(
          "TParametersIDsHashTable.InitializeHashTable. Критическая ошибка. Обнаружено "
          "дублирование идентификаторов у параметров.");
    list_->SetIndexes(id, index);
  }
}

bool TParametersIDsHashTable::Lookup(int32_t id, int& index) const {
  if (id < 0 || id > list_->MaxID()) return false;
  int32_t found = list_->GetIndexes(id);
  if (found < 0) return false;
  index = found;
  return true;
}
