/*
 * Builds the details panel shared by the list forms that show slots. The panel is a bold header
 * label over a two-column string grid, and the grid's top row holds the column titles passed in.
 * ShowDetails refills the grid from the selected element's filled slots. A double-click on a
 * filled row emits DetailsDoubleClicked with the element in that slot.
 */
#include "gui/schedule/ScheduleViewAncestorElementWithListForm.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/ix/StringGrid.h"
#include "gui/schedule/ScheduleTexts.h"

TScheduleViewAncestorElementWithListForm::TScheduleViewAncestorElementWithListForm(
    bool withExit, const QString& detailsHeader, const QString& slotColumn, const QString& valueColumn,
    QWidget* parent)
    : TScheduleViewAncestorElementWithAddchangeForm(withExit, parent) {
  lblDetails = new QLabel(detailsHeader, DetailsPanel());
  lblDetails->setObjectName(QStringLiteral("lblDetails"));
  QFont bold = lblDetails->font();
  bold.setBold(true);
  lblDetails->setFont(bold);
  grdDetails = new TStringGrid(DetailsPanel());
  grdDetails->setObjectName(QStringLiteral("grdDetails"));
  grdDetails->SetColCount(2);
  grdDetails->SetRowCount(2);
  grdDetails->SetFixedCols(0);
  grdDetails->SetFixedRows(1);
  grdDetails->SetOptions(goRowSelect);
  grdDetails->SetDefaultRowHeight(18);
  grdDetails->SetColWidths(0, 110);
  grdDetails->SetColWidths(1, 140);
  grdDetails->SetCells(0, 0, slotColumn);
  grdDetails->SetCells(1, 0, valueColumn);
  // Rows without text are blank and grey.
  grdDetails->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, uint32_t) {
    // Row 0 is the title row; any later cell without text is painted with the window colour, so
    // padding rows read as blank.
    if (row > 0 && grdDetails->Cells(col, row).isEmpty())
      painter.fillRect(rect, palette().color(QPalette::Window));
  };
  connect(grdDetails, &TStringGrid::CellDoubleClicked, this, [this](int, int row) {
    const TScheduleElement* element = SelectedElement();
    // Data rows start at 1 under the title row, so row 3 means slot 2; rows past the filled count
    // are padding and emit nothing.
    if (element == nullptr || row < 1 || row > element->FilledSlotCount()) return;
    emit DetailsDoubleClicked(element->Slot(row - 1));
  });
  auto* layout = new QVBoxLayout(DetailsPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblDetails);
  layout->addWidget(grdDetails, 1);
}

void TScheduleViewAncestorElementWithListForm::ShowDetails() {
  const TScheduleElement* element = SelectedElement();
  const int filled = element ? element->FilledSlotCount() : 0;
  // At least one data row is kept under the titles: 3 filled slots give 4 rows, while no selection
  // or no filled slot gives 2.
  grdDetails->SetRowCount(1 + std::max(1, filled));
  grdDetails->ClearCells();
  for (int i = 0; i < filled; ++i) {
    grdDetails->SetCells(0, 1 + i, QString::fromStdString(element->SlotLabel(i)));
    grdDetails->SetCells(1, 1 + i, ScheduleListName(element->Slot(i)));
  }
  // Repaints so the new texts and the grey fill of emptied rows show at once.
  grdDetails->viewport()->update();
}
