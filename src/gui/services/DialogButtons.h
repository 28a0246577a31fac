#pragma once
// A dialog's accept and cancel row: a QDialogButtonBox, laid out the platform's way, with the
// program's own captions (Qt's translated ones differ) and object names that tests find. The accept
// button is the default one, so Enter presses it; the cancel button, like Escape and the close box,
// rejects the dialog. The dialog connects the box's accepted() to what accepting means to it.
#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

struct TDialogButtons {
  QDialogButtonBox* Box;
  QPushButton* Accept;
  QPushButton* Cancel;
};

TDialogButtons NewDialogButtons(QDialog* dialog, const QString& acceptCaption, const char* acceptName,
                                const QString& cancelCaption = QStringLiteral("Отмена"),
                                const char* cancelName = "btnCancel");
