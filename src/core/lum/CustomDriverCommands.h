#pragma once
// The commands aspect: which Lum commands carry each parameter. The concrete driver builds the
// execute list of an exchange from a parameter list.
#include "params/DriverStorage.h"

class TDriverElementCommands : public TDriverElement {
  K_CLASS(TDriverElementCommands, TDriverElement)
 public:
  using TDriverElement::TDriverElement;
};

class TCustomDriverCommands : public TInternalFilledDriver {
  K_CLASS(TCustomDriverCommands, TInternalFilledDriver)
 public:
  // The storage that commands read from and parse into: the exchange storage.
  TCustomDriverCommands(TCustomDriverStorage* exchangeStorage, TParameters* parameters)
      : TInternalFilledDriver(parameters), exchangeStorage_(exchangeStorage) {}
  const TClassRef& ElementClass() const override { return TDriverElementCommands::ClassInfo; }

  TCustomDriverStorage& ExchangeStorage() const { return *exchangeStorage_; }

  // All command elements reset, the listed ones set to read (or write), the execute list built.
  virtual void PrepareRead(const TParametersList* list) = 0;
  virtual void PrepareWrite(const TParametersList* list) = 0;

  TDriverElementCommands* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementCommands*>(ElementOf(parameter, "TCustomDriverCommands"));
  }

 private:
  TCustomDriverStorage* exchangeStorage_;
};
