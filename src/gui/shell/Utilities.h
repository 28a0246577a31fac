#pragma once
// Small helpers that many windows share: week-day names, aligned text in a rectangle, and the
// little fixes for radio buttons, numeric edit boxes, spin edits and grids.
#include <QRect>
#include <QString>

class QPainter;
class QRadioButton;
class QSpinBox;
class TCustomIxEdit;
class TStringGrid;

// 1 "Понедельник" ... 7 "Воскресенье"; any other number gives an empty text.
QString WeekDayName(int day);

// Draws `text` aligned in `rect` (horizontally by `alignment`: left, centre or right; vertically
// centred or by alignment: top or bottom), wrapping at words when asked, optionally confined to
// the rectangle. Returns the rectangle the text was laid out in (it may reach outside `rect`
// without clipping).
QRect DrawTextInRect(QPainter& painter, const QRect& rect, const QString& text, bool wordBreak,
                     bool verticalCentre, bool clip, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// Selects a radio button from code as if the user had: focus, check, and the focus leaving it.
void SelectRadioButton(QRadioButton* button);
// Key handling for a numeric edit box: Enter reads its Value, which clamps and re-formats the text.
// Returns true when the key was Enter.
bool CommitEditOnEnter(TCustomIxEdit* edit, int key);
// Sets a spin edit to its own value, which brings typed text into its bounds.
void RefreshSpinEditValue(QSpinBox* spin);
// Every cell outside the fixed rows and columns becomes empty.
void ClearGridCells(TStringGrid* grid);
