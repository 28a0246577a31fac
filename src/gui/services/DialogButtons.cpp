#include "gui/services/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "gui/ix/Named.h"

TDialogButtons NewDialogButtons(QDialog* dialog, const QString& acceptCaption, const char* acceptName,
                                const QString& cancelCaption, const char* cancelName) {
  TDialogButtons buttons;
  buttons.Box = Named(new QDialogButtonBox(dialog), "bbButtons");
  buttons.Accept = Named(buttons.Box->addButton(acceptCaption, QDialogButtonBox::AcceptRole), acceptName);
  buttons.Accept->setDefault(true);
  buttons.Cancel = Named(buttons.Box->addButton(cancelCaption, QDialogButtonBox::RejectRole), cancelName);
  QObject::connect(buttons.Box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
