/*
 * Edits, for each impulse output, the list of conditions kept in logical_. A tab bar picks the
 * output, a grid lists that output's conditions, and a panel below holds the fields of one
 * condition. Selecting a row copies it into the panel through LoadRow. The buttons build a
 * condition from the panel with PanelFields, hand it to the output's list, then redraw the grid
 * and select the row the list reports. The quantity is kept in quantity_, apart from the other
 * controls; it is set from a grid row or from the selection dialog, and ShowQuantity then brings
 * the controls that depend on it in line. The showing_ flag silences the tab and grid signals
 * while the code itself moves the tab or the cursor, and the displayer binding reads and writes
 * logical_ as one record.
 */
#include "gui/sections/impulseio/ConfigImpulseIOTelealarmFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/CodeBox.h"
#include "gui/sections/impulseio/ImpulseQuantityForm.h"
#include "gui/services/FieldLooks.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

namespace {

// Column headings indexed by TColumn, so their order must follow the enum; the array is sized by
// ColumnCount.
constexpr const char* kColumns[TConfigImpulseIOTelealarmFrame::ColumnCount] = {
    "№",          "Параметр",           "Модуль",     "Фаза",
    "Состояние1", "Нижняя граница",     "Состояние2", "Верхняя граница",
    "Состояние3", "Протокол изменений", "Признак1",   "Признак2"};

// The two codes a state box offers, built once on first use and shared by every box.
const TCodeList& States() {
  static const TCodeList list = {{0, "0"}, {1, "1"}};
  return list;
}

// The cells of one condition, in column order after "№".
QStringList Cells(const TOneOutLogicalParam& c) {
  return {QStr(c.ParameterText()),  QStr(c.ModuleText()), QStr(c.PhaseText()),      QStr(c.State1Text()),
          QStr(c.LowerBoundText()), QStr(c.State2Text()), QStr(c.UpperBoundText()), QStr(c.State3Text()),
          QStr(c.LogChangesText()), QStr(c.Sign1Text()),  QStr(c.Sign2Text())};
}

}  // namespace

