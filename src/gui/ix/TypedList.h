#pragma once
// An editable list whose typed text stays exactly as typed. A list completes a typed text inline by
// default ("5" becomes "5000", the rest selected, and Tab takes it): for numbers that turns a ratio
// of 50 into 5000 without a word. The items are still there to choose from.
class QComboBox;

// Makes the box editable, without inline completion and without adding typed texts to its items.
void KeepTypedText(QComboBox* box);
