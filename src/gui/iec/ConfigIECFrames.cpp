/*
 * Defines the IEC channel section frames and the helpers they share. IECParamsDescFor hands every
 * frame of one channel the same parameter description. Choice, Number and LayOut build and arrange
 * the controls of the two link settings frames, and Codes gives the stored values behind a choice
 * list. The list-section ancestor builds a record list, its folder tree and a data frame in
 * BindDisplayers, then binds one displayer per record; loads from storage are batched between
 * BeginLoad and FinishLoad, so the grid and tree refresh once.
 */
#include "gui/iec/ConfigIECFrames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>

#include "core/domain/ChoiceNames.h"
#include "core/model/Drivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/CodeBox.h"
#include "gui/sections/ConfigSections.h"

// The cache is keyed by the parameters object's address and the channel and keeps only weak
// references. Frames of one channel share a description while any of them holds it, and a call
// after the last holder has gone builds a fresh one in the same slot.
std::shared_ptr<const TIECParamsDesc> IECParamsDescFor(TParameters& parameters, int channel) {
  static std::map<std::pair<const void*, int>, std::weak_ptr<const TIECParamsDesc>> shared;
  auto& slot = shared[{&parameters, channel}];
  if (auto desc = slot.lock()) return desc;
  auto desc = std::make_shared<const TIECParamsDesc>(
      parameters.Drivers().Names(), channel == 2 ? pi::IECChannel2First : pi::IECChannel1First);
  slot = desc;
  return desc;
}

namespace {

// A list of the choices of parameter `index` (the same for both channels).
QComboBox* Choice(QWidget* parent, const char* name, int index, int initial) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The entries come from index; initial is a list position, not a stored code.
  FillChoices(box, index);
  box->setCurrentIndex(initial);
  return box;
}

// The stored codes of parameter `index` in the list's order.
std::vector<int64_t> Codes(int index) {
  std::vector<int64_t> codes;
  // Entry i holds the value of the i-th choice name of index.
  for (const TChoiceName& choice : ChoiceNamesOf(index)) codes.push_back(choice.Value);
  return codes;
}

QSpinBox* Number(QWidget* parent, const char* name, int minimum, int maximum, int initial, int step = 1) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range is set before the value because a QSpinBox starts at 0..99 and would otherwise cut
  // 15000 down to 99.
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setValue(initial);
  spin->setMinimumWidth(100);
  return spin;
}

// Caption and control, one row each, in a column at the top left.
void LayOut(QWidget* panel, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  // The grid becomes the panel's layout, with no margins, so the rows sit flush with the panel's
  // edges.
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  int r = 0;
  for (const auto& [caption, control] : rows) {
    auto* label = new QLabel(QString::fromUtf8(caption), panel);
    label->setBuddy(control);
    grid->addWidget(label, r, 0);
    grid->addWidget(control, r, 1);
    ++r;
  }
  // The unused third column and the row after the last take all spare room, so captions and
  // controls keep their natural size.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(r, 1);
}

}  // namespace

// МЭК-101 ---------------------------------------------------------------------------------------------

TConfigIEC101SettingsFrame::TConfigIEC101SettingsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigIEC101SettingsFrame"));
  QWidget* panel = ControlsPanel();
  // The lists are filled from the channel 1 indexes; the channel's own codes are attached later in
  // BindDisplayers.
  cbChannelAddress = Choice(panel, "cbChannelAddress", pi::IEC101Channel1First + 0, 1);
  cbASDUAddress = Choice(panel, "cbASDUAddress", pi::IEC101Channel1First + 2, 1);
  cbObjectAddress = Choice(panel, "cbObjectAddress", pi::IEC101Channel1First + 3, 2);
  // The meter addresses its information objects with three bytes.
  cbObjectAddress->setEnabled(false);
  cbCause = Choice(panel, "cbCause", pi::IEC101Channel1First + 4, 0);
  seStationNumber = Number(panel, "seStationNumber", 1, 255, 1);
  seASDUBase = Number(panel, "seASDUBase", 1, 65535, 1);
  LayOut(panel, {{"Адресное поле в канале, байт", cbChannelAddress},
                 {"Адресное поле ASDU, байт", cbASDUAddress},
                 {"Адресное поле АОИ, байт", cbObjectAddress},
                 {"Поле причины передачи, байт", cbCause},
                 {"Номер КП", seStationNumber},
                 {"Базовый адрес ASDU", seASDUBase}});
}

