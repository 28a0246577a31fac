#pragma once
// Every modal dialog of the program (message boxes, the password form, file dialogs) is run
// through this one seam, so that tests can answer a dialog instead of a user: either with a fixed
// result, or with a handler that is given the fully built dialog (to type into it and press its
// buttons) and returns its result.
#include <QStringList>
#include <functional>

class QDialog;
class QFileDialog;

// A file dialog shows its sizes and dates in the program's language, whatever the machine's
// (Exec does this for every file dialog).
void FollowProgramLanguage(QFileDialog& dialog);

class TModalSeam {
 public:
  using THandler = std::function<int(QDialog& dialog)>;

  // Runs the dialog modally (or hands it to the next queued answer) and returns its result.
  static int Exec(QDialog& dialog);

  // The next dialog is not shown; its result is `result`.
  static void SetNextAnswer(int result);
  // The next dialog goes to `handler`; its result is the handler's.
  static void SetNextHandler(THandler handler);
  // Answers still queued.
  static int PendingAnswers();
  static void ClearAnswers();

  // In strict mode (tests) a dialog without a queued answer is not shown: it is closed with the
  // rejection result 2 and its title is remembered as unanswered.
  static void SetStrict(bool strict);
  static QStringList TakeUnanswered();
};
