#include "gui/ix/IxPageControl.h"

TIxPageControl::TIxPageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0) PageActivation();
  });
}

QWidget* TIxPageControl::ActivationTarget(QWidget* page) {
  if (page == nullptr) return nullptr;
  // Any page control counts (one that is not ours simply does nothing with the notice).
  auto isTarget = [](QWidget* w) { return qobject_cast<QTabWidget*>(w) || qobject_cast<TIxFrame*>(w); };
  if (isTarget(page)) return page;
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
