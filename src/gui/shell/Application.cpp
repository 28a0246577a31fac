/*
 * Sets up the application object: its name, its desktop entry and Russian translations, and turns
 * any exception that escapes an event handler into an error message box.
 * InstallRussianTranslations sets Russian as the default locale and installs a small translator
 * for file-kind names plus Qt's qtbase catalogue when that file loads.
 */
#include "gui/shell/Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "gui/services/Messages.h"

TKonfiguratorApplication::TKonfiguratorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(kApplicationTitle));
  // The menu entry the installed package puts in: the desktop shows its name and icon for the window.
  setDesktopFileName(QStringLiteral("konfigurator"));
  InstallRussianTranslations(*this);
}

bool TKonfiguratorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    // The message box opens from within notify; returning false reports the event as not handled,
    // and the loop continues.
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("Непредвиденная ошибка"));
  }
  return false;
}

namespace {

// The file kinds the file dialog's "Тип" column names, which Qt's Russian translations lack.
class TFileKindsTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // It loads no file, so it reports itself non-empty regardless.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    // An empty result leaves the text to other translators or to the English source.
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* English;
      const char* Russian;
    } kKinds[] = {{"Folder", "Папка"}, {"File", "Файл"}, {"Drive", "Диск"}, {"%1 File", "Файл %1"}};
    for (const auto& kind : kKinds)
      if (qstrcmp(sourceText, kind.English) == 0) return QString::fromUtf8(kind.Russian);
    return {};
  }
};

}  // namespace

bool InstallRussianTranslations(QCoreApplication& app) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QLocale::setDefault(russian);
  // Qt searches the translator installed last first, so the qtbase catalogue is asked first and
  // this one answers what it lacks.
  app.installTranslator(new TFileKindsTranslator(&app));
  auto* translator = new QTranslator(&app);
  if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // On failure the default locale and the file-kind translator stay in place; only the catalogue
    // is dropped.
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}
