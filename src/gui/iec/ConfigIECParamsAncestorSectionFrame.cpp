/*
 * Implements the list-section ancestor. BindDisplayers builds the record list, folder tree and
 * data frame for the channel's block and binds one activity-flag displayer per record. Loads from
 * storage are batched so the grid and tree refresh once per run. A displayer's reveal request
 * selects its record in the tree through RevealInTree, which finds the leaf by a depth-first
 * search.
 */
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"

#include <QMetaObject>
#include <QVBoxLayout>
#include <map>

#include "core/model/Drivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/iec/IECParamTreeModel.h"
#include "gui/iec/IECParamTreeView.h"
#include "gui/ix/TextCanvas.h"

std::shared_ptr<const TIECParamsDesc> IECParamsDescFor(TParameters& parameters, int channel) {
  // The slots are weak and kept per parameters address and channel: a description lives while some
  // frame holds it and is rebuilt after the last one lets go.
  static std::map<std::pair<const void*, int>, std::weak_ptr<const TIECParamsDesc>> shared;
  auto& slot = shared[{&parameters, channel}];
  if (auto desc = slot.lock()) return desc;
  auto desc = std::make_shared<const TIECParamsDesc>(
      parameters.Drivers().Names(), channel == 2 ? pi::IECChannel2First : pi::IECChannel1First);
  slot = desc;
  return desc;
}

TConfigIECParamsAncestorSectionFrame::TConfigIECParamsAncestorSectionFrame(TParameters* parameters,
                                                                           const TIECListSectionDesc& desc,
                                                                           QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent), desc_(desc) {}

// Deleting data_ first also removes it from the panel's children, so Qt does not delete it a
// second time.
TConfigIECParamsAncestorSectionFrame::~TConfigIECParamsAncestorSectionFrame() {
  // The data frame observes the parameters: it goes before them.
  delete data_;
  data_ = nullptr;
}

QString TConfigIECParamsAncestorSectionFrame::GetSectionName() const {
  return QStr(SectionDesc(desc_.Id).Name);
}

void TConfigIECParamsAncestorSectionFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // Only channel 2 has its own description; every other channel shares the one for channel 1.
  paramsDesc_ = IECParamsDescFor(Parameters(), IECChannel() == 2 ? 2 : 1);
  // E.g. the Day section starts at BaseIndex plus the offset of the iecsbDay run.
  const int first = paramsDesc_->BaseIndex() + kIECBlockRuns[desc_.First].Offset;
  switch (desc_.Kind) {
    case TIECListSectionDesc::Limit:
      list_ = paramsDesc_->BuildLimitList(first, desc_.Records);
      break;
    case TIECListSectionDesc::Increment:
      list_ = paramsDesc_->BuildIncrementList(first, desc_.Records);
      break;
    case TIECListSectionDesc::Simple:
      list_ = paramsDesc_->BuildSimpleList(first, desc_.Records);
      break;
  }
  // folders_ holds just the root, and the data frame keeps a pointer to that vector.
  root_ = BuildIECFolderTree(desc_.Section, *list_);
  folders_ = {root_.get()};
  QWidget* panel = ControlsPanel();
  if (desc_.Kind == TIECListSectionDesc::Limit)
    data_ = new TDataIECLimitFrame(list_.get(), &folders_, panel);
  else if (desc_.Kind == TIECListSectionDesc::Increment)
    data_ = new TDataIECIncrementFrame(list_.get(), &folders_, panel);
  else
    data_ = new TDataIECSimpleFrame(list_.get(), &folders_, panel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(data_);

  // One displayer per record, on its activity flag: the record moves whole between the storage and
  // its parameter, and the tree and the grid follow once the whole list has come.
  TCustomDriverStorage& storage = *Parameters().Drivers().WorkingStorage();
  // The last record marks where a full load ends.
  const TCustomIECParam* last = list_->Items(list_->Count() - 1);
  for (const auto& item : *list_) {
    TCustomIECParam* param = item.get();
    // The returned object's OnReveal is set, so a reveal request shows this record in the tree.
    BindHandlers<TGUIDisplayerBoolean>(
        CreateDisplayer<TGUIDisplayerBoolean>(param->ParameterIndex), this,
        [param, &storage](TGUIDisplayerBoolean&) { param->SaveToStorage(storage); },
        [this, param, last, &storage](TGUIDisplayerBoolean&) {
          // Loads between the first and the last record share one batch; a partial load is closed
          // by the queued FinishLoad.
          if (!loading_) BeginLoad();
          param->LoadFromStorage(storage);
          if (param == last) FinishLoad();
        })
        ->OnReveal = [this, param](TGUIDisplayer&) { RevealInTree(param); };
  }
}

