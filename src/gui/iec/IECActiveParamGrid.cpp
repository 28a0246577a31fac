/*
 * Keeps one row per active parameter in the order held by TIECActiveParamOrder. Row 0 holds the
 * headings, column 0 the IEC address and column 1 the name; further columns come from the
 * subclass's CellText. Activity changes arrive through ParamChanged, which inserts or deletes a
 * single row, or only marks the grid dirty between BeginUpdate and EndUpdate. Editing uses two
 * hidden editors placed over a cell: OpenEditor asks the subclass which kind to use, and
 * CommitNumber/CommitMode pass the input to StoreNumber/StoreMode, keeping the editor open on a
 * refusal.
 */
#include "gui/iec/IECActiveParamGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include "core/presentation/Presentation.h"
#include "gui/iec/IECNumberEdit.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"

TIECActiveParamGrid::TIECActiveParamGrid(QWidget* parent) : TIxStringGrid(parent) {
  setObjectName(QStringLiteral("sgActiveParams"));
  SetIndexedDrawing(true);
  SetOptions(goRowSelect | goColSizing);
  // Both editors are children of the viewport, so the rectangles from CellRect place them over the
  // cell; the event filter lets the grid see their Escape, Enter and focus loss.
  numberEditor_ = NewIECNumberEdit(viewport(), QStringLiteral("edIECCell"));
  numberEditor_->hide();
  numberEditor_->installEventFilter(this);
  modeEditor_ = new QComboBox(viewport());
  modeEditor_->setObjectName(QStringLiteral("cbIECMode"));
  modeEditor_->hide();
  modeEditor_->installEventFilter(this);
  // activated fires on a user choice, even of the same item, and commits it at once.
  connect(modeEditor_, &QComboBox::activated, this, [this](int mode) { CommitMode(mode); });

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("pmIECGrid"));
  QAction* common = popup_->addAction(QStringLiteral("Задать общие значения"));
  common->setObjectName(QStringLiteral("actCommonValues"));
  connect(common, &QAction::triggered, this, [this] { SetCommonValues(); });
  modeMenu_ = popup_->addMenu(QStringLiteral("Задать общий режим передачи"));
  modeMenu_->setObjectName(QStringLiteral("pmCommonMode"));
  modeMenu_->menuAction()->setVisible(false);
  connect(this, &TStringGrid::CellDoubleClicked, this, [this](int col, int row) { OpenEditor(col, row); });
}

TIECActiveParamGrid::~TIECActiveParamGrid() {
  // Detaches from every observed parameter, so none of them calls back into a destroyed grid.
  for (TCustomIECParam* p : observed_) p->RemoveObserver(this);
}

// The concrete grid's constructor calls this, so Headings and ModeNames resolve to that grid's
// overrides. Columns beyond the given widths keep the default width.
void TIECActiveParamGrid::InitColumns(const std::vector<int>& widths) {
  const QStringList headings = Headings();
  SetColCount(static_cast<int>(headings.size()));
  // Two rows: the fixed heading row and one body row. Rebuild keeps this minimum.
  SetRowCount(2);
  SetFixedCols(1);
  SetFixedRows(1);
  for (int c = 0; c < headings.size(); ++c) {
    SetCells(c, 0, headings[c]);
    if (c < static_cast<int>(widths.size())) SetColWidths(c, widths[c]);
  }
  SetRowHeights(0, 36);
  RebuildModeMenu();
}

void TIECActiveParamGrid::RebuildModeMenu() {
  modeMenu_->clear();
  const QStringList modes = ModeNames();
  for (int m = 0; m < modes.size(); ++m)
    connect(modeMenu_->addAction(modes[m]), &QAction::triggered, this, [this, m] { SetCommonMode(m); });
}

void TIECActiveParamGrid::Setup(const TCustomIECParamList& list, const std::vector<TFolderParam*>& folders) {
  // A repeated Setup first drops the previous list's observers, so no parameter is observed twice.
  for (TCustomIECParam* p : observed_) p->RemoveObserver(this);
  observed_.clear();
  order_ = std::make_unique<TIECActiveParamOrder>(folders);
  for (const auto& p : list) {
    p->AddObserver(this);
    observed_.push_back(p.get());
  }
  Rebuild();
}

TCustomIECParam* TIECActiveParamGrid::ParamAt(int row) const {
  // Row r shows Active()[r-1]. Row 0, rows past the count, and any call before Setup give null.
  if (!order_ || row < 1 || row > order_->Count()) return nullptr;
  return order_->Active()[row - 1];
}

