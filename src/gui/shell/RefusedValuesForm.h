#pragma once
// Values refused before a write or a save: the window goes to a refused value's field (its chapter
// and tab shown, the control focused) and marks the control until the user changes it; several
// refused values are listed, each reachable with "Перейти".
#include <QDialog>
#include <vector>

#include "core/verify/RefusedValues.h"
#include "gui/ix/FieldMarks.h"

class QLabel;
class QListWidget;
class QPushButton;
class TCustomDriverGUI;

class TRefusedValuesForm : public QDialog {
  Q_OBJECT

 public:
  TRefusedValuesForm(const std::vector<TRefusedValue>& values, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QPushButton* GoButton() const { return btnGo_; }
  // The value chosen to go to (its position in the list); -1 when closed.
  int Chosen() const { return chosen_; }

 private:
  QListWidget* list_;
  QPushButton* btnGo_;
  int chosen_ = -1;
};

// Shows the list through the modal seam: the position of the value to go to, or -1.
int ChooseRefusedValue(const std::vector<TRefusedValue>& values, QWidget* parent = nullptr);

// The control that shows the parameter (the first bound one of its displayers); null when none.
QWidget* ControlOfParameter(const TCustomDriverGUI& gui, int index);
// Brings the parameter's own place in a control that shows several (a grid's cell, a tree's item, a
// record's entry) into view with the focus; false when its control is its own.
bool RevealParameter(const TCustomDriverGUI& gui, int index);
// Marks the control as holding a refused value until the user changes it (an edit it reports): by
// default one the checks before a write or a save refused; `why` becomes its hint.
void MarkRefused(QWidget* control, TFieldMark mark = TFieldMark::Refused, const QString& why = {});
bool MarkedRefused(const QWidget* control, TFieldMark mark = TFieldMark::Refused);
// Marked, and showing what it showed when the mark was put on: a text typed into it that was not
// yet left (no edit reported) counts as a change.
bool MarkedAndUnchanged(const QWidget* control, TFieldMark mark);
