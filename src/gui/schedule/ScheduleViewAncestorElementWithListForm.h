#pragma once
// A schedule list form with the slots of the selected element in a grid of two columns.
#include "gui/schedule/ScheduleViewAncestorElementForm.h"

class QLabel;
class TStringGrid;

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
