#pragma once
// Run-time class identity with names: the program's error texts name classes ("Ожидается объект
// класса %s вместо %s"), and drivers create elements from a class reference plus an index.

class TObject;

struct TClassRef {
  const char* Name;
  const TClassRef* Parent;
  // Creates an instance from a parameter index; null for classes that are not built that way or
  // that are abstract.
  TObject* (*CreateFromIndex)(int index);

  constexpr bool InheritsFrom(const TClassRef& base) const {
    for (const TClassRef* c = this; c != nullptr; c = c->Parent)
      if (c == &base) return true;
    return false;
  }
};

class TObject {
 public:
  static constexpr TClassRef ClassInfo{"TObject", nullptr, nullptr};
  virtual ~TObject() = default;
  virtual const TClassRef& ClassType() const { return ClassInfo; }
  const char* ClassName() const { return ClassType().Name; }
  bool InheritsFrom(const TClassRef& base) const { return ClassType().InheritsFrom(base); }
};

// Declares the class identity of CLASS, a descendant of BASE.
#define K_CLASS(CLASS, BASE)                                               \
 public:                                                                   \
  static constexpr TClassRef ClassInfo{#CLASS, &BASE::ClassInfo, nullptr}; \
  const TClassRef& ClassType() const override { return ClassInfo; }        \
                                                                           \
 private:

// The same for a concrete class whose constructor takes a parameter index, so that it can be
// created from its class reference (the element classes of every driver).
#define K_CLASS_FROM_INDEX(CLASS, BASE)                                                 \
 public:                                                                                \
  static TObject* NewFromIndex(int index) { return new CLASS(index); }                  \
  static constexpr TClassRef ClassInfo{#CLASS, &BASE::ClassInfo, &CLASS::NewFromIndex}; \
  const TClassRef& ClassType() const override { return ClassInfo; }                     \
                                                                                        \
 private:
