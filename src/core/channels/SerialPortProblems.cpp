/*
 * Turns a serial port's open result into a message for the user that names the port and, when the
 * port is missing, lists the ports present.
 */
#include "core/channels/SerialPortProblems.h"

#include "core/common/Format.h"

namespace {

constexpr const char* kBusyText = "Порт %s занят другой программой.";
constexpr const char* kNotFoundText = "Порта %s нет в системе. %s";
constexpr const char* kPortsPresentText = "Имеющиеся порты: %s.";
constexpr const char* kNoPortsText = "Последовательных портов в системе нет.";
constexpr const char* kFailedText = "Порт %s не открывается.";

}  // namespace

std::string SerialOpenProblemText(const std::string& path, ISerialPort::TOpenResult result) {
  // A Windows device path names the port after its prefix.
  const std::string shown = path.rfind("\\\\.\\", 0) == 0 ? path.substr(4) : path;
  switch (result) {
    case ISerialPort::TOpenResult::Ok:
      return {};
    case ISerialPort::TOpenResult::NoPermission:
      return SerialNoPermissionText(shown);
    case ISerialPort::TOpenResult::Busy:
      return Format(kBusyText, {shown});
    case ISerialPort::TOpenResult::NotFound: {
      // The ports present are joined with ", ", or replaced by a sentence saying there are none.
      const std::vector<std::string> ports = SerialPortsPresent();
      std::string list;
      for (const std::string& p : ports) list += (list.empty() ? "" : ", ") + p;
      return Format(kNotFoundText,
                    {shown, ports.empty() ? std::string(kNoPortsText) : Format(kPortsPresentText, {list})});
    }
    // Failed gets the generic message, with no further cause given.
    case ISerialPort::TOpenResult::Failed:
      break;
  }
  return Format(kFailedText, {shown});
}
