#pragma once
// The numeric limit fields of the "ПКЭ" sections: captioned boxes built from the core's field
// tables, and the binding that shows a limit as the meter holds it and stores it back only when
// the user changed it.
#include <map>

#include "core/domain/QualityLimits.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QGroupBox;
class TIxEdit;
class TStringGrid;

// A box for one limit: its range, decimals and sign; a typed point becomes the decimal comma.
TIxEdit* NewLimitEdit(const TLimitField& field, QWidget* parent);
// A group box of captioned boxes, group.Columns to a row; the boxes are added to `edits` by the
// field's Parameter plus `base`.
QGroupBox* NewLimitGroup(const TLimitGroup& group, QWidget* parent, std::map<int, TIxEdit*>& edits,
                         int base = 0);

// Put shows the stored value as it is, even outside the box's range; take stores the box's
// (clamped) value only when its text changed since, so that a value nobody touched goes back to
// the meter exactly as it came.
TGUIDisplayerFloat* BindLimitEdit(TConfigAncestorFrame& frame, int parameter, TIxEdit* edit);
// The same for a grid cell, read with the cell rule.
TGUIDisplayerFloat* BindLimitCell(TConfigAncestorFrame& frame, int parameter, TStringGrid* grid, int col,
                                  int row);
