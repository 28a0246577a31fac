// The connections commands over the saved list the window uses (its settings file), the .ccnn
// files they exchange, and the saved connections as the meter commands take them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "CliTestSupport.h"
#include "common/Cp1251.h"
#include "common/FileIO.h"
#include "support/ConnectionSamples.h"

namespace {

#define T880 DeviceTypeShortName(dtTarvik880)
#define VornAS DeviceTypeShortName(dtVornAS)

class CliConnections : public ::testing::Test {
 protected:
  CliConnections() : cli_(home_) {}

  // The list as the window reads it at start.
  bool WindowList(TccnConnectionList& list) {
    TSettingsMigration run;
    TProgramIniFile ini(cli_.Folders(), "konfigurator", run);
    std::string error;
    return ini.ReadConnectionList(list, &error);
  }
  void SaveWindowList(const TccnConnectionList& list) {
    TSettingsMigration run;
    TProgramIniFile ini(cli_.Folders(), "konfigurator", run);
    ini.WriteConnectionList(list);
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::string Add(const std::vector<std::string>& options) {
    std::vector<std::string> args{"connections", "add"};
    args.insert(args.end(), options.begin(), options.end());
    const TCliResult r = cli_.Run(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    return r.Out;
  }

  TTempDir home_;
  TCliRunner cli_;
};

TEST_F(CliConnections, AddListRemoveThroughTheWindowsSettingsFile) {
  EXPECT_EQ(Add({"--tcp", "192.168.0.7:5001", "--factory-num", "880001", "--comment", "Ввод №1"}), "0\n");
  EXPECT_EQ(Add({"--serial", "/dev/ttyUSB0", "--baud", "9600", "--mode", "phone", "--phone", "8123", "--model",
                 "vornas", "--address", "12", "--attempts", "3"}),
            "1\n");
  EXPECT_EQ(Add({"--serial", "/dev/ttyS1", "--mode", "radio", "--call", "R7"}), "2\n");

  TCliResult r = cli_.Run({"connections", "list"});
  EXPECT_EQ(r.Code, 0);
  // In the window's order: by model, then factory number.
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              "1\t" + VornAS + "\t0\t\tМодем\tПорт: /dev/ttyUSB0, Ск-ть: 9600, Номер: 8123",
                              "2\t" + T880 + "\t0\t\tРадиомодем\tПорт: /dev/ttyS1, Ск-ть: 115200, Позывной: R7",
                              "0\t" + T880 + "\t880001\tВвод №1\tTCP/IP\tIP-адрес: 192.168.0.7, IP-порт: 5001"}));

  TccnConnectionList list;
  ASSERT_TRUE(WindowList(list));
  ASSERT_EQ(list.Count(), 3);
  const TccnConnection* vorn = list.FindItem(1);
  ASSERT_NE(vorn, nullptr);
  auto& orbis = dynamic_cast<TccnOrbisProtocol&>(*vorn->CustomDeviceProtocol);
  EXPECT_EQ(orbis.DeviceAddress, 12);
  EXPECT_EQ(orbis.MaxAttemptCount, 3);

  r = cli_.Run({"connections", "remove", "0"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  r = cli_.Run({"connections", "remove", "0"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Подключение с ConID 0 не найдено в списке подключений\n");
  ASSERT_TRUE(WindowList(list));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindItem(0), nullptr);
  // Numbers are never given again.
  EXPECT_EQ(Add({"--tcp", "10.0.0.1:4001"}), "3\n");
}

TEST_F(CliConnections, ExportAndImportKeepTheListWhole) {
  TccnConnectionList sample;
  FillSampleConnectionList(sample);
  SaveWindowList(sample);

  const std::string compact = home_ / "list.ccnn", text = home_ / "list_txt.ccnn";
  TCliResult r = cli_.Run({"connections", "export", compact});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "Сохранение списка подключений в файл " + compact + " выполнено\n");
  r = cli_.Run({"connections", "export", text});
  EXPECT_EQ(r.Code, 0) << r.Err;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(compact, bytes));
  EXPECT_EQ(bytes.rfind("TPF0", 0), 0u);
  ASSERT_TRUE(ReadFileBytes(text, bytes));
  EXPECT_EQ(bytes.rfind("object TccnConnectionListWrapper", 0), 0u);

  // Into another user's settings: the same list, whichever form the file has.
  for (const std::string& file : {compact, text}) {
    TTempDir otherHome;
    TCliRunner other(otherHome);
    r = other.Run({"connections", "import", file});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Загрузка списка подключений из файла " + file + " выполнена\n");
    TSettingsMigration run;
    TccnConnectionList imported;
    ASSERT_TRUE(TProgramIniFile(other.Folders(), "konfigurator", run).ReadConnectionList(imported));
    std::string why;
    EXPECT_TRUE(SameStoredLists(sample, imported, &why)) << why;
  }
}

// Nothing the user keeps is lost: an unreadable stored list is not replaced, a bad file is not taken.
TEST_F(CliConnections, AnUnreadableListOrFileChangesNothing) {
  const std::string bad = home_ / "bad.ccnn";
  ASSERT_TRUE(WriteFileReplacing(bad, "TPF0 broken"));
  Add({"--tcp", "10.0.0.1:4001"});
  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), before));
  TCliResult r = cli_.Run({"connections", "import", bad});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err.rfind("Список подключений. Ошибка загрузки данных. Неверный формат.", 0), 0u) << r.Err;
  r = cli_.Run({"connections", "import", home_ / "missing.ccnn"});
  EXPECT_EQ(r.Code, 2);
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
  EXPECT_EQ(after, before);

  // A settings file whose stored list cannot be read.
  std::string ini = "[Подключения]\r\nСписок=5450463000ZZ\r\nВыбрано=4\r\n";
  ASSERT_TRUE(WriteFileReplacing(cli_.SettingsFile(), Utf8ToCp1251(ini)));
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), before));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"connections", "add", "--tcp", "10.0.0.2:4001"},
        std::vector<std::string>{"connections", "remove", "0"}, std::vector<std::string>{"connections", "list"},
        std::vector<std::string>{"connections", "export", home_ / "x.ccnn"},
        std::vector<std::string>{"--connection", "0", "check-link"}}) {
    r = cli_.Run(args);
    EXPECT_EQ(r.Code, 2) << args[1];
    EXPECT_EQ(r.Err, "Список подключений. Ошибка загрузки данных. Неверный формат. Invalid hexadecimal text\n");
  }
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
  EXPECT_EQ(after, before);
}

