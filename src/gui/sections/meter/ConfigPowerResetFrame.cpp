/*
 * Shows four grids of maximum power, for profile A day, A billing period, B day and B billing
 * period. Each grid has a header row and one row per max-power quantity. rows_ keeps every
 * quantity's value, date/time and reset flag per grid. It is the only source of the reset check
 * boxes, which OnDrawCell paints and which are never stored as cell text. The putting handlers
 * fill rows_ and refresh the row. Only the reset displayer has a getting handler, so the flags are
 * the only values taken from this section. In the "Сброс" column a left click toggles one flag,
 * and a right click opens a menu that sets every flag of that grid, with menuGrid_ remembering
 * which grid it is.
 */
#include "gui/sections/meter/ConfigPowerResetFrame.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"

namespace {

// The order follows TColumn: colName, colDateTime, colValue, colUnit, colReset.
const char* const kColumns[TConfigPowerResetFrame::ColumnCount] = {"Параметр", "Дата/Время", "Значение", "ЕИ",
                                                                   "Сброс"};
const int kColumnWidths[TConfigPowerResetFrame::ColumnCount] = {72, 122, 78, 44, 44};
// The captions repeat because grids 0 and 1 belong to profile A and grids 2 and 3 to profile B.
// The layout below takes the profile from g / 2.
const char* const kGridCaptions[TConfigPowerResetFrame::GridCount] = {"Максимум за сутки", "Максимум за РП",
                                                                      "Максимум за сутки", "Максимум за РП"};
// The fixed-cell colour is shared by the header row and the name column.
const QColor kFixedColor(212, 208, 200);

}  // namespace

TConfigPowerResetFrame::TConfigPowerResetFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigPowerResetFrame"));
  QWidget* panel = ControlsPanel();
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  // The profile titles take row 0, with A over column 0 and B over column 1.
  for (int p = 0; p < 2; ++p) {
    auto* profile = new QLabel(p == 0 ? QStringLiteral("Профиль А") : QStringLiteral("Профиль B"), panel);
    QFont bold = profile->font();
    bold.setBold(true);
    profile->setFont(bold);
    layout->addWidget(profile, 0, p);
  }
  TAboutCell fixed;
  fixed.FontColor = Qt::black;
  fixed.BrushColor = kFixedColor;
  for (int g = 0; g < GridCount; ++g) {
    auto* caption = new QLabel(QString::fromUtf8(kGridCaptions[g]), panel);
    auto* grid = new TIxStringGrid(panel);
    grdMaxPower[g] = grid;
    grid->setObjectName(QStringLiteral("grdMaxPower%1").arg(g));
    grid->SetColCount(ColumnCount);
    // Row 0 is the header, and rows 1 .. kMaxPowerQuantities hold the quantities, so grid row r is
    // quantity r - 1 everywhere below.
    grid->SetRowCount(1 + kMaxPowerQuantities);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetDefaultRowHeight(18);
    grid->SetIndexedDrawing(true);
    grid->SetOptions(goRowSelect);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width starts from the frame on both sides and adds each column plus one grid line. With
    // frame f and line width L that gives 2f + 360 + 5L.
    int width = 2 * grid->frameWidth(), height = 2 * grid->frameWidth();
    for (int c = 0; c < ColumnCount; ++c) {
      grid->SetColWidths(c, kColumnWidths[c]);
      grid->SetCells(c, 0, QString::fromUtf8(kColumns[c]));
      grid->SetAboutCells(c, 0, fixed);
      width += kColumnWidths[c] + TStringGrid::GridLineWidth;
    }
    for (int q = 0; q < kMaxPowerQuantities; ++q) {
      grid->SetCells(colName, 1 + q, QString::fromUtf8(MaxPowerQuantities()[q].Name));
      grid->SetAboutCells(colName, 1 + q, fixed);
    }
    // The height is summed over every row in the same way, so with the fixed height the grid never
    // needs its vertical scroll bar.
    for (int r = 0; r < grid->RowCount(); ++r) height += grid->RowHeights(r) + TStringGrid::GridLineWidth;
    // Every row shows; the columns widen with the page.
    grid->setMinimumWidth(width);
    grid->setFixedHeight(height);
    // The flag as a check box in its cell.
    grid->OnDrawCell = [this, g](QPainter& painter, int col, int row, const QRect& rect, uint32_t) {
      // Only the reset cells below the header get a box, and the header row and other columns are
      // left alone.
      if (col != colReset || row < 1) return;
      QStyleOptionButton box;
      // The 14 by 14 box is centred in the cell.
      box.rect = QRect(rect.center().x() - 7, rect.center().y() - 7, 14, 14);
      box.state = QStyle::State_Enabled | (rows_[g][row - 1].Reset ? QStyle::State_On : QStyle::State_Off);
      QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    };
    connect(grid, &TStringGrid::CellClicked, this,
            [this, g](int col, int row, Qt::MouseButton button) { CellClicked(g, col, row, button); });
    // The grid's index picks its place: g % 2 chooses day or billing period (caption rows 1 or 3,
    // grid rows 2 or 4), and g / 2 chooses the column. Grid 3, for example, takes caption row 3
    // and grid row 4 in column 1.
    layout->addWidget(caption, 1 + 2 * (g % 2), g / 2);
    layout->addWidget(grid, 2 + 2 * (g % 2), g / 2);
  }
  // Row 5 lies below the last grid and takes the spare height, which keeps the grids at the top.
  layout->setRowStretch(5, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);

  pmResets = new QMenu(this);
  pmResets->setObjectName(QStringLiteral("pmResets"));
  actAllOn = pmResets->addAction(QStringLiteral("Вкл. все"));
  actAllOff = pmResets->addAction(QStringLiteral("вЫкл. все"));
  // Both actions act on menuGrid_, which CellClicked sets just before the menu opens.
  connect(actAllOn, &QAction::triggered, this, [this] { SetAllResets(menuGrid_, true); });
  connect(actAllOff, &QAction::triggered, this, [this] { SetAllResets(menuGrid_, false); });
}

