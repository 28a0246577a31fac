// The connections commands over the saved list the window uses (its settings file), the .ccnn
// files they exchange, and the saved connections as the meter commands take them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "core/common/Clock.h"
#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/settings/SharedConnectionList.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/ConnectionSamples.h"

namespace {

// Short names of the two meter models as `connections list` prints them in its second column. The
// expected lines are built from these calls rather than from fixed text.
#define T880 DeviceTypeShortName(dtTarvik880)
#define VornAS DeviceTypeShortName(dtVornAS)

// Each test gets its own temporary home and a runner bound to it, so no test sees another's
// settings file or exported lists.
class CliConnections : public ::testing::Test {
 protected:
  CliConnections() : cli_(home_) {}

  // The list as the window reads it at start.
  bool WindowList(TccnConnectionList& list) {
    // A fresh migration object is made for each read and write. The same ini class and program
    // name are used for both, so the helpers see the file the CLI commands change.
    TSettingsMigration run;
    TProgramIniFile ini(cli_.Folders(), "konfigurator", run);
    std::string error;
    // Returns false when the stored list cannot be read, with the reason left in error. The tests
    // use this to inspect what the CLI actually saved.
    return ini.ReadConnectionList(list, &error);
  }
  void SaveWindowList(const TccnConnectionList& list) {
    TSettingsMigration run;
    TProgramIniFile ini(cli_.Folders(), "konfigurator", run);
    // WriteConnectionList only changes the ini in memory. UpdateFile is what puts it on disk. A
    // failure there stops only this helper, but gtest still records it for the calling test.
    ini.WriteConnectionList(list);
    ASSERT_TRUE(ini.UpdateFile());
  }
  // Runs `connections add` with the given options and requires success with an empty stderr. It
  // returns stdout, which is the new connection's number and a newline, such as "0\n".
  std::string Add(const std::vector<std::string>& options) {
    std::vector<std::string> args{"connections", "add"};
    args.insert(args.end(), options.begin(), options.end());
    const TCliResult r = cli_.Run(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    return r.Out;
  }

  // home_ must stay declared before cli_. Members are built in declaration order, and the runner
  // is constructed from home_.
  TTempDir home_;
  TCliRunner cli_;
};

TEST_F(CliConnections, AddListRemoveThroughTheWindowsSettingsFile) {
  // The first connection added in an empty profile gets number 0, and each later add takes the
  // next number.
  EXPECT_EQ(Add({"--tcp", "192.168.0.7:5001", "--factory-num", "880001", "--comment", "Ввод №1"}), "0\n");
  // The address and attempt count given here end up in the connection's Orbis protocol, which is
  // checked further down.
  EXPECT_EQ(Add({"--serial", "/dev/ttyUSB0", "--baud", "9600", "--mode", "phone", "--phone", "8123",
                 "--model", "vornas", "--address", "12", "--attempts", "3"}),
            "1\n");
  // No --baud and no --model are given here. The listing shows 115200 and the T880 model, so those
  // are what the command stores when the options are left out.
  EXPECT_EQ(Add({"--serial", "/dev/ttyS1", "--mode", "radio", "--call", "R7"}), "2\n");

  TCliResult r = cli_.Run({"connections", "list"});
  EXPECT_EQ(r.Code, 0);
  // In the window's order: by model, then factory number.
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{
                "1\t" + VornAS + "\t0\t\tМодем\tПорт: /dev/ttyUSB0, Ск-ть: 9600, Номер: 8123",
                "2\t" + T880 + "\t0\t\tРадиомодем\tПорт: /dev/ttyS1, Ск-ть: 115200, Позывной: R7",
                "0\t" + T880 + "\t880001\tВвод №1\tTCP/IP\tIP-адрес: 192.168.0.7, IP-порт: 5001"}));

  TccnConnectionList list;
  ASSERT_TRUE(WindowList(list));
  ASSERT_EQ(list.Count(), 3);
  // FindItem looks up by ConID, so this is the vornas connection added second. The reference
  // dynamic_cast throws if the protocol has another type, and gtest reports that as a failure.
  const TccnConnection* vorn = list.FindItem(1);
  ASSERT_NE(vorn, nullptr);
  auto& orbis = dynamic_cast<TccnOrbisProtocol&>(*vorn->CustomDeviceProtocol);
  EXPECT_EQ(orbis.DeviceAddress, 12);
  EXPECT_EQ(orbis.MaxAttemptCount, 3);