TConfigImpulseIOTelealarmFrame::TConfigImpulseIOTelealarmFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigImpulseIOTelealarmFrame"));
  QWidget* panel = ControlsPanel();

  tbOutputs = new QTabBar(panel);
  tbOutputs->setObjectName(QStringLiteral("tbOutputs"));
  tbOutputs->setExpanding(false);
  // Tab i is output i, counted from 0 and captioned from 1.
  for (int i = 0; i < ImpulseOutCount; ++i) tbOutputs->addTab(QStringLiteral("Выход №%1").arg(i + 1));

  grdConditions = new TIxStringGrid(panel);
  grdConditions->setObjectName(QStringLiteral("grdConditions"));
  grdConditions->SetColCount(ColumnCount);
  // A heading row and one body row; ShowGrid likewise keeps at least one body row, even for an
  // output with no conditions.
  grdConditions->SetRowCount(2);
  grdConditions->SetFixedRows(1);
  // Column 0 holds the condition's number and is fixed, which is why SelectRow puts the cursor on
  // colParameter.
  grdConditions->SetFixedCols(1);
  grdConditions->SetIndexedDrawing(true);
  grdConditions->SetOptions(goRowSelect | goColSizing);
  grdConditions->SetDefaultRowHeight(grdConditions->fontMetrics().height() + 6);
  // The heading and a few conditions at least.
  grdConditions->setMinimumHeight(7 * (grdConditions->DefaultRowHeight() + TStringGrid::GridLineWidth));
  for (int c = 0; c < ColumnCount; ++c) grdConditions->SetCells(c, 0, QString::fromUtf8(kColumns[c]));
  // The selected condition's row stands out whether the grid has the focus or not.
  grdConditions->OnDrawCell = [this](QPainter& painter, int, int row, const QRect& rect, uint32_t state) {
    // Fixed cells are left to the grid. Grid row r shows condition r − 1, so only the row of
    // SelectedRow() is tinted, and no row is tinted when it returns −1.
    if ((state & gdFixed) || row - 1 != SelectedRow()) return;
    QColor highlight = palette().color(QPalette::Highlight);
    // A translucent fill keeps the cell's text readable over the highlight colour.
    highlight.setAlpha(60);
    painter.fillRect(rect, highlight);
  };

  gbCondition = new QGroupBox(QStringLiteral("Условия работы выхода"), panel);
  gbCondition->setObjectName(QStringLiteral("gbCondition"));
  auto* quantityForm = new QFormLayout;
  {
    lblParameter = new TIxLabel(gbCondition);
    lblParameter->setObjectName(QStringLiteral("lblParameter"));
    lblParameter->setFrameShape(QFrame::StyledPanel);
    lblParameter->setMinimumWidth(200);
    btnQuantity = new QPushButton(QStringLiteral("..."), gbCondition);
    btnQuantity->setObjectName(QStringLiteral("btnQuantity"));
    btnQuantity->setToolTip(QStringLiteral("Список возможных параметров"));
    btnQuantity->setFixedWidth(btnQuantity->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    auto* row = new QHBoxLayout;
    row->addWidget(lblParameter, 1);
    row->addWidget(btnQuantity);
    quantityForm->addRow(QStringLiteral("Параметр"), row);
    edModule = new QLineEdit(gbCondition);
    edModule->setObjectName(QStringLiteral("edModule"));
    LookReadOnly(edModule);
    quantityForm->addRow(QStringLiteral("Модуль"), edModule);
    edPhase = new QLineEdit(gbCondition);
    edPhase->setObjectName(QStringLiteral("edPhase"));
    LookReadOnly(edPhase);
    quantityForm->addRow(QStringLiteral("Фаза"), edPhase);
  }
  auto* statesForm = new QFormLayout;
  {
    const auto state = [&](QComboBox*& box, const char* name, const char* caption) {
      box = Named(new QComboBox(gbCondition), name);
      // A two-line caption gives only its first line to the accessible name.
      box->setAccessibleName(QString::fromUtf8(caption).section(QLatin1Char('\n'), 0, 0));
      // A new box starts on code 1.
      FillCodeBox(box, States(), 1);
      statesForm->addRow(QString::fromUtf8(caption), box);
    };
    const auto bound = [&](TIxEdit*& edit, const char* name, const char* caption) {
      edit = Named(new TIxEdit(gbCondition), name);
      edit->SetPositiveValueSign(false);
      edit->SetSymbolsAfterDecimal(4);
      edit->SetValue(0);
      // Sized for a seven-digit negative bound with four decimals, plus 12 pixels.
      edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-2000000,0000")) + 12);
      statesForm->addRow(QString::fromUtf8(caption), edit);
    };
    state(cbState1, "cbState1", "Состояние1 (при переходе\nнижней границы)");
    bound(edLower, "edLower", "Нижняя граница");
    state(cbState2, "cbState2", "Состояние2 (между границами)");
    bound(edUpper, "edUpper", "Верхняя граница");
    state(cbState3, "cbState3", "Состояние3 (при переходе\nверхней границы)");
  }
  auto* flags = new QVBoxLayout;
  {
    const auto box = [&](QCheckBox*& check, const char* name, const char* caption) {
      check = Named(new QCheckBox(QString::fromUtf8(caption), gbCondition), name);
      flags->addWidget(check);
    };
    box(chkLogChanges, "chkLogChanges", "Запись изменения состояния в протокол");
    box(chkSign1, "chkSign1", "Признак1 (отрицания условия)");
    box(chkSign2, "chkSign2", "Признак2 (отрицания дизъюнкции всех условий)");
    flags->addStretch(1);
  }
  auto* buttons = new QVBoxLayout;
  {
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
      b = Named(new QPushButton(QString::fromUtf8(caption), gbCondition), name);
      buttons->addWidget(b);
    };
    button(btnAdd, "btnAdd", "Добавить");
    button(btnChange, "btnChange", "Изменить");
    button(btnDelete, "btnDelete", "Удалить");
    buttons->addStretch(1);
  }
  // The quantity with the flags under it, the states and bounds, the buttons.
  auto* left = new QVBoxLayout;
  left->addLayout(quantityForm);
  left->addLayout(flags);
  auto* conditionLayout = new QHBoxLayout(gbCondition);
  conditionLayout->addLayout(left, 1);
  conditionLayout->addSpacing(16);
  conditionLayout->addLayout(statesForm);
  conditionLayout->addSpacing(16);
  conditionLayout->addLayout(buttons);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tbOutputs);
  layout->addWidget(grdConditions, 1);
  layout->addSpacing(6);
  layout->addWidget(gbCondition);

  connect(tbOutputs, &QTabBar::currentChanged, this, [this](int i) {
    // showing_ is set while ShowOutput moves the tab itself, which keeps this handler from
    // re-entering ShowOutput; −1 arrives when the bar has no current tab.
    if (!showing_ && i >= 0) ShowOutput(i);
  });
  connect(grdConditions, &TStringGrid::CurrentCellChanged, this, [this](int, int row) {
    // Grid row 1 is condition 0. LoadRow ignores the heading row and the empty placeholder row,
    // since both fall outside the list.
    if (!showing_) LoadRow(row - 1);
  });
  connect(btnQuantity, &QPushButton::clicked, this, &TConfigImpulseIOTelealarmFrame::ChooseQuantity);
  connect(btnAdd, &QPushButton::clicked, this, &TConfigImpulseIOTelealarmFrame::AddCondition);
  connect(btnChange, &QPushButton::clicked, this, &TConfigImpulseIOTelealarmFrame::ChangeCondition);
  connect(btnDelete, &QPushButton::clicked, this, &TConfigImpulseIOTelealarmFrame::DeleteCondition);

  // The panel is shown before the first output so that its quantity-dependent controls are set
  // even when output 0 has no condition to load.
  ShowQuantity();
  ShowOutput(0);
}

QString TConfigImpulseIOTelealarmFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::ImpulseIOTelealarm).Name);
}

int TConfigImpulseIOTelealarmFrame::SelectedRow() const {
  // Maps the grid cursor to a condition index, so row 1 gives 0. The heading row and the
  // placeholder row of an empty output both give −1.
  const int row = grdConditions->Row() - 1;
  return row >= 0 && row < logical_.Items(output_).Count() ? row : -1;
}

void TConfigImpulseIOTelealarmFrame::ShowOutput(int output) {
  output_ = output;
  showing_ = true;
  // Set under showing_ so that currentChanged does not call ShowOutput again.
  tbOutputs->setCurrentIndex(output);
  showing_ = false;
  ShowGrid();
  // The first condition is selected and loaded; an empty output selects nothing and leaves the
  // panel as it was.
  SelectRow(logical_.Items(output_).Count() > 0 ? 0 : -1);
}

void TConfigImpulseIOTelealarmFrame::ShowGrid() {
  const TOneOutLogical& out = logical_.Items(output_);
  // The row-count change and the clearing below could move the cursor; showing_ keeps that from
  // loading a row through CurrentCellChanged.
  showing_ = true;
  // A heading row plus one row per condition, but at least one body row: 3 conditions give 4 rows,
  // and none give 2.
  grdConditions->SetRowCount(1 + std::max(1, out.Count()));
  grdConditions->ClearCells();
  // Every column as wide as its heading or its widest cell (unknown conditions are named at length).
  const QFontMetrics metrics = grdConditions->fontMetrics();
  std::array<int, ColumnCount> widths{};
  // Widths start from the headings' text widths.
  for (int c = 0; c < ColumnCount; ++c) widths[c] = metrics.horizontalAdvance(QString::fromUtf8(kColumns[c]));
  for (int i = 0; i < out.Count(); ++i) {
    grdConditions->SetCells(colNumber, i + 1, QString::number(i + 1));
    const QStringList cells = Cells(out.Items(i));
    for (int c = 0; c < cells.size(); ++c) {
      // cells[0] goes to colParameter, so cell c lands in column colParameter + c.
      grdConditions->SetCells(colParameter + c, i + 1, cells[c]);
      widths[colParameter + c] = std::max(widths[colParameter + c], metrics.horizontalAdvance(cells[c]));
    }
  }
  // The number column is fixed, which clearing leaves alone: an empty list shows no number.
  if (out.Count() == 0) grdConditions->SetCells(colNumber, 1, QString());
  // 14 pixels of padding are added to each measured width.
  for (int c = 0; c < ColumnCount; ++c) grdConditions->SetColWidths(c, widths[c] + 14);
  showing_ = false;
  grdConditions->viewport()->update();
  // The row count may have changed, so Add, Change and Delete are re-evaluated.
  UpdateButtons();
}