QString TConfigPowerResetFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::PowerReset).Name);
}

void TConfigPowerResetFrame::ShowRow(int grid, int quantity) {
  TIxStringGrid* g = grdMaxPower[grid];
  const TRow& row = rows_[grid][quantity];
  // A zero date/time means no maximum is stored, so the date, value and unit cells are blanked.
  // The reset box is still drawn because it comes from rows_.
  if (row.DateTime == 0) {
    for (int c : {colDateTime, colValue, colUnit}) g->SetCells(c, 1 + quantity, QString());
  } else {
    // The quantity's unit decides how the raw value is scaled, and the result carries both the
    // number text and the unit text shown beside it.
    const TScaledPower scaled = ScaleMaxPower(row.Value, MaxPowerQuantities()[quantity].Unit);
    g->SetCells(colDateTime, 1 + quantity,
                DateTimeToQt(row.DateTime).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    g->SetCells(colValue, 1 + quantity, QString::fromStdString(scaled.Number));
    g->SetCells(colUnit, 1 + quantity, QString::fromStdString(scaled.Unit));
  }
  // The cell text changes only through SetCells, so the viewport is repainted to show it.
  g->viewport()->update();
}

void TConfigPowerResetFrame::ToggleReset(int grid, int row) {
  // Row 0, the header, and rows past the last quantity are ignored, so row - 1 always indexes
  // rows_ within range.
  if (row < 1 || row > kMaxPowerQuantities) return;
  rows_[grid][row - 1].Reset = !rows_[grid][row - 1].Reset;
  grdMaxPower[grid]->viewport()->update();
}

void TConfigPowerResetFrame::SetAllResets(int grid, bool on) {
  for (TRow& row : rows_[grid]) row.Reset = on;
  grdMaxPower[grid]->viewport()->update();
}

void TConfigPowerResetFrame::CellClicked(int grid, int col, int row, Qt::MouseButton button) {
  // A click outside the reset column does nothing, whatever the button.
  if (col != colReset) return;
  if (button == Qt::RightButton) {
    menuGrid_ = grid;
    pmResets->popup(QCursor::pos());
  } else if (button == Qt::LeftButton) {
    ToggleReset(grid, row);
  }
}

void TConfigPowerResetFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  for (int g = 0; g < GridCount; ++g) {
    for (int q = 0; q < kMaxPowerQuantities; ++q) {
      // Each grid and quantity has three consecutive parameter indexes: the value at first, the
      // date/time at first + 1 and the reset flag at first + 2.
      const int first = MaxPowerTripleIndex(g, q);
      // The handlers capture row by reference into the member array rows_, so the reference is
      // valid for the frame's lifetime.
      TRow& row = rows_[g][q];
      auto* value =
          BindHandlers<TGUIDisplayerMaxPower>(CreateDisplayer<TGUIDisplayerMaxPower>(first), grdMaxPower[g],
                                              {}, [this, &row, g, q](TGUIDisplayerMaxPower& d) {
                                                row.Value = d.Value().Value();
                                                ShowRow(g, q);
                                              });
      value->Position = q;
      BindHandlers<TGUIDisplayerDateTime>(CreateDisplayer<TGUIDisplayerDateTime>(first + 1), grdMaxPower[g],
                                          {}, [this, &row, g, q](TGUIDisplayerDateTime& d) {
                                            row.DateTime = d.Value().Value();
                                            ShowRow(g, q);
                                          });
      auto* reset = BindHandlers<TGUIDisplayerMaxPowerReset>(
          CreateDisplayer<TGUIDisplayerMaxPowerReset>(first + 2), grdMaxPower[g],
          [&row](TGUIDisplayerMaxPowerReset& d) { d.Value().SetValue(row.Reset); },
          [this, &row, g](TGUIDisplayerMaxPowerReset& d) {
            row.Reset = d.Value().Value();
            grdMaxPower[g]->viewport()->update();
          });
      reset->Position = q + 1;
    }
  }
}

// The base class's parameters come first, then the catalogue entries of the power-reset section.
void TConfigPowerResetFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::PowerReset, operation);
}
