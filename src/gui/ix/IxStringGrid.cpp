/*
 * Adds per-cell colours, font style and merged cells to TStringGrid. options_ is a sparse table of
 * TAboutCell indexed by row, then column: missing entries read as DefaultCell, and Trim drops
 * default tails. A union is a head cell whose AftersInCols and AftersInRows give its extent, plus
 * ctDepend cells that store the head's column and row in those same fields. SetAboutCells alone
 * creates or dissolves unions, and the resizing, row-moving and fixed-area setters throw rather
 * than split one. With IndexedDrawing on, DrawCell paints every cell as its whole union, with the
 * index markup centred.
 */
#include "gui/ix/IxStringGrid.h"

#include <QPainter>

#include "core/common/Format.h"
#include "gui/ix/TextCanvas.h"

namespace {

// Packs the font's flags into the fs* bit set; WithStyle does the reverse on a copy of the grid
// font.
uint8_t StyleOf(const QFont& font) {
  return (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0) |
         (font.strikeOut() ? fsStrikeOut : 0);
}

QFont WithStyle(QFont font, uint8_t style) {
  font.setBold(style & fsBold);
  font.setItalic(style & fsItalic);
  font.setUnderline(style & fsUnderline);
  font.setStrikeOut(style & fsStrikeOut);
  return font;
}

}  // namespace

// The defaults are taken from the palette and font at construction, and later changes to either
// leave DefaultCell as it was.
TCustomIxStringGrid::TCustomIxStringGrid(QWidget* parent)
    : TStringGrid(parent),
      draw_(std::make_unique<TStringWithIndexesDraw>()),
      defaultFontColor_(palette().color(QPalette::Text)),
      defaultBrushColor_(palette().color(QPalette::Base)),
      defaultFontStyle_(StyleOf(font())) {}

TCustomIxStringGrid::~TCustomIxStringGrid() = default;

TAboutCell TCustomIxStringGrid::DefaultCell() const {
  return {ctNormal, 0, 0, defaultFontColor_, defaultBrushColor_, defaultFontStyle_};
}

// Positions outside the table, including negative ones, read as the default cell, so the table
// needs no entry for a plain cell.
TAboutCell TCustomIxStringGrid::AboutCells(int col, int row) const {
  if (row >= 0 && row < static_cast<int>(options_.size()) && col >= 0 &&
      col < static_cast<int>(options_[row].size()))
    return options_[row][col];
  return DefaultCell();
}

void TCustomIxStringGrid::Store(int col, int row, const TAboutCell& cell) {
  if (row >= static_cast<int>(options_.size())) options_.resize(row + 1);
  auto& line = options_[row];
  // Gaps made by growing a row are filled with the default cell, so they still read as they did
  // before.
  if (col >= static_cast<int>(line.size())) line.resize(col + 1, DefaultCell());
  line[col] = cell;
}

// Trailing entries equal to the default are removed, so an all-default grid holds an empty table.
void TCustomIxStringGrid::Trim() {
  const TAboutCell plain = DefaultCell();
  for (auto& line : options_)
    while (!line.empty() && line.back() == plain) line.pop_back();
  while (!options_.empty() && options_.back().empty()) options_.pop_back();
}

void TCustomIxStringGrid::DenyAffectingUnion(const TAboutCell& cell, int col, int row) const {
  // For a covered cell, the message names its head, where the union can be changed.
  const int headCol = cell.CellType == ctDepend ? cell.AftersInCols : col;
  const int headRow = cell.CellType == ctDepend ? cell.AftersInRows : row;
  throw EInvalidIxOperation(Format(
      "This changes inaccessible because it affect already described union cell(s) (check AboutCells[%d,%d])",
      {headCol, headRow}));
}

