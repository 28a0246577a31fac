/*
 * Gives the Windows answers to the serial-port questions: the COM ports that FillCOMPortList
 * reports, and a plain no-permission text.
 */
#include "core/channels/PCAComPort.h"
#include "core/channels/SerialPortProblems.h"
#include "core/common/Format.h"
#include "core/common/SystemNames.h"

std::vector<std::string> SerialPortsPresent() {
  std::vector<std::string> ports;
  FillCOMPortList(&ports);
  return ports;
}

std::string SerialNoPermissionText(const std::string& path) {
  return Format("Нет прав на порт %s у пользователя %s.", {path, CurrentUserName()});
}
