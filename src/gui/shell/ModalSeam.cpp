/*
 * Runs modal dialogs through one process-wide queue of scripted answers. Exec takes the oldest
 * queued handler if there is one. Otherwise, in strict mode, it records the dialog as unanswered
 * and returns 2; if not strict, it runs the dialog for real.
 */
#include "gui/shell/ModalSeam.h"

#include <QDialog>
#include <QLabel>
#include <deque>

namespace {

struct TSeamState {
  std::deque<TModalSeam::THandler> answers;
  bool strict = false;
  QStringList unanswered;
};

TSeamState& State() {
  static TSeamState state;
  return state;
}

}  // namespace

int TModalSeam::Exec(QDialog& dialog) {
  TSeamState& s = State();
  if (!s.answers.empty()) {
    THandler handler = std::move(s.answers.front());
    s.answers.pop_front();
    // The handler may work on the dialog's widgets. Its return becomes the dialog's result, so
    // callers reading result() see the same value.
    const int result = handler(dialog);
    dialog.setResult(result);
    if (dialog.isVisible()) dialog.hide();
    return result;
  }
  if (s.strict) {
    QString what = dialog.objectName() + " \"" + dialog.windowTitle() + "\"";
    // A message box says what it was about.
    if (const auto* message = dialog.findChild<QLabel*>(QStringLiteral("MainMessage")))
      what += ": " + message->text();
    s.unanswered << what;
    dialog.setResult(2);
    return 2;
  }
  return dialog.exec();
}

void TModalSeam::SetNextAnswer(int result) {
  State().answers.push_back([result](QDialog&) { return result; });
}

void TModalSeam::SetNextHandler(THandler handler) { State().answers.push_back(std::move(handler)); }

int TModalSeam::PendingAnswers() { return static_cast<int>(State().answers.size()); }

void TModalSeam::ClearAnswers() { State().answers.clear(); }

void TModalSeam::SetStrict(bool strict) { State().strict = strict; }

QStringList TModalSeam::TakeUnanswered() {
  QStringList list;
  // Swapping empties the stored list, so each unanswered dialog is reported once.
  list.swap(State().unanswered);
  return list;
}
