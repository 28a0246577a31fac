#pragma once
// The grid of active IEC parameters of a list sent on increments: send mode and increment.
#include "gui/iec/IECActiveParamGrid.h"

class TIECActiveParamIncrementGrid : public TIECActiveParamGrid {
  Q_OBJECT
 public:
  explicit TIECActiveParamIncrementGrid(QWidget* parent = nullptr);
  TEditorKind EditorKind(const TCustomIECParam& param, int col) const override;
  QStringList ModeNames() const override;
  void SetCommonValues() override;
  void SetCommonMode(int mode) override;

 protected:
  QStringList Headings() const override;
  QString CellText(const TCustomIECParam& param, int col) const override;
  int CurrentMode(const TCustomIECParam& param) const override;
  std::string StoreNumber(TCustomIECParam& param, int col, const QString& text) override;
  std::string StoreMode(TCustomIECParam& param, int mode) override;
};
