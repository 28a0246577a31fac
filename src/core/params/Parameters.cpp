/*
 * Implements the owned slot table, the catalogue that fills it with one TIndexedParameter per
 * index, and the non-owning parameter list. The list keeps a vector for order and a hash set for
 * membership, and updates both on every change.
 */
#include "core/params/Parameters.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

TParametersStructureWrapper::TParametersStructureWrapper() : slots_(ParameterCount) {}

// Resets the slots explicitly so objects are freed from index 0 upward, rather than in whatever
// order the vector destroys them.
TParametersStructureWrapper::~TParametersStructureWrapper() {
  for (auto& slot : slots_) slot.reset();
}

void TParametersStructureWrapper::SetSlot(int index, std::unique_ptr<TIndexedParameter> item) {
  slots_[CheckedIndex(index)] = std::move(item);
}

int TParametersStructureWrapper::CheckedIndex(int index) {
  if (index < 0 || index >= ParameterCount) throw EListError(index);
  return index;
}

TCommunicationCatalogue::TCommunicationCatalogue() {
  for (int i = 0; i < ParameterCount; ++i) SetSlot(i, std::make_unique<TIndexedParameter>(i));
}

TParametersList::TParametersList() = default;

// Copies the pointers only; both lists then name the same parameters.
TParametersList::TParametersList(const TParametersList& other)
    : TObject(), items_(other.items_), set_(other.set_) {}

TParametersList& TParametersList::operator=(const TParametersList& other) {
  items_ = other.items_;
  set_ = other.set_;
  return *this;
}

// Compares class identity exactly, so an object of any derived class is refused.
bool TParametersList::IsAcceptable(const TObject* item) const { return &item->ClassType() == &ItemClass(); }

int TParametersList::Add(TIndexedParameter* item) {
  if (item == nullptr) return -1;
  if (!IsAcceptable(item))
    throw Exception(
        Format("TParametersList.Add. Ошибочные входные данные. Ожидается объект класса %s вместо %s. "
               "Класс %s.",
               {ItemClass().Name, item->ClassName(), ClassName()}));
  // A duplicate leaves the list unchanged and returns -1, as null does.
  if (!set_.insert(item).second) return -1;
  items_.push_back(item);
  return Count() - 1;
}

void TParametersList::AddParams(const TParametersList* other) {
  if (other == nullptr) throw Exception("TParametersList.AddParams. Ошибочные входные данные.");
  if (other == this) return;
  for (TIndexedParameter* item : other->items_) Add(item);
}

bool TParametersList::Remove(const TIndexedParameter* item) {
  if (set_.erase(item) == 0) return false;
  // Searched from the end: lists are emptied last entry first when their owners go away.
  auto it = std::find(items_.rbegin(), items_.rend(), item);
  // std::next(it).base() is the forward iterator to the element that the reverse iterator found.
  items_.erase(std::next(it).base());
  return true;
}

TIndexedParameter* TParametersList::Items(int position) const {
  if (position < 0 || position >= Count()) throw EListError(position);
  return items_[position];
}

void TParametersList::Clear() {
  items_.clear();
  set_.clear();
}
