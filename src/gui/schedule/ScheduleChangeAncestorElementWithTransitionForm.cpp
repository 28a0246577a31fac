/*
 * Builds the dialog layer that carries a link to the list its element refers to. The constructor
 * adds the link, and a click opens that list modally in a window of its own, after which the
 * subclass rebuilds its choices from the list, which may have changed.
 */
#include "gui/schedule/ScheduleChangeAncestorElementWithTransitionForm.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/schedule/ScheduleLinkLabel.h"
#include "gui/schedule/ScheduleViewAncestorElementForm.h"
#include "gui/services/ModalSeam.h"

TScheduleChangeAncestorElementWithTransitionForm::TScheduleChangeAncestorElementWithTransitionForm(
    TScheduleElement& element, TElementsList* referred, bool adding, const QString& addTitle,
    const QString& changeTitle, const QString& link, QWidget* parent)
    : TScheduleChangeAncestorElementForm(element, referred, adding, addTitle, changeTitle, parent) {
  lnkTransition = new TScheduleLinkLabel(link, this);
  lnkTransition->setObjectName(QStringLiteral("lnkTransition"));
  connect(lnkTransition, &TScheduleLinkLabel::Clicked, this,
          &TScheduleChangeAncestorElementWithTransitionForm::OpenReferredList);
  // Index 1 puts the link between the name row and the content area laid out by the base
  // constructor; the cast relies on that layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, lnkTransition, 0, Qt::AlignRight);
}

void TScheduleChangeAncestorElementWithTransitionForm::OpenReferredList() {
  QDialog window(this);
  TScheduleViewAncestorElementForm* form = NewReferredListForm();
  window.setObjectName(QStringLiteral("dlgReferredList"));
  window.setWindowTitle(form->windowTitle());
  form->setParent(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(form);
  window.resize(460, 380);
  TModalSeam::Exec(window);
  // Freed before the window's destructor runs; Qt drops a deleted child from its parent, so it is
  // not freed twice.
  delete form;
  ReloadChoices();
  btnAccept->setFocus();
}