TEST_F(CliConnections, ASavedConnectionTheConfiguratorCannotUseIsRefused) {
  TccnConnectionList list;
  TccnConnection iec = SampleConnection(dtTarvik880, 7);
  iec.CustomDeviceProtocol = NewDeviceProtocol(dptIEC104);
  list.AddConnection(iec);
  TccnConnection irta = SampleConnection(dtIrta2x, 8);
  list.AddConnection(irta);
  SaveWindowList(list);

  TCliResult r = cli_.Run({"--connection", "0", "check-link"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Заданный тип протокола для данного типа измерителя не поддерживается\n");
  r = cli_.Run({"--connection", "1", "read", "--set", "all", "--out", home_ / "x"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Заданный тип измерителя не поддерживается\n");
  r = cli_.Run({"--connection", "9", "restart", "device"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Подключение с ConID 9 не найдено в списке подключений\n");
}

// The real program finds the settings under XDG_CONFIG_HOME, where the window keeps them.
TEST_F(CliConnections, TheRealProgramUsesTheUsersSettingsFolder) {
  TCliResult r = RunCliProcess(home_, {"connections", "add", "--tcp", "10.1.2.3:4001", "--comment", "щит 4"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "0\n");
  r = cli_.Run({"connections", "list"});
  EXPECT_EQ(r.Out, "0\t" + T880 + "\t0\tщит 4\tTCP/IP\tIP-адрес: 10.1.2.3, IP-порт: 4001\n");
  r = RunCliProcess(home_, {"connections", "list"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "0\t" + T880 + "\t0\tщит 4\tTCP/IP\tIP-адрес: 10.1.2.3, IP-порт: 4001\n");
}

// What "connections export" writes is read by Free Pascal's own component-stream code, and what
// Free Pascal writes back from it loads as the same list.
TEST_F(CliConnections, FreePascalReadsTheExportedFile) {
  std::string converter;
#ifdef KONFIG_FPC_STREAMCONV
  converter = KONFIG_FPC_STREAMCONV;
#endif
  if (converter.empty() || ::access(converter.c_str(), X_OK) != 0) GTEST_SKIP() << "no Free Pascal converter";

  Add({"--tcp", "192.168.0.7:5001", "--factory-num", "880001", "--comment", "Ввод №1"});
  Add({"--serial", "/dev/ttyUSB0", "--mode", "phone", "--phone", "8123", "--init", "AT&F", "--model", "vornas"});
  const std::string exported = home_ / "list.ccnn";
  ASSERT_EQ(cli_.Run({"connections", "export", exported}).Code, 0);

  const std::string fpcText = home_ / "fpc.txt", fpcCompact = home_ / "fpc.ccnn";
  for (const auto& [mode, in, out] : {std::tuple{"b2t", exported, fpcText}, std::tuple{"t2b", fpcText, fpcCompact}}) {
    const std::string command = "'" + converter + "' " + mode + " '" + in + "' '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::string text;
  ASSERT_TRUE(ReadFileBytes(fpcText, text));
  EXPECT_NE(text.find("ConnectionList.FMaxID = 1"), std::string::npos) << text;

  TccnConnectionList ours, fromFpcText, fromFpcCompact;
  ASSERT_TRUE(WindowList(ours));
  std::string error, why;
  ASSERT_TRUE(fromFpcText.LoadFromFile(fpcText, sfText, &error)) << error;
  ASSERT_TRUE(fromFpcCompact.LoadFromFile(fpcCompact, sfBinary, &error)) << error;
  EXPECT_TRUE(SameStoredLists(ours, fromFpcText, &why)) << why;
  EXPECT_TRUE(SameStoredLists(ours, fromFpcCompact, &why)) << why;
  // The import takes what Free Pascal wrote.
  TTempDir otherHome;
  TCliRunner other(otherHome);
  EXPECT_EQ(other.Run({"connections", "import", fpcCompact}).Code, 0);
  EXPECT_EQ(other.Run({"connections", "list"}).Out, cli_.Run({"connections", "list"}).Out);
}

}  // namespace
