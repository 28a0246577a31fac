#include "gui/binding/BindingEdits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "gui/ix/StringGrid.h"

namespace {

const char* const kWatched = "konfigEditsWatched";

// True the first time for each object.
bool FirstWatch(QObject* object) {
  if (object->property(kWatched).toBool()) return false;
  object->setProperty(kWatched, true);
  return true;
}

// The parts a control is made of (a list's popup, a spin box's line edit, a grid's cell editor)
// are the control's business: they report nothing of their own.
void SkipParts(QWidget* control) {
  for (QWidget* part : control->findChildren<QWidget*>()) part->setProperty(kWatched, true);
}

}  // namespace

TBindingEdits& TBindingEdits::Instance() {
  static TBindingEdits instance;
  return instance;
}

void TBindingEdits::Watch(QWidget* control) {
  if (control == nullptr) return;
  // Parents come before their children here, so a control's parts are skipped before they are
  // reached.
  const QList<QWidget*> inside = control->findChildren<QWidget*>();
  WatchOne(control);
  for (QWidget* widget : inside) WatchOne(widget);
}

void TBindingEdits::Report(QWidget* control) {
  if (putting_ == 0) emit Edited(control);
}

void TBindingEdits::WatchOne(QWidget* control) {
  if (!FirstWatch(control)) return;
  auto report = [control] { Instance().Report(control); };
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    connect(edit, &QLineEdit::editingFinished, edit, report);
  } else if (auto* box = qobject_cast<QComboBox*>(control)) {
    // A choice from the list, by mouse, keys or wheel; a typed text counts once it is left.
    SkipParts(box);
    connect(box, &QComboBox::activated, box, report);
    if (QLineEdit* typed = box->lineEdit()) connect(typed, &QLineEdit::editingFinished, box, report);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
    // Arrows and typing alike count once the field is left or Enter is pressed.
    SkipParts(spin);
    connect(spin, &QAbstractSpinBox::editingFinished, spin, report);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    connect(button, &QAbstractButton::clicked, button, report);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    connect(group, &QGroupBox::clicked, group, report);
  } else if (auto* grid = qobject_cast<TStringGrid*>(control)) {
    SkipParts(grid);
    connect(grid, &TStringGrid::CellEdited, grid, report);
    connect(grid, &TStringGrid::CellClicked, grid, report);
    connect(grid, &TStringGrid::CellDoubleClicked, grid, report);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    if (view->model() != nullptr) WatchModel(view->model(), view);
  }
}

void TBindingEdits::WatchModel(QAbstractItemModel* model, QWidget* view) {
  if (!FirstWatch(model)) return;
  auto report = [view] { Instance().Report(view); };
  connect(model, &QAbstractItemModel::dataChanged, view, report);
  connect(model, &QAbstractItemModel::rowsInserted, view, report);
  connect(model, &QAbstractItemModel::rowsRemoved, view, report);
  connect(model, &QAbstractItemModel::rowsMoved, view, report);
  connect(model, &QAbstractItemModel::modelReset, view, report);
  connect(model, &QAbstractItemModel::layoutChanged, view, report);
}
