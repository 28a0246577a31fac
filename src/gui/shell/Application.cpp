#include "shell/Application.h"

#include "shell/Messages.h"

TKonfiguratorApplication::TKonfiguratorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromUtf8(kApplicationTitle));
}

bool TKonfiguratorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("Непредвиденная ошибка"));
  }
  return false;
}
