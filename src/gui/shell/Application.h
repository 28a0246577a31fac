#pragma once
// The configurator's application object: an exception that reaches the event loop (a handler
// that failed) is shown as an error message, and the program goes on. It speaks Russian
// throughout, Qt's own dialogs and menus included.
#include <QApplication>

class TKonfiguratorApplication : public QApplication {
  Q_OBJECT
 public:
  TKonfiguratorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's Russian translations (file dialogs, edit-field menus, standard buttons) with the file
// kinds they lack ("Папка", "Файл"), and makes
// Russian the default locale (calendars, month and day names). False when the translations are
// not installed; the program then goes on with Qt's English texts.
bool InstallRussianTranslations(QCoreApplication& app);
