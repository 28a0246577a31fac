/*
 * Searches parameters by number or name part and reports the chosen one's index. The constructor
 * builds a query line, a six-column result table and a summary label. Each change of the query
 * text reruns Search, which refills the table from search_.Find and makes the first match current.
 * Accepting the button box or activating a cell calls Choose, which reads the index kept in column
 * 0 and accepts the dialog. The event filter passes the arrow and page keys typed in the query on
 * to the table.
 */
#include "gui/shell/FindParameterForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/ix/Named.h"
#include "gui/services/DialogButtons.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Column order must match the header labels; colCount is both the table's column count and the
// size of each row's text array.
enum TColumn { colNumber, colName, colChapter, colPage, colTab, colValue, colCount };

}  // namespace

TFindParameterForm::TFindParameterForm(const TParameterSearch& search, std::function<QString(int)> valueOf,
                                       QWidget* parent)
    : QDialog(parent), search_(search), valueOf_(std::move(valueOf)) {
  setObjectName(QStringLiteral("TFindParameterForm"));
  setWindowTitle(QStringLiteral("Найти параметр"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = Named(new QLabel(QStringLiteral("&Номер или часть имени параметра:"), this), "lblQuery");
  edQuery_ = Named(new QLineEdit(this), "edQuery");
  edQuery_->setClearButtonEnabled(true);
  edQuery_->setPlaceholderText(QStringLiteral("например, 27240, NTP, dU1 или δU₁"));
  caption->setBuddy(edQuery_);
  layout->addWidget(caption);
  layout->addWidget(edQuery_);
  tblFound_ = Named(new QTableWidget(0, colCount, this), "tblFound");
  tblFound_->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Параметр"),
                                        QStringLiteral("Раздел"), QStringLiteral("Страница"),
                                        QStringLiteral("Закладка"), QStringLiteral("Значение")});
  tblFound_->verticalHeader()->hide();
  tblFound_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tblFound_->setSelectionMode(QAbstractItemView::SingleSelection);
  tblFound_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tblFound_->setWordWrap(false);
  tblFound_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  tblFound_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(tblFound_, 1);
  lblSummary_ = Named(new QLabel(this), "lblSummary");
  layout->addWidget(lblSummary_);
  const TDialogButtons buttons =
      NewDialogButtons(this, QStringLiteral("Перейти"), "btnGo", QStringLiteral("Закрыть"), "btnClose");
  layout->addWidget(buttons.Box);
  // Accepting with no current row leaves the dialog open, since Choose returns early.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, [this] { Choose(); });
  connect(edQuery_, &QLineEdit::textChanged, this, [this] { Search(); });
  connect(tblFound_, &QTableWidget::cellActivated, this, [this] { Choose(); });
  // The arrows move through the matches while the caret stays in the query.
  edQuery_->installEventFilter(this);
  resize(900, 460);
  // Filled once here so an empty query already shows its prompt; a caller that sets the text
  // afterwards triggers Search again through textChanged.
  Search();
}

bool TFindParameterForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edQuery_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
      // The same key event goes to the table so its current row moves, and returning true keeps
      // the line edit from handling it as well.
      QCoreApplication::sendEvent(tblFound_, event);
      return true;
    }
  }
  // Every other event, and every other key, takes the default path.
  return QDialog::eventFilter(watched, event);
}

void TFindParameterForm::Search() {
  const std::vector<TParameterFound> found = search_.Find(edQuery_->text().toStdString());
  // Clearing to zero rows first deletes every old item, so no item from the previous search
  // survives in a reused row.
  tblFound_->setRowCount(0);
  tblFound_->setRowCount(static_cast<int>(found.size()));
  for (int row = 0; row < static_cast<int>(found.size()); ++row) {
    const TParameterFound& f = found[static_cast<size_t>(row)];
    // Texts follow TColumn order; the value column stays empty when no valueOf was given.
    const QString texts[colCount] = {QString::number(f.Index),
                                     Q(f.Name),
                                     Q(f.ChapterCaption),
                                     Q(f.Page),
                                     Q(f.Tab),
                                     valueOf_ ? valueOf_(f.Index) : QString()};
    for (int column = 0; column < colCount; ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setToolTip(texts[column]);
      if (column == colNumber) {
        // Choose reads the index from this data rather than parsing the cell's text.
        item->setData(Qt::UserRole, f.Index);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      tblFound_->setItem(row, column, item);
    }
  }
  // The first match is made current so that Enter or "Перейти" chooses it without a click.
  if (!found.empty()) tblFound_->setCurrentCell(0, colName);
  tblFound_->resizeColumnsToContents();
  // The total counts every match of the last Find and can exceed the rows shown: 120 matches with
  // 50 rows gives "Найдено: 120, показаны первые 50. Уточните запрос."
  const size_t total = search_.LastTotal();
  // A blank query is checked first, so it shows the prompt whatever the total is.
  if (edQuery_->text().trimmed().isEmpty())
    lblSummary_->setText(QStringLiteral("Введите номер параметра или часть его имени."));
  else if (total == 0)
    lblSummary_->setText(QStringLiteral("Ничего не найдено."));
  else if (total > found.size())
    lblSummary_->setText(
        QStringLiteral("Найдено: %1, показаны первые %2. Уточните запрос.").arg(total).arg(found.size()));
  else
    lblSummary_->setText(QStringLiteral("Найдено: %1.").arg(total));
}

void TFindParameterForm::Choose() {
  const int row = tblFound_->currentRow();
  // With no current row, chosen_ keeps -1 and the dialog stays open.
  if (row < 0) return;
  chosen_ = tblFound_->item(row, colNumber)->data(Qt::UserRole).toInt();
  accept();
}
