/*
 * Finds the texts that a shown widget tree cuts off. CutTexts visits the root and all its
 * descendants, skipping any widget that is hidden, scrolled out of view or inside a status bar. It
 * passes each remaining widget to every checker whose widget kind it matches. Each checker works
 * out the room the widget's style or geometry gives the text and what the text needs from font
 * metrics, size hints or the delegate. When the room is too small, the checker appends "kind path:
 * text", where Where supplies a short path built from object names.
 */
#include "tests/gui/support/CutTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QTreeView>
#include <algorithm>

#include "gui/ix/IxLabel.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"

namespace {

// The lines of a text ("\r\n" or "\n" between them).
QStringList Lines(const QString& text) {
  // The text is copied before the replacement so the caller's string is untouched. A text with no
  // newline gives one line, and an empty text gives one empty line.
  return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
}

// The width of the widest line of a text.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int width = 0;
  // For example, "ab\nlonger" is as wide as "longer": only the widest line counts.
  for (const QString& line : Lines(text)) width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

// For example, "Save && E&xit" becomes "Save & Exit". The doubled marker is first parked in a
// character that the text does not otherwise use, so removing the single markers leaves it intact.
QString Plain(QString text) {
  // A mnemonic's marker is not drawn ("&&" is one ampersand).
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// Walks up to the widget's window and keeps only the names set on the widgets, skipping Qt's
// internal qt_ names. The outermost name comes first, and only the last three are kept:
// window/page/box/edit becomes page/box/edit.
QString Where(const QWidget* widget) {
  QStringList names;
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
      names.prepend(w->objectName());
    if (w->isWindow()) break;
  }
  return names.mid(std::max<qsizetype>(0, names.size() - 3)).join(QLatin1Char('/'));
}

bool InStatusBar(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (qobject_cast<const QStatusBar*>(w)) return true;
  return false;
}

// Visible on the screen: it and every widget around it shown, and some of it inside each of them
// (not scrolled out of view).
bool Shown(const QWidget* widget) {
  // Maps the widget's rectangle into each parent's coordinates and clips it to that parent,
  // stopping at the window. A child at x = −50 that is 40 wide inside a viewport ends at −11, so
  // the clipped area is empty and the child is not shown.
  if (!widget->isVisible()) return false;
  QRect area = widget->rect();
  for (const QWidget* w = widget; !w->isWindow() && w->parentWidget() != nullptr; w = w->parentWidget()) {
    area = area.translated(w->pos()).intersected(w->parentWidget()->rect());
    if (area.isEmpty()) return false;
  }
  return true;
}

// Labels that elide their own words are skipped. A non-wrapping label is cut when it is narrower
// than its size hint. A wrapping label is cut when the height its width needs exceeds its height.
void Labels(const QLabel* label, QStringList& cut) {
  if (label->text().isEmpty() || label->inherits("TWordElidingLabel")) return;
  if (auto* ix = qobject_cast<const TCustomIxLabel*>(label)) {
    // Its size hint leaves two pixels to spare.
    if (!ix->wordWrap() && ix->width() < ix->sizeHint().width() - 2)
      cut << QStringLiteral("label %1: %2").arg(Where(label), label->text());
    return;
  }
  if (label->wordWrap()) {
    if (label->heightForWidth(label->width()) > label->height())
      cut << QStringLiteral("label %1 (lines): %2").arg(Where(label), label->text());
    return;
  }
  if (label->width() < label->sizeHint().width())
    cut << QStringLiteral("label %1: %2").arg(Where(label), label->text());
}

// For a check box or radio button, the size hint already includes the indicator. For a push button
// the need is computed: 60 px of text with a 16 px icon needs 60 + 8 + 16 + 4 = 88. Other buttons
// are not checked.
void Buttons(const QAbstractButton* button, QStringList& cut) {
  const QString text = Plain(button->text());
  if (text.isEmpty()) return;
  int needed = 0;
  if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
    needed = button->sizeHint().width();
  } else if (qobject_cast<const QPushButton*>(button)) {
    // The style makes a button at least 80 wide; the text needs its own width and the margins.
    needed = TextWidth(button->fontMetrics(), text) + 8 +
             (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
  } else {
    return;
  }
  if (button->width() < needed) cut << QStringLiteral("button %1: %2").arg(Where(button), text);
}

// Asks the style where it would put the title, using an option built as for painting. The title is
// cut if it runs past the box's right edge or gets less width than its plain text needs.
void GroupTitle(const QGroupBox* box, QStringList& cut) {
  const QString title = Plain(box->title());
  if (title.isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.subControls = QStyle::SC_GroupBoxLabel;
  option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  const QRect label =
      box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  if (label.right() >= box->width() || label.width() < TextWidth(box->fontMetrics(), title))
    cut << QStringLiteral("group %1: %2").arg(Where(box), title);
}

// Editable lists are skipped: their text sits in a child line edit, which EditText checks when the
// walk reaches it.
void ComboText(const QComboBox* combo, QStringList& cut) {
  if (combo->isEditable() || combo->currentText().isEmpty()) return;
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = false;
  option.frame = combo->hasFrame();
  option.currentText = combo->currentText();
  const QRect field =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  // A current item's icon adds its width plus 4, and the field keeps 2 pixels spare.
  const int icon = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
  if (TextWidth(combo->fontMetrics(), combo->currentText()) + icon > field.width() - 2)
    cut << QStringLiteral("list %1: %2").arg(Where(combo), combo->currentText());
}

// displayText is used so that a masked field is judged by the characters it actually draws.
void EditText(const QLineEdit* edit, QStringList& cut) {
  const QString text = edit->displayText();
  if (text.isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  // The room is the style's contents rectangle minus the edit's own text margins. With 100 px of
  // room, a text up to 96 px fits.
  QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  room = room.marginsRemoved(edit->textMargins());
  // The field keeps two pixels on each side of its text.
  if (TextWidth(edit->fontMetrics(), text) > room.width() - 4)
    cut << QStringLiteral("field %1: %2").arg(Where(edit), text);
}

// Only horizontal headers that have a model are checked. Each section needs the text's width plus
// a margin on each side, and the sort indicator's section needs room for its mark as well. A text
// of several lines needs that many line heights.
void Header(const QHeaderView* header, QStringList& cut) {
  if (header->orientation() != Qt::Horizontal || header->model() == nullptr) return;
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  QFont font = header->font();
  const QFontMetrics metrics(font);
  // Sections are visited in visual order. Sections that are hidden, have no width or are scrolled
  // fully outside the viewport are skipped.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0) continue;
    const int at = header->sectionViewportPosition(logical);
    if (at >= header->viewport()->width() || at + header->sectionSize(logical) <= 0) continue;
    const QString text = header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    int needed = TextWidth(metrics, text) + 2 * margin;
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
      needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    const int lines = static_cast<int>(Lines(text).size());
    if (header->sectionSize(logical) < needed || header->height() < lines * metrics.height())
      cut << QStringLiteral("header %1: %2").arg(Where(header), text);
  }
}

// Starts from the item at the viewport's point (1, 1), the first visible row. The next row is the
// one below in a tree, which enters expanded children, or otherwise the next sibling row. The walk
// stops at an invalid index or at a row that begins at the viewport's bottom.
void Items(const QAbstractItemView* view, QStringList& cut) {
  const QAbstractItemModel* model = view->model();
  if (model == nullptr || model->rowCount() == 0 || qobject_cast<const QHeaderView*>(view)) return;
  const auto* tree = qobject_cast<const QTreeView*>(view);
  const QRect area = view->viewport()->rect();
  QStyleOptionViewItem option;
  option.initFrom(view->viewport());
  option.font = view->font();
  option.fontMetrics = view->fontMetrics();
  // When the view has no valid icon size, a 16 × 16 decoration is assumed for the delegate's size
  // hint.
  option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
  option.showDecorationSelected = false;
  for (QModelIndex row = view->indexAt(QPoint(1, 1)); row.isValid();
       row = tree ? tree->indexBelow(row) : model->index(row.row() + 1, 0, row.parent())) {
    const QRect first = view->visualRect(row);
    if (first.top() >= area.bottom()) break;
    for (int column = 0; column < model->columnCount(row.parent()); ++column) {
      const QModelIndex index = row.siblingAtColumn(column);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QRect rect = view->visualRect(index);
      if (rect.isEmpty() || rect.left() >= area.right()) continue;
      option.rect = rect;
      // The item's delegate says what width the cell needs, given the cell's own rectangle; the
      // item is cut when that exceeds the visible width.
      const QSize needed = view->itemDelegateForIndex(index)->sizeHint(option, index);
      if (needed.width() > rect.width()) cut << QStringLiteral("item %1: %2").arg(Where(view), text);
    }
  }
}

// Grids drawn by their owner are not checked. Indexed grids are measured with their own string
// presentation over a cell's union rectangle, and cells of type ctDepend are skipped.
// Default-drawn grids keep 4 pixels of padding in each direction.
void GridCells(const TStringGrid* grid, QStringList& cut) {
  const auto* ix = qobject_cast<const TCustomIxStringGrid*>(grid);
  const bool indexed = ix != nullptr && ix->IndexedDrawing();
  if (!indexed && !grid->DefaultDrawing()) return;  // the owner draws it: its own tests say
  const TFontTextMetrics markup(grid->font());
  const QFontMetrics metrics(grid->font());
  for (int row = 0; row < grid->RowCount(); ++row) {
    for (int col = 0; col < grid->ColCount(); ++col) {
      const QString text = grid->Cells(col, row);
      if (text.isEmpty() || grid->CellRect(col, row).isEmpty()) continue;
      if (indexed) {
        if (ix->AboutCells(col, row).CellType == ctDepend) continue;
        const QRect area = ix->UnionRect(col, row);
        int width = 0, height = 0;
        for (const QString& line : Lines(text)) {
          const std::string drawn = StdStr(line);
          // The width is that of the widest line, while the heights of the lines add up.
          width = std::max(width, ix->StringPresentOpt().TextWidth(markup, drawn));
          height += ix->StringPresentOpt().TextHeight(markup, drawn);
        }
        if (width > area.width() || height > area.height())
          cut << QStringLiteral("cell %1 (%2, %3): %4").arg(Where(grid)).arg(col).arg(row).arg(text);
      } else {
        const QRect rect = grid->CellRect(col, row);
        const int lines = static_cast<int>(Lines(text).size());
        if (TextWidth(metrics, text) > rect.width() - 4 || lines * metrics.height() > rect.height() - 4)
          cut << QStringLiteral("cell %1 (%2, %3): %4").arg(Where(grid)).arg(col).arg(row).arg(text);
      }
    }
  }
}

}  // namespace

// The root itself is checked as well; findChildren reaches every descendant, not only the direct
// children.
QStringList CutTexts(const QWidget* root) {
  QStringList cut;
  QList<const QWidget*> widgets{root};
  for (const QWidget* child : root->findChildren<const QWidget*>()) widgets << child;
  for (const QWidget* widget : widgets) {
    // A widget of several kinds, such as a header that is also an item view, goes through each
    // matching checker; Items returns early for headers.
    if (!Shown(widget) || InStatusBar(widget)) continue;
    if (auto* label = qobject_cast<const QLabel*>(widget)) Labels(label, cut);
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) Buttons(button, cut);
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) GroupTitle(box, cut);
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) ComboText(combo, cut);
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) EditText(edit, cut);
    if (auto* header = qobject_cast<const QHeaderView*>(widget)) Header(header, cut);
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget)) Items(view, cut);
    if (auto* grid = qobject_cast<const TStringGrid*>(widget)) GridCells(grid, cut);
  }
  return cut;
}
