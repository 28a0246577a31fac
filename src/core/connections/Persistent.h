#pragma once
// The persistent objects of the connection model: each is copied with Assign, created from its
// class name through its virtual constructor, and shows its stored properties to a filer in the
// order they are stored. One DefineProperties per class serves both writing and reading.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/common/Exceptions.h"
#include "core/connections/ComponentStream.h"
#include "core/connections/ConnectionTypes.h"

class TccnFiler;
class TccnCollection;

class TccnPersistent : public TObject {
  K_CLASS(TccnPersistent, TObject)
 public:
  // The virtual constructor: a new object of this object's class with its defaults.
  virtual std::unique_ptr<TccnPersistent> NewInstance() const;
  // Copies every property of source; a source of an unrelated class raises EInvalidCast.
  virtual void Assign(const TccnPersistent& source);
  // The stored properties, in the order they are stored.
  virtual void DefineProperties(TccnFiler& filer);
  // A collection's items (stored after its properties); null for other objects.
  virtual TccnCollection* AsCollection() { return nullptr; }
};

// The class of a concrete persistent object: its identity and its virtual constructor.
#define CCN_CLASS(CLASS, BASE)                                                                       \
 public:                                                                                             \
  static constexpr TClassRef ClassInfo{#CLASS, &BASE::ClassInfo, nullptr};                           \
  const TClassRef& ClassType() const override { return ClassInfo; }                                  \
  std::unique_ptr<TccnPersistent> NewInstance() const override { return std::make_unique<CLASS>(); } \
                                                                                                     \
 private:

// The source of an Assign as the class T expects it; EInvalidCast when it is not one.
template <class T>
const T& AssignSource(const TccnPersistent& source) {
  const T* s = dynamic_cast<const T*>(&source);
  if (s == nullptr) throw EInvalidCast();
  return *s;
}

// A fresh copy of the same class (virtual constructor, then Assign).
template <class T>
std::unique_ptr<T> CloneObject(const T& source) {
  std::unique_ptr<TccnPersistent> copy = source.NewInstance();
  copy->Assign(source);
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

class TccnCollection {
 public:
  virtual ~TccnCollection() = default;
  virtual int ItemCount() const = 0;
  virtual TccnPersistent& ItemAt(int index) = 0;
  // Appends a new item with its defaults (while reading).
  virtual TccnPersistent& AddNewItem() = 0;
};

// What an object shows of itself to the stream. The writer takes the values; the reader finds the
// property of the name it has read and gives it the value through the setter.
class TccnFiler {
 public:
  virtual ~TccnFiler() = default;

  // Published properties.
  template <class T>
  requires std::is_integral_v<T> &&(!std::is_same_v<T, bool>)void Integer(std::string_view name, T& field) {
    IntegerProperty(name, static_cast<int64_t>(field), std::numeric_limits<T>::min(),
                    std::numeric_limits<T>::max(), [&field](int64_t v) { field = static_cast<T>(v); });
  }
  // The same with the range of values the property takes; a value read outside it is refused.
  template <class T>
  requires std::is_integral_v<T> &&
      (!std::is_same_v<T, bool>)void Integer(std::string_view name, T& field, int64_t min, int64_t max) {
    IntegerProperty(name, static_cast<int64_t>(field), std::max<int64_t>(min, std::numeric_limits<T>::min()),
                    std::min<int64_t>(max, std::numeric_limits<T>::max()),
                    [&field](int64_t v) { field = static_cast<T>(v); });
  }
  // Not written when empty.
  void Text(std::string_view name, std::string& field) {
    TextProperty(name, field, [&field](std::string v) { field = std::move(v); });
  }
  // Written as the value's name.
  template <class E>
  void Enumeration(std::string_view name, E& field) {
    Identifier(name, true, std::string(EnumName(field)),
               [&field](std::string_view id) { return EnumFromName(id, field); });
  }
  // An object's properties under "name."; a collection's items after them under "name". Not
  // written when null.
  virtual void Object(std::string_view name, TccnPersistent* object) = 0;

  // Defined properties. A setter that refuses the value read returns false.
  virtual void Identifier(std::string_view name, bool present, const std::string& value,
                          const std::function<bool(std::string_view)>& set) = 0;
  virtual void IntegerList(std::string_view name, const std::vector<int64_t>& values,
                           const std::function<bool(const std::vector<int64_t>&)>& set) = 0;
  // A byte block: written (when present) with get's bytes, read into set.
  virtual void Binary(std::string_view name, bool present, const std::function<std::string()>& get,
                      const std::function<void(std::string_view)>& set) = 0;

  [[noreturn]] static void InvalidValue(std::string_view name);

 protected:
  virtual void IntegerProperty(std::string_view name, int64_t value, int64_t min, int64_t max,
                               const std::function<void(int64_t)>& set) = 0;
  virtual void TextProperty(std::string_view name, const std::string& value,
                            const std::function<void(std::string)>& set) = 0;
};

// The properties object writes, each name prefixed with prefix.
std::vector<TStreamProperty> WriteObjectProperties(TccnPersistent& object, const std::string& prefix = "");
// Gives object the value of one property read from a stream; raises EComponentStreamError when the
// name does not resolve or the value does not fit.
void ReadObjectProperty(TccnPersistent& object, const TStreamProperty& property);

// A holder component: the stream of its one property heads with its class name.
std::string SaveComponentStream(TccnPersistent& wrapper);
// Reads a stream into the holder (the class name that heads it is not examined); raises
// EComponentStreamError.
void LoadComponentStream(std::string_view bytes, TccnPersistent& wrapper);

// Classes that a stream can name.
struct TccnRegisteredClass {
  const TClassRef* Class;
  std::unique_ptr<TccnPersistent> (*Create)();  // null for a class that is only a base
};
// The registered class of this name (names compare without regard to case); null when none.
const TccnRegisteredClass* FindRegisteredClass(std::string_view name);
const std::vector<TccnRegisteredClass>& RegisteredClasses();
// A new object of the registered class `name`, which must be `base` or descend from it; anything
// else raises EComponentStreamError.
std::unique_ptr<TccnPersistent> CreateRegisteredObject(std::string_view name, const TClassRef& base);
template <class T>
std::unique_ptr<T> CreateRegistered(std::string_view name) {
  return std::unique_ptr<T>(static_cast<T*>(CreateRegisteredObject(name, T::ClassInfo).release()));
}
