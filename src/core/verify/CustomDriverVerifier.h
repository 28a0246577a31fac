#pragma once
// The verifier aspect: the checks applied to each working-storage value.
#include <string>
#include <vector>

#include "names/CustomDriverNames.h"
#include "params/DriverStorage.h"

class TDriverElementVerifier : public TDriverElement {
  K_CLASS(TDriverElementVerifier, TDriverElement)
 public:
  using TDriverElement::TDriverElement;
};

class TCustomDriverVerifier : public TInternalFilledDriver {
  K_CLASS(TCustomDriverVerifier, TInternalFilledDriver)
 public:
  TCustomDriverVerifier(TCustomDriverStorage* storage, TParameters* parameters,
                        TCustomDriverNames* names)
      : TInternalFilledDriver(parameters), storage_(storage), names_(names) {}
  const TClassRef& ElementClass() const override { return TDriverElementVerifier::ClassInfo; }

  TCustomDriverStorage& Storage() const { return *storage_; }
  TCustomDriverNames* Names() const { return names_; }

  // Before a write or a save: the first failure stops and is reported in `message`.
  virtual bool VerifyBeforeWriting(const TParametersList* list, std::string& message) = 0;
  // After a read or a load: `display` receives the parameters whose checks passed, `texts` one
  // text per failed check.
  virtual bool VerifyAfterReading(const TParametersList* list, TParametersList* display,
                                  std::vector<std::string>* texts) = 0;

  TDriverElementVerifier* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementVerifier*>(ElementOf(parameter, "TCustomDriverVerifier"));
  }

 private:
  TCustomDriverStorage* storage_;
  TCustomDriverNames* names_;
};
