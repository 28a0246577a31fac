/*
 * Paints a day pattern as a strip: a light background, then a coloured rectangle for each filled
 * slot, with the slots spread evenly across the widget's width.
 */
#include "gui/schedule/ScheduleDayDiagram.h"

#include <QPainter>
#include <cmath>

TScheduleDayDiagram::TScheduleDayDiagram(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TScheduleDayDiagram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Light));
  // Without a day only the background shows.
  if (day_ == nullptr) return;
  const double w = width();
  const TScheduleElement* previous = nullptr;
  bool blue = true;
  for (int i = 0; i < TScheduleDay::kSlots; ++i) {
    const TScheduleElement* zone = day_->Slot(i);
    if (zone == nullptr) continue;
    // The colour flips only when a filled slot holds a different zone than the last filled one.
    // Empty slots between them neither draw nor reset the comparison, so the same zone on both
    // sides of a gap keeps one colour.
    if (previous != nullptr && zone != previous) blue = !blue;
    previous = zone;
    // Each rectangle reaches the next one's left edge, so no gap shows between the half hours.
    const int left = static_cast<int>(std::lround(w * i / TScheduleDay::kSlots));
    const int right = static_cast<int>(std::lround(w * (i + 1) / TScheduleDay::kSlots));
    painter.fillRect(QRect(left, 0, right - left, height()), blue ? Qt::blue : Qt::green);
  }
}
