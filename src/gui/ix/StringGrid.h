#pragma once
// A string grid: a table of text cells with fixed (heading) rows and columns that stay in place
// while the rest scrolls cell by cell, a current cell, optional whole-row selection and optional
// in-place editing. Cells are drawn by the grid or by the owner's drawing handler.
#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;

enum TGridOption : uint32_t {
  goRowSelect = 1u << 0,          // the whole row of the current cell is selected
  goEditing = 1u << 1,            // non-fixed cells can be edited in place
  goRangeSelect = 1u << 2,        // Shift with the mouse or the arrows selects a range
  goDrawFocusSelected = 1u << 3,  // the focused cell is drawn selected too
  goColSizing = 1u << 4,          // column borders in the fixed rows can be dragged
};

// How a cell is drawn.
enum TGridDrawState : uint32_t { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };

// A rectangle of cells, inclusive.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  bool operator==(const TGridRect&) const = default;
};

class TStringGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TStringGrid(QWidget* parent = nullptr);
  ~TStringGrid() override;

  int ColCount() const { return colCount_; }
  virtual void SetColCount(int count);
  int RowCount() const { return rowCount_; }
  virtual void SetRowCount(int count);
  // Inserts `count` empty rows before `row`, or removes `count` rows from `row`; the rows below
  // move (no cell text is copied, so a run of insertions stays cheap).
  virtual void InsertRows(int row, int count);
  virtual void DeleteRows(int row, int count);
  int FixedCols() const { return fixedCols_; }
  virtual void SetFixedCols(int count);
  int FixedRows() const { return fixedRows_; }
  virtual void SetFixedRows(int count);

  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);  // every column
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);  // every row
  // The widths the owner (or the user's drag) set; a grid wider than their sum shows its columns
  // wider, each in proportion to its set width (ShownColWidth).
  int ColWidths(int col) const { return colWidths_.at(col); }
  void SetColWidths(int col, int width);
  int ShownColWidth(int col) const { return shownWidths_.at(col); }
  int RowHeights(int row) const { return rowHeights_.at(row); }
  void SetRowHeights(int row, int height);
  static constexpr int GridLineWidth = 1;

  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // Sets every cell outside the fixed rows and columns to the empty text.
  void ClearCells();

  uint32_t Options() const { return options_; }
  void SetOptions(uint32_t options);

  // The current cell (never a fixed one while non-fixed cells exist).
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell there when the grid lets it (SelectCell), scrolling it into view.
  bool FocusCell(int col, int row);
  TGridRect Selection() const;
  // Selects a range (with goRangeSelect); the current cell goes to its bottom-right corner.
  void SetSelection(const TGridRect& range);

  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int col);
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);

  // The rectangle of a cell in viewport coordinates, without its grid lines; empty when the cell is
  // not in view.
  QRect CellRect(int col, int row) const;
  // The same wherever the cell is, in view or scrolled out (fixed cells never scroll).
  QRect VirtualCellRect(int col, int row) const;
  bool MouseToCell(const QPoint& viewportPos, int& col, int& row) const;

  // With DefaultDrawing the grid fills each cell and draws its text; OnDrawCell, when set, is
  // called for every cell after that (or alone without DefaultDrawing).
  bool DefaultDrawing() const { return defaultDrawing_; }
  virtual void SetDefaultDrawing(bool on);
  std::function<void(QPainter& painter, int col, int row, const QRect& rect, uint32_t state)> OnDrawCell;
  // May refuse a cell as the current one.
  std::function<bool(int col, int row)> OnSelectCell;
  // Characters typed into the cell editor; false discards the character.
  std::function<bool(QChar ch)> OnEditKeyFilter;

  bool EditorVisible() const;
  QLineEdit* Editor() const { return editor_; }
  // Opens the editor on the current cell (with goEditing, on a non-fixed cell).
  void ShowEditor(const QString& initialText, bool selectAll);
  // Stores the editor's text into the cell and closes it.
  void CommitEditor();
  void CancelEditor();

 signals:
  void CurrentCellChanged(int col, int row);
  void CellDoubleClicked(int col, int row);
  void CellClicked(int col, int row, Qt::MouseButton button);
  // The editor's text was stored into the cell.
  void CellEdited(int col, int row);

 protected:
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state);
  virtual bool SelectCell(int col, int row);
  // What the editor stores (the cell's text by default).
  virtual void SetEditText(int col, int row, const QString& text);
  void RepaintCell(int col, int row);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QSize sizeHint() const override;

 private:
  int FixedWidth() const;
  int FixedHeight() const;
  int MaxLeftCol() const;
  int MaxTopRow() const;
  void UpdateScrollBars();
  void Resize(int cols, int rows);
  void ClampCurrent();
  void ScrollInView(int col, int row);
  void MoveCurrent(int col, int row, bool extend);
  void DefaultDraw(QPainter& painter, int col, int row, const QRect& rect, uint32_t state);
  // The column whose right border is under the point in a fixed row (goColSizing); -1 if none.
  int SizingColumnAt(const QPoint& viewportPos) const;
  // Shares the room right of the set widths out among the columns.
  void FitColumns();
  // Sets a column's width so that it shows `width` pixels wide (used by the user's drag).
  void SetShownColWidth(int col, int width);

  int colCount_ = 5, rowCount_ = 5, fixedCols_ = 1, fixedRows_ = 1;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24;
  std::vector<int> colWidths_, shownWidths_, rowHeights_;
  std::vector<std::vector<QString>> cells_;  // [row][col]
  uint32_t options_ = 0;
  bool defaultDrawing_ = true;
  int col_ = 1, row_ = 1;
  int anchorCol_ = 1, anchorRow_ = 1;
  int leftCol_ = 1, topRow_ = 1;
  bool syncingBars_ = false;
  QLineEdit* editor_ = nullptr;
  int editCol_ = -1, editRow_ = -1;
  int sizingCol_ = -1, sizingStartX_ = 0, sizingStartWidth_ = 0;
};
