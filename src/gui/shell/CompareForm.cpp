/*
 * Shows the differences between the program's and the device's values, grouped, in a four-column
 * table, and tells whether the user chose to write. The form keeps the groups and rebuilds the
 * table through Fill whenever the measured-values check box changes. Fill lists the rows and calls
 * FitColumns, which sizes the columns from their texts and then the row heights. Column resizing
 * queues one row-height pass, and showEvent runs another. ExecuteCompareForm runs the form through
 * TModalSeam and returns true only on Write.
 */
#include "gui/shell/CompareForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/ix/TextCanvas.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/ModalSeam.h"

namespace {

// The widest a name or a value column starts; longer texts wrap.
constexpr int kMaxNameWidth = 380;
constexpr int kMaxValueWidth = 320;

// Each line converted with QStr and joined by newlines, so a multi-line value takes one cell.
QString Lines(const std::vector<std::string>& lines) {
  QStringList out;
  for (const std::string& line : lines) out << QStr(line);
  return out.join(QLatin1Char('\n'));
}

// The tooltip repeats the whole text, which stays readable when the column wraps it.
QTableWidgetItem* TextItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setToolTip(text);
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
  return item;
}

}  // namespace

TCompareForm::TCompareForm(std::vector<TComparisonGroup> groups, const QString& setName, bool canWrite,
                           QWidget* parent)
    : QDialog(parent), groups_(std::move(groups)) {
  setObjectName(QStringLiteral("TCompareForm"));
  setWindowTitle(QStringLiteral("Сравнение с прибором: %1").arg(setName));
  auto* layout = new QVBoxLayout(this);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("lblCount"));
  layout->addWidget(count_);

  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName(QStringLiteral("tblDifferences"));
  table_->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Параметр"),
                                     QStringLiteral("В программе"), QStringLiteral("В приборе")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(true);
  table_->setTextElideMode(Qt::ElideNone);
  table_->verticalHeader()->hide();
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A column made narrower or wider wraps its texts anew: the rows take their heights once the
  // resizing has settled.
  connect(header, &QHeaderView::sectionResized, this, [this] {
    // Many sectionResized signals (a drag, or every resizeSection in FitColumns) lead to one
    // queued resizeRowsToContents; rowsPending_ is cleared when it runs, so a later resize queues
    // a new one.
    if (rowsPending_) return;
    rowsPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          rowsPending_ = false;
          table_->resizeRowsToContents();
        },
        Qt::QueuedConnection);
  });
  layout->addWidget(table_, 1);

  chkMeasured_ = new QCheckBox(
      QStringLiteral("Показывать измеряемые прибором значения (время, температура, максимумы мощности)"),
      this);
  chkMeasured_->setObjectName(QStringLiteral("chkMeasured"));
  layout->addWidget(chkMeasured_);
  connect(chkMeasured_, &QCheckBox::toggled, this, [this] { Fill(); });

  const TDialogButtons buttons =
      NewDialogButtons(this, QStringLiteral("Записать"), "btnWrite", QStringLiteral("Закрыть"), "btnClose");
  btnWrite_ = buttons.Accept;
  btnWrite_->setVisible(canWrite);
  btnClose_ = buttons.Cancel;
  // Looking is the common case: Enter closes.
  btnClose_->setDefault(true);
  layout->addWidget(buttons.Box);
  // Write accepts the dialog, which is what ExecuteCompareForm checks for.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  Fill();
  // As wide as the columns want, within reason.
  const int wanted = header->length() + 2 * table_->frameWidth() + layout->contentsMargins().left() +
                     layout->contentsMargins().right() + 24;
  resize(std::clamp(wanted, 640, 1200), 480);
}