  r = cli_.Run({"connections", "remove", "0"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Removing the same number a second time exits with code 2 and names the missing ConID.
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

  // Only the file name differs between the two exports. The checks below show list.ccnn coming out
  // in the compact form and list_txt.ccnn as text.
  const std::string compact = home_ / "list.ccnn", text = home_ / "list_txt.ccnn";
  TCliResult r = cli_.Run({"connections", "export", compact});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "Сохранение списка подключений в файл " + compact + " выполнено\n");
  r = cli_.Run({"connections", "export", text});
  EXPECT_EQ(r.Code, 0) << r.Err;
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(compact, bytes));
  // rfind with position 0 is a starts-with test: the compact form opens with TPF0, the text form
  // with the wrapper object's declaration.
  EXPECT_EQ(bytes.rfind("TPF0", 0), 0u);
  ASSERT_TRUE(ReadFileBytes(text, bytes));
  EXPECT_EQ(bytes.rfind("object TccnConnectionListWrapper", 0), 0u);

  // Into another user's settings: the same list, whichever form the file has.
  for (const std::string& file : {compact, text}) {
    // Each file is imported into a new, empty profile, so the result can only come from the file.
    TTempDir otherHome;
    TCliRunner other(otherHome);
    r = other.Run({"connections", "import", file});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "Загрузка списка подключений из файла " + file + " выполнена\n");
    TSettingsMigration run;
    TccnConnectionList imported;
    ASSERT_TRUE(TProgramIniFile(other.Folders(), "konfigurator", run).ReadConnectionList(imported));
    std::string why;
    // SameStoredLists compares every stored property and leaves the first difference in why.
    EXPECT_TRUE(SameStoredLists(sample, imported, &why)) << why;
  }
}

// Nothing the user keeps is lost: an unreadable stored list is not replaced, a bad file is not taken.
TEST_F(CliConnections, AnUnreadableListOrFileChangesNothing) {
  const std::string bad = home_ / "bad.ccnn";
  // The file opens with the compact tag, but what follows is not a valid stream.
  ASSERT_TRUE(WriteFileReplacing(bad, "TPF0 broken"));
  // This creates the settings file, so there are bytes to compare after the failed imports.
  Add({"--tcp", "10.0.0.1:4001"});
  std::string before, after;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), before));
  TCliResult r = cli_.Run({"connections", "import", bad});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err.rfind("Список подключений. Ошибка загрузки данных. Неверный формат.", 0), 0u) << r.Err;
  // A missing file is refused with the same exit code.
  r = cli_.Run({"connections", "import", home_ / "missing.ccnn"});
  EXPECT_EQ(r.Code, 2);
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
  // Neither refused import touched the settings file.
  EXPECT_EQ(after, before);

  // A settings file whose stored list cannot be read.
  std::string ini = "[Подключения]\r\nСписок=5450463000ZZ\r\nВыбрано=4\r\n";
  // The window's file is stored in cp1251, so the UTF-8 literal is converted before writing.
  ASSERT_TRUE(WriteFileReplacing(cli_.SettingsFile(), Utf8ToCp1251(ini)));
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), before));
  // Every command that reads the stored list fails the same way, including a meter command that
  // picks a connection by number. args[1] labels the failing case.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"connections", "add", "--tcp", "10.0.0.2:4001"},
        std::vector<std::string>{"connections", "remove", "0"},
        std::vector<std::string>{"connections", "list"},
        std::vector<std::string>{"connections", "export", home_ / "x.ccnn"},
        std::vector<std::string>{"--connection", "0", "check-link"}}) {
    r = cli_.Run(args);
    EXPECT_EQ(r.Code, 2) << args[1];
    EXPECT_EQ(r.Err,
              "Список подключений. Ошибка загрузки данных. Неверный формат. Значение не является "
              "шестнадцатеричным текстом\n");
  }
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
  // None of the refused commands rewrote the unreadable file.
  EXPECT_EQ(after, before);
}

