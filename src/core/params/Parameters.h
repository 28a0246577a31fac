#pragma once
// The parameter table: the catalogue parameters that are the identity of every parameter, the
// slot table that every driver is laid over, and the typed, non-owning parameter lists.
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/params/ParameterLayout.h"

class TDrivers;
class TDriversManager;

class TIndexedParameter : public TObject {
  K_CLASS_FROM_INDEX(TIndexedParameter, TObject)
 public:
  explicit TIndexedParameter(int index) : Index(index) {}
  const int Index;
};

// 27244 owned slots indexed by parameter index; frees them in index order.
class TParametersStructureWrapper : public TObject {
  K_CLASS(TParametersStructureWrapper, TObject)
 public:
  TParametersStructureWrapper();
  ~TParametersStructureWrapper() override;
  TParametersStructureWrapper(const TParametersStructureWrapper&) = delete;
  TParametersStructureWrapper& operator=(const TParametersStructureWrapper&) = delete;

  TIndexedParameter* Slot(int index) const { return slots_[CheckedIndex(index)].get(); }
  static constexpr int Count() { return ParameterCount; }

 protected:
  // Replaces the slot's object (the old one is freed).
  void SetSlot(int index, std::unique_ptr<TIndexedParameter> item);
  static int CheckedIndex(int index);

 private:
  std::vector<std::unique_ptr<TIndexedParameter>> slots_;
};

class TCommunicationCatalogue : public TParametersStructureWrapper {
  K_CLASS(TCommunicationCatalogue, TParametersStructureWrapper)
 public:
  TCommunicationCatalogue();
  // The catalogue parameter of index i.
  TIndexedParameter* operator[](int index) const { return Slot(index); }
  TIndexedParameter* Param(int index) const { return Slot(index); }
};

// The table and the drivers laid over it. It is built and freed in model/, where the drivers are
// joined, so nothing here depends on the drivers that stand on it.
class TParameters : public TCommunicationCatalogue {
  K_CLASS(TParameters, TCommunicationCatalogue)
 public:
  TParameters();
  ~TParameters() override;

  TDrivers& Drivers() const { return *drivers_; }
  TDriversManager& DriversManager() const { return *driversManager_; }

 private:
  std::unique_ptr<TDrivers> drivers_;
  std::unique_ptr<TDriversManager> driversManager_;
};

// An ordered list of parameters (or driver elements) that it does not own, each at most once.
class TParametersList : public TObject {
  K_CLASS(TParametersList, TObject)
 public:
  TParametersList();
  TParametersList(const TParametersList& other);
  TParametersList& operator=(const TParametersList& other);
  ~TParametersList() override = default;

  // The class every item must be (or descend from, per IsAcceptable).
  virtual const TClassRef& ItemClass() const { return TIndexedParameter::ClassInfo; }
  // A plain list takes catalogue parameters only, never a driver element.
  virtual bool IsAcceptable(const TObject* item) const;

  // Position of the new entry; -1 for null or an item already listed.
  int Add(TIndexedParameter* item);
  // Appends every entry of `other` in its order (duplicates skipped).
  void AddParams(const TParametersList* other);
  void AddParams(const TParametersList& other) { AddParams(&other); }
  // Takes `item` off the list; false when it is not listed.
  bool Remove(const TIndexedParameter* item);

  TIndexedParameter* Items(int position) const;
  TIndexedParameter* operator[](int position) const { return Items(position); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Contains(const TIndexedParameter* item) const { return set_.count(item) != 0; }
  void Clear();

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TIndexedParameter*> items_;
  std::unordered_set<const TIndexedParameter*> set_;
};
