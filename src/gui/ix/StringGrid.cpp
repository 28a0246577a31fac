/*
 * Implements the grid on a scroll area: cell texts in cells_ and set sizes in colWidths_ and
 * rowHeights_, which Resize, InsertRows and DeleteRows keep sized to the counts, and shownWidths_,
 * which FitColumns derives from the set widths and the viewport width. All geometry
 * (VirtualCellRect, MouseToCell, MaxLeftCol) works in shown widths, starting at the fixed band and
 * then at leftCol_ and topRow_. UpdateScrollBars clamps those two and pushes them into the bars,
 * and scrollContentsBy reads them back. Every change of the current cell goes through MoveCurrent.
 * paintEvent calls the virtual DrawCell for each visible cell, and a lazily made QLineEdit,
 * watched by eventFilter, does the in-place editing.
 */
#include "gui/ix/StringGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  // Sizes the vectors for the default 5 by 5 counts; until this runs they are empty and every
  // geometry method would index past them.
  Resize(colCount_, rowCount_);
}

TStringGrid::~TStringGrid() = default;

// Dimensions ----------------------------------------------------------------------------------

void TStringGrid::Resize(int cols, int rows) {
  // Negative counts become zero. Existing widths, heights and texts in the kept range survive, and
  // new columns and rows take the default sizes.
  colCount_ = std::max(0, cols);
  rowCount_ = std::max(0, rows);
  colWidths_.resize(colCount_, defaultColWidth_);
  // Must follow the resize of colWidths_, because FitColumns copies it into shownWidths_, which
  // geometry indexes by column.
  FitColumns();
  rowHeights_.resize(rowCount_, defaultRowHeight_);
  cells_.resize(rowCount_);
  for (auto& row : cells_) row.resize(colCount_);
  fixedCols_ = std::min(fixedCols_, colCount_);
  fixedRows_ = std::min(fixedRows_, rowCount_);
  // An open editor survives a resize unless its cell was cut off.
  if (EditorVisible() && (editCol_ >= colCount_ || editRow_ >= rowCount_)) CancelEditor();
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::InsertRows(int row, int count) {
  // The position is clamped before the count is checked, so any row past the end appends (row 10
  // of 5 rows inserts at 5). The fixed row count is not changed, so rows inserted at 0 enter the
  // fixed band.
  row = std::clamp(row, 0, rowCount_);
  if (count <= 0) return;
  // The editor remembers its cell by row index, which the insertion would shift, so it is closed
  // without storing its text.
  if (EditorVisible()) CancelEditor();
  cells_.insert(cells_.begin() + row, count, std::vector<QString>(colCount_));
  rowHeights_.insert(rowHeights_.begin() + row, count, defaultRowHeight_);
  rowCount_ += count;
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::DeleteRows(int row, int count) {
  if (row < 0 || row >= rowCount_) return;
  // The count is cut to the rows that are left (5 rows, DeleteRows(3, 10) removes rows 3 and 4); a
  // zero or negative count does nothing.
  count = std::min(count, rowCount_ - row);
  if (count <= 0) return;
  if (EditorVisible()) CancelEditor();
  cells_.erase(cells_.begin() + row, cells_.begin() + row + count);
  rowHeights_.erase(rowHeights_.begin() + row, rowHeights_.begin() + row + count);
  rowCount_ -= count;
  fixedRows_ = std::min(fixedRows_, rowCount_);
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetColCount(int count) { Resize(count, rowCount_); }
void TStringGrid::SetRowCount(int count) { Resize(colCount_, count); }

void TStringGrid::SetFixedCols(int count) {
  // Clamped to 0..ColCount, so every column can be fixed.
  fixedCols_ = std::clamp(count, 0, colCount_);
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, rowCount_);
  ClampCurrent();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  // Overwrites every column's set width, including widths the user dragged.
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  FitColumns();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetColWidths(int col, int width) {
  // at() throws std::out_of_range for a bad column, unlike Cells, which answers empty. A negative
  // width becomes 0, which the fitting and sizing code treat as a hidden column.
  colWidths_.at(col) = std::max(0, width);
  FitColumns();
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetRowHeights(int row, int height) {
  rowHeights_.at(row) = std::max(0, height);
  UpdateScrollBars();
  viewport()->update();
}

QString TStringGrid::Cells(int col, int row) const {
  // Out-of-range reads give the empty text, and out-of-range writes are ignored.
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  return cells_[row][col];
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  cells_[row][col] = text;
  RepaintCell(col, row);
}

void TStringGrid::ClearCells() {
  // The fixed headings keep their text.
  for (int r = fixedRows_; r < rowCount_; ++r)
    for (int c = fixedCols_; c < colCount_; ++c) cells_[r][c].clear();
  viewport()->update();
}

void TStringGrid::SetOptions(uint32_t options) {
  options_ = options;
  // The sizing cursor shows over a border without a button pressed.
  viewport()->setMouseTracking((options & goColSizing) != 0);
  viewport()->update();
}

void TStringGrid::SetDefaultDrawing(bool on) {
  defaultDrawing_ = on;
  viewport()->update();
}

// Geometry -----------------------------------------------------------------------------------

void TStringGrid::FitColumns() {
  // Example: viewport 200, set widths 50 and 100, so total 152 with lines, weight 150 and room 48.
  // Column 0 gets (48*50+75)/150 = 16 and shows 66. Column 1 gets 48-16 = 32 and shows 132. The
  // 198 pixels plus 2 lines fill the 200.
  shownWidths_ = colWidths_;
  int total = 0, weight = 0;
  for (int w : colWidths_) {
    total += w + GridLineWidth;
    weight += w;
  }
  // A grid wider than its columns shares the room out among them in proportion, so that a wide
  // window widens the columns instead of leaving an empty band on the right.
  const int room = viewport()->width() - total;
  // Without room the shown widths equal the set ones and the grid scrolls. A zero weight (all
  // columns hidden) would divide by zero.
  if (room <= 0 || weight <= 0) return;
  // Each column's share ends where its set widths so far end, rounded: the shares add up to the room.
  long long before = 0;
  int given = 0;
  for (size_t c = 0; c < shownWidths_.size(); ++c) {
    before += colWidths_[c];  // a hidden column (0) stays hidden
    // before is long long, so room*before is computed wide. The last column's upTo is exactly
    // room, since weight/2 < weight.
    const int upTo = static_cast<int>((room * before + weight / 2) / weight);
    shownWidths_[c] += upTo - given;
    given = upTo;
  }
}

// Inverts FitColumns, where a column shows about set*room/(set+others). Example: room 298, others
// 100, a wanted width of 149 gives set = 149*100/149 = 100. FitColumns then gives it 100 +
// (98*100+100)/200 = 149.
void TStringGrid::SetShownColWidth(int col, int width) {
  // The set width the grid shows as `width` once it shares out the room again: the other columns
  // keep their proportions and fill what is left.
  int others = 0, lines = 0;
  for (size_t c = 0; c < colWidths_.size(); ++c) {
    lines += GridLineWidth;
    if (static_cast<int>(c) != col) others += colWidths_[c];
  }
  const int room = viewport()->width() - lines;
  int set = width;
  // When the wanted width plus the other widths already fill the room, nothing is shared out, so
  // the set width is the shown one. The last test keeps the divisor positive.
  if (others > 0 && width + others < room && width < room)
    set = static_cast<int>(static_cast<long long>(width) * others / (room - width));
  // At least 1, because 0 would turn the dragged column into a hidden one.
  SetColWidths(col, std::max(1, set));
}

int TStringGrid::FixedWidth() const {
  int w = 0;
  for (int c = 0; c < fixedCols_; ++c) w += shownWidths_[c] + GridLineWidth;
  return w;
}

int TStringGrid::FixedHeight() const {
  int h = 0;
  for (int r = 0; r < fixedRows_; ++r) h += rowHeights_[r] + GridLineWidth;
  return h;
}

// The largest useful left column: walking back from the last column while each earlier one still
// fits whole after the fixed band. Example: 150 pixels free and scrolling widths 100, 60, 60 give
// 61+61 = 122, then 223 > 150, so the middle column is the limit. The last column counts even if
// it alone is wider than the room.
int TStringGrid::MaxLeftCol() const {
  if (colCount_ <= fixedCols_) return fixedCols_;
  const int avail = viewport()->width() - FixedWidth();
  int left = colCount_ - 1;
  int used = shownWidths_[left] + GridLineWidth;
  while (left - 1 >= fixedCols_ && used + shownWidths_[left - 1] + GridLineWidth <= avail) {
    --left;
    used += shownWidths_[left] + GridLineWidth;
  }
  return left;
}

int TStringGrid::MaxTopRow() const {
  // Like MaxLeftCol, for rows.
  if (rowCount_ <= fixedRows_) return fixedRows_;
  const int avail = viewport()->height() - FixedHeight();
  int top = rowCount_ - 1;
  int used = rowHeights_[top] + GridLineWidth;
  while (top - 1 >= fixedRows_ && used + rowHeights_[top - 1] + GridLineWidth <= avail) {
    --top;
    used += rowHeights_[top] + GridLineWidth;
  }
  return top;
}

// Fixed cells sit from 0. Cells from the first shown one on sit after the fixed band. Scrolled-out
// cells before it get positions counted back from the band's edge, so they lie left of or above
// it. Example: one fixed column of 64 and leftCol_ 3 with 64-pixel columns put column 2 at 0,
// column 1 at -65 and column 4 at 130.
QRect TStringGrid::VirtualCellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  auto position = [](int index, int fixed, int first, const std::vector<int>& sizes, int fixedExtent) {
    int p = 0;
    if (index < fixed) {
      for (int i = 0; i < index; ++i) p += sizes[i] + GridLineWidth;
    } else if (index >= first) {
      p = fixedExtent;
      for (int i = first; i < index; ++i) p += sizes[i] + GridLineWidth;
    } else {
      p = fixedExtent;
      for (int i = index; i < first; ++i) p -= sizes[i] + GridLineWidth;
    }
    return p;
  };
  const int x = position(col, fixedCols_, leftCol_, shownWidths_, FixedWidth());
  const int y = position(row, fixedRows_, topRow_, rowHeights_, FixedHeight());
  return QRect(x, y, shownWidths_[col], rowHeights_[row]);
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  // Cells scrolled out before the view, or starting past its right or bottom edge, are empty. A
  // cell partly in view is returned whole.
  if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
  const QRect r = VirtualCellRect(col, row);
  if (r.left() >= viewport()->width() || r.top() >= viewport()->height()) return {};
  return r;
}

// Each cell owns the grid line right of or below it. col and row are written even when the answer
// is false, except for points at negative coordinates.
bool TStringGrid::MouseToCell(const QPoint& pos, int& col, int& row) const {
  auto find = [](int p, int count, int fixed, int first, const std::vector<int>& sizes) {
    int edge = 0;
    for (int i = 0; i < fixed; ++i) {
      edge += sizes[i] + GridLineWidth;
      if (p < edge) return i;
    }
    for (int i = first; i < count; ++i) {
      edge += sizes[i] + GridLineWidth;
      if (p < edge) return i;
    }
    return -1;
  };
  if (pos.x() < 0 || pos.y() < 0) return false;
  col = find(pos.x(), colCount_, fixedCols_, leftCol_, shownWidths_);
  row = find(pos.y(), rowCount_, fixedRows_, topRow_, rowHeights_);
  return col >= 0 && row >= 0;
}

QSize TStringGrid::sizeHint() const {
  int w = 2 * frameWidth(), h = 2 * frameWidth();
  for (int c : colWidths_) w += c + GridLineWidth;
  for (int r : rowHeights_) h += r + GridLineWidth;
  // Uses the set widths, not the shown ones, so the hint does not grow with the current width; it
  // is capped at 800 by 600.
  return {std::min(w, 800), std::min(h, 600)};
}

// Scrolling ----------------------------------------------------------------------------------

void TStringGrid::UpdateScrollBars() {
  // Setting the bars' range and value makes the scroll area call scrollContentsBy. The flag makes
  // that call ignore the values, so they do not overwrite leftCol_ and topRow_ midway.
  syncingBars_ = true;
  const int maxLeft = MaxLeftCol();
  const int maxTop = MaxTopRow();
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, maxLeft));
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, maxTop));
  // Bar values count scrolling cells, so value 0 means the first column after the fixed ones.
  horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols_));
  horizontalScrollBar()->setPageStep(1);
  horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
  verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows_));
  // Roughly the rows per page at the default height plus a line: 225 free pixels with 24-pixel
  // rows give 9. PageUp and PageDown use the same step.
  verticalScrollBar()->setPageStep(
      std::max(1, (viewport()->height() - FixedHeight()) / (defaultRowHeight_ + 1)));
  verticalScrollBar()->setValue(topRow_ - fixedRows_);
  syncingBars_ = false;
}

