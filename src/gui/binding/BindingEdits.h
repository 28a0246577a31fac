#pragma once
// Where the controls of the sections tell that their user finished an edit, so that whoever follows
// the configuration's changes (the window's mark of unsaved changes) needs no watch on keys and
// clicks. A finished edit is a text entered or left (never a text still being typed), a choice made
// in a list, a button clicked, a grid cell stored or clicked, or the rows of a view changed. What
// the displayers put into the controls is no edit.
#include <QObject>

class QAbstractItemModel;
class QWidget;

class TBindingEdits : public QObject {
  Q_OBJECT

 public:
  static TBindingEdits& Instance();

  // From now on the control and every control inside it report their finished edits (each
  // control once, however often it is watched). A control of a kind of its own also reports
  // through ReportEdits.
  static void Watch(QWidget* control);
  // An edit of `control`, unless values are being put into the controls.
  void Report(QWidget* control);

  // While one lives, the displayers put values into the controls: what the controls signal then
  // is not the user's.
  class TPutting {
   public:
    TPutting() { ++Instance().putting_; }
    ~TPutting() { --Instance().putting_; }
    TPutting(const TPutting&) = delete;
    TPutting& operator=(const TPutting&) = delete;
  };

 signals:
  void Edited(QWidget* control);

 private:
  static void WatchOne(QWidget* control);
  static void WatchModel(QAbstractItemModel* model, QWidget* view);

  int putting_ = 0;
};

// A control of a kind of its own reports its user's edits through one of its signals.
template <class W, class... A>
void ReportEdits(W* control, void (W::*signal)(A...)) {
  QObject::connect(control, signal, control, [control] { TBindingEdits::Instance().Report(control); });
}
