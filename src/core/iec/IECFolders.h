#pragma once
// The folder tree over IEC parameters that the channel pages show: composites count the leaves
// below them and how many are active, so a folder can show "(active/total)" and be switched on or
// off as a whole. Leaves refer to parameters they do not own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/iec/IECParams.h"

class TFolderComposite;
class TFolderParam;

// An owning list of tree nodes.
using TFolderParamList = std::vector<std::unique_ptr<TFolderParam>>;

class TFolderParam : public TObject {
  K_CLASS(TFolderParam, TObject)
 public:
  explicit TFolderParam(std::string name) : Name(std::move(name)) {}

  std::string Name;
  TFolderComposite* Parent() const { return parent_; }

  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool IsPartlyActive() const = 0;
  // Returns the node added.
  virtual TFolderParam* AddChild(std::unique_ptr<TFolderParam> node) = 0;
  virtual std::string DisplaySuffix() const = 0;

 private:
  friend class TFolderComposite;
  TFolderComposite* parent_ = nullptr;
};

class TFolderComposite : public TFolderParam {
  K_CLASS(TFolderComposite, TFolderParam)
 public:
  using TFolderParam::TFolderParam;

  int TotalLeaves() const { return total_; }
  int ActiveLeaves() const { return active_; }
  const TFolderParamList& Children() const { return children_; }

  bool IsActive() const override { return active_ > 0; }
  // Every leaf below takes the value.
  void SetActive(bool active) override;
  bool IsPartlyActive() const override { return IsActive() && active_ != total_; }
  // Appends the node; the leaves it brings (a leaf, or a composite's leaves) count here and in every
  // ancestor.
  TFolderParam* AddChild(std::unique_ptr<TFolderParam> node) override;
  // "(active/total)".
  std::string DisplaySuffix() const override;
  // Both counters of this composite and every composite below, from the leaves.
  void Recount();

 private:
  friend class TParamLeaf;
  // Adds to the counters here and in every ancestor.
  void Count(int total, int active);

  TFolderParamList children_;
  int total_ = 0;
  int active_ = 0;
};

class TParamLeaf : public TFolderParam {
  K_CLASS(TParamLeaf, TFolderParam)
 public:
  explicit TParamLeaf(TCustomIECParam* param);
  TCustomIECParam* Param() const { return param_; }

  bool IsActive() const override { return param_->Active(); }
  // Sets the parameter (its observers hear of it) and moves the ancestors' active counts.
  void SetActive(bool active) override;
  bool IsPartlyActive() const override { return false; }
  // A leaf has no children: "Параметр (Листовой эл-т дерева) не может иметь дочерних эл-ов".
  TFolderParam* AddChild(std::unique_ptr<TFolderParam> node) override;
  std::string DisplaySuffix() const override { return {}; }

 private:
  TCustomIECParam* param_;
};

// Steps through the active parameters below a list of folders, depth first in child order.
class TCustomIECParamListFolderIterator : public TObject {
  K_CLASS(TCustomIECParamListFolderIterator, TObject)
 public:
  // The folders must be given ("Не задан список папок"). The current position is the first active
  // parameter.
  explicit TCustomIECParamListFolderIterator(const std::vector<TFolderParam*>* folders);

  // Null at the end.
  TCustomIECParam* Current() const;
  bool EndReached() const { return position_ >= static_cast<int>(params_.size()); }
  // Moves to the next active parameter after the current one; the new current.
  TCustomIECParam* Next();
  // The nearest active parameter before the current one (null when none); the position stays.
  TCustomIECParam* Previous() const;
  // Moves to `param` (found by its parameter index).
  void SetCurrent(const TCustomIECParam* param);

  // Every parameter below the folders, in iteration order.
  const std::vector<TCustomIECParam*>& Params() const { return params_; }

 private:
  void Collect(const TFolderParam* node);
  int NextActiveFrom(int position) const;

  std::vector<TCustomIECParam*> params_;
  int position_ = 0;
};
