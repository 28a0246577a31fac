#include "tests/gui/support/GuiTest.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "gui/ix/IxLabel.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/Application.h"

namespace {

struct TRegistered {
  const char* name;
  TGuiTestFactory factory;
};

QStringList& Failures() {
  static QStringList failures;
  return failures;
}

std::vector<TRegistered>& Registry() {
  static std::vector<TRegistered> registry;
  return registry;
}

}  // namespace

int RegisterGuiTest(const char* name, TGuiTestFactory factory) {
  Registry().push_back({name, std::move(factory)});
  return static_cast<int>(Registry().size());
}

void NoteHandlerFailure(const QString& what, const char* file, int line) {
  Failures() << QStringLiteral("%1 (%2:%3)").arg(what, QString::fromUtf8(file)).arg(line);
}

QStringList TakeHandlerFailures() {
  QStringList list;
  list.swap(Failures());
  return list;
}

QString FolderPath(const TTempDir& dir) { return QString::fromStdString(dir.Path()); }

QString FilePath(const TTempDir& dir, const QString& name) {
  return QString::fromStdString(dir / name.toStdString());
}

void TypeText(QWidget* widget, const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void AnswerMessage(int result, QStringList* texts) {
  TModalSeam::SetNextHandler([result, texts](QDialog& dialog) {
    auto* label = dialog.findChild<TIxLabel*>(QStringLiteral("MainMessage"));
    if (label == nullptr)
      NoteHandlerFailure(QStringLiteral("a message box was expected, got ") + dialog.objectName(), __FILE__,
                         __LINE__);
    QString text = label ? label->text() : dialog.windowTitle();
    if (text.endsWith(QLatin1Char(' '))) text.chop(1);
    if (texts) *texts << text;
    return result;
  });
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  // The program's folders (settings, documents) point into a folder of this run before anything
  // asks for them: no test reads or changes the user's own.
  const TTempDir folders("konfig_gui");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folders / "config"));
  qputenv("XDG_DOCUMENTS_DIR", QByteArray::fromStdString(folders / "docs"));
  // The program's own application object: an exception that reaches the event loop becomes an
  // error box, which strict mode reports as a dialog nobody answered.
  TKonfiguratorApplication app(argc, argv);
  // A dialog that no test answers must not wait for a user who is not there.
  TModalSeam::SetStrict(true);
  // "-class Name" runs one test class; the other arguments go to QTest.
  const char* only = nullptr;
  std::vector<char*> args = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
      only = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  int failures_count = 0;
  for (const TRegistered& test : Registry()) {
    if (only && std::strcmp(only, test.name) != 0) continue;
    std::unique_ptr<QObject> object = test.factory();
    failures_count += QTest::qExec(object.get(), static_cast<int>(args.size()), args.data());
    const QStringList failures = TakeHandlerFailures();
    if (!failures.isEmpty()) {
      std::fprintf(stderr, "%s: failed checks in dialog handlers: %s\n", test.name,
                   failures.join("; ").toUtf8().constData());
      ++failures_count;
    }
    const QStringList unanswered = TModalSeam::TakeUnanswered();
    if (!unanswered.isEmpty()) {
      std::fprintf(stderr, "%s: dialogs nobody answered: %s\n", test.name,
                   unanswered.join(", ").toUtf8().constData());
      ++failures_count;
    }
  }
  return failures_count == 0 ? 0 : 1;
}
