/*
 * Implements parameter activity with observer notification, and loads and saves each record kind
 * at consecutive parameter indexes of a storage. Activity sits at ParameterIndex, the mode byte at
 * +1, and the increment or the lower and upper limits at +2 and +3. The mode is held twice, as the
 * loaded byte and as the decoded mode, so saving writes the loaded byte back unless the mode was
 * changed. Lists own their parameters and find them by position or, with a linear search, by
 * parameter index.
 */
#include "core/iec/IECParams.h"

#include <algorithm>
#include <exception>

#include "core/params/DriverStorage.h"

TCustomIECParam::TCustomIECParam(int parameterIndex, std::string name, int32_t address)
    : ParameterIndex(parameterIndex), Name(std::move(name)), IECAddress(address) {}

void TCustomIECParam::SetActive(bool active) {
  // No notification when nothing changes, so a load that repeats the current activity stays
  // silent.
  if (active_ == active) return;
  active_ = active;
  Notify();
}

void TCustomIECParam::AddObserver(IIECParamObserver* observer) {
  // Null and an observer already listed are ignored.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void TCustomIECParam::RemoveObserver(IIECParamObserver* observer) { std::erase(observers_, observer); }

void TCustomIECParam::Notify() {
  // A copy: an observer may unregister itself while it is told.
  const std::vector<IIECParamObserver*> observers = observers_;
  // Runs in reverse, so the last observer registered hears first. Only exceptions derived from
  // std::exception are caught here; any other stops the loop and propagates.
  for (auto it = observers.rbegin(); it != observers.rend(); ++it) {
    try {
      (*it)->ParamChanged(this);
    } catch (const std::exception&) {
      // A failing view must not keep the others from hearing of the change.
    }
  }
}

namespace {
const TTypedStorageElements Typed(const TCustomDriverStorage& storage) {
  return TTypedStorageElements(&storage);
}
}  // namespace

void TCustomIECParam::LoadFromStorage(const TCustomDriverStorage& storage) {
  // Goes through SetActive, so observers hear of a loaded activity that differs from the current
  // one.
  SetActive(Typed(storage).Boolean(ParameterIndex).Value());
}

void TCustomIECParam::SaveToStorage(TCustomDriverStorage& storage) const {
  Typed(storage).Boolean(ParameterIndex).SetValue(active_);
}

void TIECParamIncrement::LoadFromStorage(const TCustomDriverStorage& storage) {
  TCustomIECParam::LoadFromStorage(storage);
  StoredMode = Typed(storage).Byte(ParameterIndex + 1).Value();
  // The decoded mode and the raw byte are kept side by side, and ModeByte compares them on save.
  SendMode = IECIncrementModeFromStored(StoredMode);
  Increment = Typed(storage).Float(ParameterIndex + 2).Value();
}

uint8_t TIECParamIncrement::ModeByte() const {
  // If the loaded byte decodes to mode M and SendMode is still M, the loaded byte is written back
  // as it was. After the user picks another mode, that mode's encoding is written.
  return IECIncrementModeFromStored(StoredMode) == SendMode ? StoredMode : IECIncrementModeToStored(SendMode);
}

void TIECParamIncrement::SaveToStorage(TCustomDriverStorage& storage) const {
  TCustomIECParam::SaveToStorage(storage);
  Typed(storage).Byte(ParameterIndex + 1).SetValue(ModeByte());
  Typed(storage).Float(ParameterIndex + 2).SetValue(Increment);
}

TIECParamLimit::TIECParamLimit(int parameterIndex, std::string name, int32_t address, uint8_t sword,
                               uint8_t scaleKind)
    : TCustomIECParam(parameterIndex, std::move(name), address), Sword(sword), ScaleKind(scaleKind) {}

void TIECParamLimit::LoadFromStorage(const TCustomDriverStorage& storage) {
  TCustomIECParam::LoadFromStorage(storage);
  StoredMode = Typed(storage).Byte(ParameterIndex + 1).Value();
  SendMode = IECLimitModeFromStored(StoredMode);
  // Lower at +2 and upper at +3 make a record of four parameters, the step BuildLimitList uses.
  LowerLimit = Typed(storage).Float(ParameterIndex + 2).Value();
  UpperLimit = Typed(storage).Float(ParameterIndex + 3).Value();
}

uint8_t TIECParamLimit::ModeByte() const {
  return IECLimitModeFromStored(StoredMode) == SendMode ? StoredMode : IECLimitModeToStored(SendMode);
}

void TIECParamLimit::SaveToStorage(TCustomDriverStorage& storage) const {
  TCustomIECParam::SaveToStorage(storage);
  Typed(storage).Byte(ParameterIndex + 1).SetValue(ModeByte());
  Typed(storage).Float(ParameterIndex + 2).SetValue(LowerLimit);
  Typed(storage).Float(ParameterIndex + 3).SetValue(UpperLimit);
}

int TCustomIECParamList::Add(std::unique_ptr<TCustomIECParam> param) {
  items_.push_back(std::move(param));
  // The new parameter is last, so its position is Count() − 1.
  return Count() - 1;
}

TCustomIECParam* TCustomIECParamList::Items(int position) const {
  // This range check turns Find's −1 into null for ItemByIndex.
  if (position < 0 || position >= Count()) return nullptr;
  return items_[position].get();
}

int TCustomIECParamList::Find(int parameterIndex) const {
  // Linear scan, and the first match wins when indexes repeat.
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->ParameterIndex == parameterIndex) return i;
  return -1;
}

TCustomIECParam* TCustomIECParamList::ItemByIndex(int parameterIndex) const {
  return Items(Find(parameterIndex));
}
