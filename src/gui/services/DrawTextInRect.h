#pragma once
// Text drawn aligned in a rectangle.
#include <QRect>
#include <QString>

class QPainter;

// Draws `text` aligned in `rect` (horizontally by `alignment`: left, centre or right; vertically
// centred or by alignment: top or bottom), wrapping at words when asked, optionally confined to
// the rectangle. Returns the rectangle the text was laid out in (it may reach outside `rect`
// without clipping).
QRect DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text, bool wordBreak,
                     bool verticalCentre, bool clip, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
