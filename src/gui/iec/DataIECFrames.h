#pragma once
// The data frames of the IEC list sections: a group box "Результаты измерений" with the folder
// tree and, behind a splitter, the grid of active parameters of the list's kind.
#include <QWidget>
#include <vector>

#include "gui/iec/IECActiveParamGrid.h"
#include "gui/iec/IECActiveParamIncrementGrid.h"
#include "gui/iec/IECActiveParamLimitGrid.h"
#include "gui/iec/IECParamTreeView.h"

class QGroupBox;
class QSplitter;

class TDataCustomIECFrame : public QWidget {
  Q_OBJECT
 public:
  // Both lists are needed: "Не задан список пар-ров", "Не задана структура папок и пар-ров".
  TDataCustomIECFrame(const TCustomIECParamList* list, const std::vector<TFolderParam*>* folders,
                      QWidget* parent = nullptr);

  TIECActiveParamGrid* Grid() const { return grid_; }
  TIECParamTreeView* Tree() const { return tree_; }

  QGroupBox* gbParams;
  QSplitter* splitter;

 protected:
  // Creates the tree and the concrete frame's grid; the concrete frame's constructor calls it.
  void Build();
  virtual TIECActiveParamGrid* CreateIECActiveParamGridObj();

 private:
  const TCustomIECParamList* list_;
  std::vector<TFolderParam*> folders_;
  TIECParamTreeView* tree_ = nullptr;
  TIECActiveParamGrid* grid_ = nullptr;
};

#define KONFIG_IEC_DATA_FRAME(CLASS, GRID)                                            \
  class CLASS : public TDataCustomIECFrame {                                          \
   public:                                                                            \
    CLASS(const TCustomIECParamList* list, const std::vector<TFolderParam*>* folders, \
          QWidget* parent = nullptr)                                                  \
        : TDataCustomIECFrame(list, folders, parent) {                                \
      setObjectName(QStringLiteral(#CLASS));                                          \
      Build();                                                                        \
    }                                                                                 \
                                                                                      \
   protected:                                                                         \
    TIECActiveParamGrid* CreateIECActiveParamGridObj() override { return new GRID; }  \
  };
KONFIG_IEC_DATA_FRAME(TDataIECSimpleFrame, TIECActiveParamSimpleGrid)
KONFIG_IEC_DATA_FRAME(TDataIECLimitFrame, TIECActiveParamLimitGrid)
KONFIG_IEC_DATA_FRAME(TDataIECIncrementFrame, TIECActiveParamIncrementGrid)
#undef KONFIG_IEC_DATA_FRAME