void TStringGrid::scrollContentsBy(int, int) {
  if (syncingBars_) return;
  // The pixel deltas are ignored, because the view scrolls whole cells and is repainted fully.
  leftCol_ = fixedCols_ + horizontalScrollBar()->value();
  topRow_ = fixedRows_ + verticalScrollBar()->value();
  // The editor's geometry is set only when it opens, so it would stay over the old position of its
  // cell.
  if (EditorVisible()) CommitEditor();
  viewport()->update();
}

void TStringGrid::SetLeftCol(int col) {
  // Any value is taken; UpdateScrollBars clamps it.
  leftCol_ = col;
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::SetTopRow(int row) {
  topRow_ = row;
  UpdateScrollBars();
  viewport()->update();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new width changes the shared-out widths and so the scroll limits.
  FitColumns();
  UpdateScrollBars();
}

void TStringGrid::ScrollInView(int col, int row) {
  // Fixed columns and rows never need scrolling.
  if (col >= fixedCols_) {
    if (col < leftCol_) {
      leftCol_ = col;
    } else {
      // Move right until the whole column fits (or it is the first scrolling column).
      while (leftCol_ < col &&
             VirtualCellRect(col, fixedRows_ < rowCount_ ? fixedRows_ : 0).right() >= viewport()->width())
        ++leftCol_;
    }
  }
  if (row >= fixedRows_) {
    if (row < topRow_) {
      topRow_ = row;
    } else {
      while (topRow_ < row &&
             VirtualCellRect(fixedCols_ < colCount_ ? fixedCols_ : 0, row).bottom() >= viewport()->height())
        ++topRow_;
    }
  }
  UpdateScrollBars();
}

// Current cell and selection -----------------------------------------------------------------------

void TStringGrid::ClampCurrent() {
  // Keeps the current and anchor cells out of the fixed band when scrolling cells exist. With
  // every column fixed (3 columns, 3 fixed) the lower bound falls to the last column, 2. An empty
  // grid clamps to 0.
  const int minCol = std::min(fixedCols_, std::max(0, colCount_ - 1));
  const int minRow = std::min(fixedRows_, std::max(0, rowCount_ - 1));
  col_ = std::clamp(col_, minCol, std::max(minCol, colCount_ - 1));
  row_ = std::clamp(row_, minRow, std::max(minRow, rowCount_ - 1));
  anchorCol_ = std::clamp(anchorCol_, minCol, std::max(minCol, colCount_ - 1));
  anchorRow_ = std::clamp(anchorRow_, minRow, std::max(minRow, rowCount_ - 1));
}

// Without a handler every cell is accepted.
bool TStringGrid::SelectCell(int col, int row) { return OnSelectCell ? OnSelectCell(col, row) : true; }

bool TStringGrid::FocusCell(int col, int row) {
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return false;
  MoveCurrent(col, row, false);
  // False when SelectCell refused and the current cell stayed elsewhere; also true when the cell
  // already was current.
  return col_ == col && row_ == row;
}

TGridRect TStringGrid::Selection() const {
  // The anchor and the current cell are ordered into a rectangle, since the user may have extended
  // up or left.
  TGridRect r{std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
              std::max(anchorRow_, row_)};
  if (!(options_ & goRangeSelect)) r = {col_, row_, col_, row_};
  if (options_ & goRowSelect) {
    r.Left = fixedCols_;
    r.Right = colCount_ - 1;
  }
  return r;
}

void TStringGrid::SetSelection(const TGridRect& range) {
  // Stored regardless of goRangeSelect; without that option Selection ignores the anchor.
  anchorCol_ = range.Left;
  anchorRow_ = range.Top;
  col_ = range.Right;
  row_ = range.Bottom;
  ClampCurrent();
  viewport()->update();
}

void TStringGrid::MoveCurrent(int col, int row, bool extend) {
  // Moves past an edge stop at the last cell, so Down on the last row keeps the row.
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, fixedRows_, rowCount_ - 1);
  if (col < fixedCols_ || row < fixedRows_) return;
  // Reaching the same cell skips SelectCell and the signal, but a plain move still collapses the
  // anchor onto it and scrolls it into view.
  if (col == col_ && row == row_ && !(extend && (options_ & goRangeSelect))) {
    if (!extend) {
      anchorCol_ = col;
      anchorRow_ = row;
    }
    ScrollInView(col, row);
    viewport()->update();
    return;
  }
  // A refused cell changes nothing; an open editor stays open.
  if (!SelectCell(col, row)) return;
  // Stored before the current cell moves; the editor writes to the cell it was opened on.
  if (EditorVisible()) CommitEditor();
  col_ = col;
  row_ = row;
  // The anchor stays put only while extending a range, so Shift with the arrows grows the
  // selection from the same corner.
  if (!(extend && (options_ & goRangeSelect))) {
    anchorCol_ = col;
    anchorRow_ = row;
  }
  ScrollInView(col, row);
  viewport()->update();
  emit CurrentCellChanged(col, row);
}

