#pragma once
// A driver is one aspect of every parameter: a 27244-slot table of elements laid over the
// parameter table, slot i holding parameter i's element for the aspect.
#include <memory>
#include <utility>

#include "core/params/Parameters.h"

class TDriverElement : public TIndexedParameter {
  K_CLASS(TDriverElement, TIndexedParameter)
 public:
  using TIndexedParameter::TIndexedParameter;
};

class TCustomDriver : public TParametersStructureWrapper {
  K_CLASS(TCustomDriver, TParametersStructureWrapper)
 public:
  // Checks and stores the table; the elements are created by FillElements, which NewDriver runs
  // once the whole object (with the arguments of descendants) is constructed.
  explicit TCustomDriver(TParameters* parameters);

  // The base class every element of this driver descends from.
  virtual const TClassRef& ElementClass() const = 0;
  virtual void FillElements() = 0;

  TParameters& Parameters() const { return *parameters_; }

  // Replaces the element of the parameter's slot with a new one of `elementClass`.
  TDriverElement* SetDriverElement(const TIndexedParameter* parameter, const TClassRef* elementClass);
  // The same for a class known at compile time.
  template <class E>
  E* SetElement(int index) {
    auto element = std::make_unique<E>(index);
    E* raw = element.get();
    CheckElementClass(E::ClassInfo);
    SetSlot(index, std::move(element));
    return raw;
  }

  TDriverElement* Element(int index) const { return static_cast<TDriverElement*>(Slot(index)); }

 protected:
  void CheckElementClass(const TClassRef& cls) const;
  // "Class.ReturnDriverElement" check shared by the aspects.
  TDriverElement* ElementOf(const TIndexedParameter* parameter, const char* aspectClass) const;

 private:
  TParameters* parameters_;
};

// Creates a driver and fills its elements.
template <class D, class... A>
std::unique_ptr<D> NewDriver(A&&... args) {
  auto driver = std::make_unique<D>(std::forward<A>(args)...);
  driver->FillElements();
  return driver;
}

// A driver that fills all its elements itself, one fill operation per parameter group.
class TInternalFilledDriver : public TCustomDriver {
  K_CLASS(TInternalFilledDriver, TCustomDriver)
 public:
  using TCustomDriver::TCustomDriver;
  // Runs the group fills in kGroupFillOrder.
  void FillElements() override;
  void FillGroup(TParameterGroup group);

#define KONFIG_X(name) virtual void Fill##name();
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
};

// A driver whose elements are created in one uniform pass and given their content from outside.
class TExternalFilledDriver : public TCustomDriver {
  K_CLASS(TExternalFilledDriver, TCustomDriver)
 public:
  using TCustomDriver::TCustomDriver;
};
