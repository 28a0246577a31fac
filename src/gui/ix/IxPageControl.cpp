/*
 * Passes activation from a tab widget to the first page control or TIxFrame on its current page,
 * recursing through nested TIxPageControl instances. It also adds pages without emitting signals,
 * and selects every enclosing tab so that a given widget becomes visible.
 */
#include "gui/ix/IxPageControl.h"

#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>
#include <vector>

TIxPageControl::TIxPageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    // currentChanged reports -1 when no page is left, and nothing is activated then.
    if (index >= 0) PageActivation();
  });
}

QWidget* TIxPageControl::ActivationTarget(QWidget* page) {
  if (page == nullptr) return nullptr;
  // Any page control counts (one that is not ours simply does nothing with the notice).
  auto isTarget = [](QWidget* w) { return qobject_cast<QTabWidget*>(w) || qobject_cast<TIxFrame*>(w); };
  if (isTarget(page)) return page;
  // Only direct children are searched, in child order; separate windows parented to the page are
  // skipped.
  for (QObject* child : page->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && !widget->isWindow() && isTarget(widget)) return widget;
  }
  return nullptr;
}

void TIxPageControl::PageActivation() {
  QWidget* target = ActivationTarget(currentWidget());
  if (auto* pages = qobject_cast<TIxPageControl*>(target))
    pages->PageActivation();
  else if (auto* frame = qobject_cast<TIxFrame*>(target))
    frame->FrameActivation();
}

QWidget* TIxPageControl::AddQuietPage(QWidget* content, const QString& pageName, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(pageName);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  content->setParent(page);
  layout->addWidget(content);
  // The blocker suppresses currentChanged while the tab is added, so adding the first page does
  // not run PageActivation.
  const QSignalBlocker quiet(this);
  addTab(page, caption);
  setCurrentIndex(0);
  return page;
}

void TIxPageControl::ShowPagesOf(QWidget* widget, const QWidget* within) {
  std::vector<std::pair<QTabWidget*, int>> pages;  // the innermost first
  // This walks outward from the widget's parent and records each tab widget with the index of the
  // page that contains the widget.
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up && up != within; up = up->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(up))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i) == widget || tabs->widget(i)->isAncestorOf(widget)) pages.emplace_back(tabs, i);
  // Reverse iteration applies the outermost choice first.
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) page->first->setCurrentIndex(page->second);
}
