/*
 * Draws text at an offset inside a rectangle that depends on the alignment. The text is measured
 * as laid out from the rectangle's corner, the offsets are computed from that size, and the text
 * is drawn into a rectangle of the measured size.
 */
#include "gui/services/DrawTextInRect.h"

#include <QPainter>

QRect DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text, bool wordBreak,
                     bool verticalCentre, bool clip, Qt::Alignment alignment) {
  const int flags = wordBreak ? Qt::TextWordWrap : 0;
  // Measured from the rectangle's corner, then moved by the offsets.
  const QRect measured = painter.fontMetrics().boundingRect(
      QRect(rect.topLeft(), QSize(rect.width(), 1 << 20)), flags | Qt::AlignLeft | Qt::AlignTop, text);
  // A 2-pixel inset at the left and right and 1 pixel at the top and bottom; a centred offset goes
  // negative when the text is wider than the rectangle, e.g. (100 − 140) / 2 = −20.
  int dx = 2;
  if (alignment & Qt::AlignHCenter)
    dx = (rect.width() - measured.width()) / 2;
  else if (alignment & Qt::AlignRight)
    dx = rect.width() - measured.width() - 2;
  int dy = 1;
  if (verticalCentre)
    dy = (rect.height() - measured.height()) / 2;
  else if (alignment & Qt::AlignBottom)
    dy = rect.height() - measured.height() - 1;
  QRect target(rect.topLeft() + QPoint(dx, dy), measured.size());
  // Only the returned rectangle is clipped; the drawing itself is confined by the clip region set
  // on the saved painter state.
  if (clip) target = target.intersected(rect);
  painter.save();
  if (clip) painter.setClipRect(rect, Qt::IntersectClip);
  painter.drawText(QRect(rect.topLeft() + QPoint(dx, dy), measured.size()),
                   flags | Qt::AlignLeft | Qt::AlignTop, text);
  painter.restore();
  return target;
}