TEST_F(CliConnections, ASavedConnectionTheConfiguratorCannotUseIsRefused) {
  TccnConnectionList list;
  TccnConnection iec = SampleConnection(dtTarvik880, 7);
  // An IEC 104 protocol on a T880 connection: a pairing the configurator's meter commands refuse.
  iec.CustomDeviceProtocol = NewDeviceProtocol(dptIEC104);
  list.AddConnection(iec);
  TccnConnection irta = SampleConnection(dtIrta2x, 8);
  // Added second, so this connection is number 1 below.
  list.AddConnection(irta);
  SaveWindowList(list);

  TCliResult r = cli_.Run({"--connection", "0", "check-link"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Заданный тип протокола для данного типа измерителя не поддерживается\n");
  r = cli_.Run({"--connection", "1", "read", "--set", "all", "--out", home_ / "x"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Заданный тип измерителя не поддерживается\n");
  // A number that is not in the saved list is refused with the ConID named.
  r = cli_.Run({"--connection", "9", "restart", "device"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Err, "Подключение с ConID 9 не найдено в списке подключений\n");
}

// The real program finds the settings under XDG_CONFIG_HOME, where the window keeps them.
TEST_F(CliConnections, TheRealProgramUsesTheUsersSettingsFolder) {
  // RunCliProcess starts the real program with home_ as its settings location. The in-process
  // runner and a second real run then both read what it saved.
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
  // The converter path comes from the build. The test is skipped when none is configured or the
  // file is not executable.
  if (converter.empty() || ::access(converter.c_str(), X_OK) != 0) GTEST_SKIP() << "no Free Pascal converter";

  Add({"--tcp", "192.168.0.7:5001", "--factory-num", "880001", "--comment", "Ввод №1"});
  // --init carries a modem init string, so the exported stream also holds that property.
  Add({"--serial", "/dev/ttyUSB0", "--mode", "phone", "--phone", "8123", "--init", "AT&F", "--model",
       "vornas"});
  const std::string exported = home_ / "list.ccnn";
  ASSERT_EQ(cli_.Run({"connections", "export", exported}).Code, 0);

  const std::string fpcText = home_ / "fpc.txt", fpcCompact = home_ / "fpc.ccnn";
  // b2t turns our compact file into Free Pascal's text form, and t2b turns that text back into a
  // compact file. Both outputs are compared with the saved list.
  for (const auto& [mode, in, out] :
       {std::tuple{"b2t", exported, fpcText}, std::tuple{"t2b", fpcText, fpcCompact}}) {
    // Each path is wrapped in single quotes for the shell that std::system runs.
    const std::string command = "'" + converter + "' " + mode + " '" + in + "' '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::string text;
  ASSERT_TRUE(ReadFileBytes(fpcText, text));
  // Two connections were added, numbered 0 and 1, so the highest number given, stored as FMaxID,
  // is 1.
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
  // A list imported from Free Pascal's compact file prints exactly as the original profile's list.
  EXPECT_EQ(other.Run({"connections", "list"}).Out, cli_.Run({"connections", "list"}).Out);
}

}  // namespace

namespace {

// The window's settings file as other editors and damaged disks leave it. Each one is read as
// written (its connections listed, a new one added to them, every other line kept) or refused
// with a message and left byte for byte as it was.
TEST_F(CliConnections, ForeignAndDamagedSettingsFilesLoseNothing) {
  TccnConnectionList sample;
  FillSampleConnectionList(sample);
  SaveWindowList(sample);
  std::string own;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), own));
  // Replaces every occurrence. The next search starts after the inserted text, so a replacement
  // containing from, as "\r" inside "\r\n" does, is not matched again.
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  };
  // The saved list wrapped in text the program does not own: a comment, another section, a line
  // without '=', and a trailing section.
  const std::string foreign =
      Utf8ToCp1251("; заметки пользователя\r\n[Окно]\r\nШирина=800\r\nпросто строка\r\n") + own +
      Utf8ToCp1251("[Другое]\r\nКлюч=Значение\r\n");
  const std::string path = cli_.SettingsFile();
  const std::string target = home_ / "elsewhere.ini";

  // Readable cases must list the sample's connections and take a new one while keeping the kept
  // texts. Unreadable ones must refuse both commands and stay unchanged.
  const struct {
    const char* name;
    std::function<void()> make;
    bool readable;
    std::vector<std::string> kept;  // texts the file still holds after the save
  } cases[] = {
      {"cp1251", [&] { ASSERT_TRUE(WriteFileReplacing(path, own)); }, true, {Utf8ToCp1251("[Подключения]")}},
      {"utf-8 with a byte-order mark",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, "\xEF\xBB\xBF" + Cp1251ToUtf8(own))); },
       true,
       {"\xEF\xBB\xBF[Подключения]"}},
      {"utf-8 without a byte-order mark",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, Cp1251ToUtf8(own))); },
       true,
       {"[Подключения]"}},
      {"utf-8, CR line ends",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, Cp1251ToUtf8(replaced(own, "\r\n", "\r")))); },
       true,
       {"[Подключения]"}},
      {"a byte-order mark in front of cp1251",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, "\xEF\xBB\xBF" + own)); },
       true,
       {"\xEF\xBB\xBF" + Utf8ToCp1251("[Подключения]")}},
      {"CR line ends", [&] { ASSERT_TRUE(WriteFileReplacing(path, replaced(own, "\r\n", "\r"))); }, true, {}},
      {"LF line ends", [&] { ASSERT_TRUE(WriteFileReplacing(path, replaced(own, "\r\n", "\n"))); }, true, {}},
      {"unknown sections, keys and lines",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, foreign)); },
       true,
       {Utf8ToCp1251("; заметки пользователя"), Utf8ToCp1251("[Окно]\r\nШирина=800\r\nпросто строка\r\n"),
        Utf8ToCp1251("[Другое]\r\nКлюч=Значение\r\n")}},
      {"a symbolic link",
       [&] {
         // The real content lives in target, and the settings path becomes a link to it.
         ASSERT_TRUE(WriteFileReplacing(target, own));
         ::unlink(path.c_str());
         ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
       },
       true,
       {}},
      {"a connection section in utf-8, the rest in cp1251",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, Utf8ToCp1251("; заметки\r\n") + Cp1251ToUtf8(own))); },
       false,
       {}},
      {"a folder in its place",
       [&] {
         ::unlink(path.c_str());
         // A directory where the file should be: there is nothing to read, and a save must not
         // replace it.
         ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
       },
       false,
       {}},
      {"larger than a settings file can be",
       [&] { ASSERT_TRUE(WriteFileReplacing(path, own + std::string(TMemIniFile::kMaxFileSize, ';'))); },
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, whether a file, a link or a folder. remove_all removes a
    // link itself, not its target.
    std::filesystem::remove_all(path);
    c.make();
    std::string before;
    // The 64 MiB cap (64 << 20 bytes) lets the oversized file still be read for comparison. file
    // is false for the folder case.
    const bool file = ReadFileBytes(path, before, nullptr, size_t{64} << 20);

    TCliResult list = cli_.Run({"connections", "list"});
    TCliResult add = cli_.Run({"connections", "add", "--tcp", "10.0.0.9:4001"});
    if (!c.readable) {
      EXPECT_EQ(list.Code, 2);
      EXPECT_EQ(add.Code, 2);
      // The refusal names the settings file's path.
      EXPECT_NE(add.Err.find(path), std::string::npos) << add.Err;
      std::string after;
      if (file) {
        ASSERT_TRUE(ReadFileBytes(path, after, nullptr, size_t{64} << 20));
        EXPECT_TRUE(after == before);
      } else {
        EXPECT_TRUE(std::filesystem::is_directory(path));
      }
      continue;
    }
    EXPECT_EQ(list.Code, 0) << list.Err;
    // One output line per stored connection.
    EXPECT_EQ(static_cast<int>(list.OutLines().size()), sample.Count());
    EXPECT_EQ(add.Code, 0) << add.Err;
    TccnConnectionList back;
    ASSERT_TRUE(WindowList(back));
    EXPECT_EQ(back.Count(), sample.Count() + 1);
    std::string after;
    ASSERT_TRUE(ReadFileBytes(path, after));
    for (const std::string& text : c.kept) EXPECT_NE(after.find(text), std::string::npos) << text;
    // One list, in the file's own encoding: no second section beside the first.
    auto count = [&after](const std::string& text) {
      int n = 0;
      for (size_t at = after.find(text); at != std::string::npos; at = after.find(text, at + 1)) ++n;
      return n;
    };
    // Counting both UTF-8 and cp1251 spellings of the key catches a save that added a second
    // section in the other encoding.
    EXPECT_EQ(count("Список=") + count(Utf8ToCp1251("Список=")), 1);
  }
  // The link is still a link, and its target took the save.
  std::filesystem::remove_all(path);
  ASSERT_TRUE(WriteFileReplacing(target, own));
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
  EXPECT_EQ(cli_.Run({"connections", "add", "--tcp", "10.0.0.9:4001"}).Code, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  std::string stored;
  ASSERT_TRUE(ReadFileBytes(target, stored));
  EXPECT_NE(stored, own);
}

