/*
 * Builds the non-sinusoidality section: a total distortion limit group and two grids, harmonics
 * and interharmonics. Each grid has a normal row and a maximum row and one column per number.
 * Edits and grid cells are bound to limit parameters, and a typed cell is rewritten in its
 * standard text form when it is left. Through ListenTo the frame subscribes to the measuring
 * inputs frame. Each standard calculation it receives fills the total distortion boxes and the
 * harmonic columns from a computed table.
 */
#include "gui/sections/quality/ConfigAnharmonicityFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/params/ParameterIndexes.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/quality/LimitFields.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/services/Messages.h"

namespace {
constexpr int kHeadingWidth = 150;
constexpr int kCellWidth = 46;
constexpr int kRowHeight = 20;
}  // namespace

TConfigAnharmonicityFrame::TConfigAnharmonicityFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigAnharmonicityFrame"));
  QWidget* panel = ControlsPanel();
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* total = new QHBoxLayout;
  total->addWidget(NewLimitGroup(TotalDistortionGroups()[0], panel, edits_));
  total->addStretch(1);
  layout->addLayout(total);
  // NewLimitGroup files the group's edits by parameter. The first parameter is the maximum and the
  // next one is the normal value.
  edKUNormal = edits_.at(pi::AnharmonicityFirst + 1);
  edKUMaximum = edits_.at(pi::AnharmonicityFirst);
  edKUNormal->setObjectName(QStringLiteral("edKUNormal"));
  edKUMaximum->setObjectName(QStringLiteral("edKUMaximum"));

  // Each tuple names the member that receives the grid, the grid's description, the group caption
  // and the object name.
  for (auto [grid, desc, caption, name] :
       {std::tuple{&grdHarmonics, &HarmonicsGrid(), "Гармоники", "grdHarmonics"},
        std::tuple{&grdInterharmonics, &InterharmonicsGrid(), "Интергармоники", "grdInterharmonics"}}) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), panel);
    auto* boxLayout = new QVBoxLayout(box);
    *grid = NewGrid(*desc, name);
    (*grid)->setParent(box);
    boxLayout->addWidget(*grid);
    layout->addWidget(box);
  }
  layout->addStretch(1);
}

TIxStringGrid* TConfigAnharmonicityFrame::NewGrid(const THarmonicGridDesc& desc, const char* name) {
  auto* grid = Named(new TIxStringGrid, name);
  // The grid has one heading column plus one column per number. It has three rows: the numbers,
  // the normal limits and the maximum limits.
  grid->SetColCount(1 + desc.Columns);
  grid->SetRowCount(3);
  grid->SetFixedCols(1);
  grid->SetFixedRows(1);
  grid->SetDefaultColWidth(kCellWidth);
  grid->SetDefaultRowHeight(kRowHeight);
  grid->SetColWidths(0, kHeadingWidth);
  grid->SetIndexedDrawing(true);
  grid->SetOptions(grid->Options() | goEditing);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The long row of numbers scrolls sideways. The fixed height computed below includes room for
  // this bar.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The headings are greyed like the grid's other fixed cells elsewhere.
  TAboutCell fixed;
  fixed.FontColor = Qt::black;
  fixed.BrushColor = QColor(212, 208, 200);
  for (int r = 0; r < grid->RowCount(); ++r) grid->SetAboutCells(0, r, fixed);
  for (int c = 1; c < grid->ColCount(); ++c) grid->SetAboutCells(c, 0, fixed);
  grid->SetCells(0, 0, QStr(desc.Heading));
  grid->SetCells(0, 1, QStr(desc.NormalCaption));
  grid->SetCells(0, 2, QStr(desc.MaximumCaption));
  for (int c = 1; c <= desc.Columns; ++c) grid->SetCells(c, 0, QString::number(desc.FirstNumber + c - 1));
  // The height is the two frame widths, the scroll bar, and each row's height plus a grid line.
  // Example: three 20-pixel rows give 60 plus three lines, the bar and the frames.
  int height = 2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
  for (int r = 0; r < grid->RowCount(); ++r) height += grid->RowHeights(r) + TStringGrid::GridLineWidth;
  grid->setFixedHeight(height);
  // Digits and the decimal separator; the cell rule applies when a cell is left.
  grid->OnEditKeyFilter = [](QChar ch) { return IsNumberInputChar(ch.unicode()); };
  // The cell is parsed to a number and written back as text, so any entry ends up in one form.
  connect(grid, &TStringGrid::CellEdited, grid, [grid](int col, int row) {
    grid->SetCells(col, row, QStr(HarmonicCellText(HarmonicCellValue(StdStr(grid->Cells(col, row))))));
  });
  return grid;
}

