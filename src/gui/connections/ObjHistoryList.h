#pragma once
// What the connection editor remembers of one kind of object (devices, protocols or connection
// modes) while it is open: at most one object of each class, the one chosen most recently first.
// Switching back to a class finds the values typed for it before. The list owns its objects.
#include <memory>
#include <vector>

#include "core/connections/Persistent.h"

class TObjHistoryList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TccnPersistent* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }

  // Appends; an object of a class already present raises "Список истории уже содержит экземпляр
  // данного класса".
  TccnPersistent* Add(std::unique_ptr<TccnPersistent> object);
  // The same at the front.
  TccnPersistent* AddFirst(std::unique_ptr<TccnPersistent> object);
  // The most recent object; null when the list is empty.
  TccnPersistent* Head() const { return items_.empty() ? nullptr : items_.front().get(); }
  // The object of exactly this class; null when none.
  TccnPersistent* Find(const TClassRef& cls) const;
  // Moves the object of this class to the front and returns it; null when none.
  TccnPersistent* Take(const TClassRef& cls);
  void Clear() { items_.clear(); }

 private:
  void CheckNew(const TccnPersistent& object) const;
  std::vector<std::unique_ptr<TccnPersistent>> items_;
};

// Whether two class references name the same class.
bool SameClass(const TClassRef& a, const TClassRef& b);
