#pragma once
// A tab order that follows the layout the user sees: the controls of a container are visited as
// its layouts place them (a box layout's items in their order, a grid's and a form's row by row, a
// nested column finished before the next), and controls placed by hand top to bottom and, on one
// row, left to right. Section frames apply it whenever they are shown, so no frame keeps a
// hand-written list that falls behind its layout.
#include <vector>

class QWidget;

// The controls inside `container` that Tab stops at, in reading order (hidden ones included).
std::vector<QWidget*> ReadingOrder(QWidget* container);
// Chains the controls of `container` in reading order; the chain keeps its place in the window.
void ApplyReadingTabOrder(QWidget* container);
