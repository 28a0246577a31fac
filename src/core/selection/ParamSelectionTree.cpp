/*
 * Builds, caches and walks the parameter selection trees. A TParamTreeShape is built once per
 * layout from the catalogue in depth-first order. Every node's subtree is therefore the contiguous
 * range [index, End), and its leaves the range [FirstLeaf, EndLeaf). The shape also keeps children
 * lists for row navigation and a key index for finding a leaf from a record entry. A
 * TParamTreeState holds the ticks of one view over a shape: one byte per leaf and an enabled count
 * per container, which Set keeps current.
 */
#include "core/selection/ParamSelectionTree.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/common/Exceptions.h"

TParamTreeSpec DisplayGroupsTreeSpec() {
  TParamTreeSpec layout;
  layout.Groups = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17};
  return layout;
}

TParamTreeSpec MeasurersTreeSpec() {
  TParamTreeSpec layout;
  layout.Groups = {1, 2, 3, 4};
  return layout;
}

// 1731 leaves, three fewer than the record's 1734 places: the catalogue gives the angle between
// the current vectors (angles, code 54, phases A, B, C) no size in the fast archive, and a ticked
// quantity without a size could not be sized. Only entries the tree lacks, kept from a read, can
// fill the record to its last places (and so bring up the capacity question).
TParamTreeSpec MonitoringTreeSpec() {
  TParamTreeSpec layout = MeasurersTreeSpec();
  layout.MinArchiveSize = 1;
  return layout;
}

TParamTreeSpec ImpulseConditionsTreeSpec() {
  TParamTreeSpec layout;
  layout.Groups = {1, 2, 3, 4, 24, 25};
  return layout;
}

std::vector<uint8_t> TreePhasesOfGroup(int group) {
  // Voltage gets six phase containers; every other group gets three.
  if (group == mpgVoltage) return {phA, phB, phC, phAB, phBC, phCA};
  return {phA, phB, phC};
}

uint32_t ParamNodeKey(uint8_t measurer, const TMeasuredParamDesc* desc, uint8_t phase) {
  if (desc == nullptr) throw Exception("Не задан параметр, необходимый для формирования ID");
  // Non-indexed quantities use phNone in their key, so the key does not depend on the phase they
  // are shown with.
  return MeasuredParamID(measurer, desc->Indexed ? phase : static_cast<uint8_t>(phNone), desc->Code);
}

// ---- the shape ----

int TParamTreeShape::AddNode(TNode node) {
  // A node starts as its own one-node subtree with an empty leaf range; close widens a container's
  // ranges once its children are added.
  const int index = static_cast<int>(nodes_.size());
  node.End = index + 1;
  node.FirstLeaf = static_cast<int>(leaves_.size());
  node.EndLeaf = node.FirstLeaf;
  if (node.Kind == pnkParam) {
    node.EndLeaf = node.FirstLeaf + 1;
    // leaves_ maps leaf number to node index. Leaves are numbered in node order, so both orders
    // agree.
    leaves_.push_back(index);
  }
  nodes_.push_back(std::move(node));
  return index;
}