QString TConfigIEC101SettingsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::IEC101Settings).Name);
}

void TConfigIEC101SettingsFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // Channel 2 reads its own block and every other channel reads the channel 1 block; e.g. on
  // channel 2 the ASDU base binds at IEC101Channel2First + 5.
  const int base = IECChannel() == 2 ? pi::IEC101Channel2First : pi::IEC101Channel1First;
  // Stored in the meter's order: channel address, station, ASDU address, object address, cause,
  // ASDU base.
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 0), cbChannelAddress, Codes(base + 0));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 1), seStationNumber);
  // Each list takes the codes of its own index, so the selected position maps to the byte the
  // storage holds.
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 2), cbASDUAddress, Codes(base + 2));
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 3), cbObjectAddress, Codes(base + 3));
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 4), cbCause, Codes(base + 4));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 5), seASDUBase);
}

void TConfigIEC101SettingsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  // The section's catalogue entries follow those of the base class.
  AddCatalogueParameters(*this, list, TSectionId::IEC101Settings, operation);
}

// МЭК-104 ---------------------------------------------------------------------------------------------

TConfigIEC104SettingsFrame::TConfigIEC104SettingsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigIEC104SettingsFrame"));
  QWidget* panel = ControlsPanel();
  // The cause list starts at position 1, and the ASDU base starts at 1 within 1..65535.
  cbCause = Choice(panel, "cbCause", pi::IEC104Channel1First + 0, 1);
  seASDUBase = Number(panel, "seASDUBase", 1, 65535, 1);
  seT1 = Number(panel, "seT1", 1000, 255000, 15000, 1000);
  seT2 = Number(panel, "seT2", 1000, 255000, 10000, 1000);
  seT3 = Number(panel, "seT3", 1000, 255000, 20000, 1000);
  seK = Number(panel, "seK", 1, 32767, 12);
  seW = Number(panel, "seW", 1, 32767, 8);
  LayOut(panel, {{"Поле причины передачи, байт", cbCause},
                 {"Базовый адрес ASDU", seASDUBase},
                 {"t1, мс", seT1},
                 {"t2, мс", seT2},
                 {"t3, мс", seT3},
                 {"k", seK},
                 {"w", seW}});
}

QString TConfigIEC104SettingsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::IEC104Settings).Name);
}

void TConfigIEC104SettingsFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  // The same channel choice as the IEC-101 frame: only channel 2 has a separate block.
  const int base = IECChannel() == 2 ? pi::IEC104Channel2First : pi::IEC104Channel1First;
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(base + 0), cbCause, Codes(base + 0));
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 1), seASDUBase);
  // 255000 exceeds a word, so the timers use longword displayers.
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 2), seT1);
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 3), seT2);
  BindSpinBox(CreateDisplayer<TGUIDisplayerLongword>(base + 4), seT3);
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 5), seK);
  BindSpinBox(CreateDisplayer<TGUIDisplayerWord>(base + 6), seW);
}

void TConfigIEC104SettingsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(*this, list, TSectionId::IEC104Settings, operation);
}

// List sections -------------------------------------------------------------------------------------

TConfigIECParamsAncestorSectionFrame::TConfigIECParamsAncestorSectionFrame(TParameters* parameters,
                                                                           const TIECListSectionDesc& desc,
                                                                           QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent), desc_(desc) {}

