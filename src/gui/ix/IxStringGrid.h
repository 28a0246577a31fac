#pragma once
// A string grid whose cells carry their own colours and font style and may be merged into unions
// (a head cell spanning further columns and rows), with cells drawn as index markup centred in
// their union. Inconsistent merges are refused with EInvalidIxOperation.
#include <QColor>
#include <memory>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/names/IndexMarkup.h"
#include "gui/ix/StringGrid.h"

class EInvalidIxOperation : public Exception {
 public:
  using Exception::Exception;
};

enum TCellType : uint8_t { ctNormal = 0, ctDepend = 1 };

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TAboutCell {
  uint8_t CellType = ctNormal;
  int AftersInCols = 0;  // a head: further columns of its union; a ctDepend cell: its head's column
  int AftersInRows = 0;  // a head: further rows of its union; a ctDepend cell: its head's row
  QColor FontColor;
  QColor BrushColor;
  uint8_t FontStyle = 0;

  bool IsUnionHead() const { return CellType == ctNormal && (AftersInCols != 0 || AftersInRows != 0); }
  bool operator==(const TAboutCell&) const = default;
};

class TCustomIxStringGrid : public TStringGrid {
  Q_OBJECT

 public:
  explicit TCustomIxStringGrid(QWidget* parent = nullptr);
  ~TCustomIxStringGrid() override;

  // A cell never described reads as an ordinary cell in the grid's font colour and style and colour
  // (as they were when the grid was created).
  TAboutCell AboutCells(int col, int row) const;
  void SetAboutCells(int col, int row, const TAboutCell& cell);

  bool IndexedDrawing() const { return indexedDrawing_; }
  void SetIndexedDrawing(bool on);
  void SetDefaultDrawing(bool on) override;

  void SetColCount(int count) override;
  void SetRowCount(int count) override;
  // Described cells move with their rows; rows holding a union, or below one, cannot move.
  void InsertRows(int row, int count) override;
  void DeleteRows(int row, int count) override;
  void SetFixedCols(int count) override;
  void SetFixedRows(int count) override;

  TStringWithIndexesDraw& StringPresentOpt() const { return *draw_; }
  // The rectangle a cell is painted in: its union's, in viewport coordinates.
  QRect UnionRect(int col, int row) const;
  // Rows of the sparse option store (for tests of its trimming).
  int DescribedRowCount() const { return static_cast<int>(options_.size()); }

 protected:
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) override;

 private:
  TAboutCell DefaultCell() const;
  void Store(int col, int row, const TAboutCell& cell);
  void Trim();
  // Refuses a change of the fixed or scrolling area that would cut through a union.
  void CheckAreaChange(bool columns, int from, int to) const;
  void DenyMovingUnions(int fromRow) const;
  [[noreturn]] void DenyAffectingUnion(const TAboutCell& cell, int col, int row) const;

  std::unique_ptr<TStringWithIndexesDraw> draw_;
  bool indexedDrawing_ = false;
  std::vector<std::vector<TAboutCell>> options_;  // [row][col], trailing defaults trimmed
  QColor defaultFontColor_;
  QColor defaultBrushColor_;
  uint8_t defaultFontStyle_ = 0;
};

class TIxStringGrid : public TCustomIxStringGrid {
  Q_OBJECT
 public:
  using TCustomIxStringGrid::TCustomIxStringGrid;
};
