#pragma once
// The parameter selection tree ("Доступные параметры"): the meter's measured quantities arranged for
// picking. The shape (measurer groups, their phase or zone nodes, the quantities in catalogue
// order) is built once per kind of tree and shared read-only; each view keeps its own ticks and
// counts in a TParamTreeState. Switching a whole group of thousands of leaves is one pass over a
// contiguous range, since the nodes are kept in depth-first order.
#include <cstdint>
#include <string>
#include <vector>

#include "core/names/MeasuredParams.h"

// Kinds 0-4 are containers, 5 is a parameter leaf.
enum TParamNodeKind : uint8_t {
  pnkRoot = 0,
  pnkMeasurer = 1,  // a measurer group of the catalogue ("Напряжение")
  pnkPhase = 2,     // "Фаза А" ...
  pnkZone = 3,      // a tariff zone of the zone groups
  pnkFolder = 4,    // any other container a tree may want
  pnkParam = 5,
};
inline bool IsContainerKind(uint8_t kind) { return kind < pnkParam; }

// What a tree offers. Two equal layouts share one shape.
struct TParamTreeSpec {
  std::string RootCaption = "Доступные параметры";
  std::vector<uint8_t> Groups;  // measurer groups, in the order the tree shows them
  uint8_t MinArchiveSize = 0;   // only quantities with at least this many bytes in the fast archive
  int ZoneCount = 8;            // zone nodes 1..ZoneCount in the zone groups 6, 8 and 10
  bool operator==(const TParamTreeSpec&) const = default;
};

// The trees of the sections: the display groups (groups 1-12 and 17), the quantities the
// deviations recorder and the monitoring archive choose from (groups 1-4; the archive only those
// with a size there), and the conditions of the impulse outputs (1-4, 24, 25).
TParamTreeSpec DisplayGroupsTreeSpec();
TParamTreeSpec MeasurersTreeSpec();
TParamTreeSpec MonitoringTreeSpec();
TParamTreeSpec ImpulseConditionsTreeSpec();

// The per-phase nodes a group's per-phase quantities appear under: the voltage group also has the
// phase-to-phase voltages (AB, BC, CA).
std::vector<uint8_t> TreePhasesOfGroup(int group);

// The key of a leaf: measurer × 2^24 + phase code × 2^16 + parameter code, the phase code being 0
// for quantities without phases. Without a catalogue entry there is no key: a design error.
uint32_t ParamNodeKey(uint8_t measurer, const TMeasuredParamDesc* desc, uint8_t phase);

class TParamTreeShape {
 public:
  struct TNode {
    uint8_t Kind = pnkParam;
    int Parent = -1;
    int Row = 0;        // position among its parent's children
    int End = 0;        // one past the last node of its subtree (nodes are in depth-first order)
    int FirstLeaf = 0;  // leaf ordinals [FirstLeaf, EndLeaf) lie below (a leaf: its own)
    int EndLeaf = 0;
    std::string Caption;                       // containers
    const TMeasuredParamDesc* Desc = nullptr;  // leaves
    uint8_t Measurer = 0;
    uint8_t Phase = phNone;  // phase or zone index; phNone for quantities without
    uint32_t Key = 0;
    int TotalLeaves() const { return EndLeaf - FirstLeaf; }
  };

  explicit TParamTreeShape(const TParamTreeSpec& layout,
                           const TMeasuredParamCatalogue& catalogue = TMeasuredParamCatalogue::Instance());
  TParamTreeShape(const TParamTreeShape&) = delete;
  TParamTreeShape& operator=(const TParamTreeShape&) = delete;

  // The program's tree of this kind, built on first use and kept for the run.
  static const TParamTreeShape& Shared(const TParamTreeSpec& layout);

  const TParamTreeSpec& Layout() const { return layout_; }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const TNode& Node(int node) const { return nodes_[static_cast<size_t>(node)]; }
  static constexpr int Root = 0;
  int ChildCount(int node) const;
  int Child(int node, int row) const;
  // Leaves in tree order: the order the sections write chosen quantities in.
  int LeafCount() const { return static_cast<int>(leaves_.size()); }
  int LeafNode(int ordinal) const { return leaves_[static_cast<size_t>(ordinal)]; }
  bool IsLeaf(int node) const { return Node(node).Kind == pnkParam; }

  // The leaf of a (measurer, phase code, parameter code) triple, or -1: by halving over the leaves
  // sorted by key, then a scan in tree order for a leaf whose measurer, phase code and code match
  // (a quantity without phases matches whatever phase byte the record holds).
  int FindLeaf(uint8_t measurer, uint8_t phaseCode, uint16_t code) const;
  // The leaf's name in index markup (the catalogue's display name under its phase or zone).
  std::string LeafLabel(int node) const;

 private:
  int AddNode(TNode node);
  TParamTreeSpec layout_;
  std::vector<TNode> nodes_;
  std::vector<int> childStart_;  // children of node n: children_[childStart_[n] .. childStart_[n + 1])
  std::vector<int> children_;
  std::vector<int> leaves_;
  std::vector<std::pair<uint32_t, int>> byKey_;
};

// Which leaves an operation takes.
enum class TLeafSelect : uint8_t { Enabled = 0, Disabled = 1, All = 2 };

// The ticks of one view of a shared tree, with the enabled count of every container.
class TParamTreeState {
 public:
  explicit TParamTreeState(const TParamTreeShape& shape);
  const TParamTreeShape& Shape() const { return *shape_; }

  // A leaf: its tick; a container: whether any leaf below is ticked.
  bool Enabled(int node) const;
  int EnabledCount(int node) const;
  int TotalCount(int node) const { return shape_->Node(node).TotalLeaves(); }
  int EnabledLeafCount() const { return EnabledCount(TParamTreeShape::Root); }
  // A container: "caption (enabled/total)"; a leaf: its name in index markup.
  std::string Label(int node) const;

  // Puts the leaf, or every leaf below the container in tree order, in state `on`. With maxOn ≥ 0
  // at most that many leaves are switched on; once used up the rest keep their state (−1: no
  // limit). Returns the number of leaves that changed.
  int Set(int node, bool on, int maxOn = -1);
  // The node's new state is the opposite of what it shows (a partly ticked container goes off).
  int Toggle(int node, int maxOn = -1) { return Set(node, !Enabled(node), maxOn); }
  void Clear() { Set(TParamTreeShape::Root, false); }
  // How many leaves switching the node on would switch on.
  int WouldSwitchOn(int node) const { return TotalCount(node) - EnabledCount(node); }

  // Leaves below the node (the node itself when a leaf) in tree order.
  std::vector<int> Leaves(int node, TLeafSelect select) const;
  std::vector<int> Leaves(TLeafSelect select) const { return Leaves(TParamTreeShape::Root, select); }

 private:
  const TParamTreeShape* shape_;
  std::vector<uint8_t> leafOn_;  // by leaf ordinal
  std::vector<int> count_;       // enabled leaves, by node
};
