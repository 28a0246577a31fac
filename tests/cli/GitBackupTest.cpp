// Backups under version control: the changed files of a run in one commit, none when nothing
// changed, other work of the repository left alone, and git missing or refusing said plainly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cli/GitBackup.h"
#include "core/common/FileIO.h"
#include "tests/support/TempDir.h"

namespace {

// A shell command's standard output; its exit code in `code`.
std::string Shell(const std::string& command, int* code = nullptr) {
  std::string text;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = ::pclose(pipe);
  if (code) *code = status;
  return text;
}

std::string InRepo(const TTempDir& repo, const std::string& args) {
  return Shell("git -C '" + repo.Path() + "' " + args);
}

int Commits(const TTempDir& repo) {
  int code = 0;
  const std::string count = Shell("git -C '" + repo.Path() + "' rev-list --count HEAD", &code);
  return code == 0 ? std::stoi(count) : 0;
}

void InitRepo(const TTempDir& repo) {
  InRepo(repo, "init -q");
  InRepo(repo, "config user.name Наладчик");
  InRepo(repo, "config user.email naladchik@example.invalid");
}

using TState = TGitCommitResult::TState;

TEST(GitBackup, ChangedFilesInOneCommitNoneWhenNothingChanged) {
  TTempDir repo;
  InitRepo(repo);
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "a\n"));
  ASSERT_TRUE(WriteFileReplacing(repo / "880002.txt", "b\n"));
  // Someone's own work in the repository stays out of the backup's commits.
  ASSERT_TRUE(WriteFileReplacing(repo / "notes.txt", "mine\n"));
  InRepo(repo, "add notes.txt");
  const std::vector<std::string> files{"880001.txt", "880002.txt"};

  TGitCommitResult r =
      CommitChangedFiles(repo.Path(), files, [](int n) { return "first " + std::to_string(n); });
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  EXPECT_EQ(r.Changed, 2);
  EXPECT_EQ(Commits(repo), 1);
  EXPECT_EQ(InRepo(repo, "log -1 --format=%s"), "first 2\n");
  EXPECT_EQ(InRepo(repo, "show --name-only --format= HEAD"), "880001.txt\n880002.txt\n");
  EXPECT_EQ(InRepo(repo, "diff --cached --name-only"), "notes.txt\n");

  r = CommitChangedFiles(repo.Path(), files, [](int) { return "second"; });
  EXPECT_EQ(r.State, TState::NothingChanged) << r.Message;
  EXPECT_EQ(Commits(repo), 1);

  ASSERT_TRUE(WriteFileReplacing(repo / "880002.txt", "b2\n"));
  r = CommitChangedFiles(repo.Path(), files, [](int n) { return "third " + std::to_string(n); });
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  EXPECT_EQ(r.Changed, 1);
  EXPECT_EQ(Commits(repo), 2);
  EXPECT_EQ(InRepo(repo, "log -1 --format=%s"), "third 1\n");
}

TEST(GitBackup, OutsideAWorkTreeGitMissingOrRefusing) {
  TTempDir plain;
  ASSERT_TRUE(WriteFileReplacing(plain / "880001.txt", "a\n"));
  TGitCommitResult r = CommitChangedFiles(plain.Path(), {"880001.txt"}, [](int) { return "m"; });
  EXPECT_EQ(r.State, TState::NotInWorkTree) << r.Message;

  TGitBackupOptions missing;
  missing.Git = "/nonexistent/git";
  r = CommitChangedFiles(
      plain.Path(), {"880001.txt"}, [](int) { return "m"; }, missing);
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(
      r.Message.rfind("Файлы записаны, но не внесены в git: программа git не найдена (/nonexistent/git: ", 0),
      0u)
      << r.Message;

  // A file the repository ignores cannot be added: git's own words.
  TTempDir repo;
  InitRepo(repo);
  ASSERT_TRUE(WriteFileReplacing(repo / ".gitignore", "*.txt\n"));
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "a\n"));
  r = CommitChangedFiles(repo.Path(), {"880001.txt"}, [](int) { return "m"; });
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(r.Message.rfind("Файлы записаны, но не внесены в git: ", 0), 0u) << r.Message;
  EXPECT_NE(r.Message.find("880001.txt"), std::string::npos) << r.Message;
  EXPECT_TRUE(FileExists(repo / "880001.txt"));
}

TEST(GitBackup, TheCommitMessageNamesDateOperatorAndCounts) {
  EXPECT_EQ(BackupCommitMessage("13.12.2026 17:30", "ivanov", 8, 2),
            "Резервная копия конфигураций: 13.12.2026 17:30, оператор ivanov; считано приборов: 8, изменено "
            "файлов: 2");
  EXPECT_FALSE(OperatorName().empty());
}

}  // namespace