void TCustomIxStringGrid::SetAboutCells(int col, int row, const TAboutCell& requested) {
  if (col < 0 || col >= ColCount())
    throw EInvalidIxOperation(Format("Grid column index out of bounds (%d)", {col}));
  if (row < 0 || row >= RowCount())
    throw EInvalidIxOperation(Format("Grid row index out of bounds (%d)", {row}));
  const TAboutCell current = AboutCells(col, row);
  if (current.CellType == ctDepend)
    throw EInvalidIxOperation("It is impossible to change manually cell options if CellType is ctDepend");
  if (requested.CellType == ctDepend)
    throw EInvalidIxOperation("It is impossible to set ctDepend CellType manually");

  TAboutCell head = requested;
  // Negative extents count as 0 and so mean no union.
  head.AftersInCols = std::max(0, head.AftersInCols);
  head.AftersInRows = std::max(0, head.AftersInRows);
  const bool makesUnion = head.AftersInCols != 0 || head.AftersInRows != 0;
  // A head keeps its extents: to resize a union, first dissolve it by setting extents of 0, then
  // set it again.
  if (current.IsUnionHead() && makesUnion &&
      (head.AftersInCols != current.AftersInCols || head.AftersInRows != current.AftersInRows))
    throw EInvalidIxOperation("UnionHead set denied (Afters property must be identical)");

  // A union ends at the grid's last column and row.
  head.AftersInCols = std::min(head.AftersInCols, ColCount() - 1 - col);
  head.AftersInRows = std::min(head.AftersInRows, RowCount() - 1 - row);
  // Example: in a 5-column grid, a head at column 3 asking for 4 columns after is clipped to 1, so
  // lastCol is 4.
  const int lastCol = col + head.AftersInCols;
  const int lastRow = row + head.AftersInRows;
  if (makesUnion) {
    // Every other cell in the area must be plain or already covered by this same head. Any other
    // covered cell or another head refuses the whole call before anything is stored.
    for (int r = row; r <= lastRow; ++r)
      for (int c = col; c <= lastCol; ++c) {
        if (c == col && r == row) continue;
        const TAboutCell other = AboutCells(c, r);
        const bool ours =
            other.CellType == ctDepend && other.AftersInCols == col && other.AftersInRows == row;
        if ((other.CellType == ctDepend && !ours) || other.IsUnionHead())
          throw EInvalidIxOperation(
              "UnionHead set denied (Afters property affect already described union cell(s))");
      }
    // A union may not straddle the fixed border: with 1 fixed column, a head at column 0 reaching
    // column 1 is refused.
    if ((col < FixedCols()) != (lastCol < FixedCols()) || (row < FixedRows()) != (lastRow < FixedRows()))
      throw EInvalidIxOperation(
          "UnionHead set denied (all parts of union cell must be only in Fixed or NonFixed area)");
  }

  // Dissolving: the cells the union covered become ordinary cells in the new colours and style.
  if (current.IsUnionHead() && !makesUnion) {
    // Freed cells take the requested colours and style as plain cells.
    TAboutCell freed = requested;
    freed.CellType = ctNormal;
    freed.AftersInCols = freed.AftersInRows = 0;
    // The loops are clipped to the current grid size, so Store never grows the table beyond it.
    for (int r = row; r <= std::min(row + current.AftersInRows, RowCount() - 1); ++r)
      for (int c = col; c <= std::min(col + current.AftersInCols, ColCount() - 1); ++c)
        if (c != col || r != row) Store(c, r, freed);
    for (int r = row; r <= row + current.AftersInRows; ++r)
      for (int c = col; c <= col + current.AftersInCols; ++c) RepaintCell(c, r);
  }
  if (makesUnion) {
    // Covered cells copy the head's colours and style, but their Afters fields hold the head's
    // column and row.
    TAboutCell covered = head;
    covered.CellType = ctDepend;
    covered.AftersInCols = col;
    covered.AftersInRows = row;
    for (int r = row; r <= lastRow; ++r)
      for (int c = col; c <= lastCol; ++c)
        if (c != col || r != row) Store(c, r, covered);
  }
  Store(col, row, head);
  // Trim runs after storing, since a dissolved union or a default request can leave default
  // entries behind.
  Trim();
  for (int r = row; r <= lastRow; ++r)
    for (int c = col; c <= lastCol; ++c) RepaintCell(c, r);
  viewport()->update();
}

void TCustomIxStringGrid::SetIndexedDrawing(bool on) {
  indexedDrawing_ = on;
  // Turning indexed drawing on switches the base grid's default drawing off, and SetDefaultDrawing
  // refuses to switch it back on while indexed drawing stays on.
  if (on) TStringGrid::SetDefaultDrawing(false);
  viewport()->update();
}

void TCustomIxStringGrid::SetDefaultDrawing(bool on) {
  if (on && indexedDrawing_)
    throw EInvalidIxOperation("It is enable to set DefaultDrawing into True when IndexedDrawing is in True");
  TStringGrid::SetDefaultDrawing(on);
}

void TCustomIxStringGrid::SetColCount(int count) {
  // Everything is checked before anything is cut. Any covered cell in a column to be removed
  // throws, which refuses both cutting a union and removing one whole.
  for (int r = 0; r < static_cast<int>(options_.size()); ++r)
    for (int c = count; c < static_cast<int>(options_[r].size()); ++c)
      if (options_[r][c].CellType == ctDepend) DenyAffectingUnion(options_[r][c], c, r);
  for (auto& line : options_)
    if (static_cast<int>(line.size()) > count) line.resize(std::max(0, count));
  Trim();
  TStringGrid::SetColCount(count);
}

void TCustomIxStringGrid::SetRowCount(int count) {
  for (int r = std::max(0, count); r < static_cast<int>(options_.size()); ++r)
    for (int c = 0; c < static_cast<int>(options_[r].size()); ++c)
      if (options_[r][c].CellType == ctDepend) DenyAffectingUnion(options_[r][c], c, r);
  if (static_cast<int>(options_.size()) > count) options_.resize(std::max(0, count));
  Trim();
  TStringGrid::SetRowCount(count);
}

void TCustomIxStringGrid::DenyMovingUnions(int fromRow) const {
  // A covered cell names its head by position: rows that move would lose their union.
  for (int r = std::max(0, fromRow); r < static_cast<int>(options_.size()); ++r)
    for (int c = 0; c < static_cast<int>(options_[r].size()); ++c)
      if (options_[r][c].CellType == ctDepend || options_[r][c].IsUnionHead())
        DenyAffectingUnion(options_[r][c], c, r);
}

