// Prepares the demo profile of scripts/run: the configurator's settings file (in the folders the
// environment names) gets a ready TCP connection to the stand-in meter on 127.0.0.1:PORT, chosen
// as the last connection. A demo connection kept from an earlier run is updated in place; other
// connections and settings stay as they are.
//   konfigurator-demo-profile PORT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/connections/ConnectionList.h"
#include "core/settings/ProgramIniFile.h"

namespace {

const char* const kDemoComment = "Стенд lum-meter-sim";
const char* const kUsage =
    "usage: konfigurator-demo-profile PORT\n"
    "Points the configurator's settings (in the folders XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR name)\n"
    "at the stand-in meter on 127.0.0.1:PORT (1 to 65535) and prints the settings file's path.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "konfigurator-demo-profile: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  // A call that is not understood says how it is meant, as other programs do.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char* end = nullptr;
  const long port = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || port < 1 || port > 65535) {
    Fail("PORT is 1 to 65535");
    return 2;
  }

  const TKnownFoldersWrapper& folders = KnownFolders();
  folders.CreateFolders();
  // The settings file of the program named "konfigurator".
  TProgramIniFile ini(folders, "konfigurator", ProcessSettingsMigration());
  TccnConnectionList list;
  std::string error;
  if (!ini.ReadConnectionList(list, &error))
    return Fail("the stored connection list cannot be read: " + error);

  TccnConnection* demo = nullptr;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i)->CustomDevice && list.Items(i)->CustomDevice->Comment == kDemoComment)
      demo = list.Items(i);
  TccnConnection connection;
  connection.CustomDevice = NewDevice(dtTarvik880);
  connection.CustomDevice->FactoryNum = 880001;
  connection.CustomDevice->Comment = kDemoComment;
  connection.CustomDeviceProtocol = NewDeviceProtocol(dptOrbis);
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->MaxAttemptCountOnConnect = 1;
  mode->TCPIP().IpAddress = "127.0.0.1";
  mode->TCPIP().IpPort = static_cast<int32_t>(port);
  connection.CustomConMode = std::move(mode);
  int32_t id;
  if (demo != nullptr) {
    connection.ConID = demo->ConID;
    list.UpdateConnection(connection);
    id = connection.ConID;
  } else {
    id = list.AddConnection(connection).ConID;
  }
  list.Sort();
  ini.WriteConnectionList(list);
  ini.WriteLastConnection(id);
  if (!ini.UpdateFile(&error)) return Fail(error);
  std::printf("%s\n", ini.Path().c_str());
  return 0;
}
