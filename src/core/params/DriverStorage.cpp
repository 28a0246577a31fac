/*
 * Fills the storage driver's slots and copies values between storages. Each slot's element class
 * comes from the layout table through StorageKindOf and StorageClassOf, and it is checked against
 * TDriverElementStorage before the slot is replaced. TDriverStorage sends every group's Fill to
 * FillByLayout. FillByLayout fills the two IEC channels and the maximum-power records as blocks at
 * fixed base indexes, zeroes the temperature after creating it, and otherwise creates each index
 * that GroupIndexes lists.
 */
#include "core/params/DriverStorage.h"

#include "core/common/Exceptions.h"
#include "core/params/ParameterIndexes.h"

void TCustomDriverStorage::GetValuesFromStorage(const TParametersList* list,
                                                const TCustomDriverStorage* source) {
  if (list == nullptr || source == nullptr)
    throw Exception("TCustomDriverStorage.GetValuesFromStorage. Ошибочные входные данные.");
  for (const TIndexedParameter* parameter : *list)
    ReturnDriverElement(parameter)->Assign(source->ReturnDriverElement(parameter));
}

void TDriverStorageIECHelperFactory::CreateByLayout(int index) {
  const TClassRef& cls = StorageClassOf(StorageKindOf(index));
  CheckElementClass(cls);
  SetSlot(index,
          std::unique_ptr<TIndexedParameter>(static_cast<TIndexedParameter*>(cls.CreateFromIndex(index))));
}

void TDriverStorageIECHelperFactory::FillIECChannelBlock(int base) {
  for (const TIECBlockRun& run : kIECBlockRuns)
    for (int i = 0; i < run.Records * run.RecordSize; ++i) CreateByLayout(base + run.Offset + i);
}

void TDriverStorageIECHelperFactory::FillIEC101Settings(int base) {
  // The six IEC-101 settings sit at consecutive indexes from base.
  for (int i = 0; i < 6; ++i) CreateByLayout(base + i);
}

void TDriverStorageIECHelperFactory::FillIEC104Settings(int base) {
  // The seven IEC-104 settings sit at consecutive indexes from base.
  for (int i = 0; i < 7; ++i) CreateByLayout(base + i);
}

void TDriverStorageIECHelperFactory::FillMaxPowerRecord(int first) {
  for (int i = 0; i < 3; ++i) CreateByLayout(first + i);
}

TDriverStorageWithTypedElements::TDriverStorageWithTypedElements(TParameters* parameters)
    : TDriverStorageIECHelperFactory(parameters), typed_(std::make_unique<TTypedStorageElements>(this)) {}

TDriverStorageWithTypedElements::~TDriverStorageWithTypedElements() = default;

void TDriverStorage::FillByLayout(TParameterGroup group) {
  switch (group) {
    case TParameterGroup::IECChannel1:
      FillIECChannelBlock(pi::IECChannel1First);
      FillIEC101Settings(pi::IEC101Channel1First);
      FillIEC104Settings(pi::IEC104Channel1First);
      return;
    case TParameterGroup::IECChannel2:
      FillIECChannelBlock(pi::IECChannel2First);
      FillIEC101Settings(pi::IEC101Channel2First);
      FillIEC104Settings(pi::IEC104Channel2First);
      return;
    case TParameterGroup::MaxPower:
      // Record r starts at MaxPowerFirst + 3r. For example, r = 2 creates MaxPowerFirst+6 through
      // MaxPowerFirst+8.
      for (int r = 0; r < pi::MaxPowerRecords; ++r) FillMaxPowerRecord(pi::MaxPowerFirst + 3 * r);
      return;
    case TParameterGroup::Temperature:
      CreateByLayout(pi::Temperature);
      // Typed().Float throws EInvalidCast unless the layout gave this index the Float class.
      Typed().Float(pi::Temperature).SetValue(0.0f);
      return;
    default:
      // Every other group creates its indexes one by one, each with the class the layout table
      // gives it.
      for (int index : GroupIndexes(group)) CreateByLayout(index);
  }
}

#define KONFIG_X(name) \
  void TDriverStorage::Fill##name() { FillByLayout(TParameterGroup::name); }
KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
