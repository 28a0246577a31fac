#pragma once
// The IEC parameters the channel pages work on: one object per transmittable quantity of a list,
// made from its description (IECParamsDesc.h), loaded from and saved to the record's parameters in
// a storage. A parameter tells its observers when its activity changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/domain/IECSendModes.h"

class TCustomDriverStorage;
class TCustomIECParam;

class IIECParamObserver {
 public:
  virtual ~IIECParamObserver() = default;
  virtual void ParamChanged(TCustomIECParam* param) = 0;
};

class TCustomIECParam : public TObject {
  K_CLASS(TCustomIECParam, TObject)
 public:
  TCustomIECParam(int parameterIndex, std::string name, int32_t address);

  const int ParameterIndex;  // the record's first parameter
  const std::string Name;
  const int32_t IECAddress;

  bool Active() const { return active_; }
  // A change notifies the observers.
  void SetActive(bool active);

  // Each observer once; removing takes every occurrence.
  void AddObserver(IIECParamObserver* observer);
  void RemoveObserver(IIECParamObserver* observer);
  // Last registered first; an observer that fails is skipped.
  void Notify();

  // The record's parameters (activity first) in `storage`.
  virtual void LoadFromStorage(const TCustomDriverStorage& storage);
  virtual void SaveToStorage(TCustomDriverStorage& storage) const;

 private:
  bool active_ = false;
  std::vector<IIECParamObserver*> observers_;
};

// Activity only (with the record's mode byte kept as the storage has it).
class TIECParamSimple : public TCustomIECParam {
  K_CLASS(TIECParamSimple, TCustomIECParam)
 public:
  using TCustomIECParam::TCustomIECParam;
};

class TIECParamIncrement : public TCustomIECParam {
  K_CLASS(TIECParamIncrement, TCustomIECParam)
 public:
  using TCustomIECParam::TCustomIECParam;
  uint8_t SendMode = 0;  // the mode, not the stored byte (IECModeUnknown for a byte of none)
  float Increment = 10.0f;
  // The byte as loaded: saved back unchanged while it still means SendMode, so a read written back
  // untouched sends what the meter gave.
  uint8_t StoredMode = 0;
  // The byte that goes to storage for SendMode.
  uint8_t ModeByte() const;

  void LoadFromStorage(const TCustomDriverStorage& storage) override;
  void SaveToStorage(TCustomDriverStorage& storage) const override;
};

class TIECParamLimit : public TCustomIECParam {
  K_CLASS(TIECParamLimit, TCustomIECParam)
 public:
  TIECParamLimit(int parameterIndex, std::string name, int32_t address, uint8_t sword, uint8_t scaleKind);
  uint8_t SendMode = 0;    // the mode, not the stored byte
  uint8_t StoredMode = 0;  // as for the increment list
  float LowerLimit = 0.0f;
  float UpperLimit = 10.0f;
  const uint8_t Sword;      // 1: the limits travel as scaled 16-bit words
  const uint8_t ScaleKind;  // with Sword: 0, 1 or 2
  // The byte that goes to storage for SendMode.
  uint8_t ModeByte() const;

  void LoadFromStorage(const TCustomDriverStorage& storage) override;
  void SaveToStorage(TCustomDriverStorage& storage) const override;
};

// An owning list of parameters in the order added.
class TCustomIECParamList : public TObject {
  K_CLASS(TCustomIECParamList, TObject)
 public:
  // The position of the new parameter.
  int Add(std::unique_ptr<TCustomIECParam> param);
  int Count() const { return static_cast<int>(items_.size()); }
  // Null beyond the end.
  TCustomIECParam* Items(int position) const;
  // The first parameter with this parameter index: its position, or -1.
  int Find(int parameterIndex) const;
  TCustomIECParam* ItemByIndex(int parameterIndex) const;

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<TCustomIECParam>> items_;
};

template <class T>
class TIECParamTypedList : public TCustomIECParamList {
 public:
  T* Items(int position) const { return static_cast<T*>(TCustomIECParamList::Items(position)); }
  T* ItemByIndex(int parameterIndex) const {
    return static_cast<T*>(TCustomIECParamList::ItemByIndex(parameterIndex));
  }
  int Add(std::unique_ptr<T> param) { return TCustomIECParamList::Add(std::move(param)); }
};

class TIECParamSimpleList : public TIECParamTypedList<TIECParamSimple> {
  K_CLASS(TIECParamSimpleList, TCustomIECParamList)
};
class TIECParamLimitList : public TIECParamTypedList<TIECParamLimit> {
  K_CLASS(TIECParamLimitList, TCustomIECParamList)
};
class TIECParamIncrementList : public TIECParamTypedList<TIECParamIncrement> {
  K_CLASS(TIECParamIncrementList, TCustomIECParamList)
};