// A nesting counter: Begin, Begin, End leaves 1 and does nothing; the final End reaches 0 and
// rebuilds if a change was noted or a rebuild was asked for. An End at 0 does nothing.
void TIECActiveParamGrid::BeginUpdate() { ++bulk_; }

void TIECActiveParamGrid::EndUpdate(bool rebuild) {
  if (bulk_ > 0 && --bulk_ == 0 && (dirty_ || rebuild)) Rebuild();
}

void TIECActiveParamGrid::FillRow(int row, const TCustomIECParam* param) {
  if (param == nullptr) {
    // A null parameter blanks every cell of the row, including the address and the name.
    for (int c = 0; c < ColCount(); ++c) SetCells(c, row, {});
    return;
  }
  SetCells(0, row, QString::number(param->IECAddress));
  SetCells(1, row, QStr(param->Name));
  for (int c = 2; c < ColCount(); ++c) SetCells(c, row, CellText(*param, c));
}

void TIECActiveParamGrid::Rebuild() {
  // The editor is closed first because rows move under it and editRow_ would point at another
  // parameter.
  CloseEditor();
  dirty_ = false;
  if (!order_) return;
  order_->Rebuild();
  const int n = order_->Count();
  // With n = 0 the grid keeps 2 rows and blanks row 1; with n = 3 it has 4 rows.
  SetRowCount(std::max(2, n + 1));
  if (n == 0) FillRow(1, nullptr);
  for (int r = 0; r < n; ++r) FillRow(r + 1, order_->Active()[r]);
}

void TIECActiveParamGrid::RefreshParam(const TCustomIECParam* param) {
  // Parameters that are not in the active order have no row and are ignored.
  const int position = order_ ? order_->Position(param) : -1;
  if (position >= 0) FillRow(position + 1, param);
}

void TIECActiveParamGrid::ParamChanged(TCustomIECParam* param) {
  // Parameters outside this grid's folders are ignored. During a bulk update the change is only
  // noted.
  if (!order_ || !order_->Knows(param)) return;
  if (bulk_ > 0) {
    dirty_ = true;
    return;
  }
  CloseEditor();
  if (param->Active()) {
    // The emptiness is read before Insert. With no active parameters the grid already has one
    // blank row, which is filled instead of adding a row. For example, the first activation gets
    // position 0 and fills row 1.
    const bool empty = order_->Count() == 0;
    const int position = order_->Insert(param);
    if (!empty) InsertRows(position + 1, 1);
    FillRow(position + 1, param);
  } else {
    const int position = order_->Remove(param);
    // Remove gives a negative position when the parameter was not listed, and then nothing
    // changes.
    if (position < 0) return;
    // With none left the grid keeps one empty row.
    if (order_->Count() == 0)
      FillRow(1, nullptr);
    else
      DeleteRows(position + 1, 1);
  }
}

TIECActiveParamGrid::TEditorKind TIECActiveParamGrid::EditorKind(const TCustomIECParam&, int) const {
  return ekNone;
}

bool TIECActiveParamGrid::EditorOpen() const {
  return numberEditor_->isVisible() || modeEditor_->isVisible();
}

bool TIECActiveParamGrid::OpenEditor(int col, int row) {
  CloseEditor();
  TCustomIECParam* param = ParamAt(row);
  // Column 0 is never editable, and a null parameter covers the heading row and blank rows.
  if (param == nullptr || col < 1 || col >= ColCount()) return false;
  const TEditorKind kind = EditorKind(*param, col);
  if (kind == ekNone) return false;
  // editCol_ and editRow_ record the target so that the commit methods can find the parameter
  // again.
  FocusCell(col, row);
  const QRect rect = CellRect(col, row);
  editCol_ = col;
  editRow_ = row;
  if (kind == ekNumber) {
    numberEditor_->setGeometry(rect);
    numberEditor_->setText(Cells(col, row));
    numberEditor_->selectAll();
    numberEditor_->show();
    numberEditor_->setFocus();
  } else {
    modeEditor_->clear();
    modeEditor_->addItems(ModeNames());
    // The list opens on the parameter's stored mode.
    modeEditor_->setCurrentIndex(CurrentMode(*param));
    modeEditor_->setGeometry(rect.adjusted(0, 0, 0, 2));
    modeEditor_->show();
    modeEditor_->setFocus();
  }
  return true;
}

void TIECActiveParamGrid::CloseEditor() {
  // Until the constructor has created the editors there is nothing to close.
  if (numberEditor_ == nullptr) return;
  // Focus returns to the grid only if an editor held it, so a close caused elsewhere does not take
  // focus.
  const bool hadFocus = numberEditor_->hasFocus() || modeEditor_->hasFocus();
  numberEditor_->hide();
  modeEditor_->hide();
  editCol_ = editRow_ = -1;
  if (hadFocus) setFocus();
}

