#pragma once
// The texts a shown window cuts off: a label, button, box title, list field, edit field, column
// header, list or tree item or grid cell whose text is wider (or taller) than the room it is given.
// Each comes as "what: text" for a failure message. Only widgets that are visible count; the status
// bar's panes, which shorten their words on purpose and keep the whole text in their hint, do not.
#include <QStringList>

class QWidget;

QStringList CutTexts(const QWidget* root);
