/*
 * Sets up the connection section: the constructor gives the controls panel an empty vertical
 * layout, AfterCreate makes the connection list, and a later single call to CreateConnectionsGUI
 * puts the list view over that list into the layout. Selection queries and width storage go to the
 * view and do nothing, or report an empty table, while no view exists. New passwords for levels 1
 * and 2 sit in a two-slot array at index level − 1, which the password displayers read when their
 * values are written. BeforeDestroy removes the view before the list it points into.
 */
#include "gui/connections/ConfigConnectionSettingsFrame.h"

#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/connections/ConnectionListFrame.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"

TConfigConnectionSettingsFrame::TConfigConnectionSettingsFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigConnectionSettingsFrame"));
  // The layout starts empty; CreateConnectionsGUI reaches it through ControlsPanel()->layout() to
  // add the view, which would find no layout without this line.
  auto* layout = new QVBoxLayout(ControlsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
}

TConfigConnectionSettingsFrame::~TConfigConnectionSettingsFrame() {
  // The qualified call runs this class's teardown by name, so the view and the list are released
  // before the base step.
  TConfigConnectionSettingsFrame::BeforeDestroy();
}

QString TConfigConnectionSettingsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::ConnectionSettings).Name);
}

void TConfigConnectionSettingsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::ConnectionSettings, operation);
}

void TConfigConnectionSettingsFrame::AfterCreate() {
  TConfigAncestorFrame::AfterCreate();
  list_ = std::make_unique<TccnConnectionList>();
}

void TConfigConnectionSettingsFrame::BeforeDestroy() {
  // The view holds a raw pointer to list_, so it is deleted before the list is reset.
  delete view_;
  view_ = nullptr;
  list_.reset();
  TConfigAncestorFrame::BeforeDestroy();
}

void TConfigConnectionSettingsFrame::BindDisplayers() {
  TConfigAncestorFrame::BindDisplayers();
  for (int level = 1; level <= 2; ++level) {
    // Loop pass 1 binds Password1 and pass 2 binds Password2.
    auto* displayer = CreateDisplayer<TGUIDisplayerPassword>(level == 1 ? pi::Password1 : pi::Password2);
    BindHandlers<TGUIDisplayerPassword>(displayer, this,
                                        [this, level](TGUIDisplayerPassword& d) {
                                          // The lambda captures level by value, so the displayer
                                          // for level 2 always reads newPasswords_[1].
                                          d.Value().SetText(newPasswords_[static_cast<size_t>(level - 1)]);
                                        },
                                        {});
  }
}

void TConfigConnectionSettingsFrame::CreateConnectionsGUI(const TccnConnectionListUIOptions* options) {
  // A second call throws instead of stacking another view into the layout.
  if (view_ != nullptr)
    throw Exception("Метод CreateConnectionsGUI не предназначен для многократного вызова");
  view_ = new TccnConnectionListFrame(ControlsPanel(), options, list_.get());
  ControlsPanel()->layout()->addWidget(view_);
}

void TConfigConnectionSettingsFrame::SelectConnection(int32_t conID) {
  if (view_ != nullptr) view_->SelectConnectionRow(conID);
}

TccnConnection* TConfigConnectionSettingsFrame::GetSelectedConnection() {
  const std::string message =
      view_ != nullptr ? view_->CheckSelection() : std::string("Таблица подключений пуста");
  if (!message.empty()) {
    ShowError(QStr(message));
    return nullptr;
  }
  // A null view always yields a non-empty message above, so view_ is non-null here.
  return view_->CurrentConnection();
}

void TConfigConnectionSettingsFrame::StoreUIParams() {
  if (view_ != nullptr) view_->StoreUIParams();
}

void TConfigConnectionSettingsFrame::SetNewPassword(int level, const std::string& text) {
  // Only 1 and 2 map into the two-slot array; any other level throws instead of indexing out of
  // range.
  if (level != 1 && level != 2) throw ECaseOutOfBounds("TConfigConnectionSettingsFrame.SetNewPassword");
  newPasswords_[static_cast<size_t>(level - 1)] = text;
}

const std::string& TConfigConnectionSettingsFrame::NewPassword(int level) const {
  if (level != 1 && level != 2) throw ECaseOutOfBounds("TConfigConnectionSettingsFrame.NewPassword");
  return newPasswords_[static_cast<size_t>(level - 1)];
}
