/*
 * Builds a one-tab settings dialog of five check boxes, fills them from the settings file when
 * constructed and writes them back in accept. Cancel goes through the base reject and writes
 * nothing. ExecuteProgramSettings runs the dialog through the modal seam, so scripted answers can
 * stand in for the user.
 */
#include "gui/shell/ProgramSettingsForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/settings/ProgramIniFile.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

TProgramSettingsForm::TProgramSettingsForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TProgramSettingsForm"));
  setWindowTitle(QStringLiteral("Настройки"));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pcSettings"));
  auto* general = new QWidget;
  general->setObjectName(QStringLiteral("tsGeneral"));
  auto* generalLayout = new QVBoxLayout(general);
  auto* confirmations = new QGroupBox(QStringLiteral("Подтверждения"), general);
  confirmations->setObjectName(QStringLiteral("gbConfirmations"));
  auto* boxes = new QVBoxLayout(confirmations);
  chkConfirmRead_ = new QCheckBox(QStringLiteral("Чтение данных из прибора"), confirmations);
  chkConfirmRead_->setObjectName(QStringLiteral("chkConfirmRead"));
  chkConfirmWrite_ = new QCheckBox(QStringLiteral("Запись данных в прибор"), confirmations);
  chkConfirmWrite_->setObjectName(QStringLiteral("chkConfirmWrite"));
  boxes->addWidget(chkConfirmRead_);
  boxes->addWidget(chkConfirmWrite_);
  generalLayout->addWidget(confirmations);
  auto* writing = new QGroupBox(QStringLiteral("Запись в прибор"), general);
  writing->setObjectName(QStringLiteral("gbWriting"));
  auto* writingBoxes = new QVBoxLayout(writing);
  chkShowDifferences_ = new QCheckBox(QStringLiteral("Показывать отличия перед записью"), writing);
  chkShowDifferences_->setObjectName(QStringLiteral("chkShowDifferences"));
  chkReadBack_ = new QCheckBox(QStringLiteral("Проверять запись чтением"), writing);
  chkReadBack_->setObjectName(QStringLiteral("chkReadBack"));
  writingBoxes->addWidget(chkShowDifferences_);
  chkReadBefore_ =
      new QCheckBox(QStringLiteral("Считывать значения перед записью (для отчёта о наладке)"), writing);
  chkReadBefore_->setObjectName(QStringLiteral("chkReadBefore"));
  writingBoxes->addWidget(chkReadBack_);
  writingBoxes->addWidget(chkReadBefore_);
  generalLayout->addWidget(writing);
  generalLayout->addStretch(1);
  pages_->addTab(general, QStringLiteral("Общее"));
  layout->addWidget(pages_, 1);

  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("OK"), "btnOK");
  btnOK_ = buttons.Accept;
  btnCancel_ = buttons.Cancel;
  layout->addWidget(buttons.Box);
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  resize(360, 300);

  // The boxes are filled after the layout is complete, from a settings object constructed for this
  // form alone.
  const TProgramIniFile ini;
  chkConfirmRead_->setChecked(ini.ReadConfirmRead());
  chkConfirmWrite_->setChecked(ini.ReadConfirmWrite());
  chkShowDifferences_->setChecked(ini.ReadShowDifferences());
  chkReadBack_->setChecked(ini.ReadReadBack());
  chkReadBefore_->setChecked(ini.ReadReadBeforeWrite());
}

void TProgramSettingsForm::accept() {
  // All five values are set before UpdateFile, so they reach the file together in one write.
  TProgramIniFile ini;
  ini.WriteConfirmRead(chkConfirmRead_->isChecked());
  ini.WriteConfirmWrite(chkConfirmWrite_->isChecked());
  ini.WriteShowDifferences(chkShowDifferences_->isChecked());
  ini.WriteReadBack(chkReadBack_->isChecked());
  ini.WriteReadBeforeWrite(chkReadBefore_->isChecked());
  std::string error;
  // A failed write only shows the error text; the dialog still closes as accepted.
  if (!ini.UpdateFile(&error)) ShowError(QString::fromStdString(error));
  QDialog::accept();
}

int ExecuteProgramSettings(QWidget* parent) {
  // The form lives on the stack for the seam call. Its result is Accepted or Rejected, or whatever
  // a scripted handler returns.
  TProgramSettingsForm form(parent);
  return TModalSeam::Exec(form);
}
