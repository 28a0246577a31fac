/*
 * Builds the data frame: a group box holding a horizontal splitter with the folder tree on the
 * left and a parameter grid on the right. The constructor lays out only the box and the splitter.
 * The grid comes from the virtual CreateIECActiveParamGridObj, so each concrete frame calls Build
 * after the base constructor has finished. Build also ties the tree's bulk changes to the grid's
 * BeginUpdate/EndUpdate, so switching a folder rebuilds the grid once.
 */
#include "gui/iec/DataIECFrames.h"

#include <QGroupBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/common/Exceptions.h"
#include "gui/iec/IECParamTreeModel.h"

TDataCustomIECFrame::TDataCustomIECFrame(const TCustomIECParamList* list,
                                         const std::vector<TFolderParam*>* folders, QWidget* parent)
    : QWidget(parent), list_(list) {
  if (list == nullptr) throw Exception("Не задан список пар-ров");
  if (folders == nullptr) throw Exception("Не задана структура папок и пар-ров");
  // The vector of pointers is copied, so the frame keeps its own list while sharing the folder
  // objects.
  folders_ = *folders;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gbParams = new QGroupBox(QStringLiteral("Результаты измерений"), this);
  gbParams->setObjectName(QStringLiteral("gbParams"));
  layout->addWidget(gbParams);
  splitter = new QSplitter(Qt::Horizontal, gbParams);
  splitter->setObjectName(QStringLiteral("splParams"));
  auto* inner = new QVBoxLayout(gbParams);
  inner->addWidget(splitter);
}

TIECActiveParamGrid* TDataCustomIECFrame::CreateIECActiveParamGridObj() {
  // Reached only when a frame class does not override this; Build would then fail before any grid
  // exists.
  throw Exception("Ф-я CreateIECActiveParamGridObj обязательно д.б. замещена в потомках");
}

void TDataCustomIECFrame::Build() {
  tree_ = new TIECParamTreeView(splitter);
  grid_ = CreateIECActiveParamGridObj();
  splitter->addWidget(tree_);
  splitter->addWidget(grid_);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  // The starting widths are 380 and 560; the 2:3 stretch factors share any later resizing.
  splitter->setSizes({380, 560});
  tree_->SetRoots(folders_);
  grid_->Setup(*list_, folders_);
  // A folder switches its parameters as one change of the grid.
  tree_->OnBulkChange = [this](bool begin) {
    if (begin)
      grid_->BeginUpdate();
    else
      grid_->EndUpdate();
  };
}
