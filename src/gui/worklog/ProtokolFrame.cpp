#include "gui/worklog/ProtokolFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/Exceptions.h"
#include "core/names/IndexMarkup.h"
#include "core/settings/KnownFolders.h"
#include "gui/ix/ElideWords.h"
#include "gui/ix/StringGrid.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"

namespace {

constexpr int kColumnWidths[] = {125, 20, 300, 75};
constexpr int kRowHeight = 21;
// "Short|long" hints: the short part is the tool tip, the long one the status-bar tip.
void SetHint(QAction* action, const QString& hint) {
  const int bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(hint.left(bar));
  action->setStatusTip(hint.mid(bar + 1));
}

}  // namespace

TProtokolFrame::TProtokolFrame(QWidget* parent, IClock* clock)
    : QFrame(parent), draw_(std::make_unique<TStringWithIndexesDraw>()) {
  setObjectName(QStringLiteral("ProtokolFrame"));
  documentsFolder_ = QStr(KnownFolders().DocumentsFolder());

  grid_ = new TStringGrid(this);
  grid_->setObjectName(QStringLiteral("grdProtokol"));
  grid_->SetColCount(4);
  grid_->SetRowCount(2);
  grid_->SetFixedCols(0);
  grid_->SetFixedRows(1);
  grid_->SetDefaultRowHeight(kRowHeight);
  for (int c = 0; c < 4; ++c) grid_->SetColWidths(c, ColumnWidth(c));
  grid_->SetOptions(goRowSelect);
  grid_->SetDefaultDrawing(false);
  grid_->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect, uint32_t state) {
    DrawCell(p, col, row, rect, state);
  };
  grid_->SetCells(0, 0, QStringLiteral("Дата/время"));
  grid_->SetCells(1, 0, QStringLiteral("!"));
  grid_->SetCells(2, 0, QStringLiteral("Действие/результат"));
  grid_->SetCells(3, 0, QStringLiteral("Попытки"));

  chkWatch_ = new QCheckBox(QStringLiteral("Следить за выполнением"), this);
  chkWatch_->setObjectName(QStringLiteral("chkWatch"));
  chkWatch_->setChecked(true);

  actSave_ = new QAction(QStringLiteral("Сохранить протокол"), this);
  actSave_->setObjectName(QStringLiteral("actSaveProtokol"));
  SetHint(actSave_, QStringLiteral("Сохранить протокол|Сохранить протокол работы программы в файл"));
  actClear_ = new QAction(QStringLiteral("Очистить протокол"), this);
  actClear_->setObjectName(QStringLiteral("actClearProtokol"));
  SetHint(actClear_, QStringLiteral("Очистить протокол|Очистить протокол работы программы"));
  btnSave_ = new QPushButton(QStringLiteral("Сохранить"), this);
  btnSave_->setObjectName(QStringLiteral("btnSave"));
  btnSave_->setToolTip(actSave_->toolTip());
  btnClear_ = new QPushButton(QStringLiteral("Очистить"), this);
  btnClear_->setObjectName(QStringLiteral("btnClear"));
  btnClear_->setToolTip(actClear_->toolTip());
  connect(btnSave_, &QPushButton::clicked, actSave_, &QAction::trigger);
  connect(btnClear_, &QPushButton::clicked, actClear_, &QAction::trigger);
  connect(actSave_, &QAction::changed, this, [this] { btnSave_->setEnabled(actSave_->isEnabled()); });
  connect(actClear_, &QAction::changed, this, [this] { btnClear_->setEnabled(actClear_->isEnabled()); });
  connect(actSave_, &QAction::triggered, this, &TProtokolFrame::SaveWithDialog);
  connect(actClear_, &QAction::triggered, this, [this] { manager_->Clear(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkWatch_);
  bottom->addStretch(1);
  bottom->addWidget(btnSave_);
  bottom->addWidget(btnClear_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  manager_ = std::make_unique<TProtocolManager>(this, clock);
  connect(chkWatch_, &QCheckBox::toggled, this, [this](bool on) { manager_->SetWatch(on); });
  EnableCommands(false);
}

TProtokolFrame::~TProtokolFrame() = default;

void TProtokolFrame::AddLine(TLogLineKind kind, const QString& text) {
  manager_->AddLine(kind, StdStr(text));
}

void TProtokolFrame::RegisterStatusPanel(QLabel* panel) {
  manager_->RegisterStatusPanel(
      // A heading's closing line is blank: the panel keeps the last thing that happened.
      panel ? std::function<void(const std::string&)>([panel](const std::string& text) {
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos) return;
        // A text longer than the panel loses letters of its words, never a number; the whole text
        // is its hint.
        ShowElidedWords(panel, QStr(text.substr(start)));
      })
            : std::function<void(const std::string&)>());
}

// The view -----------------------------------------------------------------------------------

void TProtokolFrame::FillRow(int row, const TOneProtocolRecord& record) {
  grid_->SetCells(0, row, QStr(record.DateTime));
  grid_->SetCells(1, row, QStr(record.Marker));
  grid_->SetCells(2, row, QStr(record.Text));
  grid_->SetCells(3, row, QStr(record.Attempts));
}

void TProtokolFrame::AddRow(const TOneProtocolRecord& record) {
  // The first record takes the empty row the grid always has.
  if (shownRecords_ > 0) grid_->SetRowCount(grid_->RowCount() + 1);
  ++shownRecords_;
  FillRow(grid_->RowCount() - 1, record);
}

void TProtokolFrame::ClearRows() {
  shownRecords_ = 0;
  grid_->SetRowCount(2);
  FillRow(1, {});
  grid_->FocusCell(0, 1);
}

void TProtokolFrame::ShowLastRow() {
  grid_->FocusCell(grid_->Col(), grid_->RowCount() - 1);
  grid_->SetTopRow(grid_->RowCount() - 1);
}

void TProtokolFrame::RewriteLastRow(const TOneProtocolRecord& record) {
  FillRow(grid_->RowCount() - 1, record);
}

void TProtokolFrame::EnableCommands(bool rowsPresent) {
  actSave_->setEnabled(rowsPresent);
  actClear_->setEnabled(rowsPresent);
}

void TProtokolFrame::DrawCell(QPainter& painter, int col, int row, const QRect& rect, uint32_t state) {
  QColor background = palette().color(QPalette::Base);
  QColor text = palette().color(QPalette::Text);
  if (state & gdFixed) {
    background = palette().color(QPalette::Button);
    text = palette().color(QPalette::ButtonText);
  } else if (state & gdSelected) {
    background = palette().color(QPalette::Highlight);
    text = palette().color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, background);
  // Each cell inside its own border.
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.setPen(text);
  TPainterTextCanvas canvas(painter);
  draw_->TextOut(canvas, rect.left() + 5, rect.top() + 3, StdStr(grid_->Cells(col, row)));
}

int TProtokolFrame::ColumnWidth(int col) const {
  // The designed widths, widened where the font on this system needs more room for a time or an
  // attempt count (text offset 5 plus a margin).
  const QFontMetrics metrics(grid_->font());
  switch (col) {
    case 0:
      return std::max(kColumnWidths[0],
                      metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 12);
    case 3:
      return std::max(kColumnWidths[3], metrics.horizontalAdvance(QStringLiteral("Попытки")) + 12);
    default:
      return kColumnWidths[col];
  }
}

void TProtokolFrame::FitTextColumn() {
  const int rest = grid_->width() - ColumnWidth(0) - ColumnWidth(1) - ColumnWidth(3) - 30;
  grid_->SetColWidths(2, std::max(rest, 40));
}

void TProtokolFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FitTextColumn();
}

// Saving -------------------------------------------------------------------------------------

void TProtokolFrame::SaveWithDialog() {
  if (!documentsFolder_.isEmpty()) QDir().mkpath(documentsFolder_);
  // The first filter is the work log's own code page; UTF-8 suits Linux tools.
  QFileDialog dialog(window(), QStringLiteral("Сохранение протокола работы программы"), documentsFolder_,
                     QStringLiteral("Текстовый файл (*.txt);;Текстовый файл UTF-8 (*.txt)"));
  dialog.setObjectName(QStringLiteral("SaveProtokolDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(QStringLiteral("протокол.txt"));
  if (TModalSeam::Exec(dialog) != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return;
  SaveTo(files.first(), dialog.selectedNameFilter().contains(QStringLiteral("UTF-8")));
}

bool TProtokolFrame::SaveTo(const QString& fileName, bool utf8) {
  try {
    manager_->SaveToFile(StdStr(fileName), utf8);
    return true;
  } catch (const Exception& e) {
    ShowError(QStr(e.what()));
    return false;
  }
}
