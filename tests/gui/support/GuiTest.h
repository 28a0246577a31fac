#pragma once
// Every test class of a widget-test program registers itself here; the shared main runs them all
// under one QApplication (with the offscreen platform) and fails when any of them fails.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "gui/services/ModalSeam.h"
#include "tests/support/TempDir.h"

using TGuiTestFactory = std::function<std::unique_ptr<QObject>()>;

int RegisterGuiTest(const char* name, TGuiTestFactory factory);

#define KONFIG_GUI_TEST(CLASS) \
  static const int CLASS##_registered = RegisterGuiTest(#CLASS, [] { return std::make_unique<CLASS>(); });

// A test's temporary folder, and a path in it, as Qt takes them.
QString FolderPath(const TTempDir& dir);
QString FilePath(const TTempDir& dir, const QString& name);

// Types text into a widget one character at a time, as key events with the character's text:
// QTest::keyClicks cannot type Cyrillic in Qt 6.4.
void TypeText(QWidget* widget, const QString& text);

// Answers the next message box with `result`; its text (without the blank the boxes add at its end)
// is appended to `texts` when given.
void AnswerMessage(int result, QStringList* texts = nullptr);

// Checks inside dialog handlers, which cannot leave the test early: failures are collected, and
// CHECK_HANDLERS() (or the end of the test class) reports them.
void NoteHandlerFailure(const QString& what, const char* file, int line);
QStringList TakeHandlerFailures();
#define KCHECK(cond)                                                            \
  do {                                                                          \
    if (!(cond)) NoteHandlerFailure(QStringLiteral(#cond), __FILE__, __LINE__); \
  } while (0)
#define KCOMPARE(actual, expected)                                                      \
  do {                                                                                  \
    if (!((actual) == (expected)))                                                      \
      NoteHandlerFailure(QStringLiteral(#actual " == " #expected), __FILE__, __LINE__); \
  } while (0)
#define CHECK_HANDLERS()                                             \
  do {                                                               \
    const QStringList failures_ = TakeHandlerFailures();             \
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.join("; "))); \
  } while (0)
// At the end of a test: every answer prepared for a dialog was taken, and no handler failed.
#define CHECK_DIALOGS_DONE()                                             \
  do {                                                                   \
    const QStringList unanswered_ = TModalSeam::TakeUnanswered();        \
    QVERIFY2(unanswered_.isEmpty(), qPrintable(unanswered_.join(", "))); \
    CHECK_HANDLERS();                                                    \
  } while (0)
