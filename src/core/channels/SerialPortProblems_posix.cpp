#include <grp.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/channels/SerialPortProblems.h"
#include "core/common/Format.h"
#include "core/common/SystemNames.h"

namespace {

constexpr const char* kNoPermissionText =
    "Нет прав на порт %s у пользователя %s. В Linux доступ к порту дает группа %s, владеющая "
    "устройством: добавьте пользователя в нее (sudo usermod -aG %s %s) и войдите в систему заново.";
// Serial ports are usually given to this group when the device's own group cannot be found.
constexpr const char* kUsualGroup = "dialout";

std::string DeviceGroup(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    if (const group* gr = ::getgrgid(st.st_gid); gr != nullptr && gr->gr_name != nullptr && gr->gr_gid != 0)
      return gr->gr_name;
  return kUsualGroup;
}

bool HasPrefix(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// An on-board UART is listed by the kernel whether or not there is hardware behind it; one with
// no I/O port and no memory address is only a placeholder.
bool RealUart(const std::filesystem::path& sysEntry) {
  std::ifstream port(sysEntry / "port");
  std::string value;
  if (port >> value && value != "0x0" && value != "0") return true;
  std::ifstream mem(sysEntry / "iomem_base");
  return mem >> value && value != "0x0" && value != "0";
}

}  // namespace

std::vector<std::string> SerialPortsPresent() {
  std::vector<std::string> ports;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/tty", ec)) {
    const std::string name = entry.path().filename().string();
    bool serial = HasPrefix(name, "ttyUSB") || HasPrefix(name, "ttyACM") || HasPrefix(name, "ttyAMA") ||
                  HasPrefix(name, "rfcomm") || HasPrefix(name, "ttyXRUSB");
    if (!serial && HasPrefix(name, "ttyS")) serial = RealUart(entry.path());
    if (serial && std::filesystem::exists("/dev/" + name, ec)) ports.push_back("/dev/" + name);
  }
  std::sort(ports.begin(), ports.end());
  return ports;
}

std::string SerialNoPermissionText(const std::string& path) {
  const std::string user = CurrentUserName(), group = DeviceGroup(path);
  return Format(kNoPermissionText, {path, user, group, group, user});
}
