#pragma once
// The dialogs that add or change one schedule element in place: a day pattern (a zone per half
// hour, with a diagram of the day), a week (a day pattern per weekday), a season (a start date and
// a sequence of weeks) and a special day (a date and its day pattern). Every choice is applied to
// the element at once; "Принять" checks the element and applies the date; "Отмена" (and the close
// box) puts the element back as the dialog found it.
#include <QDialog>
#include <QLabel>
#include <vector>

#include "core/schedule/ScheduleEditing.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TScheduleViewAncestorElementForm;

// A text that acts as a link: blue, red under the mouse, and a click.
class TScheduleLinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TScheduleLinkLabel(const QString& text, QWidget* parent = nullptr);
  void Click() { emit Clicked(); }

 signals:
  void Clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
};

// The day pattern's zones along the day, a rectangle per filled half hour, blue and green taking
// turns at each change of zone.
class TScheduleDayDiagram : public QWidget {
  Q_OBJECT
 public:
  explicit TScheduleDayDiagram(QWidget* parent = nullptr);
  void SetDay(const TScheduleDay* day) {
    day_ = day;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TScheduleDay* day_ = nullptr;
};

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

// A grid of the element's slots, each chosen from the names of the referred elements.
class TScheduleChangeAncestorElementDayWeekForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeAncestorElementDayWeekForm(TScheduleElement& element, TElementsList* referred, bool adding,
                                            const QString& addTitle, const QString& changeTitle,
                                            const QString& link, const QString& slotColumn,
                                            const QString& valueColumn, QWidget* parent);
  QTableWidget* grdSlots;
  // The drop-down of a slot's row.
  QComboBox* SlotBox(int row) const;
  // Chooses the referred element named `name` for the slot, as the drop-down does.
  void ChooseForSlot(int row, const QString& name);

 protected:
  void ReloadChoices() override;
  // Rebuilds every row from the element.
  virtual void ShowSlots();

 private:
  std::vector<TScheduleElement*> choices_;
};

class TScheduleChangeDaysForm : public TScheduleChangeAncestorElementDayWeekForm {
  Q_OBJECT
 public:
  TScheduleChangeDaysForm(TScheduleDay& day, bool adding, QWidget* parent = nullptr);
  TScheduleDayDiagram* pnlDiagram = nullptr;

 protected:
  std::string Check() const override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ShowSlots() override;
};

class TScheduleChangeWeeksForm : public TScheduleChangeAncestorElementDayWeekForm {
  Q_OBJECT
 public:
  TScheduleChangeWeeksForm(TScheduleWeek& week, bool adding, QWidget* parent = nullptr);

 protected:
  std::string Check() const override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
};

class TScheduleChangeSeasonsForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeSeasonsForm(TScheduleSeason& season, bool adding, QWidget* parent = nullptr);

  QDateEdit* dtpStart;
  QListWidget* lbAvailable;
  QLabel* lblSeasonWeeks;
  QListWidget* lbSeason;
  QPushButton* btnPut;
  QPushButton* btnTake;
  TScheduleLinkLabel* lnkUp;
  TScheduleLinkLabel* lnkDown;

  void PutWeek();
  void TakeWeek();
  void MoveUp();
  void MoveDown();

 protected:
  std::string Check() const override;
  void ApplyDate() override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ReloadChoices() override;

 private:
  TScheduleSeason& Season() const { return static_cast<TScheduleSeason&>(Element()); }
  void ShowSeason(int selectRow);
  void UpdateButtons();
  // The up and down links follow the selection once it has settled.
  void SelectionMoved();
  void SetMoveLinks();
};

class TScheduleChangeEspecialsForm : public TScheduleChangeAncestorElementWithTransitionForm {
  Q_OBJECT
 public:
  TScheduleChangeEspecialsForm(TScheduleEspecial& especial, bool adding, QWidget* parent = nullptr);

  QDateEdit* dtpDate;
  QComboBox* cbDay;

 protected:
  std::string Check() const override;
  void ApplyDate() override;
  TScheduleViewAncestorElementForm* NewReferredListForm() const override;
  void ReloadChoices() override;

 private:
  void DayChosen(int index);
  std::vector<TScheduleElement*> days_;
};
