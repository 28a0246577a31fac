// The configurator: the drivers of the parameter model, the main window, a configuration file
// named on the command line, then the event loop.
#include <QFileInfo>

#include "exchange/Commons.h"
#include "model/Drivers.h"
#include "model/StandardDrivers.h"
#include "shell/Application.h"
#include "shell/MainForm.h"
#include "shell/Messages.h"

int main(int argc, char** argv) {
  TKonfiguratorApplication app(argc, argv);
  TCommons& commons = TCommons::Instance();
  RegisterStandardDrivers(commons.Parameters().Drivers());
  int result = 0;
  {
    TMainForm window(commons);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
      const QString& path = arguments[1];
      if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("Ошибка. Невозможно открыть файл %1. Файд не существует.").arg(path));
        return 1;
      }
      window.LoadFile(path);
    }
    window.show();
    result = app.exec();
  }
  TCommons::FreeInstance();
  return result;
}
