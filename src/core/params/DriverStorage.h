#pragma once
// The storage driver: every parameter's value. Two instances exist, the working storage and the
// exchange storage; values move between them with GetValuesFromStorage.
#include <memory>

#include "core/common/Exceptions.h"
#include "core/params/ElementStorage.h"

class TCustomDriverStorage : public TInternalFilledDriver {
  K_CLASS(TCustomDriverStorage, TInternalFilledDriver)
 public:
  using TInternalFilledDriver::TInternalFilledDriver;
  const TClassRef& ElementClass() const override { return TDriverElementStorage::ClassInfo; }

  // For each listed parameter, in list order, this driver's element is assigned from `source`'s.
  void GetValuesFromStorage(const TParametersList* list, const TCustomDriverStorage* source);

  TDriverElementStorage* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementStorage*>(ElementOf(parameter, "TCustomDriverStorage"));
  }
  TDriverElementStorage* ElementAt(int index) const {
    return static_cast<TDriverElementStorage*>(Element(index));
  }
};

class TDriverStorageRelationFactory : public TCustomDriverStorage {
  K_CLASS(TDriverStorageRelationFactory, TCustomDriverStorage)
 public:
  using TCustomDriverStorage::TCustomDriverStorage;
};

class TDriverStorageIECHelperFactory : public TDriverStorageRelationFactory {
  K_CLASS(TDriverStorageIECHelperFactory, TDriverStorageRelationFactory)
 public:
  using TDriverStorageRelationFactory::TDriverStorageRelationFactory;

 protected:
  // Creates the element of `index` as the layout table says.
  void CreateByLayout(int index);
  // One IEC channel block (13366 elements), block by block.
  virtual void FillIECChannelBlock(int base);
  virtual void FillIEC101Settings(int base);
  virtual void FillIEC104Settings(int base);
  // One maximum-power record: value, date-time, flag.
  virtual void FillMaxPowerRecord(int first);
};

class TTypedStorageElements;

class TDriverStorageWithTypedElements : public TDriverStorageIECHelperFactory {
  K_CLASS(TDriverStorageWithTypedElements, TDriverStorageIECHelperFactory)
 public:
  explicit TDriverStorageWithTypedElements(TParameters* parameters);
  ~TDriverStorageWithTypedElements() override;
  const TTypedStorageElements& Typed() const { return *typed_; }

 private:
  std::unique_ptr<TTypedStorageElements> typed_;
};

class TDriverStorage : public TDriverStorageWithTypedElements {
  K_CLASS(TDriverStorage, TDriverStorageWithTypedElements)
 public:
  using TDriverStorageWithTypedElements::TDriverStorageWithTypedElements;

#define KONFIG_X(name) void Fill##name() override;
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X

 private:
  void FillByLayout(TParameterGroup group);
};

// Typed access to a storage's elements: commands and sections use these instead of casting. An
// element of another class fails with EInvalidCast.
class TTypedStorageElements {
 public:
  explicit TTypedStorageElements(const TCustomDriverStorage* storage) : storage_(storage) {}

#define KONFIG_X(name)                                                    \
  TElementStorage##name& name(const TIndexedParameter* parameter) const { \
    return As<TElementStorage##name>(parameter ? parameter->Index : -1);  \
  }                                                                       \
  TElementStorage##name& name(int index) const { return As<TElementStorage##name>(index); }
  KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X

  template <class E>
  E& As(int index) const {
    TDriverElementStorage* element = storage_->ElementAt(index);
    if (element == nullptr || !element->InheritsFrom(E::ClassInfo)) throw EInvalidCast();
    return static_cast<E&>(*element);
  }

 private:
  const TCustomDriverStorage* storage_;
};
