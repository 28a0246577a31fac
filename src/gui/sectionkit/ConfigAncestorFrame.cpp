/*
 * Implements the base section frame: a grid that rings the controls panel with fixed 8-pixel
 * margin panels, the creation steps that Construct runs once the object is complete, and the
 * lookups that tie a parameter index to the GUI driver's and the working storage's elements for
 * new displayers. Sections reach the main window only through the signals of the
 * TSectionNotifications singleton. Parameter lists start cleared in GetParameters and grow through
 * AddParameters or AddCatalogueParameters.
 */
#include "gui/sectionkit/ConfigAncestorFrame.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/model/Drivers.h"
#include "gui/binding/BindingEdits.h"
#include "gui/ix/Named.h"
#include "gui/sectionkit/ReadingTabOrder.h"

TSectionNotifications& TSectionNotifications::Instance() {
  // Built on first use and shared by every section and the main window.
  static TSectionNotifications instance;
  return instance;
}

namespace {

constexpr int kMargin = 8;

// A zero size leaves that dimension free: width 8 with height 0 gives a fixed column that
// stretches with its row.
QWidget* Separator(QWidget* parent, const char* name, int width, int height) {
  auto* panel = Named(new QWidget(parent), name);
  if (width > 0) panel->setFixedWidth(width);
  if (height > 0) panel->setFixedHeight(height);
  return panel;
}

}  // namespace

TConfigAncestorFrame::TConfigAncestorFrame(TParameters* parameters, QWidget* parent)
    : TIxFrame(parent), parameters_(parameters) {
  resize(320, 240);
  pnlControls_ = new QWidget(this);
  pnlControls_->setObjectName(QStringLiteral("pnlControls"));
  pnlLeftSeparator_ = Separator(this, "pnlLeftSeparator", kMargin, 0);
  pnlRightSeparator_ = Separator(this, "pnlRightSeparator", kMargin, 0);
  pnlTopSeparator_ = Separator(this, "pnlTopSeparator", 0, kMargin);
  pnlBottomSeparator_ = Separator(this, "pnlBottomSeparator", 0, kMargin);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlTopSeparator_, 0, 0, 1, 3);
  layout->addWidget(pnlLeftSeparator_, 1, 0);
  layout->addWidget(pnlControls_, 1, 1);
  layout->addWidget(pnlRightSeparator_, 1, 2);
  layout->addWidget(pnlBottomSeparator_, 2, 0, 1, 3);
  // Only row 1 and column 1 stretch, so the controls panel takes all spare space and the margins
  // stay 8 pixels.
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(1, 1);
}

// In a destructor a virtual call reaches no derived override, so only the base step runs here: the
// displayers factory is released.
TConfigAncestorFrame::~TConfigAncestorFrame() { TConfigAncestorFrame::BeforeDestroy(); }

void TConfigAncestorFrame::Construct() {
  // AfterCreate comes first because BindDisplayers creates displayers through DisplayersFactory,
  // which throws until the factory exists.
  AfterCreate();
  BindDisplayers();
  InitKind();
  // Every control of the section reports its edits: the bound ones, and those that a record's
  // handlers read besides the control the record is bound to.
  TBindingEdits::Watch(this);
}

void TConfigAncestorFrame::InitKind() { SetKind(TSectionKind::Ancestor); }

QString TConfigAncestorFrame::GetSectionName() const { return QStringLiteral("Пока без имени"); }

void TConfigAncestorFrame::AfterCreate() { displayersFactory_ = std::make_unique<TGUIDisplayersFactory>(); }

void TConfigAncestorFrame::BeforeDestroy() { displayersFactory_.reset(); }

void TConfigAncestorFrame::NotifyActivated() {
  emit TSectionNotifications::Instance().SectionActivated(kind_, this);
}

void TConfigAncestorFrame::BindDisplayers() {}

void TConfigAncestorFrame::showEvent(QShowEvent* event) {
  TIxFrame::showEvent(event);
  ApplyReadingTabOrder(this);
}

void TConfigAncestorFrame::GetParameters(TParametersList& list, TSectionOperation) { list.Clear(); }

TGUIDisplayersFactory& TConfigAncestorFrame::DisplayersFactory() {
  // Raised for a displayer requested before AfterCreate or after BeforeDestroy; the error text
  // names the concrete class through ClassName.
  if (!displayersFactory_) throw Exception(InvalidInputText(ClassName().toStdString() + ".CreateDisplayer"));
  return *displayersFactory_;
}

TDriverElementGUI* TConfigAncestorFrame::GUIElement(int index) const {
  // Null when the frame has no parameters or the driver has no GUI.
  TCustomDriverGUI* gui = parameters_ ? parameters_->Drivers().GUI() : nullptr;
  return gui ? gui->ReturnDriverElement(parameters_->Param(index)) : nullptr;
}

TDriverElementStorage* TConfigAncestorFrame::StorageElement(int index) const {
  TCustomDriverStorage* storage = parameters_ ? parameters_->Drivers().WorkingStorage() : nullptr;
  return storage ? storage->ReturnDriverElement(parameters_->Param(index)) : nullptr;
}

void TConfigAncestorFrame::AddParameters(TParametersList& list, std::span<const int> indexes) const {
  // Dereferences parameters_ without a check, so it needs a frame built with parameters.
  for (int index : indexes) list.Add(parameters_->Param(index));
}

void TConfigAncestorFrame::RequestExchange(TSectionOperation operation, const TParametersList& list) {
  emit TSectionNotifications::Instance().ExchangeRequested(operation, list);
}

void TConfigAncestorFrame::AddCatalogueParameters(TParametersList& list, TSectionId id,
                                                  TSectionOperation operation) const {
  // While a TEveryBoxTicked lives every switch counts, else the section's WriteSwitches; channel 2
  // asks for channel 2 and any other value, the 0 of non-IEC sections included, for 1.
  const std::vector<int> indexes = SectionParameterIndexes(
      id, operation, everyBoxTicked_ > 0 ? kAllSwitches : WriteSwitches(), IECChannel() == 2 ? 2 : 1);
  AddParameters(list, indexes);
}
