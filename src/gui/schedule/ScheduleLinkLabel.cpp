/*
 * Makes a label behave as a link: underlined, with a pointing-hand cursor, blue normally and red
 * while the mouse is over it. It emits Clicked on a left-button release.
 */
#include "gui/schedule/ScheduleLinkLabel.h"

#include <QLabel>
#include <QMouseEvent>

TScheduleLinkLabel::TScheduleLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  SetColour(Qt::blue);
}

void TScheduleLinkLabel::SetColour(const QColor& colour) {
  // A disabled link keeps the style's grey.
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::WindowText, colour);
  p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
  setPalette(p);
}

void TScheduleLinkLabel::enterEvent(QEnterEvent* event) {
  // Red while hovered; leaveEvent restores blue, and both still pass the event to QLabel.
  SetColour(Qt::red);
  QLabel::enterEvent(event);
}

void TScheduleLinkLabel::leaveEvent(QEvent* event) {
  SetColour(Qt::blue);
  QLabel::leaveEvent(event);
}

void TScheduleLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Emits only when the release falls inside the label, so pressing and then dragging off cancels.
  // The base handler runs in either case.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
  QLabel::mouseReleaseEvent(event);
}
