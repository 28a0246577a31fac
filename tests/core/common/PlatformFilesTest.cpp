// The file calls each system implements on its own: locks between holders, reads at a position,
// files made only where nothing is, what lies at a path; all on paths with Cyrillic folders, which
// Windows reaches only through its wide-character calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/common/FileIO.h"
#include "core/common/FileLock.h"
#include "core/common/Utf8Path.h"
#include "core/settings/KnownFolders.h"
#include "tests/support/TempDir.h"

namespace {

// Each test runs in a fresh temporary folder whose path has Cyrillic and a space. dir_ is declared
// before folder_, and members are built in declaration order, so folder_ can be formed from dir_.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ForceDirectories(folder_)); }

  TTempDir dir_;
  const std::string folder_ = dir_ / "Пользователь Иванов/Документы";
};

TEST_F(PlatformFiles, ALockIsExclusiveUntilItsHolderReleasesIt) {
  const std::string path = folder_ + "/настройки.ini.lock";
  TFileLock first, second;
  ASSERT_EQ(first.TryLock(path), TFileLock::TResult::Locked);
  EXPECT_TRUE(first.Held());
  EXPECT_EQ(second.TryLock(path), TFileLock::TResult::Busy);
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(second.TryLock(path), TFileLock::TResult::Busy);  // a retry asks again
  first.Release();
  EXPECT_EQ(second.TryLock(path), TFileLock::TResult::Locked);
  // After the handover the first object is refused just like any other holder.
  EXPECT_EQ(first.TryLock(path), TFileLock::TResult::Busy);

  int err = 0;
  TFileLock nowhere;
  // A missing folder gives Failed rather than Busy, with the system error stored in err.
  EXPECT_EQ(nowhere.TryLock(folder_ + "/нет такой папки/x.lock", &err), TFileLock::TResult::Failed);
  EXPECT_NE(err, 0);
}

TEST_F(PlatformFiles, AReaderReadsAtAnyPositionAndSeesTheEnd) {
  const std::string path = folder_ + "/объект.tarvik880c";
  ASSERT_TRUE(WriteFileReplacing(path, "0123456789"));
  TFileReader reader(path);
  ASSERT_TRUE(reader.IsRegularFile());
  EXPECT_EQ(reader.Size(), 10u);
  uint8_t bytes[4] = {};
  ASSERT_TRUE(reader.ReadAt(6, bytes, 4));
  EXPECT_EQ(std::string(bytes, bytes + 4), "6789");
  EXPECT_FALSE(reader.ReadAt(8, bytes, 4));  // only two bytes are left there
  // At the end of the file ReadUpTo returns a count of 0, where ReadAt would fail.
  EXPECT_EQ(reader.ReadUpTo(10, bytes, 1), 0);
  ASSERT_TRUE(reader.ReadAt(0, bytes, 2));
  EXPECT_EQ(std::string(bytes, bytes + 2), "01");

  // A folder and a missing path both report not a regular file.
  EXPECT_FALSE(TFileReader(folder_).IsRegularFile());
  EXPECT_FALSE(TFileReader(folder_ + "/нет.tarvik880c").IsRegularFile());
}

TEST_F(PlatformFiles, ANewFileIsMadeOnlyWhereNothingIs) {
  const std::string path = folder_ + "/старое имя.ini";
  EXPECT_TRUE(CreateNewFile(path, "первый"));
  EXPECT_FALSE(CreateNewFile(path, "второй"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "первый");
  // A folder already lying at the path also counts as something there.
  EXPECT_FALSE(CreateNewFile(folder_, "x"));
}

TEST_F(PlatformFiles, WhatLiesAtAPathAndWhetherItMayBeWritten) {
  const std::string path = folder_ + "/журнал.txt";
  EXPECT_EQ(PathKind(path), TPathKind::Missing);
  ASSERT_TRUE(WriteFileReplacing(path, "строка\r\n"));
  EXPECT_EQ(PathKind(path), TPathKind::File);
  EXPECT_EQ(PathKind(folder_), TPathKind::Folder);
  EXPECT_TRUE(MayWrite(path));
  EXPECT_TRUE(MayWrite(folder_));
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(folder_));
  // Utf8Path and PathText turn a UTF-8 path into a filesystem path and back to the same text.
  EXPECT_TRUE(std::filesystem::is_regular_file(Utf8Path(path)));
  EXPECT_EQ(PathText(Utf8Path(path)), path);
}

TEST_F(PlatformFiles, PrivateFilesAreReadWholeAndBounded) {
  const std::string path = folder_ + "/пароли.txt";
  ASSERT_TRUE(CreateNewFile(path, "111111\r\n222222\r\n"));
  // The file is limited to owner read and write before it is read.
  std::filesystem::permissions(Utf8Path(path),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string bytes;
  int err = 0;
  ASSERT_EQ(ReadPrivateFile(path, bytes, 4096, err), TPrivateRead::Ok);
  EXPECT_EQ(bytes, "111111\r\n222222\r\n");
  // A limit of 4 bytes against 16 present refuses the whole read with EFBIG.
  EXPECT_EQ(ReadPrivateFile(path, bytes, 4, err), TPrivateRead::Failed);
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(ReadPrivateFile(folder_, bytes, 4096, err), TPrivateRead::NotFile);
  // A missing file is Failed with ENOENT, while a folder gets its own NotFile result.
  EXPECT_EQ(ReadPrivateFile(folder_ + "/нет.txt", bytes, 4096, err), TPrivateRead::Failed);
  EXPECT_EQ(err, ENOENT);
}

}  // namespace
