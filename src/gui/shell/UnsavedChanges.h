#pragma once
// Whether the configuration the sections show has changes not yet saved: what their controls hold,
// taken as a save would take it, against what they held when it was last marked clean (a new
// configuration, a file opened or saved, a read). It looks when asked, and after every finished
// edit that the controls of its area report (TBindingEdits): so never while the user is still
// typing in a field, whose text a take handler might correct. Nothing is looked at while it is
// busy (an exchange has the controls); an edit's look waits until no dialog is open.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>
#include <unordered_map>
#include <vector>

class QWidget;
class TParameters;
class TParametersList;

class TUnsavedChanges : public QObject {
  Q_OBJECT

 public:
  // `collect` lists the configuration's parameters (those a control shows are looked at); `busy`
  // tells when nothing may be taken.
  TUnsavedChanges(TParameters& parameters, QWidget* area, std::function<void(TParametersList&)> collect,
                  std::function<bool()> busy, QObject* parent = nullptr);

  // What the controls hold now is the clean state. While the controls are not all there yet
  // (SetReady), nobody can have changed them: the state is taken once they are (TakePendingClean).
  void MarkClean();
  void SetReady(std::function<bool()> ready) { ready_ = std::move(ready); }
  void TakePendingClean();
  // Looks now, unless busy, and tells whether there are changes.
  bool Look();
  // As found by the last look.
  bool Modified() const { return modified_; }
  // Whether the control of this one parameter holds something other than its clean state (false
  // while busy, before the clean state is taken, or for a parameter no control shows).
  bool Changed(int index);

 signals:
  void ModifiedChanged(bool modified);

 private:
  // The bytes a save would take from the controls, for every parameter a control shows.
  std::vector<QByteArray> Taken();
  QByteArray TakenOne(int index);
  void SetModified(bool modified);
  void Edited(QWidget* control);
  void LookAfterEdit();

  TParameters& parameters_;
  QWidget* area_;
  std::function<void(TParametersList&)> collect_;
  std::function<bool()> busy_;
  std::function<bool()> ready_;
  bool pendingClean_ = false;
  std::vector<int> tracked_;
  std::unordered_map<int, size_t> trackedAt_;
  std::vector<QByteArray> clean_;
  bool modified_ = false;
  QTimer lookTimer_;
};