void TCustomIxStringGrid::InsertRows(int row, int count) {
  // Inserting or deleting at a row refuses whenever any head or covered cell lies at or below that
  // row, because those rows would shift.
  if (count > 0) DenyMovingUnions(row);
  // Rows past the end of the table need no entries, since they read as defaults anyway.
  if (count > 0 && row < static_cast<int>(options_.size()))
    options_.insert(options_.begin() + std::max(0, row), count, std::vector<TAboutCell>());
  TStringGrid::InsertRows(row, count);
}

void TCustomIxStringGrid::DeleteRows(int row, int count) {
  if (count > 0) DenyMovingUnions(row);
  // Only the stored part of the range is erased, while the base grid still deletes the full count.
  if (count > 0 && row >= 0 && row < static_cast<int>(options_.size()))
    options_.erase(options_.begin() + row, options_.begin() + std::min<int>(row + count, options_.size()));
  Trim();
  TStringGrid::DeleteRows(row, count);
}

void TCustomIxStringGrid::CheckAreaChange(bool columns, int from, int to) const {
  // The columns (or rows) that move between the fixed and the scrolling area must not hold a part
  // of a union: a covered cell, or a head whose union would then straddle the border.
  const int first = std::min(from, to), last = std::max(from, to) - 1;
  // Example: moving FixedCols from 1 to 3 checks columns 1 and 2, the only ones that change area.
  for (int r = 0; r < static_cast<int>(options_.size()); ++r)
    for (int c = 0; c < static_cast<int>(options_[r].size()); ++c) {
      const int position = columns ? c : r;
      if (position < first || position > last) continue;
      const TAboutCell& cell = options_[r][c];
      if (cell.CellType == ctDepend || cell.IsUnionHead()) DenyAffectingUnion(cell, c, r);
    }
}

void TCustomIxStringGrid::SetFixedCols(int count) {
  CheckAreaChange(true, FixedCols(), count);
  TStringGrid::SetFixedCols(count);
}

void TCustomIxStringGrid::SetFixedRows(int count) {
  CheckAreaChange(false, FixedRows(), count);
  TStringGrid::SetFixedRows(count);
}

QRect TCustomIxStringGrid::UnionRect(int col, int row) const {
  TAboutCell cell = AboutCells(col, row);
  if (cell.CellType == ctDepend) {
    col = cell.AftersInCols;
    row = cell.AftersInRows;
    cell = AboutCells(col, row);
  }
  QRect rect = VirtualCellRect(col, row);
  // Each further column adds its width plus one grid line, clipped at the grid's last column; rows
  // extend the bottom the same way.
  for (int c = col + 1; c <= std::min(col + cell.AftersInCols, ColCount() - 1); ++c)
    rect.setRight(rect.right() + GridLineWidth + ShownColWidth(c));
  for (int r = row + 1; r <= std::min(row + cell.AftersInRows, RowCount() - 1); ++r)
    rect.setBottom(rect.bottom() + GridLineWidth + RowHeights(r));
  return rect;
}

void TCustomIxStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) {
  if (!indexedDrawing_) {
    TStringGrid::DrawCell(painter, col, row, rect, state);
    return;
  }
  // A covered cell paints its head's union (so a union stays whole when its head scrolls away).
  const TAboutCell own = AboutCells(col, row);
  int headCol = col, headRow = row;
  if (own.CellType == ctDepend) {
    headCol = own.AftersInCols;
    headRow = own.AftersInRows;
  }
  const TAboutCell head = AboutCells(headCol, headRow);
  // UnionRect resolves a covered cell to its head, so every cell of a union gets the same area.
  const QRect area = UnionRect(col, row);

  painter.save();
  painter.setBrush(head.BrushColor);
  painter.setPen(QColor(128, 128, 128));
  // The outline is moved one pixel up and left so it overlaps the grid line.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));

  painter.setFont(WithStyle(font(), head.FontStyle));
  painter.setPen(head.FontColor);
  TPainterTextCanvas canvas(painter);
  const std::string text = StdStr(Cells(headCol, headRow));
  // The text is centred in the whole union, not in the single cell.
  const int x = area.left() + (area.width() - draw_->TextWidth(canvas, text)) / 2;
  const int y = area.top() + (area.height() - draw_->TextHeight(canvas, text)) / 2;
  draw_->TextOut(canvas, x, y, text);

  const bool merged = own.CellType == ctDepend || own.IsUnionHead();
  // Only plain cells get the selection or focus frame; cells of a union never show one.
  if (!merged && (state & (gdSelected | gdFocused))) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(hasFocus() ? QColor(Qt::black) : QColor(160, 160, 164));
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
  }
  painter.restore();
  // The handler receives the cell's own rect, not the union's, and runs after the built-in
  // painting.
  if (OnDrawCell) OnDrawCell(painter, col, row, rect, state);
}
