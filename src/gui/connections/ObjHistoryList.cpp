/*
 * Holds at most one owned object per class. Add and AddFirst pass through CheckNew, which throws
 * when Find already sees that class, and Take reorders the list so Head returns the object taken
 * last.
 */
#include "gui/connections/ObjHistoryList.h"

#include <algorithm>
#include <cstring>

bool SameClass(const TClassRef& a, const TClassRef& b) {
  // Equal by identity, or by class name when the references are distinct.
  return &a == &b || std::strcmp(a.Name, b.Name) == 0;
}

void TObjHistoryList::CheckNew(const TccnPersistent& object) const {
  if (Find(object.ClassType()) != nullptr)
    throw Exception("Список истории уже содержит экземпляр данного класса");
}

TccnPersistent* TObjHistoryList::Add(std::unique_ptr<TccnPersistent> object) {
  // On a throw the argument still owns the object, which is freed as the exception leaves.
  CheckNew(*object);
  items_.push_back(std::move(object));
  return items_.back().get();
}

TccnPersistent* TObjHistoryList::AddFirst(std::unique_ptr<TccnPersistent> object) {
  CheckNew(*object);
  items_.insert(items_.begin(), std::move(object));
  return items_.front().get();
}

TccnPersistent* TObjHistoryList::Find(const TClassRef& cls) const {
  for (const auto& item : items_)
    if (SameClass(item->ClassType(), cls)) return item.get();
  return nullptr;
}

TccnPersistent* TObjHistoryList::Take(const TClassRef& cls) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&cls](const auto& item) { return SameClass(item->ClassType(), cls); });
  if (it == items_.end()) return nullptr;
  // Only the found item moves: taking C from [A,B,C] gives [C,A,B].
  std::rotate(items_.begin(), it, it + 1);
  return items_.front().get();
}