// data_ has the panel as its Qt parent. Deleting it here first also takes it out of the parent's
// children, so Qt does not delete it again.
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
  // paramsDesc_ keeps the channel's shared description alive for as long as this frame holds it.
  paramsDesc_ = IECParamsDescFor(Parameters(), IECChannel() == 2 ? 2 : 1);
  // The first record's index is the block base plus the run offset of the section's starting
  // sub-block.
  const int first = paramsDesc_->BaseIndex() + kIECBlockRuns[desc_.First].Offset;
  // The builder matches the record kind, and the new list replaces any earlier one.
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
  // The tree is built over the list's records; folders_ holds only the root and is passed by
  // address to the data frame.
  root_ = BuildIECFolderTree(desc_.Section, *list_);
  folders_ = {root_.get()};
  QWidget* panel = ControlsPanel();
  // The data frame is of the same kind as the list, and the panel owns it as its Qt parent.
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
  // A full load ends when the last record has loaded.
  const TCustomIECParam* last = list_->Items(list_->Count() - 1);
  for (const auto& item : *list_) {
    TCustomIECParam* param = item.get();
    // Saving writes one record into the working storage; loading reads it back and brackets the
    // run of loads.
    BindHandlers<TGUIDisplayerBoolean>(
        CreateDisplayer<TGUIDisplayerBoolean>(param->ParameterIndex), this,
        [param, &storage](TGUIDisplayerBoolean&) { param->SaveToStorage(storage); },
        [this, param, last, &storage](TGUIDisplayerBoolean&) {
          // E.g. in a full load of the 55 MSec records, the first call begins the batch and the
          // 55th finishes it; the queued FinishLoad later returns at once.
          if (!loading_) BeginLoad();
          param->LoadFromStorage(storage);
          if (param == last) FinishLoad();
        });
  }
}

void TConfigIECParamsAncestorSectionFrame::BeginLoad() {
  loading_ = true;
  data_->Grid()->BeginUpdate();
  // A load of only part of the list ends when the event loop runs next.
  QMetaObject::invokeMethod(this, &TConfigIECParamsAncestorSectionFrame::FinishLoad, Qt::QueuedConnection);
}

void TConfigIECParamsAncestorSectionFrame::FinishLoad() {
  // Guards against a second finish of one batch, whether direct or queued.
  if (!loading_) return;
  loading_ = false;
  // Recounting runs once per batch, over folders_, which holds only the composite root.
  for (TFolderParam* folder : folders_) static_cast<TFolderComposite*>(folder)->Recount();
  data_->Grid()->EndUpdate(true);
  // The tree model and its viewport are told to refresh after the counts change.
  data_->Tree()->Model()->NodesChanged();
  data_->Tree()->viewport()->update();
}

void TConfigIECParamsAncestorSectionFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  // Catalogue entries of this section's id follow those of the base class.
  AddCatalogueParameters(*this, list, desc_.Id, operation);
}

// Each use defines one subclass constructor, which passes the tree, section id, starting
// sub-block, record count and kind to the ancestor and names the object after the class.
#define KONFIG_X(CLASS, SECTION, ID, FIRST, RECORDS, KIND)                                                   \
  CLASS::CLASS(TParameters* parameters, QWidget* parent)                                                     \
      : TConfigIECParamsAncestorSectionFrame(                                                                \
            parameters,                                                                                      \
            {TIECListSection::SECTION, TSectionId::ID, FIRST, RECORDS, TIECListSectionDesc::KIND}, parent) { \
    setObjectName(QStringLiteral(#CLASS));                                                                   \
  }
// Two sections hold limit records, Energy holds increment records, and the other four hold simple
// records; e.g. Sec has 1741 limit records starting at iecsbSec.
KONFIG_X(TConfigIECParamsMSecFrame, MSec, IECParamsMSec, iecsbMSec, 55, Limit)
KONFIG_X(TConfigIECParamsSecFrame, Sec, IECParamsSec, iecsbSec, 1741, Limit)
KONFIG_X(TConfigIECParamsDayFrame, Day, IECParamsDay, iecsbDay, 2793, Simple)
KONFIG_X(TConfigIECParamsSurgeFrame, Surge, IECParamsSurge, iecsbSurge, 49, Simple)
KONFIG_X(TConfigIECParamsEnergyFrame, Energy, IECParamsEnergy, iecsbEnergy, 122, Increment)
KONFIG_X(TConfigIECParamsPowerFrame, Power, IECParamsPower, iecsbPowerA, 54, Simple)
KONFIG_X(TConfigIECParamsFlickersFrame, Flickers, IECParamsFlickers, iecsbFlicker, 12, Simple)
#undef KONFIG_X
