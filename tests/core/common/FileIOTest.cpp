// Replacing a file: a write that fails names the file and the cause and keeps the old content; the
// temporaries of a save killed half-way are removed by the next save of that file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/common/FileIO.h"
#include "tests/support/TempDir.h"

namespace {

// A process id that belonged to a process which has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::string Content(const std::string& path) {
  std::string bytes;
  return ReadFileBytes(path, bytes) ? bytes : std::string("(unreadable)");
}

TEST(FileIO, AFailedWriteNamesTheFileAndTheCauseAndKeepsTheOldContent) {
  TTempDir dir;
  const std::string path = dir / "site.tarvik880c";
  ASSERT_TRUE(WriteFileReplacing(path, "old"));
  EXPECT_EQ(LastFileWriteFailureCause(), "");

  SimulateFileWriteFailure(ENOSPC);
  std::string error;
  const bool written = WriteFileReplacing(path, "new", &error);
  SimulateFileWriteFailure(0);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Не удалось записать файл \"" + path + "\". Нет места на диске");
  EXPECT_EQ(LastFileWriteFailureCause(), "Нет места на диске");
  EXPECT_EQ(Content(path), "old");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  if (::geteuid() != 0) {
    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0500);
    EXPECT_FALSE(WriteFileReplacing(locked + "/a.txt", "x", &error));
    EXPECT_EQ(LastFileWriteFailureCause(), "Нет прав на запись");
    EXPECT_NE(error.find(locked + "/a.txt"), std::string::npos) << error;
    ::chmod(locked.c_str(), 0700);
  }
  EXPECT_TRUE(WriteFileReplacing(path, "new"));
  EXPECT_EQ(LastFileWriteFailureCause(), "");
}

TEST(FileIO, TheNextSaveRemovesTemporariesOfEndedProcesses) {
  TTempDir dir;
  const std::string path = dir / "list.ccnn";
  const std::string dead = path + ".tmp" + std::to_string(EndedProcess()) + "-0";
  // A save under way in a process that still runs, another file's temporary, and names that only
  // look alike are left alone.
  const std::string running = path + ".tmp" + std::to_string(::getppid()) + "-3";
  const std::string other = dir / "other.ccnn.tmp" + std::to_string(EndedProcess()) + "-0";
  const std::string alike = path + ".tmp-notes";
  for (const std::string& p : {dead, running, other, alike}) ASSERT_TRUE(WriteFileReplacing(p, "left"));

  ASSERT_TRUE(WriteFileReplacing(path, "saved"));
  EXPECT_FALSE(std::filesystem::exists(dead));
  for (const std::string& p : {running, other, alike}) EXPECT_TRUE(std::filesystem::exists(p)) << p;
  EXPECT_EQ(Content(path), "saved");
}

// A settings file behind a link is written through it; a file a run makes anew is not, so that a
// link planted under its name redirects nothing.
TEST(FileIO, ALinkIsWrittenThroughUnlessLinksAreRefused) {
  TTempDir dir;
  const std::string target = dir / "target", link = dir / "link";
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_TRUE(IsSymbolicLink(link));
  EXPECT_FALSE(IsSymbolicLink(target));

  ASSERT_TRUE(WriteFileReplacing(link, "through"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, "through");
  {
    const TRefuseLinksScope made;
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(link, "redirected", &error));
    EXPECT_EQ(error, "Не удалось создать файл \"" + link + "\": на месте файла символическая ссылка");
    // A link to nowhere, as one planted for a file not made yet, is refused too.
    const std::string dangling = dir / "new.log";
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(WriteFileReplacing(dangling, "redirected"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
    // A plain file is made or replaced as always.
    EXPECT_TRUE(WriteFileReplacing(dir / "plain", "made"));
    EXPECT_TRUE(WriteFileReplacing(dir / "plain", "replaced"));
  }
  ASSERT_TRUE(ReadFileBytes(target, bytes));
  EXPECT_EQ(bytes, "through");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // The scope ended: links are written through again.
  EXPECT_TRUE(WriteFileReplacing(link, "again"));
}

}  // namespace