// Saves at the same time on a new profile (no settings folder yet): each one waits for the lock,
// numbers its connection under it and keeps what the others saved.
TEST(CliConnectionsAtOnce, TwentyAddsOnANewProfileKeepEveryConnection) {
  // Twenty real processes start together on a home with no settings folder. Each uses its own port
  // and a factory number from 880000 to 880019.
  TTempDir home;
  constexpr int kRuns = 20;
  std::vector<TCliResult> results(kRuns);
  std::vector<std::thread> runs;
  for (int i = 0; i < kRuns; ++i)
    runs.emplace_back([&, i] {
      // Each thread writes only its own slot, so results needs no lock.
      results[static_cast<size_t>(i)] =
          RunCliProcess(home, {"connections", "add", "--tcp", "10.0.0.1:" + std::to_string(4001 + i),
                               "--factory-num", std::to_string(880000 + i)});
    });
  for (std::thread& t : runs) t.join();
  std::set<std::string> printed;
  for (const TCliResult& r : results) {
    EXPECT_EQ(r.Code, 0) << r.Err;
    printed.insert(r.Out);
  }
  // Twenty distinct outputs means no two runs were given the same number.
  EXPECT_EQ(printed.size(), static_cast<size_t>(kRuns));

  const TCliResult list = RunCliProcess(home, {"connections", "list"});
  ASSERT_EQ(list.Code, 0) << list.Err;
  std::set<std::string> ids, numbers;
  for (const std::string& line : list.OutLines()) {
    // The "\n" makes each listed number match the form the add printed.
    ids.insert(line.substr(0, line.find('\t')) + "\n");
    // The third column starts after the second tab. Each factory number here has six digits.
    numbers.insert(line.substr(line.find('\t', line.find('\t') + 1) + 1, 6));
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kRuns));
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kRuns));
  // Every printed number is in the final list, so no save overwrote another's connection.
  EXPECT_EQ(ids, printed);
}

