#include "gui/shell/CompareForm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/names/IndexMarkup.h"
#include "gui/ix/TextCanvas.h"
#include "gui/shell/DialogButtons.h"
#include "gui/shell/ModalSeam.h"

namespace {

// The item role that holds a name's index markup; the display text is its plain form, so that
// sorting and searching see letters rather than markers.
constexpr int kMarkupRole = Qt::UserRole + 1;

// Draws a name in index markup.
class TMarkupDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    const std::string markup = index.data(kMarkupRole).toString().toStdString();
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
    TPainterTextCanvas canvas(*painter);
    TStringWithIndexesDraw draw;
    const QRect r = option.rect.adjusted(4, 0, -2, 0);
    const int height = draw.TextHeight(canvas, markup);
    draw.TextOut(canvas, r.left(), r.top() + (r.height() - height) / 2, markup);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const TFontTextMetrics metrics(option.font);
    const TStringWithIndexesDraw draw;
    const std::string markup = index.data(kMarkupRole).toString().toStdString();
    size.setWidth(draw.TextWidth(metrics, markup) + 8);
    size.setHeight(std::max(size.height(), draw.TextHeight(metrics, markup) + 4));
    return size;
  }
};

// Sorts by the parameter's index rather than by its text.
class TIndexItem : public QTableWidgetItem {
 public:
  explicit TIndexItem(int index) : QTableWidgetItem(QString::number(index)) { setData(Qt::UserRole, index); }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toInt() < other.data(Qt::UserRole).toInt();
  }
};

}  // namespace

TCompareForm::TCompareForm(const std::vector<TDifferenceText>& differences, const QString& setName,
                           bool canWrite, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TCompareForm"));
  setWindowTitle(QStringLiteral("Сравнение с прибором: %1").arg(setName));
  auto* layout = new QVBoxLayout(this);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("lblCount"));
  count_->setText(
      differences.empty()
          ? QStringLiteral("Значения в программе и в приборе совпадают.")
          : QStringLiteral("Параметров, значения которых отличаются: %1").arg(differences.size()));
  layout->addWidget(count_);

  table_ = new QTableWidget(static_cast<int>(differences.size()), 4, this);
  table_->setObjectName(QStringLiteral("tblDifferences"));
  table_->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Параметр"),
                                     QStringLiteral("В программе"), QStringLiteral("В приборе")});
  table_->setItemDelegateForColumn(1, new TMarkupDelegate(table_));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
    const TDifferenceText& d = differences[static_cast<size_t>(row)];
    table_->setItem(row, 0, new TIndexItem(d.Index));
    auto* name = new QTableWidgetItem(QStr(IndexMarkupToPlainText(d.Name)));
    name->setData(kMarkupRole, QStr(d.Name));
    name->setToolTip(name->text());
    table_->setItem(row, 1, name);
    auto* ours = new QTableWidgetItem(QStr(d.A));
    ours->setToolTip(ours->text());
    table_->setItem(row, 2, ours);
    auto* theirs = new QTableWidgetItem(QStr(d.B));
    theirs->setToolTip(theirs->text());
    table_->setItem(row, 3, theirs);
  }
  table_->setSortingEnabled(true);
  table_->sortByColumn(0, Qt::AscendingOrder);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Interactive);
  header->setSectionResizeMode(3, QHeaderView::Interactive);
  header->resizeSection(2, 150);
  header->resizeSection(3, 150);
  layout->addWidget(table_, 1);

  const TDialogButtons buttons =
      NewDialogButtons(this, QStringLiteral("Записать"), "btnWrite", QStringLiteral("Закрыть"), "btnClose");
  btnWrite_ = buttons.Accept;
  btnWrite_->setVisible(canWrite);
  btnClose_ = buttons.Cancel;
  // Looking is the common case: Enter closes.
  btnClose_->setDefault(true);
  layout->addWidget(buttons.Box);
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  resize(720, 420);
}

bool ExecuteCompareForm(const std::vector<TDifferenceText>& differences, const QString& setName,
                        bool canWrite, QWidget* parent) {
  TCompareForm form(differences, setName, canWrite, parent);
  return TModalSeam::Exec(form) == QDialog::Accepted;
}
