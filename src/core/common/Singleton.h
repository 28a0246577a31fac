#pragma once
// Base of the objects of which the program keeps exactly one, reached through the class.
#include <mutex>

#include "core/common/ClassRef.h"
#include "core/common/Exceptions.h"

enum TSingletonRequest { srCurrent = 0, srCreate = 1, srForget = 2 };

template <class T>
class TSingletonObject : public TObject {
 public:
  // 0: the current instance or null; 1: the instance, created on first use; 2: forgets the
  // instance without freeing it.
  static T* AccessInstance(int request) {
    std::lock_guard lock(Mutex());
    T*& instance = Slot();
    switch (request) {
      case srCurrent:
        return instance;
      case srCreate:
        if (!instance) instance = new T();
        return instance;
      case srForget:
        instance = nullptr;
        return nullptr;
      default:
        throw ECaseOutOfBounds("TSingletonObject.AccessInstance");
    }
  }
  static T& Instance() { return *AccessInstance(srCreate); }
  // Frees the kept instance (at program end, by the module that owns the class).
  static void FreeInstance() { delete AccessInstance(srCurrent); }

  ~TSingletonObject() override {
    if (AccessInstance(srCurrent) == static_cast<TObject*>(this)) AccessInstance(srForget);
  }

 protected:
  TSingletonObject() = default;

 private:
  static T*& Slot() {
    static T* instance = nullptr;
    return instance;
  }
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};