void TConfigImpulseIOTelealarmFrame::SelectRow(int row) {
  // An out-of-range row, such as −1, moves nothing and keeps the panel's contents.
  if (row >= 0 && row < logical_.Items(output_).Count()) {
    showing_ = true;
    // The signal is muted and LoadRow is called directly, so the row is loaded exactly once, even
    // when the cursor was already on that cell and no signal would come.
    grdConditions->FocusCell(colParameter, row + 1);
    showing_ = false;
    LoadRow(row);
  }
  UpdateButtons();
}

void TConfigImpulseIOTelealarmFrame::LoadRow(int row) {
  // The buttons are updated first so that they follow the cursor even when the row holds no
  // condition.
  UpdateButtons();
  if (row < 0 || row >= logical_.Items(output_).Count()) return;
  const TOneOutLogicalParam& c = logical_.Items(output_).Items(row);
  // Only the condition's fields part is copied into the panel's quantity.
  quantity_ = c;
  // An unknown condition's name is kept for ShowQuantity, which shows it in place of a catalogue
  // name.
  unknownText_ = c.IsUnknown() ? QStr(c.ParameterText()) : QString();
  ShowQuantity();
  // A state the meter holds beyond 0 and 1 is kept; its short caption fits the narrow list.
  const auto state = [](QComboBox* box, uint8_t value) {
    // For example, a held state of 2 is listed as "2 (неизвестно)".
    FillCodeBox(box, States(), value, QStringLiteral("%1 (неизвестно)").arg(value));
  };
  state(cbState1, c.State1);
  state(cbState2, c.State2);
  state(cbState3, c.State3);
  edLower->SetValue(c.LowerBound);
  edUpper->SetValue(c.UpperBound);
  // Logging is checked only for a pulse input, matching ShowQuantity, which has already enabled or
  // disabled the box.
  chkLogChanges->setChecked(c.IsPulseInput() && c.LogChanges);
  chkSign1->setChecked(c.Sign1);
  chkSign2->setChecked(c.Sign2);
}

void TConfigImpulseIOTelealarmFrame::SetQuantity(int leaf) {
  const TParamTreeShape& shape = TImpulseQuantityForm::Shape();
  // A negative index or an inner node of the tree clears the catalogue entry; group and phase keep
  // their previous values.
  if (leaf < 0 || !shape.IsLeaf(leaf)) {
    quantity_.Quantity = nullptr;
  } else {
    const TParamTreeShape::TNode& node = shape.Node(leaf);
    quantity_.Quantity = node.Desc;
    quantity_.Group = node.Measurer;
    quantity_.Phase = node.Phase;
  }
  // A chosen or cleared quantity replaces the name of any unknown condition.
  unknownText_.clear();
  ShowQuantity();
}

void TConfigImpulseIOTelealarmFrame::ShowQuantity() {
  TOneOutLogicalParam shown;
  // A temporary condition carrying the panel's fields yields the same texts the grid shows.
  static_cast<TOutLogicalFields&>(shown) = quantity_;
  const bool known = quantity_.Quantity != nullptr;
  lblParameter->setText(known ? QStr(shown.ParameterText()) : unknownText_);
  // With no catalogue entry and no unknown name, the module and phase are left blank rather than
  // showing the texts of an empty quantity.
  edModule->setText(known || !unknownText_.isEmpty() ? QStr(shown.ModuleText()) : QString());
  edPhase->setText(known || !unknownText_.isEmpty() ? QStr(shown.PhaseText()) : QString());
  const bool pulse = known && shown.IsPulseInput();
  // A pulse input has no state between its bounds, logs its changes if asked, and counts whole pulses.
  cbState2->setEnabled(!pulse);
  chkLogChanges->setEnabled(pulse);
  if (!pulse) chkLogChanges->setChecked(false);
  // For example, switching from a pulse input to another quantity turns the bounds back to 4
  // decimals and re-enables cbState2.
  for (TIxEdit* edit : {edLower, edUpper}) edit->SetSymbolsAfterDecimal(pulse ? 0 : 4);
}

