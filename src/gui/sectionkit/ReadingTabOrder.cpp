#include "gui/sectionkit/ReadingTabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <unordered_set>

namespace {

bool TakesTabFocus(const QWidget* w) {
  return (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr;
}

// A control that takes focus keeps its inner widgets (a spin box's edit, a view's viewport) to
// itself; a group box with a tick and a scroll area hold controls of their own.
bool HoldsControls(const QWidget* w) {
  if (!TakesTabFocus(w)) return true;
  return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QScrollArea*>(w);
}

// The items of a layout in the order they are seen: a grid's and a form's row by row, a box
// layout's in its direction.
std::vector<QLayoutItem*> SeenItems(QLayout* layout) {
  std::vector<std::tuple<int, int, int, QLayoutItem*>> items;
  const int count = layout->count();
  for (int i = 0; i < count; ++i) {
    QLayoutItem* item = layout->itemAt(i);
    int row = 0, column = i;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      int rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      QFormLayout::ItemRole role{};
      form->getItemPosition(i, &row, &role);
      column = static_cast<int>(role);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
      const auto direction = box->direction();
      if (direction == QBoxLayout::RightToLeft || direction == QBoxLayout::BottomToTop) column = count - i;
    }
    items.emplace_back(row, column, i, item);
  }
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  std::vector<QLayoutItem*> out;
  for (const auto& entry : items) out.push_back(std::get<3>(entry));
  return out;
}

void LaidOutWidgets(QLayout* layout, std::vector<QWidget*>& out) {
  for (QLayoutItem* item : SeenItems(layout)) {
    if (QWidget* widget = item->widget())
      out.push_back(widget);
    else if (QLayout* inner = item->layout())
      LaidOutWidgets(inner, out);
  }
}

// Widgets placed by hand: rows by their top edges, a widget joining the row while its top lies
// above the middle of the row's first one (so a tall box and the column beside it form one row),
// left to right within a row.
void SortByPlace(std::vector<QWidget*>& widgets) {
  const auto byTop = [](const QWidget* a, const QWidget* b) {
    return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
  };
  std::stable_sort(widgets.begin(), widgets.end(), byTop);
  for (auto start = widgets.begin(); start != widgets.end();) {
    const int middle = (*start)->y() + (*start)->height() / 2;
    auto end = std::find_if(start + 1, widgets.end(), [&](const QWidget* w) { return w->y() > middle; });
    std::stable_sort(start, end, [](const QWidget* a, const QWidget* b) {
      return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
    start = end;
  }
}

void Collect(QWidget* widget, std::vector<QWidget*>& out);

std::vector<QWidget*> OrderedControls(QWidget* container) {
  std::vector<QWidget*> children;
  if (QLayout* layout = container->layout()) LaidOutWidgets(layout, children);
  const std::unordered_set<QWidget*> laidOut(children.begin(), children.end());
  std::vector<QWidget*> placed;
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow() && !laidOut.contains(child)) placed.push_back(child);
  }
  SortByPlace(placed);
  children.insert(children.end(), placed.begin(), placed.end());
  std::vector<QWidget*> out;
  for (QWidget* child : children)
    if (child->parentWidget() == container && !child->isWindow()) Collect(child, out);
  return out;
}

void Collect(QWidget* widget, std::vector<QWidget*>& out) {
  if (TakesTabFocus(widget)) out.push_back(widget);
  if (!HoldsControls(widget)) return;
  const std::vector<QWidget*> inner = OrderedControls(widget);
  out.insert(out.end(), inner.begin(), inner.end());
}

}  // namespace

std::vector<QWidget*> ReadingOrder(QWidget* container) { return OrderedControls(container); }

void ApplyReadingTabOrder(QWidget* container) {
  const std::vector<QWidget*> order = ReadingOrder(container);
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
