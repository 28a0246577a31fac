#pragma once
// The modal connection editor: the editor frame with "OK" and "Отмена", a fixed-size dialog in the
// middle of the screen. OK closes it only when the editor is valid, after applying the fields to
// the connection.
#include <QDialog>

#include "gui/connections/EditConnectionFrame.h"

class QPushButton;

class TccnEditConnectionForm : public QDialog {
  Q_OBJECT

 public:
  // Raises Exception (with the editor's message) when the editor cannot be built for the
  // connection; `connection` is edited in place and belongs to the caller.
  TccnEditConnectionForm(QWidget* owner, const TccnConnectionListUIOptions* options,
                         TccnConnection* connection);

  TccnEditConnectionFrame* Editor() const { return frame_; }
  QPushButton* OkButton() const { return btnOK_; }
  QPushButton* CancelButton() const { return btnCancel_; }

  // Validates, applies and closes with OK.
  void accept() override;

 private:
  TccnEditConnectionFrame* frame_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

// Opens the editor for `connection` (through the modal seam); true when the user confirmed it.
// An editor that cannot be built shows its error and gives false.
bool EditConnection(QWidget* owner, const TccnConnectionListUIOptions* options, TccnConnection* connection,
                    const QString& title = QString());
