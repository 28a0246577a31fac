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

class TScheduleViewAncestorElementForm : public QWidget, public IScheduleView {
  Q_OBJECT

 public:
  // Columns of every list: the status image, then the name.
  enum TColumn { colStatus = 0, colName = 1 };
  // The item data a column sorts by.
  static constexpr int SortRole = Qt::UserRole;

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
