#pragma once
// The names aspect: the display name of each parameter, in index markup.
#include "params/Driver.h"

class TDriverElementNames : public TDriverElement {
  K_CLASS(TDriverElementNames, TDriverElement)
 public:
  using TDriverElement::TDriverElement;
};

class TCustomDriverNames : public TInternalFilledDriver {
  K_CLASS(TCustomDriverNames, TInternalFilledDriver)
 public:
  using TInternalFilledDriver::TInternalFilledDriver;
  const TClassRef& ElementClass() const override { return TDriverElementNames::ClassInfo; }

  TDriverElementNames* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementNames*>(ElementOf(parameter, "TCustomDriverNames"));
  }
};
