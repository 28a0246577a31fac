/*
 * This is the base of the add and change dialogs. The constructor snapshots the element in state_,
 * requires a referred list, and lays out the read-only name, a content area for the subclasses and
 * the buttons. Accept runs the subclass Check and then ApplyDate. Reject restores the snapshot.
 */
#include "gui/schedule/ScheduleChangeAncestorElementForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/schedule/ScheduleTexts.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/FieldLooks.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

TScheduleChangeAncestorElementForm::TScheduleChangeAncestorElementForm(TScheduleElement& element,
                                                                       TElementsList* referred, bool adding,
                                                                       const QString& addTitle,
                                                                       const QString& changeTitle,
                                                                       QWidget* parent)
    : QDialog(parent), element_(element), referred_(referred), state_(element) {
  // state_ has already captured the element by this point. The throw comes before any widget is
  // built.
  if (referred_ == nullptr) throw EKonfigurator(kScheduleNoLists);
  setWindowTitle(adding ? addTitle : changeTitle);
  edName = new QLineEdit(QString::fromStdString(element.DisplayName()), this);
  edName->setObjectName(QStringLiteral("edName"));
  LookReadOnly(edName);
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("Принять"), "btnAccept");
  btnAccept = buttons.Accept;
  btnAccept->setAutoDefault(true);
  btnCancel = buttons.Cancel;
  btnCancel->setAutoDefault(false);
  // The Accept button routes through AcceptClicked rather than accept(), so the check can keep the
  // dialog open.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &TScheduleChangeAncestorElementForm::AcceptClicked);
  content_ = new QWidget(this);
  auto* name = new QFormLayout;
  name->addRow(QStringLiteral("Имя"), edName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(name);
  layout->addWidget(content_, 1);
  layout->addWidget(buttons.Box);
}

bool TScheduleChangeAncestorElementForm::Run() { return TModalSeam::Exec(*this) == QDialog::Accepted; }

void TScheduleChangeAncestorElementForm::AcceptClicked() {
  // An empty string means the check passed; any text is the warning to show.
  const std::string failure = Check();
  if (!failure.empty()) {
    ShowWarning(failure);
    return;
  }
  // ApplyDate runs only after a passing check. The base version does nothing.
  ApplyDate();
  accept();
}

void TScheduleChangeAncestorElementForm::reject() {
  // A user who cancels expects nothing to have changed.
  state_.Restore(element_);
  QDialog::reject();
}