namespace {

const TFolderParam* LeafOf(const TFolderParam& node, const TCustomIECParam* param) {
  // A leaf matches only its own parameter; a folder is searched child by child, depth first, and
  // the first hit wins.
  if (auto* leaf = dynamic_cast<const TParamLeaf*>(&node)) return leaf->Param() == param ? leaf : nullptr;
  if (auto* folder = dynamic_cast<const TFolderComposite*>(&node))
    for (const auto& child : folder->Children())
      if (const TFolderParam* found = LeafOf(*child, param)) return found;
  return nullptr;
}

}  // namespace

void TConfigIECParamsAncestorSectionFrame::RevealInTree(const TCustomIECParam* param) {
  // Nothing happens before BindDisplayers has built the tree, or when no leaf holds the parameter.
  const TFolderParam* leaf = root_ ? LeafOf(*root_, param) : nullptr;
  if (leaf == nullptr) return;
  TIECParamTreeView* tree = data_->Tree();
  const QModelIndex index = tree->Model()->IndexOf(leaf);
  // Every ancestor is expanded, nearest first, so the item is visible before it is selected and
  // scrolled to.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree->expand(up);
  tree->setCurrentIndex(index);
  tree->scrollTo(index);
  tree->setFocus(Qt::OtherFocusReason);
}

void TConfigIECParamsAncestorSectionFrame::BeginLoad() {
  loading_ = true;
  // The grid stops refreshing until FinishLoad ends the batch.
  data_->Grid()->BeginUpdate();
  // A load of only part of the list ends when the event loop runs next.
  QMetaObject::invokeMethod(this, &TConfigIECParamsAncestorSectionFrame::FinishLoad, Qt::QueuedConnection);
}

void TConfigIECParamsAncestorSectionFrame::FinishLoad() {
  // A batch that was ended directly is not ended again by its queued call.
  if (!loading_) return;
  loading_ = false;
  // Every folder in folders_ must be a composite, as the root is.
  for (TFolderParam* folder : folders_) static_cast<TFolderComposite*>(folder)->Recount();
  data_->Grid()->EndUpdate(true);
  data_->Tree()->Model()->NodesChanged();
  data_->Tree()->viewport()->update();
}

void TConfigIECParamsAncestorSectionFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  // Catalogue entries of the section's id come after those of the base class.
  AddCatalogueParameters(list, desc_.Id, operation);
}

// Expands to one subclass constructor, which hands its description to the ancestor and sets the
// object name to the class name.
#define KONFIG_X(CLASS, SECTION, ID, FIRST, RECORDS, KIND)                                                   \
  CLASS::CLASS(TParameters* parameters, QWidget* parent)                                                     \
      : TConfigIECParamsAncestorSectionFrame(                                                                \
            parameters,                                                                                      \
            {TIECListSection::SECTION, TSectionId::ID, FIRST, RECORDS, TIECListSectionDesc::KIND}, parent) { \
    setObjectName(QStringLiteral(#CLASS));                                                                   \
  }
// E.g. Energy: the Energy tree, id IECParamsEnergy, starting at iecsbEnergy, with 122 increment
// records.
KONFIG_X(TConfigIECParamsMSecFrame, MSec, IECParamsMSec, iecsbMSec, 55, Limit)
KONFIG_X(TConfigIECParamsSecFrame, Sec, IECParamsSec, iecsbSec, 1741, Limit)
KONFIG_X(TConfigIECParamsDayFrame, Day, IECParamsDay, iecsbDay, 2793, Simple)
KONFIG_X(TConfigIECParamsSurgeFrame, Surge, IECParamsSurge, iecsbSurge, 49, Simple)
KONFIG_X(TConfigIECParamsEnergyFrame, Energy, IECParamsEnergy, iecsbEnergy, 122, Increment)
KONFIG_X(TConfigIECParamsPowerFrame, Power, IECParamsPower, iecsbPowerA, 54, Simple)
KONFIG_X(TConfigIECParamsFlickersFrame, Flickers, IECParamsFlickers, iecsbFlicker, 12, Simple)
#undef KONFIG_X
