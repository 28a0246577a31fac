#pragma once
// The main window's connection section: it owns the program's connection list, shows it through
// the list view (created once, after the settings are loaded) and answers the main window which
// connection is chosen. It also carries a new meter password to the values a password write sends.
#include <array>
#include <memory>
#include <string>

#include "core/connections/ConnectionList.h"
#include "core/connections/ConnectionListUIOptions.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TccnConnectionListFrame;

class TConfigConnectionSettingsFrame : public TConfigAncestorFrame {
  Q_OBJECT

 public:
  explicit TConfigConnectionSettingsFrame(TParameters* parameters, QWidget* parent = nullptr);
  ~TConfigConnectionSettingsFrame() override;

  QString ClassName() const override { return QStringLiteral("TConfigConnectionSettingsFrame"); }
  QString GetSectionName() const override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;
  // The base step, then the list.
  void AfterCreate() override;
  // The list view and the list go, then the base step.
  void BeforeDestroy() override;
  // The two password displayers: each writes the remembered new password of its level.
  void BindDisplayers() override;

  TccnConnectionList& ConnectionList() const { return *list_; }
  // Creates the list view over the list with these options (not owned); once only.
  void CreateConnectionsGUI(const TccnConnectionListUIOptions* options);
  TccnConnectionListFrame* ListView() const { return view_; }
  // Makes the row of the connection with this number current (row 1 when none shows it).
  void SelectConnection(int32_t conID);
  // Runs the selection check (showing its message in the error box when it fails); the list's
  // connection of the current row, or null.
  TccnConnection* GetSelectedConnection();
  void StoreUIParams();
  // Remembers a new password (level 1 or 2) for the next password write.
  void SetNewPassword(int level, const std::string& text);
  const std::string& NewPassword(int level) const;

 private:
  std::unique_ptr<TccnConnectionList> list_;
  TccnConnectionListFrame* view_ = nullptr;
  std::array<std::string, 2> newPasswords_;
};
