#pragma once
// The verifier aspect: the checks applied to each working-storage value before it is written to
// the meter or a file and after it has been read from one. Checks that relate several parameters
// form groups: one verifier, the host, checks the whole group; the members only name their host.
// Bad user data never raises: a check returns false and a message naming the parameter.
#include <string>
#include <vector>

#include "core/names/CustomDriverNames.h"
#include "core/params/DriverStorage.h"

class TElementVerifiersList;

class TDriverElementVerifier : public TDriverElement {
  K_CLASS_FROM_INDEX(TDriverElementVerifier, TDriverElement)
 public:
  using TDriverElement::TDriverElement;

  // The class the names element must be an instance of.
  virtual const TClassRef& NamesElementClass() const { return TDriverElementNames::ClassInfo; }
  // The storage class this verifier checks; each typed verifier fixes it.
  virtual const TClassRef& StorageElementClass() const;

  // Makes this verifier a member of `host`'s group.
  void SetHostVerifier(TDriverElementVerifier* host);
  void SetNamesElement(TDriverElementNames* element);
  void SetStorageElement(TDriverElementStorage* element);

  TDriverElementVerifier* HostVerifier() const { return host_; }
  TDriverElementNames* NamesElement() const { return names_; }
  TDriverElementStorage* StorageElement() const { return storage_; }

  // The verifier at the end of the host chain (itself when it has no host).
  TDriverElementVerifier* TopHost();
  // Clears `list` and fills it with the members of this verifier's group.
  void ReturnVerifiers(TElementVerifiersList* list);

  // The only entry point for checking; only hosts are verified. An exception inside the check
  // becomes a failure with the unexpected-error message.
  bool Verify(std::string& message);

  // The parameter's display name (empty without a names element): in index markup for the window's
  // controls, as plain text when the driver says so.
  std::string Name() const;
  // Another text in index markup, in the form Name() gives.
  std::string Spelled(const std::string& markup) const;
  // The driver's choice of name form; set once by the driver that creates the verifier.
  void SetPlainNamesOf(const bool* plainNames) { plainNames_ = plainNames; }

  // The check itself; hosts call their members' checks through it.
  virtual bool DoVerify(std::string& message);

 protected:
  // Adds the members of the group this verifier hosts; by default only itself.
  virtual void AddGroupMembers(TElementVerifiersList& list);

 private:
  TDriverElementVerifier* host_ = nullptr;
  TDriverElementNames* names_ = nullptr;
  TDriverElementStorage* storage_ = nullptr;
  const bool* plainNames_ = nullptr;
};

// A parameter list of verifiers (each at most once).
class TElementVerifiersList : public TParametersList {
  K_CLASS(TElementVerifiersList, TParametersList)
 public:
  const TClassRef& ItemClass() const override { return TDriverElementVerifier::ClassInfo; }
  bool IsAcceptable(const TObject* item) const override { return item->InheritsFrom(ItemClass()); }
  TDriverElementVerifier* Verifier(int position) const {
    return static_cast<TDriverElementVerifier*>(Items(position));
  }
};

class TCustomDriverVerifier : public TInternalFilledDriver {
  K_CLASS(TCustomDriverVerifier, TInternalFilledDriver)
 public:
  TCustomDriverVerifier(TCustomDriverStorage* storage, TParameters* parameters, TCustomDriverNames* names)
      : TInternalFilledDriver(parameters), storage_(storage), names_(names) {}
  const TClassRef& ElementClass() const override { return TDriverElementVerifier::ClassInfo; }

  TCustomDriverStorage* Storage() const { return storage_; }
  TCustomDriverNames* Names() const { return names_; }

  // The messages name parameters in plain text (indexes and Greek letters as Unicode) rather than in
  // index markup: for output that does not draw markup (the command line, its work log).
  void SetPlainNames(bool plain) { plainNames_ = plain; }
  bool PlainNames() const { return plainNames_; }

  // Before a write or a save: the hosts of the listed parameters are verified in order of first
  // appearance; the first failure stops and is reported in `message`.
  virtual bool VerifyBeforeWriting(const TParametersList* list, std::string& message);
  // After a read or a load: every host is verified; `display` receives the parameters of every
  // group that passed, `texts` one text per group that failed.
  virtual bool VerifyAfterReading(const TParametersList* list, TParametersList* display,
                                  std::vector<std::string>* texts);

  TDriverElementVerifier* ReturnDriverElement(const TIndexedParameter* parameter) const {
    return static_cast<TDriverElementVerifier*>(ElementOf(parameter, "TCustomDriverVerifier"));
  }
  TDriverElementVerifier* ElementAt(int index) const {
    return static_cast<TDriverElementVerifier*>(Element(index));
  }

 protected:
  // The top hosts of the listed parameters, each once, in order of first appearance.
  void CollectHosts(const TParametersList& list, TElementVerifiersList& hosts) const;
  // What the driver's verifiers follow for the form of their names.
  const bool* PlainNamesFlag() const { return &plainNames_; }

 private:
  TCustomDriverStorage* storage_;
  TCustomDriverNames* names_;
  bool plainNames_ = false;
};
