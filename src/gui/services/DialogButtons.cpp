/*
 * Builds a dialog's accept and cancel row and hands out mnemonics to buttons. NewDialogButtons
 * puts a QDialogButtonBox with the two captioned buttons into the dialog, links only rejection to
 * the dialog, and attaches a TMnemonicsOnShow filter. When the dialog gets its Show event, that
 * filter calls GiveButtonMnemonics over the box's buttons, and every control of the dialog counts
 * as having its letter taken.
 */
#include "gui/services/DialogButtons.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "gui/ix/Named.h"
#include "gui/services/Mnemonics.h"

namespace {

// Gives the row its mnemonics when the dialog is first shown, once every control of it is there.
class TMnemonicsOnShow : public QObject {
 public:
  // Parented to the box, the filter is deleted with it; it watches the dialog, since the Show
  // event that matters is the dialog's.
  TMnemonicsOnShow(QDialogButtonBox* box, QDialog* dialog) : QObject(box), box_(box), dialog_(dialog) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Runs on every Show; a button that already has a mnemonic keeps it, so a later Show changes
    // nothing. Returning false lets the dialog handle the event as usual.
    if (watched == dialog_ && event->type() == QEvent::Show) GiveButtonMnemonics(box_->buttons(), dialog_);
    return false;
  }

 private:
  QDialogButtonBox* box_;
  QDialog* dialog_;
};

}  // namespace

TDialogButtons NewDialogButtons(QDialog* dialog, const QString& acceptCaption, const char* acceptName,
                                const QString& cancelCaption, const char* cancelName) {
  TDialogButtons buttons;
  buttons.Box = Named(new QDialogButtonBox(dialog), "bbButtons");
  buttons.Accept = Named(buttons.Box->addButton(acceptCaption, QDialogButtonBox::AcceptRole), acceptName);
  buttons.Accept->setDefault(true);
  buttons.Cancel = Named(buttons.Box->addButton(cancelCaption, QDialogButtonBox::RejectRole), cancelName);
  // Only rejection is wired here; the caller connects accepted() itself.
  QObject::connect(buttons.Box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  new TMnemonicsOnShow(buttons.Box, dialog);
  return buttons;
}

void GiveButtonMnemonics(const QList<QAbstractButton*>& buttons, const QWidget* within) {
  QSet<QChar> used;
  if (within != nullptr) {
    for (const QAbstractButton* other : within->findChildren<QAbstractButton*>())
      if (!buttons.contains(other)) used.insert(MnemonicOf(other->text()));
    for (const QLabel* label : within->findChildren<QLabel*>()) used.insert(MnemonicOf(label->text()));
    for (const QGroupBox* group : within->findChildren<QGroupBox*>()) used.insert(MnemonicOf(group->title()));
  }
  // The list's own mnemonics are claimed before any are handed out, so a later button never takes
  // a letter an earlier one already marks.
  for (const QAbstractButton* button : buttons) used.insert(MnemonicOf(button->text()));
  used.remove(QChar());
  for (QAbstractButton* button : buttons) {
    const QString marked = WithFreeMnemonic(button->text(), used);
    if (marked != button->text()) button->setText(marked);
  }
}