TOutLogicalFields TConfigImpulseIOTelealarmFrame::PanelFields() {
  // The quantity's fields come from quantity_, and the rest from the controls as they stand.
  TOutLogicalFields f = quantity_;
  f.State1 = static_cast<uint8_t>(ChosenCode(cbState1));
  f.State2 = static_cast<uint8_t>(ChosenCode(cbState2));
  f.State3 = static_cast<uint8_t>(ChosenCode(cbState3));
  f.LowerBound = edLower->TakenValue();
  f.UpperBound = edUpper->TakenValue();
  f.LogChanges = chkLogChanges->isChecked();
  f.Sign1 = chkSign1->isChecked();
  f.Sign2 = chkSign2->isChecked();
  return f;
}

void TConfigImpulseIOTelealarmFrame::UpdateButtons() {
  // Whether another condition fits is left to the output's list.
  btnAdd->setEnabled(logical_.Items(output_).CanAdd());
  const bool selected = SelectedRow() >= 0;
  btnChange->setEnabled(selected);
  btnDelete->setEnabled(selected);
}

void TConfigImpulseIOTelealarmFrame::AddCondition() {
  // The list checks the new condition; on refusal its message is shown, and the grid and panel
  // stay as they were.
  const TConditionEdit edit = logical_.Items(output_).AddCondition(PanelFields());
  if (!edit.Done()) {
    ShowWarning(edit.Message);
    return;
  }
  ShowGrid();
  // The list reports where the condition went, and that row is selected.
  SelectRow(edit.Row);
}

void TConfigImpulseIOTelealarmFrame::ChangeCondition() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The selected row is replaced, subject to the same checks and outcome as AddCondition.
  const TConditionEdit edit = logical_.Items(output_).ChangeCondition(row, PanelFields());
  if (!edit.Done()) {
    ShowWarning(edit.Message);
    return;
  }
  ShowGrid();
  SelectRow(edit.Row);
}

void TConfigImpulseIOTelealarmFrame::DeleteCondition() {
  const int row = SelectedRow();
  if (row < 0 || AskYesNo("Выполнить удаление?") != mrYes) return;
  TOneOutLogical& out = logical_.Items(output_);
  out.Delete(row);
  ShowGrid();
  // The condition that moved up into the deleted place is selected, or else the new last one.
  // Deleting row 2 of 3 selects row 1; deleting the only condition gives −1, which selects
  // nothing.
  SelectRow(std::min(row, out.Count() - 1));
}

void TConfigImpulseIOTelealarmFrame::ChooseQuantity() {
  TImpulseQuantityForm form(this);
  // The dialog opens on the current quantity's leaf; phNone is looked up as phase 0.
  if (quantity_.Quantity != nullptr)
    form.SelectLeaf(TImpulseQuantityForm::Shape().FindLeaf(
        quantity_.Group, quantity_.Phase == phNone ? 0 : quantity_.Phase, quantity_.Quantity->Code));
  // A cancelled dialog leaves the quantity unchanged.
  if (TModalSeam::Exec(form) != QDialog::Accepted) return;
  SetQuantity(form.ChosenLeaf());
}

void TConfigImpulseIOTelealarmFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // The first callback fills the record's bytes from logical_. The second loads logical_ from
  // those bytes and redraws the output on show with its first condition selected.
  BindRecord(
      CreateDisplayer<TGUIDisplayerImpulseIOTelealarm>(pi::ImpulseIOTelealarm), grdConditions,
      [this](std::span<uint8_t> bytes) { logical_.WriteRecord(bytes.data()); },
      [this](std::span<const uint8_t> bytes) {
        logical_.ReadRecord(bytes.data());
        ShowOutput(output_);
      });
}

void TConfigImpulseIOTelealarmFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  // The base frame's parameters come first, then the section's catalogue entries for the
  // operation.
  AddCatalogueParameters(list, TSectionId::ImpulseIOTelealarm, operation);
}
