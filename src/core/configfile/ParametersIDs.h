#pragma once
// Parameter file identifiers. Identifiers, not indexes, label values in a configuration file. The
// parameters that existed before the table was extended keep their identifiers (0..26563 in index
// order); the ones the extension added follow them in the order of TNewParametersList, so files
// written before the extension still load into the right parameters.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/common/ClassRef.h"

class TCustomDriverFile;
class TDriverElementFile;
class TIndexedParameter;
class TParameters;

// A run of parameter indexes, both ends included.
struct TIndexRange {
  int First;
  int Last;
};

// The parameters added by the extension, as runs in identifier order (ascending within a run).
extern const std::array<TIndexRange, 28> kNewParameterRanges;
constexpr int NewParameterCount = 680;
constexpr int OldParameterCount = 26564;

// The ordered list of the added parameters: catalogue parameters of the table it is built for,
// not owned.
class TNewParametersList : public TObject {
  K_CLASS(TNewParametersList, TObject)
 public:
  explicit TNewParametersList(const TParameters* parameters);

  int Count() const { return static_cast<int>(items_.size()); }
  TIndexedParameter* Items(int position) const { return items_.at(position); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TIndexedParameter*> items_;
};

// Identifier -> index, identifiers 0..MaxID; -1 for an identifier without a parameter.
class TIndexesByIDsList : public TObject {
  K_CLASS(TIndexesByIDsList, TObject)
 public:
  explicit TIndexesByIDsList(int32_t maxID);

  int32_t MaxID() const { return maxID_; }
  int32_t GetIndexes(int32_t id) const;
  void SetIndexes(int32_t id, int32_t index);

 private:
  int32_t maxID_;
  std::vector<int32_t> indexes_;
};

// The identifier table of a file driver. Building it is also the consistency test of the driver:
// a slot without an element or two parameters with one identifier fail.
class TParametersIDsHashTable : public TObject {
  K_CLASS(TParametersIDsHashTable, TObject)
 public:
  explicit TParametersIDsHashTable(const TCustomDriverFile* driver);
  ~TParametersIDsHashTable() override;

  // False for a negative identifier, one above MaxID, or one no parameter holds.
  bool Lookup(int32_t id, int& index) const;
  int32_t MaxID() const { return list_->MaxID(); }

 private:
  int32_t CalculateMaximumParameterID() const;
  void InitializeHashTable();

  const TCustomDriverFile* elements_;
  std::unique_ptr<TIndexesByIDsList> list_;
};
