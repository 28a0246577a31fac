#pragma once
// The seven parameter-list sections of an IEC channel page, each a folder tree with the grid of its
// active parameters.
#include <memory>
#include <vector>

#include "core/iec/IECParamsDesc.h"
#include "core/iec/IECTrees.h"
#include "core/iec/IECWireOrders.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TDataCustomIECFrame;

// The description table of a channel block, shared by every frame of that channel while one of
// them holds it.
std::shared_ptr<const TIECParamsDesc> IECParamsDescFor(TParameters& parameters, int channel);

// What a list section shows: its tree, the sub-block its records start in and how many, the
// record kind.
struct TIECListSectionDesc {
  TIECListSection Section;
  TSectionId Id;
  TIECSubBlock First;
  int Records;
  enum TKind { Limit, Increment, Simple } Kind;
};

class TConfigIECParamsAncestorSectionFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  TConfigIECParamsAncestorSectionFrame(TParameters* parameters, const TIECListSectionDesc& desc,
                                       QWidget* parent = nullptr);
  ~TConfigIECParamsAncestorSectionFrame() override;

  QString ClassName() const override { return QStringLiteral("TConfigIECParamsAncestorSectionFrame"); }
  QString GetSectionName() const override;
  // Builds the list, the tree and the data frame over the channel's block and binds every record.
  void BindDisplayers() override;
  // Every parameter of the section's records.
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  const TIECListSectionDesc& ListDesc() const { return desc_; }
  TCustomIECParamList* ParamList() const { return list_.get(); }
  TFolderComposite* Root() const { return root_.get(); }
  TDataCustomIECFrame* DataFrame() const { return data_; }
  // Ends a load from the storage at once (otherwise it ends when the event loop next runs).
  void FinishLoad();

 private:
  void BeginLoad();
  // Selects the parameter's item in the tree, its folders opened, and focuses the tree.
  void RevealInTree(const TCustomIECParam* param);

  TIECListSectionDesc desc_;
  std::shared_ptr<const TIECParamsDesc> paramsDesc_;
  std::unique_ptr<TCustomIECParamList> list_;
  std::unique_ptr<TFolderComposite> root_;
  std::vector<TFolderParam*> folders_;
  TDataCustomIECFrame* data_ = nullptr;
  bool loading_ = false;
};

#define KONFIG_IEC_LIST_SECTION(CLASS)                                    \
  class CLASS : public TConfigIECParamsAncestorSectionFrame {             \
   public:                                                                \
    explicit CLASS(TParameters* parameters, QWidget* parent = nullptr);   \
    QString ClassName() const override { return QStringLiteral(#CLASS); } \
  };
KONFIG_IEC_LIST_SECTION(TConfigIECParamsMSecFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsSecFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsDayFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsSurgeFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsEnergyFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsPowerFrame)
KONFIG_IEC_LIST_SECTION(TConfigIECParamsFlickersFrame)
#undef KONFIG_IEC_LIST_SECTION
