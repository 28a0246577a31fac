/*
 * Implements the verifier base and the driver's two verification passes. A verifier is bound to a
 * storage element and optionally a names element, each checked against the class the verifier asks
 * for, and may be linked to a host. Checks always run through the top host of a chain: Verify
 * needs a storage element and no host, calls DoVerify, and turns any exception into a failure with
 * a message. The driver methods gather the top hosts of a parameter list and verify each one.
 * Before writing they stop at the first failure; after reading they collect every failure and list
 * the members of each group that passed.
 */
#include "core/verify/CustomDriverVerifier.h"

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/names/IndexMarkup.h"

// The base class throws; each typed verifier must override it, or SetStorageElement fails on its
// first call.
const TClassRef& TDriverElementVerifier::StorageElementClass() const {
  throw EPseudoAbstract(std::string(ClassName()) + ".StorageElementClass");
}

// The base throws EPseudoAbstract, which Verify catches, so a verifier without its own check
// reports the unexpected-error message instead of a result.
bool TDriverElementVerifier::DoVerify(std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".DoVerify");
}

std::string TDriverElementVerifier::Name() const {
  if (names_ == nullptr) return {};
  return Spelled(names_->GetName());
}

// The flag is read through the pointer on every call, so a later SetPlainNames on the driver
// changes names made from then on; without a pointer the markup comes back unchanged.
std::string TDriverElementVerifier::Spelled(const std::string& markup) const {
  return plainNames_ != nullptr && *plainNames_ ? IndexMarkupToUnicode(markup) : markup;
}

// A single verifier is a group of one; hosts override this to add their members.
void TDriverElementVerifier::AddGroupMembers(TElementVerifiersList& list) { list.Add(this); }

void TDriverElementVerifier::SetHostVerifier(TDriverElementVerifier* host) {
  if (host == nullptr)
    throw Exception(
        Format("TDriverElementVerifier.SetHostVerifier. Ошибочные входные данные. Класс %s.", {ClassName()}));
  host_ = host;
}

void TDriverElementVerifier::SetNamesElement(TDriverElementNames* element) {
  if (element == nullptr)
    throw Exception(
        Format("TDriverElementVerifier.SetNamesElement. Ошибочные входные данные. Класс %s.", {ClassName()}));
  // The class comes from the virtual NamesElementClass, so a subclass can demand a narrower names
  // class.
  if (!element->InheritsFrom(NamesElementClass()))
    throw Exception(Format("TDriverElementVerifier.SetNamesElement. Ожидается объект класса %s вместо %s.",
                           {NamesElementClass().Name, element->ClassName()}));
  names_ = element;
}

void TDriverElementVerifier::SetStorageElement(TDriverElementStorage* element) {
  if (element == nullptr)
    throw Exception(Format("TDriverElementVerifier.SetStorageElement. Ошибочные входные данные. Класс %s.",
                           {ClassName()}));
  // StorageElementClass throws in the base, so only typed verifiers can take a storage element.
  if (!element->InheritsFrom(StorageElementClass()))
    throw Exception(
        Format("TDriverElementVerifier.SetDriverElementStorage. Ожидается объект класса %s вместо %s.",
               {StorageElementClass().Name, element->ClassName()}));
  storage_ = element;
}

TDriverElementVerifier* TDriverElementVerifier::TopHost() {
  TDriverElementVerifier* v = this;
  while (v->host_ != nullptr) v = v->host_;
  return v;
}

// A member hands the request to its host, so asking any member of a group returns the whole group
// as its top host lists it.
void TDriverElementVerifier::ReturnVerifiers(TElementVerifiersList* list) {
  if (list == nullptr)
    throw Exception(Format("TDriverElementVerifier.ReturnVerifiers. Класс %s. Параметр с индексом %d.",
                           {ClassName(), Index}));
  if (host_ != nullptr) {
    host_->ReturnVerifiers(list);
    return;
  }
  // The list is cleared first, so a caller can reuse one list for several groups.
  list->Clear();
  AddGroupMembers(*list);
}

bool TDriverElementVerifier::Verify(std::string& message) {
  message.clear();
  if (storage_ == nullptr)
    throw Exception(
        Format("TDriverElementVerifier.Verify. Элементу верификации не указан элемент хранилища. Класс %s. "
               "Параметр с индексом %d.",
               {ClassName(), Index}));
  if (host_ != nullptr)
    throw Exception(Format(
        "TDriverElementVerifier.Verify. Для верификации следует использовать Host-верификатор. Класс %s. "
        "Параметр с индексом %d.",
        {ClassName(), Index}));
  // Bad user data comes back as false with a message; only an exception reaches the catch below.
  try {
    return DoVerify(message);
  } catch (...) {
    // The name itself may be what failed; the message must still come out.
    std::string name;
    // The name is fetched in its own guard so that a failing names element still leaves a message.
    try {
      name = Name();
    } catch (...) {
    }
    message =
        Format("Параметр \"%s\". Непредвиденная ошибка верификации. Обратитесь к разработчикам.", {name});
    return false;
  }
}

// Parameters without a verifier (a null element) are skipped; each found verifier adds its top
// host, so members lead to their group's host.
void TCustomDriverVerifier::CollectHosts(const TParametersList& list, TElementVerifiersList& hosts) const {
  for (TIndexedParameter* parameter : list) {
    TDriverElementVerifier* verifier = ReturnDriverElement(parameter);
    if (verifier != nullptr) hosts.Add(verifier->TopHost());
  }
}

bool TCustomDriverVerifier::VerifyBeforeWriting(const TParametersList* list, std::string& message) {
  if (list == nullptr)
    throw Exception("TCustomDriverVerifier.VerifyBeforeWriting. Ошибочные входные данные.");
  message.clear();
  TElementVerifiersList hosts;
  CollectHosts(*list, hosts);
  for (TIndexedParameter* item : hosts) {
    auto* host = static_cast<TDriverElementVerifier*>(item);
    if (!host->Verify(message)) return false;
  }
  // Cleared again so that a full pass leaves no text from any host's check.
  message.clear();
  return true;
}

bool TCustomDriverVerifier::VerifyAfterReading(const TParametersList* list, TParametersList* display,
                                               std::vector<std::string>* texts) {
  if (list == nullptr || display == nullptr || texts == nullptr)
    throw Exception("TCustomDriverVerifier.VerifyAfterReading. Ошибочные входные данные.");
  // Only `display` is cleared; `texts` is appended to, keeping whatever the caller put there.
  display->Clear();
  TElementVerifiersList hosts;
  CollectHosts(*list, hosts);
  TElementVerifiersList members;
  std::string message;
  bool ok = true;
  for (TIndexedParameter* item : hosts) {
    auto* host = static_cast<TDriverElementVerifier*>(item);
    if (host->Verify(message)) {
      // ReturnVerifiers clears `members` each time, so `display` gets exactly this group's
      // parameters, looked up by each member's Index.
      host->ReturnVerifiers(&members);
      for (TIndexedParameter* member : members) display->Add(Parameters().Param(member->Index));
    } else {
      texts->push_back(message);
      ok = false;
    }
  }
  return ok;
}