// A lock another program holds past its time: the change is refused and nothing is written.
TEST_F(CliConnections, ALockNotHadInTimeWritesNothing) {
  Add({"--tcp", "10.0.0.1:4001"});
  std::string before;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), before));
  // Held for the rest of the test, so every change below must wait for it.
  const TSettingsFileLock other(cli_.SettingsFile());
  ASSERT_TRUE(other.Held());
  TFakeClock clock;
  // The runner takes its time from the fake clock, so its wait for the lock is measured on that
  // clock.
  cli_.Environment.Clock = &clock;
  const TCliResult r = cli_.Run({"connections", "add", "--tcp", "10.0.0.2:4001"});
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Err.find("занят другой программой"), std::string::npos) << r.Err;
  // Removal needs the same lock and is refused too.
  EXPECT_EQ(cli_.Run({"connections", "remove", "0"}).Code, 2);
  std::string after;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
  EXPECT_EQ(after, before);
}

// Damaged list files: `connections import` refuses each of them with a message in Russian (bytes
// from the file escaped) and leaves the saved list as it was.
TEST_F(CliConnections, ImportRefusesDamagedListsAndKeepsTheSavedOne) {
  TccnConnectionList sample;
  FillSampleConnectionList(sample);
  // The same sample in both forms, as bytes to be damaged below.
  const std::string compact = sample.SaveToBytes(sfBinary), text = sample.SaveToBytes(sfText);
  Add({"--tcp", "10.0.0.1:4001"});
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), saved));

  // The first nested stream: its 4-byte length follows the tag 10 right before "TPF0".
  const size_t nested = compact.find("TPF0", 4);
  ASSERT_NE(nested, std::string::npos);
  std::string longer = compact;
  uint32_t length;
  // The length is read and written back in host byte order. With old length L it becomes L + 2,
  // and two zero bytes go in at nested + L, just past the old content.
  std::memcpy(&length, &longer[nested - 4], 4);
  length += 2;
  std::memcpy(&longer[nested - 4], &length, 4);
  longer.insert(nested - 4 + 4 + length - 2, std::string("\x00\x00", 2));

  std::string foreignName = compact;
  const size_t conId = foreignName.find("ConID");
  ASSERT_NE(conId, std::string::npos);
  // Five bytes replace the five of ConID. The expected text shows the unprintable ones escaped as
  // \x codes and the rest as characters.
  foreignName.replace(conId, 5, "C\x01\xFF\x44\x21");
  // Values no property of theirs takes, as a careless tool could write them.
  auto withMode = [](const std::function<void(TccnConnection&)>& spoil) {
    TccnConnectionList list;
    TccnConnection c = SampleConnection(dtTarvik880, 5);
    spoil(c);
    list.AddConnection(c);
    return list.SaveToBytes(sfBinary);
  };
  const std::string badBaud = withMode([](TccnConnection& c) {
    c.CustomConMode = NewConMode(cmtDirect232);
    c.CustomConMode->ComPort()->Baudrate = 3322003968u;
  });
  const std::string badPort = withMode([](TccnConnection& c) {
    // 65536 is one past the largest TCP port number.
    static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode).TCPIP().IpPort = 65536;
  });
  // Replaces only the first occurrence, and fails the test if the text is missing.
  auto textWith = [&text](const std::string& from, const std::string& to) {
    std::string s = text;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"bytes after the compact stream", compact + "tail", "после конца объекта"},
      {"a nested stream two bytes too long", longer, "после конца объекта"},
      {"a stray end after the text's first line", textWith("\r\n", "\r\nend\r\n"),
       "Лишний текст после конца объекта"},
      {"text after the text's last end", text + "end\r\n", "Лишний текст после конца объекта"},
      {"a baud rate out of range", badBaud,
       "Неверное значение свойства CustomConMode.CustomCommInterface.Baudrate"},
      {"a port number out of range", badPort,
       "Неверное значение свойства CustomConMode.CustomCommInterface.IpPort"},
      {"foreign bytes in a property name", foreignName, "C\\x01\\xFFD!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = home_ / "damaged.ccnn";
    ASSERT_TRUE(WriteFileReplacing(file, c.bytes));
    const TCliResult r = cli_.Run({"connections", "import", file});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err.rfind("Список подключений. Ошибка загрузки данных. Неверный формат.", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    // The message is wholly in Russian: none of these English words from a lower-level parser may
    // show.
    for (const char* english : {"Invalid", "expected", "error", "offset", "Property"})
      EXPECT_EQ(r.Err.find(english), std::string::npos) << r.Err;
    // Control bytes from the file must reach stderr escaped. Only newline and carriage return pass
    // as they are, while bytes 0x80 and up, used in UTF-8 Russian text, are allowed.
    for (char ch : r.Err) EXPECT_TRUE(static_cast<uint8_t>(ch) >= 0x20 || ch == '\n' || ch == '\r') << r.Err;
    std::string after;
    ASSERT_TRUE(ReadFileBytes(cli_.SettingsFile(), after));
    // Each refused import left the saved settings byte for byte as they were.
    EXPECT_EQ(after, saved);
  }
}

}  // namespace
