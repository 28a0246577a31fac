#pragma once
// The dialogs that add or change one schedule element in place: a day pattern (a zone per half
// hour, with a diagram of the day), a week (a day pattern per weekday), a season (a start date and
// a sequence of weeks) and a special day (a date and its day pattern). Every choice is applied to
// the element at once; "Принять" checks the element and applies the date; "Отмена" (and the close
// box) puts the element back as the dialog found it.
#include <QDialog>

#include "core/schedule/ScheduleEditing.h"

class QLineEdit;
class QPushButton;

class TScheduleChangeAncestorElementForm : public QDialog {
  Q_OBJECT

 public:
  // Fails with EKonfigurator when the referred list is missing.
  TScheduleChangeAncestorElementForm(TScheduleElement& element, TElementsList* referred, bool adding,
                                     const QString& addTitle, const QString& changeTitle, QWidget* parent);
  // Runs the dialog modally; true when accepted.
  bool Run();
  TScheduleElement& Element() const { return element_; }
  TElementsList& Referred() const { return *referred_; }

  // "Принять": the kind's check; a failure is shown and the dialog stays open.
  void AcceptClicked();
  void reject() override;

  QLineEdit* edName;
  QPushButton* btnAccept;
  QPushButton* btnCancel;

 protected:
  virtual std::string Check() const = 0;
  virtual void ApplyDate() {}
  // The content area between the name and the buttons.
  QWidget* Content() const { return content_; }

 private:
  TScheduleElement& element_;
  TElementsList* referred_;
  TScheduleElementState state_;
  QWidget* content_;
};
