#pragma once
// A schedule element dialog with a link to the list of the kind it refers to.
#include "gui/schedule/ScheduleChangeAncestorElementForm.h"

class TScheduleLinkLabel;
class TScheduleViewAncestorElementForm;

// Adds a link to the list of the referred kind, opened as a window of its own.
class TScheduleChangeAncestorElementWithTransitionForm : public TScheduleChangeAncestorElementForm {
  Q_OBJECT
 public:
  TScheduleChangeAncestorElementWithTransitionForm(TScheduleElement& element, TElementsList* referred,
                                                   bool adding, const QString& addTitle,
                                                   const QString& changeTitle, const QString& link,
                                                   QWidget* parent);
  TScheduleLinkLabel* lnkTransition;
  // Opens the referred list modally with its "Выход" button, then reloads the choices.
  void OpenReferredList();

 protected:
  virtual TScheduleViewAncestorElementForm* NewReferredListForm() const = 0;
  virtual void ReloadChoices() = 0;
};
