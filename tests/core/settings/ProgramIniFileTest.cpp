#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/Cp1251.h"
#include "core/common/FileIO.h"
#include "core/common/Utf8Path.h"
#include "core/settings/ProgramIniFile.h"
#include "tests/core/settings/SettingsTestDir.h"
#include "tests/support/ConnectionSamples.h"

namespace {

const std::string kPrefix = "Список подключений. Ошибка загрузки данных. Неверный формат. ";

struct ProgramIniFileTest : ::testing::Test {
  TSettingsTestDir dir;
  TKnownFoldersWrapper folders{dir.Environment()};
  TSettingsMigration run;  // this run's migration state

  void SetUp() override { folders.CreateFolders(); }
  TProgramIniFile Open() { return TProgramIniFile(folders, "konfigurator", run); }
  std::string StoredListValue() {
    return TMemIniFile(Open().Path()).ReadString("Подключения", "Список", "(none)");
  }
};

TEST_F(ProgramIniFileTest, WithoutAFileNothingIsConfirmedOrSelected) {
  TProgramIniFile ini = Open();
  EXPECT_EQ(ini.Folder(), folders.SettingsFolder());
  EXPECT_EQ(ini.FileName(), "konfigurator.ini");
  EXPECT_EQ(ini.Path(), folders.SettingsFolder() + "konfigurator.ini");
  EXPECT_FALSE(ini.ReadConfirmRead());
  EXPECT_FALSE(ini.ReadConfirmWrite());
  EXPECT_EQ(ini.ReadLastConnection(), -1);
  TccnConnectionList list;
  EXPECT_TRUE(ini.ReadConnectionList(list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(TProgramIniFile(folders, "konf.bin", run).FileName(), "konf.ini");
}

TEST_F(ProgramIniFileTest, EverySettingRoundTripsThroughTheFile) {
  TccnConnectionList list;
  FillSampleConnectionList(list);
  {
    TProgramIniFile ini = Open();
    ini.WriteConnectionList(list);
    ini.WriteLastConnection(17);
    ini.WriteConfirmRead(true);
    ini.WriteConfirmWrite(false);
    ASSERT_TRUE(ini.UpdateFile());
  }
  TProgramIniFile ini = Open();
  TccnConnectionList back;
  std::string error, why;
  ASSERT_TRUE(ini.ReadConnectionList(back, &error)) << error;
  EXPECT_TRUE(SameStoredLists(list, back, &why)) << why;
  EXPECT_EQ(ini.ReadLastConnection(), 17);
  EXPECT_TRUE(ini.ReadConfirmRead());
  EXPECT_FALSE(ini.ReadConfirmWrite());

  // The list is its compact form in uppercase hexadecimal; the file is cp1251.
  const std::string stored = StoredListValue();
  EXPECT_EQ(stored.substr(0, 8), "54504630");  // TPF0
  EXPECT_EQ(stored.size(), 2 * list.SaveToBytes(sfBinary).size());
  EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(ini.Path(), bytes));
  EXPECT_NE(bytes.find("[\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF]\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\xC2\xFB\xE1\xF0\xE0\xED\xEE=17\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\xD7\xF2\xE5\xED\xE8\xE5\xC8\xE7\xCF\xF0\xE8\xE1\xEE\xF0\xE0=1\r\n"),
            std::string::npos);
}

TEST_F(ProgramIniFileTest, AnUnreadableStoredListLeavesTheListAndIsKeptAtExit) {
  TccnConnectionList newer;
  newer.Version = TVersionInfo(1, 6, 0, 0);  // written by a newer program
  TccnConnection c = SampleConnection(dtVornAS, 5);
  newer.AddConnection(c);
  std::string newerHex;
  {
    TProgramIniFile ini = Open();
    ini.WriteConnectionList(newer);
    ASSERT_TRUE(ini.UpdateFile());
    newerHex = StoredListValue();
  }

  TConnectionListSettings settings;
  TccnConnectionList list;
  TProgramIniFile atStart = Open();
  EXPECT_EQ(settings.LoadAtStart(atStart, list), -1);
  EXPECT_TRUE(settings.StoredListUnreadable());
  EXPECT_EQ(settings.LoadError(), kPrefix +
                                      "Текущая версия списка подключений (v1.5.3) меньше загружаемой версии "
                                      "(v1.6.0.0). Загрузка невозможна");
  EXPECT_EQ(list.Count(), 0);

  // Leaving with no connections keeps the stored list; the last connection is still written.
  TProgramIniFile atExit = Open();
  ASSERT_TRUE(settings.SaveAtExit(atExit, list, 3));
  EXPECT_EQ(StoredListValue(), newerHex);
  EXPECT_EQ(Open().ReadLastConnection(), 3);

  // Connections the user made in this run are stored.
  TccnConnection mine = SampleConnection(dtTarvik880, 1);
  list.AddConnection(mine);
  TProgramIniFile again = Open();
  ASSERT_TRUE(settings.SaveAtExit(again, list, 0));
  TccnConnectionList stored;
  ASSERT_TRUE(Open().ReadConnectionList(stored));
  EXPECT_TRUE(SameStoredLists(stored, list));

  // A readable list that the user emptied is stored empty.
  TConnectionListSettings readable;
  TccnConnectionList current;
  TProgramIniFile start2 = Open();
  readable.LoadAtStart(start2, current);
  EXPECT_FALSE(readable.StoredListUnreadable());
  current.Clear();
  TProgramIniFile exit2 = Open();
  ASSERT_TRUE(readable.SaveAtExit(exit2, current, -1));
  TccnConnectionList emptied;
  ASSERT_TRUE(Open().ReadConnectionList(emptied));
  EXPECT_EQ(emptied.Count(), 0);
}

// The window's side: a settings file that exists but cannot be read is reported at start, and
// leaving saves nothing over it, even with connections made in this run.
TEST_F(ProgramIniFileTest, ASettingsFileThatCannotBeReadIsReportedAndNeverSavedOver) {
  const std::string path = Open().Path();
  std::string big = Utf8ToCp1251("[Подключения]\r\nВыбрано=2\r\n");
  big += std::string(TMemIniFile::kMaxFileSize, ';');
  ASSERT_TRUE(WriteFileReplacing(path, big));

  TConnectionListSettings settings;
  TccnConnectionList list;
  TProgramIniFile atStart = Open();
  settings.LoadAtStart(atStart, list);
  EXPECT_TRUE(settings.StoredListUnreadable());
  EXPECT_EQ(settings.LoadError(), "Не удалось прочитать файл \"" + path + "\". Файл слишком велик");
  TccnConnection mine = SampleConnection(dtTarvik880, 1);
  list.AddConnection(mine);
  TProgramIniFile atExit = Open();
  std::string error;
  EXPECT_FALSE(settings.SaveAtExit(atExit, list, 0, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::string after;
  ASSERT_TRUE(ReadFileBytes(path, after, nullptr, size_t{64} << 20));
  EXPECT_TRUE(after == big);
}

// A connection section written in UTF-8 into a file that is otherwise cp1251 reads as neither: it
// is reported, and a save would hide it behind a second section, so nothing is saved over it.
TEST_F(ProgramIniFileTest, AConnectionSectionInTheOtherEncodingIsReportedAndNeverSavedOver) {
  const std::string path = Open().Path();
  const std::string mixed = Utf8ToCp1251("; заметки\r\n") + "[Подключения]\r\nВыбрано=2\r\n";
  ASSERT_TRUE(WriteFileReplacing(path, mixed));
  TProgramIniFile ini = Open();
  TccnConnectionList list;
  std::string error;
  EXPECT_FALSE(ini.ReadConnectionList(list, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("в другой кодировке"), std::string::npos) << error;
  ini.WriteLastConnection(3);
  EXPECT_FALSE(ini.UpdateFile());
  std::string after;
  ASSERT_TRUE(ReadFileBytes(path, after));
  EXPECT_EQ(after, mixed);
}

TEST_F(ProgramIniFileTest, BrokenValuesAreResultsNotFailures) {
  TccnConnectionList list;
  TccnConnection c = SampleConnection(dtVornAS, 5);
  list.AddConnection(c);
  const std::string before = list.SaveToBytes(sfBinary);
  for (const char* value : {"5450463", "ZZ", "54504630FF"}) {
    {
      TProgramIniFile ini = Open();
      ini.IniFile().WriteString("Подключения", "Список", value);
      ini.IniFile().WriteString("Подключения", "Выбрано", "not a number");
      ASSERT_TRUE(ini.UpdateFile());
    }
    TProgramIniFile ini = Open();
    std::string error;
    EXPECT_FALSE(ini.ReadConnectionList(list, &error)) << value;
    EXPECT_EQ(error.rfind(kPrefix, 0), 0u) << error;
    EXPECT_EQ(list.SaveToBytes(sfBinary), before);
    EXPECT_EQ(ini.ReadLastConnection(), -1);
  }
  // An empty value is an empty stored list.
  TProgramIniFile ini = Open();
  ini.IniFile().WriteString("Подключения", "Список", "");
  EXPECT_TRUE(ini.ReadConnectionList(list));
  EXPECT_EQ(list.SaveToBytes(sfBinary), before);
}

// The window's place, size, maximised state and the sizes the user gave its splitters and columns
// live in a section of their own; what the file holds besides (sections and keys of other versions
// or of the user, comments) is written back as it was.
TEST_F(ProgramIniFileTest, TheWindowsPlacementHasASectionOfItsOwnAndEveryOtherLineStays) {
  const std::string foreign =
      "; kept\r\n[Будущее]\r\nКлюч=значение\r\n[Подтверждения]\r\nЧтениеИзПрибора=1\r\nНовый=7\r\n";
  ASSERT_TRUE(WriteFileReplacing(Open().Path(), Utf8ToCp1251(foreign)));
  EXPECT_FALSE(Open().ReadWindowPlacement().Known);
  TWindowPlacement placement;
  placement.Known = true;
  placement.Left = -8;
  placement.Top = 30;
  placement.Width = 1300;
  placement.Height = 820;
  placement.Maximized = true;
  placement.Sizes = {{"tsChapter0/EditConnectionFrame/splitter", {240, 900}},
                     {"tsChapter2/IECFrame/tvParams/header", {180, 60, 60, 0}}};
  {
    TProgramIniFile ini = Open();
    ini.WriteWindowPlacement(placement);
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(Open().ReadWindowPlacement(), placement);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(Open().Path(), text));
  text = Cp1251ToUtf8(text);
  for (const char* line : {"; kept\r\n", "[Будущее]\r\nКлюч=значение\r\n", "Новый=7\r\n",
                           "[Окно]\r\nПоложение=-8,30,1300,820\r\nРазвернуто=1\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_TRUE(Open().ReadConfirmRead());

  // Writing again replaces the section: sizes the window no longer has go with it.
  placement.Maximized = false;
  placement.Sizes.pop_back();
  {
    TProgramIniFile ini = Open();
    ini.WriteWindowPlacement(placement);
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(Open().ReadWindowPlacement(), placement);
}

TEST_F(ProgramIniFileTest, AWindowPlacementThatDoesNotReadIsLeftOut) {
  struct TCase {
    const char* place;
    const char* sizes;
    bool known;
    size_t sizeLists;
  };
  const TCase cases[] = {
      {"10,20,800,600", "1,2", true, 1},
      {"10,20,800", "1,2", false, 1},             // three numbers
      {"10,20,800,600,5", "x", false, 0},         // five; the sizes are no numbers
      {"10,20,0,600", "1,,2", false, 0},          // no width; an empty size
      {"a,20,800,600", "99999999999", false, 0},  // not a number; out of any range
      {"", "", false, 0},
  };
  for (const TCase& c : cases) {
    {
      TProgramIniFile ini = Open();
      ini.IniFile().EraseSection("Окно");
      ini.IniFile().WriteString("Окно", "Положение", c.place);
      ini.IniFile().WriteString("Окно", "Развернуто", "1");
      ini.IniFile().WriteString("Окно", "Размеры a/b", c.sizes);
      ini.IniFile().WriteString("Окно", "Размеры", "1,2");
      ASSERT_TRUE(ini.UpdateFile());
    }
    const TWindowPlacement read = Open().ReadWindowPlacement();
    EXPECT_EQ(read.Known, c.known) << c.place;
    EXPECT_EQ(read.Maximized, c.known) << c.place;
    EXPECT_EQ(read.Sizes.size(), c.sizeLists) << c.sizes;
  }
}

// The settings file of the program's previous name, and this name's file.
struct MigrationTest : ProgramIniFileTest {
  std::string oldPath, newPath;
  void SetUp() override {
    ProgramIniFileTest::SetUp();
    newPath = folders.SettingsFolder() + "konfigurator.ini";
    oldPath = PreviousNameSettingsPath(newPath);
    ASSERT_NE(oldPath, newPath);
    ASSERT_TRUE(ForceDirectories(oldPath.substr(0, oldPath.rfind('/'))));
    ASSERT_TRUE(WriteFileReplacing(
        oldPath, "[\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF]\r\n\xC2\xFB\xE1\xF0\xE0\xED\xEE=9\r\n"));
  }
};

TEST_F(MigrationTest, TheFirstAccessOfARunTakesOverTheOldFile) {
  EXPECT_EQ(oldPath, dir / "config/Lum/Конфигуратор Tarvik-8.80(Vorn)/konfigurator.ini");
  EXPECT_EQ(Open().ReadLastConnection(), 9);
  EXPECT_TRUE(run.LockHeld());
  std::string copied, original;
  ASSERT_TRUE(ReadFileBytes(newPath, copied));
  ASSERT_TRUE(ReadFileBytes(oldPath, original));
  EXPECT_EQ(copied, original);

  // Later accesses of the run do not copy again.
  std::filesystem::remove(Utf8Path(newPath));
  EXPECT_EQ(Open().ReadLastConnection(), -1);
  EXPECT_FALSE(FileExists(newPath));
}

TEST_F(MigrationTest, AnExistingFileIsNeverOverwritten) {
  ASSERT_TRUE(WriteFileReplacing(
      newPath, "[\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xFF]\r\n\xC2\xFB\xE1\xF0\xE0\xED\xEE=4\r\n"));
  EXPECT_EQ(Open().ReadLastConnection(), 4);
}

TEST_F(MigrationTest, ASecondInstanceNeverCopies) {
  // An instance already running holds the lock (its own settings access was for another name).
  auto running = std::make_unique<TSettingsMigration>();
  TProgramIniFile(folders, "other", *running);
  EXPECT_TRUE(running->LockHeld());

  EXPECT_EQ(Open().ReadLastConnection(), -1);
  EXPECT_FALSE(run.LockHeld());
  EXPECT_FALSE(FileExists(newPath));

  // Once it has ended, the next run takes the file over.
  running.reset();
  TSettingsMigration nextRun;
  EXPECT_EQ(TProgramIniFile(folders, "konfigurator", nextRun).ReadLastConnection(), 9);
  EXPECT_TRUE(FileExists(newPath));
}

TEST(SettingsMigration, PreviousNameIsFoundWithoutRegardToCase) {
  EXPECT_EQ(PreviousNameSettingsPath("/c/Lum/КОНФИГУРАТОР TARVIK-8.80L(VORN)/a.ini"),
            "/c/Lum/Конфигуратор Tarvik-8.80(Vorn)/a.ini");
  EXPECT_EQ(PreviousNameSettingsPath("/c/Lum/Other/a.ini"), "/c/Lum/Other/a.ini");
}

}  // namespace
