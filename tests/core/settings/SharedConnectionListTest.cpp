// The window and the command-line configurator change the same saved list: neither loses what the
// other saved.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "core/settings/ProgramIniFile.h"
#include "core/settings/SharedConnectionList.h"
#include "tests/core/settings/SettingsTestDir.h"
#include "tests/support/ConnectionSamples.h"

namespace {

struct SharedConnectionListTest : ::testing::Test {
  TSettingsTestDir dir;
  TKnownFoldersWrapper folders{dir.Environment()};
  TSettingsMigration run;

  void SetUp() override { folders.CreateFolders(); }
  TProgramIniFile Open() { return TProgramIniFile(folders, "konfigurator", run); }
  // What another program does: load, change, save.
  void OtherProgram(const std::function<void(TccnConnectionList&)>& change) {
    TccnConnectionList list;
    ASSERT_TRUE(Open().ReadConnectionList(list));
    change(list);
    TProgramIniFile ini = Open();
    ini.WriteConnectionList(list);
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::vector<int32_t> FactoryNumbers(const TccnConnectionList& list) {
    std::vector<int32_t> numbers;
    for (int i = 0; i < list.Count(); ++i) numbers.push_back(list.Items(i)->CustomDevice->FactoryNum);
    return numbers;
  }
  void ReadStored(TccnConnectionList& list) { EXPECT_TRUE(Open().ReadConnectionList(list)); }
  std::vector<int32_t> StoredNumbers() {
    TccnConnectionList list;
    ReadStored(list);
    return FactoryNumbers(list);
  }
  static void Add(TccnConnectionList& list, int32_t factoryNum) {
    TccnConnection c = SampleConnection(dtTarvik880, factoryNum);
    list.AddConnection(c);
  }
};

TEST_F(SharedConnectionListTest, ChangesOnBothSidesAreKept) {
  OtherProgram([](TccnConnectionList& l) {
    Add(l, 1);
    Add(l, 2);
    Add(l, 3);
  });
  // The window starts.
  TConnectionListSettings window;
  TccnConnectionList list;
  TProgramIniFile start = Open();
  window.LoadAtStart(start, list);
  ASSERT_EQ(list.Count(), 3);

  // The command line adds 10 and removes 3 while the window runs.
  OtherProgram([](TccnConnectionList& l) {
    Add(l, 10);
    l.DeleteConnection(2);
  });
  // The window adds 20, edits 2 (now 22) and removes 1, then saves.
  Add(list, 20);
  list.Items(1)->CustomDevice->FactoryNum = 22;
  list.DeleteConnection(0);
  list.UIParams.DeviceTreeViewParams.Width = 222;
  TProgramIniFile save = Open();
  bool merged = false;
  ASSERT_TRUE(window.SaveShared(save, list, 4, &merged));
  EXPECT_TRUE(merged);
  EXPECT_EQ(FactoryNumbers(list), (std::vector<int32_t>{10, 20, 22}));
  TccnConnectionList stored;
  ReadStored(stored);
  EXPECT_EQ(FactoryNumbers(stored), (std::vector<int32_t>{10, 20, 22}));
  EXPECT_EQ(stored.UIParams.DeviceTreeViewParams.Width, 222);
  // Numbers stay unique: the window's new connection comes after the command line's.
  EXPECT_NE(stored.FindItem(3), nullptr);
  EXPECT_EQ(stored.FindItem(3)->CustomDevice->FactoryNum, 10);
  EXPECT_EQ(stored.FindItem(4)->CustomDevice->FactoryNum, 20);

  // Nothing changed outside: the next save is a plain save.
  Add(list, 30);
  TProgramIniFile again = Open();
  ASSERT_TRUE(window.SaveShared(again, list, 4, &merged));
  EXPECT_FALSE(merged);
  EXPECT_EQ(StoredNumbers(), (std::vector<int32_t>{10, 20, 22, 30}));
}

TEST_F(SharedConnectionListTest, ActivationTakesInWhatTheOtherProgramSaved) {
  TConnectionListSettings window;
  TccnConnectionList list;
  TProgramIniFile start = Open();
  window.LoadAtStart(start, list);
  TProgramIniFile nothing = Open();
  EXPECT_FALSE(window.TakeStoredChanges(nothing, list));

  OtherProgram([](TccnConnectionList& l) { Add(l, 7); });
  TProgramIniFile changed = Open();
  EXPECT_TRUE(window.TakeStoredChanges(changed, list));
  EXPECT_EQ(FactoryNumbers(list), (std::vector<int32_t>{7}));
  // Closing the window now writes nothing over it.
  TProgramIniFile exit = Open();
  bool merged = true;
  ASSERT_TRUE(window.SaveShared(exit, list, 0, &merged));
  EXPECT_FALSE(merged);
  EXPECT_EQ(StoredNumbers(), (std::vector<int32_t>{7}));
}

// A clock on which the first pause of a waiter runs `onPause` (another holder letting go while
// the waiter waits).
class TPauseClock final : public IClock {
 public:
  explicit TPauseClock(std::function<void()> onPause) : onPause_(std::move(onPause)) {}
  TimePoint Now() const override { return clock_.Now(); }
  WallTime WallNow() const override { return clock_.WallNow(); }
  void SleepFor(Duration d) override {
    clock_.SleepFor(d);
    if (onPause_) std::exchange(onPause_, nullptr)();
  }
  std::vector<Duration> Sleeps() const { return clock_.Sleeps(); }

 private:
  TFakeClock clock_;
  std::function<void()> onPause_;
};

TEST_F(SharedConnectionListTest, TheLockIsExclusiveAndWaited) {
  const std::string path = Open().Path();
  auto first = std::make_unique<TSettingsFileLock>(path);
  ASSERT_TRUE(first->Held());
  // A second holder gives up after its time limit ...
  TFakeClock idle;
  const IClock::TimePoint start = idle.Now();
  EXPECT_FALSE(TSettingsFileLock(path, 50, idle).Held());
  EXPECT_GE(idle.Now() - start, std::chrono::milliseconds(50));
  // ... and gets it as soon as the first lets go.
  bool released = false;
  TPauseClock clock([&] {
    released = true;
    first.reset();
  });
  const TSettingsFileLock second(path, 5000, clock);
  EXPECT_TRUE(second.Held());
  EXPECT_TRUE(released);
  EXPECT_EQ(clock.Sleeps().size(), 1u);
}

}  // namespace