void TIECActiveParamGrid::ShowRefusal(const std::string& text) {
  // checking_ stays set while the warning is shown, so the editor's loss of focus to the message
  // box does not close it in eventFilter.
  checking_ = true;
  ShowWarning(text);
  checking_ = false;
}

bool TIECActiveParamGrid::CommitNumber() {
  TCustomIECParam* param = ParamAt(editRow_);
  if (param == nullptr || !numberEditor_->isVisible()) return false;
  std::string refusal;
  try {
    // A thrown exception takes the same path as a returned refusal.
    refusal = StoreNumber(*param, editCol_, numberEditor_->text());
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  if (!refusal.empty()) {
    ShowRefusal(refusal);
    // The editor stays open with the typed text so it can be corrected.
    numberEditor_->setFocus();
    return false;
  }
  CloseEditor();
  RefreshParam(param);
  setFocus();
  return true;
}

bool TIECActiveParamGrid::CommitMode(int mode) {
  TCustomIECParam* param = ParamAt(editRow_);
  if (param == nullptr || !modeEditor_->isVisible() || mode < 0) return false;
  std::string refusal;
  try {
    refusal = StoreMode(*param, mode);
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  if (!refusal.empty()) {
    ShowRefusal(refusal);
    // After a refusal the list shows the stored mode again.
    modeEditor_->setCurrentIndex(CurrentMode(*param));
    modeEditor_->setFocus();
    return false;
  }
  CloseEditor();
  RefreshParam(param);
  setFocus();
  return true;
}

void TIECActiveParamGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) {
  // Only the heading row is drawn here; body rows use the base drawing.
  if (row != 0) {
    TIxStringGrid::DrawCell(painter, col, row, rect, state);
    return;
  }
  painter.save();
  painter.setBrush(palette().button());
  painter.setPen(QColor(128, 128, 128));
  // Widening the rectangle one pixel to the left and top makes neighbouring heading borders
  // overlap as one line.
  painter.drawRect(rect.adjusted(-1, -1, 0, 0));
  painter.setPen(palette().buttonText().color());
  painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                   Cells(col, row).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  painter.restore();
}

void TIECActiveParamGrid::keyPressEvent(QKeyEvent* event) {
  // Enter opens the current cell's editor only when no editor is open; otherwise the key goes to
  // the base grid.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !EditorOpen()) {
    OpenEditor(Col(), Row());
    return;
  }
  TIxStringGrid::keyPressEvent(event);
}

void TIECActiveParamGrid::scrollContentsBy(int dx, int dy) {
  // The editors stay at fixed viewport coordinates, so scrolling would leave them over the wrong
  // cell.
  CloseEditor();
  TIxStringGrid::scrollContentsBy(dx, dy);
}

bool TIECActiveParamGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == numberEditor_ || watched == modeEditor_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Escape drops the edit without storing it.
      if (key->key() == Qt::Key_Escape) {
        CloseEditor();
        return true;
      }
      // Enter commits only the number box; the mode list commits through activated.
      if (watched == numberEditor_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        CommitNumber();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut && !checking_) {
      // Leaving the editor (not for its own drop-down or a message about it) drops the edit.
      auto* focus = static_cast<QFocusEvent*>(event);
      // A popup focus reason means the list's own drop-down took focus. Otherwise the edit
      // survives only if focus stayed in an editor or inside the mode list.
      if (focus->reason() != Qt::PopupFocusReason) {
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || (now != numberEditor_ && now != modeEditor_ && !modeEditor_->isAncestorOf(now)))
          CloseEditor();
      }
    }
  }
  return TIxStringGrid::eventFilter(watched, event);
}

void TIECActiveParamGrid::contextMenuEvent(QContextMenuEvent* event) {
  // The menu opens only when at least one parameter is active.
  if (order_ && order_->Count() > 0) popup_->exec(event->globalPos());
}

// Simple -------------------------------------------------------------------------------------------------

TIECActiveParamSimpleGrid::TIECActiveParamSimpleGrid(QWidget* parent) : TIECActiveParamGrid(parent) {
  setObjectName(QStringLiteral("TIECActiveParamSimpleGrid"));
  InitColumns({60, 220});
}

std::string TIECActiveParamGrid::ModeCellText(int recordIndex, uint8_t modeByte) {
  const uint8_t bytes[] = {modeByte};
  // Presents a one-byte buffer holding the mode byte for the 1-based record index.
  return TPresentation(nullptr).Present(recordIndex + 1, bytes);
}
