#pragma once
// "Телесигнализация" of "Импульсные входы/выходы": the conditions of each output ("Выход №1" ...
// "Выход №8") in a grid, and the panel "Условия работы выхода" in which a condition is put
// together (its quantity chosen from "Список возможных параметров") to be added, or to replace the
// selected row. Conditions the program does not know are listed as unknown and written back as
// read.
#include <array>

#include "core/domain/ImpulseIO.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class TIxEdit;
class TIxLabel;
class TIxStringGrid;

class TConfigImpulseIOTelealarmFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  // The grid's columns.
  enum TColumn : int {
    colNumber,
    colParameter,
    colModule,
    colPhase,
    colState1,
    colLower,
    colState2,
    colUpper,
    colState3,
    colLogChanges,
    colSign1,
    colSign2,
    ColumnCount
  };

  explicit TConfigImpulseIOTelealarmFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigImpulseIOTelealarmFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  const TAllOutsLogical& Logical() const { return logical_; }
  // The output shown (0 ... 7) and its selected condition (−1 for none).
  int Output() const { return output_; }
  int SelectedRow() const;
  void ShowOutput(int output);
  void SelectRow(int row);
  // The panel's quantity: a leaf of the conditions' selection tree (−1 clears it).
  void SetQuantity(int leaf);

  // "Добавить", "Изменить", "Удалить" and the quantity button ("..."), as the buttons run them.
  void AddCondition();
  void ChangeCondition();
  void DeleteCondition();
  void ChooseQuantity();

  QTabBar* tbOutputs;
  TIxStringGrid* grdConditions;
  QGroupBox* gbCondition;
  TIxLabel* lblParameter;
  QPushButton* btnQuantity;
  QLineEdit* edModule;
  QLineEdit* edPhase;
  QComboBox* cbState1;
  TIxEdit* edLower;
  QComboBox* cbState2;
  TIxEdit* edUpper;
  QComboBox* cbState3;
  QCheckBox* chkLogChanges;
  QCheckBox* chkSign1;
  QCheckBox* chkSign2;
  QPushButton* btnAdd;
  QPushButton* btnChange;
  QPushButton* btnDelete;

 private:
  void ShowGrid();
  // The selected row into the panel.
  void LoadRow(int row);
  // The panel's quantity with its module, phase and the controls that depend on its kind.
  void ShowQuantity();
  TOutLogicalFields PanelFields();
  void UpdateButtons();

  TAllOutsLogical logical_;
  int output_ = 0;
  // The panel's quantity: catalogue entry, group and phase.
  TOutLogicalFields quantity_;
  // The name of an unknown condition loaded into the panel.
  QString unknownText_;
  bool showing_ = false;
};