// Painting -----------------------------------------------------------------------------------

void TStringGrid::RepaintCell(int col, int row) {
  // One pixel around the cell, so its grid lines and those of its left and upper neighbours are
  // redrawn.
  const QRect r = CellRect(col, row);
  if (!r.isEmpty()) viewport()->update(r.adjusted(-1, -1, 1, 1));
}

void TStringGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().brush(QPalette::Window));
  const TGridRect selection = Selection();
  // The editor's focus counts, so the current cell keeps its focused look while being edited.
  const bool focused = hasFocus() || (editor_ && editor_->hasFocus());
  const int width = viewport()->width();
  const int height = viewport()->height();
  const int fixedWidth = FixedWidth();
  const int fixedHeight = FixedHeight();

  auto paintArea = [&](int c0, int c1, int r0, int r1, const QRect& clip) {
    painter.save();
    painter.setClipRect(clip);
    for (int r = r0; r < r1; ++r) {
      // Each row's top is probed once so that rows below the viewport end the loop. The column is
      // capped because c0 equals ColCount when every column is fixed.
      const QRect probe = VirtualCellRect(std::min(c0, colCount_ - 1), r);
      if (probe.top() >= height) break;
      for (int c = c0; c < c1; ++c) {
        const QRect rect = VirtualCellRect(c, r);
        if (rect.left() >= width) break;
        // Grid lines right of and below the cell.
        painter.fillRect(QRect(rect.right() + 1, rect.top(), GridLineWidth, rect.height() + GridLineWidth),
                         palette().color(QPalette::Mid));
        painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), GridLineWidth),
                         palette().color(QPalette::Mid));
        uint32_t state = 0;
        if (c < fixedCols_ || r < fixedRows_) {
          state |= gdFixed;
        } else {
          const bool current = c == col_ && r == row_;
          if (current && focused) state |= gdFocused;
          // A focused current cell is not drawn selected unless the whole row is selected or
          // goDrawFocusSelected is set, so the focus frame shows on the base colour. Without focus
          // it is drawn selected.
          if (selection.Contains(c, r) &&
              (!current || (options_ & (goRowSelect | goDrawFocusSelected)) || !focused))
            state |= gdSelected;
        }
        painter.save();
        // A cell may draw at most one pixel outside itself and never into another band.
        painter.setClipRect(rect.adjusted(-1, -1, 1, 1).intersected(clip));
        DrawCell(painter, c, r, rect, state);
        painter.restore();
      }
    }
    painter.restore();
  };
  // An empty grid shows only the background.
  if (colCount_ == 0 || rowCount_ == 0) return;
  // Scrolling cells first, then the fixed bands over them.
  paintArea(leftCol_, colCount_, topRow_, rowCount_, QRect(fixedWidth, fixedHeight, width, height));
  paintArea(leftCol_, colCount_, 0, fixedRows_, QRect(fixedWidth, 0, width, fixedHeight));
  paintArea(0, fixedCols_, topRow_, rowCount_, QRect(0, fixedHeight, fixedWidth, height));
  paintArea(0, fixedCols_, 0, fixedRows_, QRect(0, 0, fixedWidth, fixedHeight));
}

void TStringGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) {
  // The handler runs after default drawing and so draws over it; without default drawing it must
  // fill the cell itself.
  if (defaultDrawing_) DefaultDraw(painter, col, row, rect, state);
  if (OnDrawCell) OnDrawCell(painter, col, row, rect, state);
}

void TStringGrid::DefaultDraw(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) {
  QColor background = palette().color(QPalette::Base);
  QColor text = palette().color(QPalette::Text);
  // Fixed colours win over selected ones, since fixed cells never get gdSelected.
  if (state & gdFixed) {
    background = palette().color(QPalette::Button);
    text = palette().color(QPalette::ButtonText);
  } else if (state & gdSelected) {
    background = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, background);
  painter.setPen(text);
  painter.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, Cells(col, row));
  if (state & gdFocused) {
    QPen pen(palette().color(QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

// Input --------------------------------------------------------------------------------------

int TStringGrid::SizingColumnAt(const QPoint& pos) const {
  // Only in fixed rows. Both the column under the point and the one left of it are tried, so a
  // border is caught from either side within 3 pixels: with a border at 130, a press at 132 in the
  // next column still finds the left one.
  if (!(options_ & goColSizing)) return -1;
  int col = 0, row = 0;
  if (!MouseToCell(pos, col, row) || row >= fixedRows_) return -1;
  for (int c : {col - 1, col}) {
    if (c < 0 || colWidths_[c] == 0) continue;  // a hidden column stays hidden
    const QRect r = CellRect(c, row);
    if (!r.isEmpty() && std::abs(pos.x() - (r.right() + 1)) <= 3) return c;
  }
  return -1;
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (sizingCol_ >= 0) {
    // The wanted width is the shown width at the press plus the pointer's travel, at least 4. It
    // goes through SetShownColWidth so that the border follows the pointer although the room is
    // shared out again.
    SetShownColWidth(sizingCol_, std::max(4, sizingStartWidth_ + pos.x() - sizingStartX_));
    return;
  }
  if (options_ & goColSizing)
    viewport()->setCursor(SizingColumnAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  sizingCol_ = -1;
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton) {
    const int sizing = SizingColumnAt(event->position().toPoint());
    // A press on a border starts a drag and neither moves the current cell nor emits CellClicked.
    if (sizing >= 0) {
      sizingCol_ = sizing;
      sizingStartX_ = event->position().toPoint().x();
      sizingStartWidth_ = shownWidths_[sizing];
      return;
    }
  }
  int col = 0, row = 0;
  if (!MouseToCell(event->position().toPoint(), col, row)) return;
  // Clicks on fixed cells only emit CellClicked. Shift extends only with the left button.
  if (col >= fixedCols_ && row >= fixedRows_ &&
      (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
    MoveCurrent(col, row, (event->modifiers() & Qt::ShiftModifier) && event->button() == Qt::LeftButton);
  emit CellClicked(col, row, event->button());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  int col = 0, row = 0;
  if (!MouseToCell(event->position().toPoint(), col, row)) return;
  emit CellDoubleClicked(col, row);
  // The press before the double click has normally made the clicked cell current, so a double
  // click on an editable cell opens its editor with all text selected.
  if ((options_ & goEditing) && col == col_ && row == row_ && col >= fixedCols_ && row >= fixedRows_)
    ShowEditor(Cells(col, row), true);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const int page = std::max(1, verticalScrollBar()->pageStep());
  switch (event->key()) {
    case Qt::Key_Left:
      // In row selection the current column stays, since the whole row is selected anyway.
      MoveCurrent((options_ & goRowSelect) ? col_ : col_ - 1, row_, extend);
      return;
    case Qt::Key_Right:
      MoveCurrent((options_ & goRowSelect) ? col_ : col_ + 1, row_, extend);
      return;
    case Qt::Key_Up:
      MoveCurrent(col_, row_ - 1, extend);
      return;
    case Qt::Key_Down:
      MoveCurrent(col_, row_ + 1, extend);
      return;
    case Qt::Key_PageUp:
      MoveCurrent(col_, row_ - page, extend);
      return;
    case Qt::Key_PageDown:
      MoveCurrent(col_, row_ + page, extend);
      return;
    case Qt::Key_Home:
      if (event->modifiers() & Qt::ControlModifier)
        MoveCurrent(col_, fixedRows_, extend);
      else
        MoveCurrent(fixedCols_, row_, extend);
      return;
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier)
        MoveCurrent(col_, rowCount_ - 1, extend);
      else
        MoveCurrent(colCount_ - 1, row_, extend);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
      if (options_ & goEditing) ShowEditor(Cells(col_, row_), true);
      return;
    default:
      break;
  }
  const QString text = event->text();
  // A printable character opens the editor with just that character, replacing the cell's text,
  // unless OnEditKeyFilter refuses it.
  if ((options_ & goEditing) && text.size() == 1 && text.at(0).isPrint()) {
    if (!OnEditKeyFilter || OnEditKeyFilter(text.at(0))) ShowEditor(text, false);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// Editing ------------------------------------------------------------------------------------

bool TStringGrid::EditorVisible() const { return editor_ != nullptr && editor_->isVisible(); }

void TStringGrid::ShowEditor(const QString& initialText, bool selectAll) {
  if (!(options_ & goEditing) || col_ < fixedCols_ || row_ < fixedRows_) return;
  // Made on first use as a child of the viewport; the event filter lets the grid take Enter,
  // Escape, the vertical arrows and focus loss from it.
  if (editor_ == nullptr) {
    editor_ = new QLineEdit(viewport());
    editor_->setObjectName(QStringLiteral("InplaceEditor"));
    editor_->setFrame(false);
    editor_->installEventFilter(this);
  }
  // Must come before CellRect, which is empty for a cell out of view.
  ScrollInView(col_, row_);
  // The cell is remembered because the current cell can move before the text is stored.
  editCol_ = col_;
  editRow_ = row_;
  editor_->setGeometry(CellRect(col_, row_));
  editor_->setText(initialText);
  if (selectAll)
    editor_->selectAll();
  else
    editor_->end(false);
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
}

void TStringGrid::SetEditText(int col, int row, const QString& text) { SetCells(col, row, text); }

void TStringGrid::CommitEditor() {
  if (!EditorVisible()) return;
  const int col = editCol_, row = editRow_;
  const QString text = editor_->text();
  // Hidden and unbound before storing: the focus loss the hiding can cause reaches eventFilter,
  // and because EditorVisible is then false it does not store the text a second time.
  editor_->hide();
  editCol_ = editRow_ = -1;
  // Virtual, so a subclass decides what the edited text becomes.
  SetEditText(col, row, text);
  emit CellEdited(col, row);
  setFocus(Qt::OtherFocusReason);
}

void TStringGrid::CancelEditor() {
  // The typed text is dropped; focus returns to the grid even if the editor was already hidden.
  if (editor_ == nullptr) return;
  editor_->hide();
  editCol_ = editRow_ = -1;
  setFocus(Qt::OtherFocusReason);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_) return QAbstractScrollArea::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        CommitEditor();
        return true;
      case Qt::Key_Escape:
        CancelEditor();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        CommitEditor();
        // Up and Down store the text and then move from the cell just edited, so typing a column
        // of values needs no Enter.
        MoveCurrent(col_, row_ + (key->key() == Qt::Key_Up ? -1 : 1), false);
        return true;
      default:
        break;
    }
    const QString text = key->text();
    // Only characters from code 32 up are filtered, so control keys such as Backspace always reach
    // the editor.
    if (OnEditKeyFilter && text.size() == 1 && text.at(0).unicode() >= 32 && !OnEditKeyFilter(text.at(0)))
      return true;
  } else if (event->type() == QEvent::FocusOut && EditorVisible()) {
    // Clicking elsewhere stores the text rather than losing it.
    CommitEditor();
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}