TConfigAnharmonicityFrame::~TConfigAnharmonicityFrame() {
  // inputs_ is a QPointer, so if the inputs frame is destroyed first nothing is unregistered.
  if (inputs_) inputs_->Observers().Unregister(observerId_);
}

void TConfigAnharmonicityFrame::ListenTo(TConfigMeasuringEntriesFrame& inputs) {
  // Calling this again drops the earlier registration, so at most one callback stays registered.
  if (inputs_) inputs_->Observers().Unregister(observerId_);
  inputs_ = &inputs;
  // The callback holds a QPointer and does nothing once this frame is gone.
  QPointer<TConfigAnharmonicityFrame> self(this);
  observerId_ = inputs.RegisterStandardObserver([self](const TStandardCalculation& c) {
    if (self) self->CalculateStandard(c);
  });
}

QString TConfigAnharmonicityFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::Anharmonicity).Name);
}

void TConfigAnharmonicityFrame::AfterCreate() {
  TConfigAncestorSeparateFrame::AfterCreate();
  // Every data cell is first set to the text for 0. A fixed calculation for the 32144-2013
  // standard then fills in the defaults.
  for (TIxStringGrid* grid : {grdHarmonics, grdInterharmonics})
    for (int c = 1; c < grid->ColCount(); ++c)
      for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(c, r, QStr(HarmonicCellText(0)));
  CalculateStandard({true, true, StandardGost321442013, 1});
}

void TConfigAnharmonicityFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  for (auto [parameter, edit] : edits_) BindLimitEdit(*this, parameter, edit);
  for (auto [grid, desc] :
       {std::pair{grdHarmonics, &HarmonicsGrid()}, std::pair{grdInterharmonics, &InterharmonicsGrid()}})
    for (int number = desc->FirstNumber; number < desc->FirstNumber + desc->Columns; ++number) {
      // Number n goes to column 1 + n - FirstNumber. Example: the harmonics start at 2, so
      // harmonic 2 is column 1. Row 1 holds the normal limit and row 2 the maximum.
      BindLimitCell(*this, desc->NormalParameter(number), grid, Column(*desc, number), 1);
      BindLimitCell(*this, desc->MaximumParameter(number), grid, Column(*desc, number), 2);
    }
}

void TConfigAnharmonicityFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::Anharmonicity, operation);
}

void TConfigAnharmonicityFrame::CalculateStandard(const TStandardCalculation& c) {
  TAnharmonicityTable table;
  try {
    // A false result leaves every field as it is.
    if (!CalculateHarmonicLimits(c.Standard, c.Transformer, c.FourWire, static_cast<float>(c.Ratio), table))
      return;
  } catch (const EUnregisteredTranformationCoefficient& e) {
    ShowError(QString::fromUtf8(e.what()));
    return;
  }
  // Entry 0 of the table is the total distortion.
  edKUNormal->SetValue(table[0].Normal);
  edKUMaximum->SetValue(table[0].Maximum);
  const THarmonicGridDesc& desc = HarmonicsGrid();
  // Entry n - 1 holds harmonic n. Columns past AnharmonicityTableSize and the interharmonics grid
  // are not touched.
  for (int n = 2; n <= AnharmonicityTableSize; ++n) {
    grdHarmonics->SetCells(Column(desc, n), 1, QStr(HarmonicCellText(table[n - 1].Normal)));
    grdHarmonics->SetCells(Column(desc, n), 2, QStr(HarmonicCellText(table[n - 1].Maximum)));
  }
}