void TCompareForm::Fill() {
  const bool measured = chkMeasured_->isChecked();
  // What is listed, counted first: the table takes all its rows at once.
  int shown = 0, hidden = 0, titles = 0;
  for (const TComparisonGroup& group : groups_) {
    const int before = shown;
    // The conditional picks which counter to increment; a group counts one title row only if at
    // least one of its rows is shown. Example: a group with one measured row and one plain row,
    // and a second group whose only row is measured, with the check box clear, gives shown 1,
    // hidden 2, titles 1, so the table has 2 rows.
    for (const TComparisonRow& row : group.Rows) ++(row.Measured && !measured ? hidden : shown);
    titles += shown > before;
  }
  // The spans of the previous title rows go first, as clearContents leaves them.
  table_->clearSpans();
  table_->clearContents();
  table_->setRowCount(shown + titles);
  QFont groupFont = table_->font();
  groupFont.setBold(true);
  int r = 0;
  for (const TComparisonGroup& group : groups_) {
    bool titled = false;
    for (const TComparisonRow& row : group.Rows) {
      if (row.Measured && !measured) continue;
      if (!titled) {
        auto* title = new QTableWidgetItem(QStr(group.Title));
        // GroupRole marks the title so FitColumns leaves it out of the widths; with only the
        // enabled flag it cannot be selected.
        title->setData(GroupRole, true);
        title->setFont(groupFont);
        title->setBackground(palette().alternateBase());
        title->setFlags(Qt::ItemIsEnabled);
        table_->setItem(r, 0, title);
        // The title spans all four columns of its row.
        table_->setSpan(r, 0, 1, table_->columnCount());
        titled = true;
        ++r;
      }
      auto* index = new QTableWidgetItem(QString::number(row.Index));
      // The row's index is also kept as data in Qt::UserRole, beside its text.
      index->setData(Qt::UserRole, row.Index);
      index->setTextAlignment(Qt::AlignRight | Qt::AlignTop);
      table_->setItem(r, 0, index);
      table_->setItem(r, 1, TextItem(QStr(row.Name)));
      table_->setItem(r, 2, TextItem(Lines(row.A)));
      table_->setItem(r, 3, TextItem(Lines(row.B)));
      ++r;
    }
  }
  QString text = shown == 0 ? QStringLiteral("Значения в программе и в приборе совпадают.")
                            : QStringLiteral("Параметров, значения которых отличаются: %1").arg(shown);
  // The count of hidden measured rows is added after either sentence, even when no difference is
  // shown.
  if (hidden > 0) text += QStringLiteral(" (не показаны измеряемые прибором: %1)").arg(hidden);
  count_->setText(text);
  // Nothing is chosen at first: the first group's title would look picked.
  table_->setCurrentItem(nullptr);
  FitColumns();
}

void TCompareForm::FitColumns() {
  // Each column as wide as its texts (a group's title, spanning the row, is left out), the name
  // and the values at most their limits: beyond them the texts wrap and the rows grow.
  const int limits[] = {0, kMaxNameWidth, kMaxValueWidth, kMaxValueWidth};
  QHeaderView* header = table_->horizontalHeader();
  const QFontMetrics metrics(table_->font());
  for (int column = 0; column < table_->columnCount(); ++column) {
    // Header text plus 24 pixels, and each line of a cell plus 12; e.g. a 500-pixel name is capped
    // at 380 and wraps.
    int width = metrics.horizontalAdvance(table_->horizontalHeaderItem(column)->text()) + 24;
    for (int r = 0; r < table_->rowCount(); ++r) {
      const QTableWidgetItem* item = table_->item(r, column);
      if (item == nullptr || item->data(GroupRole).toBool()) continue;
      for (const QString& line : item->text().split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line) + 12);
    }
    header->resizeSection(column, limits[column] > 0 ? std::min(width, limits[column]) : width);
  }
  table_->resizeRowsToContents();
}

void TCompareForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Heights are recomputed with the widths the table has once it is on screen.
  table_->resizeRowsToContents();
}

bool ExecuteCompareForm(std::vector<TComparisonGroup> groups, const QString& setName, bool canWrite,
                        QWidget* parent) {
  TCompareForm form(std::move(groups), setName, canWrite, parent);
  // Close, Escape and strict mode's result 2 all give false.
  return TModalSeam::Exec(form) == QDialog::Accepted;
}