TParamTreeShape::TParamTreeShape(const TParamTreeSpec& layout, const TMeasuredParamCatalogue& catalogue)
    : layout_(layout) {
  std::vector<int> open;  // containers whose subtree is being built
  auto container = [&](uint8_t kind, std::string caption) {
    TNode n;
    n.Kind = kind;
    n.Parent = open.empty() ? -1 : open.back();
    n.Caption = std::move(caption);
    open.push_back(AddNode(std::move(n)));
  };
  auto close = [&] {
    // At close time the sizes are one past the last node and leaf added under the container, which
    // makes both ranges contiguous.
    TNode& n = nodes_[static_cast<size_t>(open.back())];
    n.End = static_cast<int>(nodes_.size());
    n.EndLeaf = static_cast<int>(leaves_.size());
    open.pop_back();
  };
  auto leaf = [&](uint8_t group, const TMeasuredParamDesc& desc, uint8_t phase) {
    TNode n;
    n.Kind = pnkParam;
    n.Parent = open.back();
    n.Desc = &desc;
    n.Measurer = group;
    n.Phase = phase;
    n.Key = ParamNodeKey(group, &desc, phase);
    AddNode(std::move(n));
  };

  container(pnkRoot, layout.RootCaption);
  for (uint8_t group : layout.Groups) {
    std::vector<const TMeasuredParamDesc*> perPhase, whole;
    for (const TMeasuredParamDesc& desc : catalogue.Group(group)) {
      if (desc.ArchiveSize < layout.MinArchiveSize) continue;
      (desc.Indexed ? perPhase : whole).push_back(&desc);
    }
    // A group with no quantity passing MinArchiveSize gets no container at all.
    if (perPhase.empty() && whole.empty()) continue;
    container(pnkMeasurer, std::string(MeasuredParamGroupName(group)));
    if (!perPhase.empty()) {
      if (IsZoneGroup(group)) {
        for (int zone = 1; zone <= layout.ZoneCount; ++zone) {
          container(pnkZone, "Зона " + std::to_string(zone));
          // In zone groups the zone number is stored as the leaf's phase.
          for (const TMeasuredParamDesc* desc : perPhase) leaf(group, *desc, static_cast<uint8_t>(zone));
          close();
        }
      } else {
        for (uint8_t phase : TreePhasesOfGroup(group)) {
          container(pnkPhase, std::string(PhaseNodeName(phase)));
          for (const TMeasuredParamDesc* desc : perPhase) leaf(group, *desc, phase);
          close();
        }
      }
    }
    // Quantities without phases sit directly under the measurer, after its phase or zone
    // containers.
    for (const TMeasuredParamDesc* desc : whole) leaf(group, *desc, phNone);
    close();
  }
  close();

  // Children lists and rows, from the parents (children come in depth-first order).
  std::vector<int> counts(nodes_.size() + 1, 0);
  for (const TNode& n : nodes_)
    if (n.Parent >= 0) ++counts[static_cast<size_t>(n.Parent) + 1];
  childStart_.assign(nodes_.size() + 1, 0);
  for (size_t i = 0; i < nodes_.size(); ++i) childStart_[i + 1] = childStart_[i] + counts[i + 1];
  children_.assign(static_cast<size_t>(childStart_.back()), 0);
  std::vector<int> filled(nodes_.size(), 0);
  // Node 0 is the root and has no parent. Walking in node order gives siblings their rows in the
  // order they were built.
  for (size_t i = 1; i < nodes_.size(); ++i) {
    TNode& n = nodes_[i];
    const size_t parent = static_cast<size_t>(n.Parent);
    n.Row = filled[parent]++;
    children_[static_cast<size_t>(childStart_[parent] + n.Row)] = static_cast<int>(i);
  }

  byKey_.reserve(leaves_.size());
  for (int node : leaves_) byKey_.push_back({Node(node).Key, node});
  // The stable sort keeps equal keys in tree order, so lower_bound in FindLeaf finds the first
  // such leaf.
  std::stable_sort(byKey_.begin(), byKey_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Keeps one shape per distinct layout for the life of the program. unique_ptr keeps handed-out
// references valid as the vector grows, and the mutex guards concurrent first uses.
const TParamTreeShape& TParamTreeShape::Shared(const TParamTreeSpec& layout) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<TParamTreeShape>> shapes;
  std::lock_guard lock(mutex);
  for (const auto& shape : shapes)
    if (shape->Layout() == layout) return *shape;
  shapes.push_back(std::make_unique<TParamTreeShape>(layout));
  return *shapes.back();
}

int TParamTreeShape::ChildCount(int node) const {
  // childStart_ has NodeCount() + 1 entries, so node + 1 is valid for the last node.
  return childStart_[static_cast<size_t>(node) + 1] - childStart_[static_cast<size_t>(node)];
}

int TParamTreeShape::Child(int node, int row) const {
  return children_[static_cast<size_t>(childStart_[static_cast<size_t>(node)] + row)];
}

int TParamTreeShape::FindLeaf(uint8_t measurer, uint8_t phaseCode, uint16_t code) const {
  // Looks for an exact match first, with measurer, phase byte and code as combined in the key.
  const uint32_t key = MeasuredParamID(measurer, phaseCode, code);
  const auto it = std::lower_bound(byKey_.begin(), byKey_.end(), key,
                                   [](const auto& entry, uint32_t k) { return entry.first < k; });
  if (it != byKey_.end() && it->first == key) return it->second;
  // Falls back to a linear scan for a non-indexed quantity recorded with a phase byte other than
  // phNone, which the key cannot match. It returns the first such leaf in tree order, or -1.
  for (int node : leaves_) {
    const TNode& n = Node(node);
    if (n.Measurer == measurer && n.Desc->Code == code && (!n.Desc->Indexed || n.Phase == phaseCode))
      return node;
  }
  return -1;
}

std::string TParamTreeShape::LeafLabel(int node) const {
  const TNode& n = Node(node);
  return EnabledParamDisplayName(*n.Desc, n.Phase);
}

// ---- the ticks of one view ----

TParamTreeState::TParamTreeState(const TParamTreeShape& shape)
    : shape_(&shape),
      leafOn_(static_cast<size_t>(shape.LeafCount()), 0),
      count_(static_cast<size_t>(shape.NodeCount()), 0) {}

bool TParamTreeState::Enabled(int node) const { return EnabledCount(node) > 0; }

int TParamTreeState::EnabledCount(int node) const {
  const auto& n = shape_->Node(node);
  // A leaf's count is its tick, 0 or 1.
  if (n.Kind == pnkParam) return leafOn_[static_cast<size_t>(n.FirstLeaf)];
  return count_[static_cast<size_t>(node)];
}

std::string TParamTreeState::Label(int node) const {
  const auto& n = shape_->Node(node);
  if (n.Kind == pnkParam) return shape_->LeafLabel(node);
  // A container shows its caption with enabled over total leaves, for example "(2/5)".
  return n.Caption + " (" + std::to_string(EnabledCount(node)) + "/" + std::to_string(TotalCount(node)) + ")";
}

// Switches every leaf under node to on. When maxOn is non-negative it stops after maxOn leaves
// have been switched on; switching off is never capped. Returns how many leaves changed. Example:
// five leaves with two on and maxOn 2 switch two of the other three on and return 2.
int TParamTreeState::Set(int node, bool on, int maxOn) {
  const auto& n = shape_->Node(node);
  int changed = 0;
  int delta = 0;
  for (int leaf = n.FirstLeaf; leaf < n.EndLeaf; ++leaf) {
    uint8_t& tick = leafOn_[static_cast<size_t>(leaf)];
    if (tick == static_cast<uint8_t>(on)) continue;
    if (on && maxOn >= 0 && delta >= maxOn) break;
    tick = on;
    ++changed;
    delta += on ? 1 : -1;
  }
  // No leaf changed, so every count is already right.
  if (changed == 0) return 0;
  // Containers inside the subtree: children before parents, so walk it backwards.
  if (n.Kind != pnkParam) {
    // Containers inside the subtree are cleared and rebuilt from the leaves, since delta alone
    // only updates ancestors above node.
    for (int i = n.End - 1; i > node; --i)
      if (IsContainerKind(shape_->Node(i).Kind)) count_[static_cast<size_t>(i)] = 0;
    // Walking backwards visits every descendant after its own descendants, because children follow
    // their parents in node order. Each container's count is therefore complete before it is added
    // to its parent.
    for (int i = n.End - 1; i > node; --i) {
      const auto& child = shape_->Node(i);
      const int c = child.Kind == pnkParam ? leafOn_[static_cast<size_t>(child.FirstLeaf)]
                                           : count_[static_cast<size_t>(i)];
      count_[static_cast<size_t>(child.Parent)] += c;
    }
    // The walk also added node's direct children into its uncleared count; this replaces that with
    // a fresh sum.
    count_[static_cast<size_t>(node)] = 0;
    for (int row = 0, rows = shape_->ChildCount(node); row < rows; ++row)
      count_[static_cast<size_t>(node)] += EnabledCount(shape_->Child(node, row));
  }
  // Ancestors outside the subtree move by the net change alone.
  for (int up = n.Parent; up >= 0; up = shape_->Node(up).Parent) count_[static_cast<size_t>(up)] += delta;
  return changed;
}

std::vector<int> TParamTreeState::Leaves(int node, TLeafSelect select) const {
  const auto& n = shape_->Node(node);
  std::vector<int> out;
  for (int leaf = n.FirstLeaf; leaf < n.EndLeaf; ++leaf) {
    const bool on = leafOn_[static_cast<size_t>(leaf)] != 0;
    // Collects leaf nodes in tree order; select picks all leaves, the enabled ones, or the others.
    if (select == TLeafSelect::All || on == (select == TLeafSelect::Enabled))
      out.push_back(shape_->LeafNode(leaf));
  }
  return out;
}
