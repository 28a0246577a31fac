#pragma once
// The names aspect: the display name of each parameter, in index markup (UTF-8). Verification
// messages quote it, the IEC lists show it as the parameter's label, the frames and the command line
// use it in their own texts.
#include <string>

#include "core/params/Driver.h"

class TDriverElementNames : public TDriverElement {
  K_CLASS(TDriverElementNames, TDriverElement)
 public:
  using TDriverElement::TDriverElement;
  // The name, composed anew on each call (hosts may have changed).
  virtual std::string GetName() const = 0;
};

class TCustomDriverNames : public TInternalFilledDriver {
  K_CLASS(TCustomDriverNames, TInternalFilledDriver)
 public:
  using TInternalFilledDriver::TInternalFilledDriver;
  const TClassRef& ElementClass() const override { return TDriverElementNames::ClassInfo; }

  TDriverElementNames* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementNames*>(ElementOf(parameter, "TCustomDriverNames"));
  }
  TDriverElementNames* ElementAt(int index) const {
    return static_cast<TDriverElementNames*>(Element(index));
  }

  // The display name of parameter `index` (0..ParameterCount-1); empty when its slot holds no name.
  std::string Name(int index) const {
    const TDriverElementNames* element = ElementAt(index);
    return element != nullptr ? element->GetName() : std::string();
  }
  // The same for a catalogue parameter; a null parameter is a programming error.
  std::string Name(const TIndexedParameter* parameter) const {
    const TDriverElementNames* element = ReturnDriverElement(parameter);
    return element != nullptr ? element->GetName() : std::string();
  }
};
