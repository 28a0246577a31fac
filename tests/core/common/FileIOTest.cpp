#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/common/FileIO.h"
#include "tests/support/TempDir.h"

namespace {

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
