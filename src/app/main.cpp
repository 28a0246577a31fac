// The configurator: the drivers of the parameter model, the main window, a configuration file
// named on the command line, then the event loop.
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "gui/services/Messages.h"
#include "gui/shell/Application.h"
#include "gui/shell/MainForm.h"

namespace {

constexpr const char* kUsageText =
    "Использование: konfigurator [ФАЙЛ.tarvik880c]\n"
    "\n"
    "Конфигуратор Tarvik-8.80L(Vorn): чтение, проверка и запись конфигурации счётчиков\n"
    "Tarvik-8.80L и Vorn. ФАЙЛ - файл конфигурации, который открывается при запуске.\n"
    "\n"
    "  --help     эта справка\n"
    "  --version  версия программы\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the window system is reached, so that they work without a display.
  if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(std::strcmp(argv[1], "--version") == 0 ? "konfigurator " KONFIG_VERSION "\n" : kUsageText,
               stdout);
    return 0;
  }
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
