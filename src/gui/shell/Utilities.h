#pragma once
// Small helpers that many windows share: week-day names and aligned text in a rectangle.
#include <QRect>
#include <QString>

class QPainter;

// 1 "Понедельник" ... 7 "Воскресенье"; any other number gives an empty text.
QString WeekDayName(int day);

// Draws `text` aligned in `rect` (horizontally by `alignment`: left, centre or right; vertically
// centred or by alignment: top or bottom), wrapping at words when asked, optionally confined to
// the rectangle. Returns the rectangle the text was laid out in (it may reach outside `rect`
// without clipping).
QRect DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text, bool wordBreak,
                     bool verticalCentre, bool clip, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
