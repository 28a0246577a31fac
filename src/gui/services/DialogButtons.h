#pragma once
// A dialog's accept and cancel row: a QDialogButtonBox, laid out the platform's way, with the
// program's own captions (Qt's translated ones differ) and object names that tests find. The accept
// button is the default one, so Enter presses it; the cancel button, like Escape and the close box,
// rejects the dialog. The dialog connects the box's accepted() to what accepting means to it.
// Every button of the row has a mnemonic (Alt+letter) by the time the dialog is shown.
#include <QList>
#include <QString>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

struct TDialogButtons {
  QDialogButtonBox* Box;
  QPushButton* Accept;
  QPushButton* Cancel;
};

TDialogButtons NewDialogButtons(QDialog* dialog, const QString& acceptCaption, const char* acceptName,
                                const QString& cancelCaption = QStringLiteral("Отмена"),
                                const char* cancelName = "btnCancel");

// Gives each button without a mnemonic the usual one: the first letter of its caption ("&Да",
// "&Нет", "&Отмена", "&OK"), else the first letter of another word, else any letter, none taken by
// another control of `within` (labels, buttons, group boxes) or an earlier button of the list.
void GiveButtonMnemonics(const QList<QAbstractButton*>& buttons, const QWidget* within);
