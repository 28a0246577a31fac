/*
 * Shows the connection editor frame in a modal dialog and reports the outcome as a bool. The
 * constructor binds the frame to the caller's connection, and that binding can throw;
 * EditConnection catches the throw, shows the message and returns false. OK goes through accept,
 * which validates and applies the frame before closing, so the connection changes only on a
 * confirmed, valid edit.
 */
#include "gui/connections/EditConnectionForm.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/services/DialogButtons.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

TccnEditConnectionForm::TccnEditConnectionForm(QWidget* owner, const TccnConnectionListUIOptions* options,
                                               TccnConnection* connection)
    : QDialog(owner) {
  setObjectName(QStringLiteral("TccnEditConnectionForm"));
  setWindowTitle(QStringLiteral("Изменить подключение"));
  auto* layout = new QVBoxLayout(this);
  frame_ = new TccnEditConnectionFrame(this);
  layout->addWidget(frame_, 1);
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("OK"), "btnOK");
  btnOK_ = buttons.Accept;
  btnCancel_ = buttons.Cancel;
  layout->addWidget(buttons.Box);
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &QDialog::accept);

  // The frame is bound only after the layout and buttons exist. A throw here leaves the
  // constructor and is caught in EditConnection.
  frame_->SetConnection(options, connection);
  // Room for the largest mode editor (the phone modem's), so the dialog keeps its size.
  setFixedSize(QSize(640, 430).expandedTo(sizeHint()));
  // Centres the dialog on the primary screen's available area; when there is no primary screen the
  // position is left unchanged.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TccnEditConnectionForm::accept() {
  // A failed check keeps the dialog open, and the frame has already shown its message.
  if (!frame_->Validate()) return;
  frame_->Apply();
  QDialog::accept();
}

bool EditConnection(QWidget* owner, const TccnConnectionListUIOptions* options, TccnConnection* connection,
                    const QString& title) {
  std::unique_ptr<TccnEditConnectionForm> form;
  try {
    form = std::make_unique<TccnEditConnectionForm>(owner, options, connection);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  // An empty title keeps the constructor's default.
  if (!title.isEmpty()) form->setWindowTitle(title);
  return TModalSeam::Exec(*form) == QDialog::Accepted;
}
