/*
 * Keeps the folder tree's leaf counters in step and flattens the tree into a list that an iterator
 * walks over its active parameters. AddChild and a leaf's SetActive push changes up through Count
 * to every ancestor, and Recount rebuilds the counters from the leaves instead. The iterator
 * collects every parameter once, depth first, when it is built and then moves only an index.
 * Activity is read on each step, so a parameter switched on or off later is seen by the next move.
 */
#include "core/iec/IECFolders.h"

#include "core/common/Exceptions.h"

// Recursion reaches the leaves, and each leaf moves its ancestors' active counts itself, so the
// composite adds nothing here. Leaves already in the asked state change nothing.
void TFolderComposite::SetActive(bool active) {
  for (auto& child : children_) child->SetActive(active);
}

TFolderParam* TFolderComposite::AddChild(std::unique_ptr<TFolderParam> node) {
  // The parent is set before counting so that later SetActive calls on the node reach this
  // composite.
  node->parent_ = this;
  TFolderParam* added = node.get();
  children_.push_back(std::move(node));
  // A leaf adds one to the total, and one to the active count when its parameter is active. A node
  // of any other kind adds nothing.
  if (added->InheritsFrom(TParamLeaf::ClassInfo))
    Count(1, added->IsActive() ? 1 : 0);
  else if (added->InheritsFrom(TFolderComposite::ClassInfo)) {
    // A folder filled before it is added brings its leaves with it.
    const auto* folder = static_cast<const TFolderComposite*>(added);
    // A folder holding 3 leaves, 2 of them active, adds (3, 2) here and in every ancestor.
    Count(folder->total_, folder->active_);
  }
  return added;
}

void TFolderComposite::Count(int total, int active) {
  // Walks from this composite to the root. A leaf switching on under root/A/B adds (0, 1) to B, A
  // and root.
  for (TFolderComposite* c = this; c != nullptr; c = c->Parent()) {
    c->total_ += total;
    c->active_ += active;
  }
}

std::string TFolderComposite::DisplaySuffix() const {
  return "(" + std::to_string(active_) + "/" + std::to_string(total_) + ")";
}

// Works bottom up, so each child folder's counters are correct before they are summed. Nodes of
// neither kind are not counted.
void TFolderComposite::Recount() {
  total_ = 0;
  active_ = 0;
  for (auto& child : children_) {
    if (child->InheritsFrom(TFolderComposite::ClassInfo)) {
      auto* folder = static_cast<TFolderComposite*>(child.get());
      folder->Recount();
      total_ += folder->total_;
      active_ += folder->active_;
    } else if (child->InheritsFrom(TParamLeaf::ClassInfo)) {
      ++total_;
      if (child->IsActive()) ++active_;
    }
  }
}

TParamLeaf::TParamLeaf(TCustomIECParam* param)
    : TFolderParam(param ? param->Name : std::string()), param_(param) {
  if (param == nullptr) throw Exception(InvalidInputText("TParamLeaf.Create"));
}

void TParamLeaf::SetActive(bool active) {
  // Without this return an unchanged state would still move the ancestors' counts by one.
  if (param_->Active() == active) return;
  param_->SetActive(active);
  // A leaf not yet added changes only its parameter, and AddChild counts its activity later.
  if (Parent()) Parent()->Count(0, active ? 1 : -1);
}

TFolderParam* TParamLeaf::AddChild(std::unique_ptr<TFolderParam>) {
  throw Exception("Параметр (Листовой эл-т дерева) не может иметь дочерних эл-ов");
}

TCustomIECParamListFolderIterator::TCustomIECParamListFolderIterator(
    const std::vector<TFolderParam*>* folders) {
  if (folders == nullptr) throw EAssertionFailed("Не задан список папок");
  // Null entries in the folder list are skipped.
  for (const TFolderParam* folder : *folders)
    if (folder) Collect(folder);
  // With no active parameter the position equals the count, so EndReached holds from the start.
  position_ = NextActiveFrom(0);
}

void TCustomIECParamListFolderIterator::Collect(const TFolderParam* node) {
  if (node->InheritsFrom(TParamLeaf::ClassInfo)) {
    params_.push_back(static_cast<const TParamLeaf*>(node)->Param());
  } else if (node->InheritsFrom(TFolderComposite::ClassInfo)) {
    for (const auto& child : static_cast<const TFolderComposite*>(node)->Children()) Collect(child.get());
  }
}

int TCustomIECParamListFolderIterator::NextActiveFrom(int position) const {
  const int count = static_cast<int>(params_.size());
  while (position < count && !params_[position]->Active()) ++position;
  return position;
}

TCustomIECParam* TCustomIECParamListFolderIterator::Current() const {
  return EndReached() ? nullptr : params_[position_];
}

TCustomIECParam* TCustomIECParamListFolderIterator::Next() {
  // At the end the position stays where it is and null is returned.
  if (!EndReached()) position_ = NextActiveFrom(position_ + 1);
  return Current();
}

TCustomIECParam* TCustomIECParamListFolderIterator::Previous() const {
  // Starts just before the current position, so the current parameter itself is never returned.
  for (int i = std::min(position_, static_cast<int>(params_.size())) - 1; i >= 0; --i)
    if (params_[i]->Active()) return params_[i];
  return nullptr;
}

void TCustomIECParamListFolderIterator::SetCurrent(const TCustomIECParam* param) {
  for (int i = 0; i < static_cast<int>(params_.size()); ++i) {
    // Matching is by parameter index, not by pointer, and the position may land on an inactive
    // parameter. A null `param` matches nothing and ends in the exception.
    if (param != nullptr && params_[i]->ParameterIndex == param->ParameterIndex) {
      position_ = i;
      return;
    }
  }
  throw Exception("Ошибка при уст-ке текущего эл-та в итераторе. Заданный объект не существует в списке");
}
