#pragma once
// "Сброс максимумов" of "Счётчик": the maximum power of the day and of the billing period, for
// profiles A and B, as the meter measured them, and the flags that pick which of them a write
// resets.
#include <array>

#include "core/domain/MaxPower.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QMenu;
class QAction;
class TIxStringGrid;

class TConfigPowerResetFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  static constexpr int GridCount = 4;
  enum TColumn { colName, colDateTime, colValue, colUnit, colReset, ColumnCount };

  explicit TConfigPowerResetFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigPowerResetFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // Grids: profile A day, A billing period, B day, B billing period.
  std::array<TIxStringGrid*, GridCount> grdMaxPower{};
  bool ResetFlag(int grid, int quantity) const { return rows_[grid][quantity].Reset; }
  // A click in the "Сброс" column of a quantity row (row 1 .. 8) inverts its flag.
  void ToggleReset(int grid, int row);
  // "Вкл. все" and "вЫкл. все" of the grid's pop-up menu.
  void SetAllResets(int grid, bool on);
  QMenu* pmResets;
  QAction* actAllOn;
  QAction* actAllOff;

 private:
  struct TRow {
    double Value = 0;
    double DateTime = 0;
    bool Reset = false;
  };
  void ShowRow(int grid, int quantity);
  void CellClicked(int grid, int col, int row, Qt::MouseButton button);

  std::array<std::array<TRow, kMaxPowerQuantities>, GridCount> rows_{};
  int menuGrid_ = 0;
};
