#pragma once
// The list forms of the schedule: one per kind of element, each a view of its list in the one
// schedule model, refreshed on every change of that list. A list shows a status image (used by
// another element, or free) and the element's name, sorted by a column; its actions add, change
// (through the kind's dialog), delete and delete all. The forms with details show the slots of the
// selected element below the list.
#include <QWidget>

#include "core/schedule/Schedule.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TStringGrid;
class TScheduleLinkLabel;

class TScheduleViewAncestorElementForm : public QWidget, public IScheduleView {
  Q_OBJECT

 public:
  // Columns of every list: the status image, then the name.
  enum TColumn { colStatus = 0, colName = 1 };

  // `withExit`: opened from a dialog's link, with a "Выход" button that closes its window.
  explicit TScheduleViewAncestorElementForm(bool withExit, QWidget* parent = nullptr);
  ~TScheduleViewAncestorElementForm() override;

  // Attaches the subclass's list, registers as its view and refreshes; without a list the form
  // fails with EKonfigurator. Run once after construction (Create does both).
  void Init();
  template <class F, class... A>
  static F* Create(A&&... args) {
    F* form = new F(std::forward<A>(args)...);
    form->Init();
    return form;
  }

  TElementsList* List() const { return list_; }
  void RefreshView() override;
  TScheduleElement* SelectedElement() const;
  // Selects the element's row and scrolls it into view (nothing for an element not listed).
  void SelectElement(TScheduleElement* element);
  // A click on a column's header: the sorted column reverses, another sorts ascending.
  void SortBy(int column);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return ascending_; }

  void AddElement();
  void ChangeElement();
  void DeleteElement();
  void DeleteAllElements();
  // Recomputes which actions are enabled.
  void UpdateActions();

  QLabel* lblHeader;
  QTreeWidget* lvElements;
  QPushButton* btnAdd;
  QPushButton* btnChange;
  QPushButton* btnDelete;
  QPushButton* btnDeleteAll;
  QPushButton* btnExit = nullptr;
  QMenu* pmActions;
  QAction* actAdd;
  QAction* actChange;
  QAction* actDelete;
  QAction* actDeleteAll;

 signals:
  // A row of the list was double-clicked.
  void ElementDoubleClicked(TScheduleElement* element);
  // A row of the details was double-clicked: the element in that slot.
  void DetailsDoubleClicked(TScheduleElement* element);

 protected:
  virtual TElementsList* AttachList() = 0;
  virtual QString ListCaption() const = 0;
  // Headers after the name column (the special-days list has more).
  virtual QStringList ExtraColumns() const { return {}; }
  // Texts and sort keys of the columns after the name.
  virtual void FillExtraColumns(QTreeWidgetItem&, const TScheduleElement&) const {}
  // A new element of the kind (not in any list).
  virtual TScheduleElement* NewElement() const = 0;
  // Opens the kind's dialog on the element; true when accepted. Forms without a dialog add at once.
  virtual bool HasDialog() const { return true; }
  virtual bool RunDialog(TScheduleElement& element, bool adding);
  // The details of the selected element (forms with details).
  virtual void ShowDetails() {}
  // Where the subclass puts what it shows beside or under the list.
  QWidget* DetailsPanel() const { return detailsPanel_; }

 private:
  void Sort();
  void ShowHeader();

  TElementsList* list_ = nullptr;
  QWidget* detailsPanel_;
  int sortColumn_ = colName;
  bool ascending_ = true;
};

// A list form that edits its elements through a dialog (the special days).
class TScheduleViewAncestorElementWithAddchangeForm : public TScheduleViewAncestorElementForm {
  Q_OBJECT
 public:
  using TScheduleViewAncestorElementForm::TScheduleViewAncestorElementForm;
};

// A list form with the slots of the selected element in a grid of two columns.
class TScheduleViewAncestorElementWithListForm : public TScheduleViewAncestorElementWithAddchangeForm {
  Q_OBJECT
 public:
  TScheduleViewAncestorElementWithListForm(bool withExit, const QString& detailsHeader,
                                           const QString& slotColumn, const QString& valueColumn,
                                           QWidget* parent = nullptr);
  QLabel* lblDetails;
  TStringGrid* grdDetails;

 protected:
  void ShowDetails() override;
};

class TScheduleViewZonesForm : public TScheduleViewAncestorElementForm {
  Q_OBJECT
 public:
  explicit TScheduleViewZonesForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Зоны"); }
  TScheduleElement* NewElement() const override { return new TScheduleZone(); }
  bool HasDialog() const override { return false; }
};

class TScheduleViewDaysForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewDaysForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Шаблоны дня"); }
  TScheduleElement* NewElement() const override { return new TScheduleDay(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};

class TScheduleViewWeeksForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewWeeksForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Шаблоны недели"); }
  TScheduleElement* NewElement() const override { return new TScheduleWeek(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};

class TScheduleViewSeasonsForm : public TScheduleViewAncestorElementWithListForm {
  Q_OBJECT
 public:
  explicit TScheduleViewSeasonsForm(bool withExit = false, QWidget* parent = nullptr);
  // The selected season's start date ("dd MMMM"), and the link to the special days.
  QLabel* lblSeasonDate;
  TScheduleLinkLabel* lnkEspecials;

 signals:
  void EspecialsLinkClicked();

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Сезоны"); }
  TScheduleElement* NewElement() const override { return new TScheduleSeason(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
  void ShowDetails() override;
};

class TScheduleViewEspecialsForm : public TScheduleViewAncestorElementWithAddchangeForm {
  Q_OBJECT
 public:
  enum { colDate = 2, colDay = 3 };
  explicit TScheduleViewEspecialsForm(bool withExit = false, QWidget* parent = nullptr);

 protected:
  TElementsList* AttachList() override;
  QString ListCaption() const override { return QStringLiteral("Особые дни"); }
  QStringList ExtraColumns() const override;
  void FillExtraColumns(QTreeWidgetItem& item, const TScheduleElement& element) const override;
  TScheduleElement* NewElement() const override { return new TScheduleEspecial(); }
  bool RunDialog(TScheduleElement& element, bool adding) override;
};

// Russian dates of the schedule lists: "dd MMMM yyyy" and "dd MMMM" (month names in the genitive).
QString ScheduleDateText(double date, bool withYear);
