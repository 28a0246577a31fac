// The configurator: the drivers of the parameter model, the main window, a configuration file
// named on the command line, then the event loop.
#include <QFileInfo>

#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "gui/shell/Application.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/Messages.h"

int main(int argc, char** argv) {
  TKonfiguratorApplication app(argc, argv);
  TCommons& commons = TCommons::Instance();
  RegisterStandardDrivers(commons.Parameters().Drivers());
  int result = 0;
  // A missing file ends the run before the window exists: nothing of the user's settings (the
  // connection list, its widths) is touched.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1 && !QFileInfo(arguments[1]).isFile()) {
    ShowError(QStringLiteral("Ошибка. Невозможно открыть файл %1. Файд не существует.").arg(arguments[1]));
    TCommons::FreeInstance();
    return 1;
  }
  {
    TMainForm window(commons);
    if (arguments.size() > 1) window.LoadFile(arguments[1]);
    window.show();
    result = app.exec();
  }
  TCommons::FreeInstance();
  return result;
}
