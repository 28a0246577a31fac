// Backups under version control: the changed files of a run in one commit, none when nothing
// changed, other work of the repository left alone, and git missing or refusing said plainly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "cli/GitBackup.h"
#include "core/common/Clock.h"
#include "core/common/FileIO.h"
#include "core/report/ReportBuilder.h"
#include "tests/support/TempDir.h"

namespace {

// A shell command's standard output; its exit code in `code`.
std::string Shell(const std::string& command, int* code = nullptr) {
  // Standard error goes to /dev/null, so only standard output is returned and compared. If popen
  // fails, the text is empty and `code` is left untouched.
  std::string text;
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  // Reads in 4096-byte pieces until fread returns 0, which covers both end of output and a read
  // error.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  // pclose gives the raw wait status, so any failure of the command leaves it nonzero; the callers
  // only compare it with 0.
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
  // Before the first commit HEAD does not exist and rev-list fails. The nonzero code then yields 0
  // instead of calling stoi on empty output, which would throw.
  return code == 0 ? std::stoi(count) : 0;
}

void InitRepo(const TTempDir& repo) {
  InRepo(repo, "init -q");
  // Each test repository gets its own author, so its commits do not depend on the machine's global
  // git settings.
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
  // notes.txt is staged before the run. After the first commit it must still be the only staged
  // file, which shows that the backup committed just its own files and left the index entry alone.
  InRepo(repo, "add notes.txt");
  const std::vector<std::string> files{"880001.txt", "880002.txt"};

  // The message callback receives the number of changed files: two new files give "first 2".
  TGitCommitResult r =
      CommitChangedFiles(repo.Path(), files, [](int n) { return "first " + std::to_string(n); });
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  EXPECT_EQ(r.Changed, 2);
  EXPECT_EQ(Commits(repo), 1);
  EXPECT_EQ(InRepo(repo, "log -1 --format=%s"), "first 2\n");
  EXPECT_EQ(InRepo(repo, "show --name-only --format= HEAD"), "880001.txt\n880002.txt\n");
  EXPECT_EQ(InRepo(repo, "diff --cached --name-only"), "notes.txt\n");

  // Both files are as committed, so no second commit is made.
  r = CommitChangedFiles(repo.Path(), files, [](int) { return "second"; });
  EXPECT_EQ(r.State, TState::NothingChanged) << r.Message;
  EXPECT_EQ(Commits(repo), 1);

  ASSERT_TRUE(WriteFileReplacing(repo / "880002.txt", "b2\n"));
  // Only 880002.txt differs from HEAD, so the callback receives 1.
  r = CommitChangedFiles(repo.Path(), files, [](int n) { return "third " + std::to_string(n); });
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  EXPECT_EQ(r.Changed, 1);
  EXPECT_EQ(Commits(repo), 2);
  EXPECT_EQ(InRepo(repo, "log -1 --format=%s"), "third 1\n");
}

TEST(GitBackup, OutsideAWorkTreeGitMissingOrRefusing) {
  TTempDir plain;
  ASSERT_TRUE(WriteFileReplacing(plain / "880001.txt", "a\n"));
  // A plain temporary folder is not a git work tree, which gives NotInWorkTree rather than Failed.
  TGitCommitResult r = CommitChangedFiles(plain.Path(), {"880001.txt"}, [](int) { return "m"; });
  EXPECT_EQ(r.State, TState::NotInWorkTree) << r.Message;

  TGitBackupOptions missing;
  // Pointing the git program at a path that does not exist fails even outside a work tree. Only
  // the fixed start of the message is checked; the system's reason follows it.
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
  // Ignoring *.txt makes git refuse to add the file. The message must carry git's words naming the
  // file, and the written file stays on disk.
  ASSERT_TRUE(WriteFileReplacing(repo / ".gitignore", "*.txt\n"));
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "a\n"));
  r = CommitChangedFiles(repo.Path(), {"880001.txt"}, [](int) { return "m"; });
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(r.Message.rfind("Файлы записаны, но не внесены в git: ", 0), 0u) << r.Message;
  EXPECT_NE(r.Message.find("880001.txt"), std::string::npos) << r.Message;
  EXPECT_TRUE(FileExists(repo / "880001.txt"));
}

std::string GitDir(const TTempDir& repo) {
  std::string dir = InRepo(repo, "rev-parse --absolute-git-dir");
  while (!dir.empty() && dir.back() == '\n') dir.pop_back();
  return dir;
}

// What the backup was told besides its result, in order.
struct TNotes {
  // Each Note call is appended in arrival order, so a test can compare the whole sequence.
  std::vector<std::string> Said;
  // A fake clock makes the lock waits cost no real time; LockWaitMs bounds how long the backup
  // waits.
  TGitBackupOptions Options(IClock& clock, int waitMs) {
    TGitBackupOptions options;
    options.Clock = &clock;
    options.LockWaitMs = waitMs;
    options.Note = [this](const std::string& text) { Said.push_back(text); };
    return options;
  }
};

std::chrono::milliseconds Slept(const TFakeClock& clock) {
  std::chrono::milliseconds total{0};
  // Adds up every sleep the fake clock recorded, to show the wait lasted at least the allowed
  // time.
  for (auto d : clock.Sleeps()) total += std::chrono::duration_cast<std::chrono::milliseconds>(d);
  return total;
}

// Git's index lock: one a killed git left (ours, open in no process, not just made) is removed and
// said so; one a live git holds is waited for, as long as allowed, then named with how to remove it,
// and nothing is staged meanwhile.
TEST(GitBackup, AStaleIndexLockIsRemovedALiveOneWaitedForThenNamed) {
  TTempDir repo;
  InitRepo(repo);
  const std::string lock = GitDir(repo) + "/index.lock";
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "a\n"));
  ASSERT_TRUE(WriteFileReplacing(lock, ""));
  // Both the access and the modification times are set an hour back, so the lock does not count as
  // just made.
  const timeval anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(lock.c_str(), anHourAgo), 0);
  TFakeClock clock;
  TNotes notes;
  TGitCommitResult r = CommitChangedFiles(
      repo.Path(), {"880001.txt"}, [](int) { return "m"; }, notes.Options(clock, 5000));
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  // The stale lock is removed, the commit goes ahead, and a single note names the removed file.
  EXPECT_EQ(notes.Said, std::vector<std::string>{
                            "Удалён файл блокировки git, оставшийся от прерванной работы git: " + lock});
  EXPECT_FALSE(FileExists(lock));

  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "b\n"));
  ASSERT_TRUE(WriteFileReplacing(lock, ""));
  ASSERT_EQ(::utimes(lock.c_str(), anHourAgo), 0);
  // A descriptor held open on the lock by this process is what makes the lock count as in use, so
  // the backup waits for it instead of removing it.
  const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  notes.Said.clear();
  r = CommitChangedFiles(
      repo.Path(), {"880001.txt"}, [](int) { return "m"; }, notes.Options(clock, 5000));
  ::close(held);
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(r.Message,
            "Файлы записаны, но не внесены в git: файл блокировки git " + lock +
                " остаётся дольше 5 с. Если git в этом репозитории не работает, удалите его: rm '" + lock +
                "'");
  EXPECT_EQ(notes.Said, std::vector<std::string>{"Репозиторий git " + GitDir(repo) +
                                                 " занят другой программой git (файл блокировки " + lock +
                                                 "): ожидание (не более 5 с)"});
  // With the fake clock the 5 s are only recorded, not spent.
  EXPECT_GE(Slept(clock), std::chrono::milliseconds(5000));
  // The lock in use is left in place; the test removes it itself afterwards.
  EXPECT_TRUE(FileExists(lock));
  ::unlink(lock.c_str());
  // Nothing may be staged while the lock was in use, and the commit count stays at 1.
  EXPECT_EQ(InRepo(repo, "diff --cached --name-only"), "");
  EXPECT_EQ(Commits(repo), 1);
}

// Runs of the program on one repository take turns: two at once both commit; one that keeps its
// turn too long makes the other give up, saying why, after waiting as long as allowed.
TEST(GitBackup, RunsOnOneRepositoryTakeTurns) {
  TTempDir repo;
  InitRepo(repo);
  // Three rounds of two simultaneous runs, each on its own file; all six runs must commit, one
  // commit each.
  for (int round = 0; round < 3; ++round) {
    TGitCommitResult results[2];
    // The other thread writes and commits 880002.txt while the main thread does the same with
    // 880001.txt.
    std::thread other([&] {
      ASSERT_TRUE(WriteFileReplacing(repo / "880002.txt", std::to_string(round)));
      results[1] = CommitChangedFiles(repo.Path(), {"880002.txt"}, [](int) { return "b"; });
    });
    ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", std::to_string(round)));
    results[0] = CommitChangedFiles(repo.Path(), {"880001.txt"}, [](int) { return "a"; });
    other.join();
    for (const TGitCommitResult& r : results) EXPECT_EQ(r.State, TState::Committed) << r.Message;
  }
  EXPECT_EQ(Commits(repo), 6);

  // An exclusive flock on the git directory is what this run's turn looks like to the backup, so
  // holding it here plays a run that keeps its turn.
  const int turn = ::open(GitDir(repo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(turn, LOCK_EX), 0);
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "late"));
  TFakeClock clock;
  TNotes notes;
  // With a 3000 ms limit the run gives up with a message naming the repository and the 3 s, after
  // one note that it is waiting.
  const TGitCommitResult r = CommitChangedFiles(
      repo.Path(), {"880001.txt"}, [](int) { return "a"; }, notes.Options(clock, 3000));
  ::close(turn);
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(r.Message, "Файлы записаны, но не внесены в git: репозиторий git " + GitDir(repo) +
                           " занят другим запуском программы дольше 3 с");
  EXPECT_EQ(notes.Said,
            std::vector<std::string>{"Репозиторий git " + GitDir(repo) +
                                     " занят другим запуском программы: ожидание (не более 3 с)"});
  EXPECT_GE(Slept(clock), std::chrono::milliseconds(3000));
}

// Variables of this process's environment, set or removed for a test and put back afterwards.
class TScopedVariables {
 public:
  // Each variable's earlier value, or its absence, is saved before a non-null value sets it and a
  // null one removes it.
  TScopedVariables(std::initializer_list<std::pair<const char*, const char*>> variables) {
    for (const auto& [name, value] : variables) {
      const char* was = std::getenv(name);
      saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    }
  }
  ~TScopedVariables() {
    // Each saved value is put back, and a variable that was absent before is removed again.
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An account git knows no author for: the commit is made as the operator at this computer, and
// said so. A commit git refuses all the same (a hook) leaves nothing staged, first commit or not.
TEST(GitBackup, NoIdentityCommitsAsTheOperatorAndARefusedCommitLeavesNothingStaged) {
  // With the global config replaced by /dev/null, the system config off and the author variables
  // removed, git has no identity from the environment.
  const TScopedVariables noIdentity{{"GIT_CONFIG_GLOBAL", "/dev/null"},
                                    {"GIT_CONFIG_NOSYSTEM", "1"},
                                    {"GIT_AUTHOR_NAME", nullptr},
                                    {"GIT_AUTHOR_EMAIL", nullptr},
                                    {"GIT_COMMITTER_NAME", nullptr},
                                    {"GIT_COMMITTER_EMAIL", nullptr},
                                    {"EMAIL", nullptr}};
  TTempDir repo;
  InRepo(repo, "init -q");
  // useConfigOnly stops git from making up an author from the host, so the commit would fail
  // without the program's own author.
  InRepo(repo, "config user.useConfigOnly true");
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "a\n"));
  TFakeClock clock;
  TNotes notes;
  TGitCommitResult r = CommitChangedFiles(
      repo.Path(), {"880001.txt"}, [](int) { return "m"; }, notes.Options(clock, 1000));
  EXPECT_EQ(r.State, TState::Committed) << r.Message;
  // The expected author is "name <name@computer>", built from the operator's name and the computer
  // name.
  const std::string who = OperatorName() + " <" + OperatorName() + "@" + ReportComputerName() + ">";
  EXPECT_EQ(notes.Said,
            std::vector<std::string>{"В git не задан автор коммитов: коммит записан от имени " + who});
  EXPECT_EQ(InRepo(repo, "log -1 --format='%an <%ae>'"), who + "\n");

  // A hook that refuses every commit.
  const std::string hook = GitDir(repo) + "/hooks/pre-commit";
  // The hook writes its refusal to standard error and exits 1; the message is that text after the
  // fixed start.
  ASSERT_TRUE(WriteFileReplacing(hook, "#!/bin/sh\necho 'отказано' >&2\nexit 1\n"));
  ASSERT_EQ(::chmod(hook.c_str(), 0755), 0);
  ASSERT_TRUE(WriteFileReplacing(repo / "880001.txt", "b\n"));
  ASSERT_TRUE(WriteFileReplacing(repo / "880002.txt", "c\n"));
  r = CommitChangedFiles(
      repo.Path(), {"880001.txt", "880002.txt"}, [](int) { return "m"; }, notes.Options(clock, 1000));
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(r.Message, "Файлы записаны, но не внесены в git: отказано");
  // 880001.txt is modified but unstaged and 880002.txt is untracked, so the refused run's staging
  // was undone.
  EXPECT_EQ(InRepo(repo, "status --porcelain"), " M 880001.txt\n?? 880002.txt\n");

  // A repository with no commits has no HEAD to return the index to, and the refused file must
  // still end up untracked.
  TTempDir fresh;
  InitRepo(fresh);
  const std::string freshHook = GitDir(fresh) + "/hooks/pre-commit";
  ASSERT_TRUE(WriteFileReplacing(freshHook, "#!/bin/sh\nexit 1\n"));
  ASSERT_EQ(::chmod(freshHook.c_str(), 0755), 0);
  ASSERT_TRUE(WriteFileReplacing(fresh / "880001.txt", "a\n"));
  r = CommitChangedFiles(fresh.Path(), {"880001.txt"}, [](int) { return "m"; });
  EXPECT_EQ(r.State, TState::Failed);
  EXPECT_EQ(InRepo(fresh, "status --porcelain"), "?? 880001.txt\n");
}

TEST(GitBackup, TheCommitMessageNamesDateOperatorAndCounts) {
  // The message carries the date text as given, then the operator, the number of meters read and
  // the number of changed files.
  EXPECT_EQ(BackupCommitMessage("13.12.2026 17:30", "ivanov", 8, 2),
            "Резервная копия конфигураций: 13.12.2026 17:30, оператор ivanov; считано приборов: 8, изменено "
            "файлов: 2");
  // The operator name is expected to be non-empty wherever the tests run.
  EXPECT_FALSE(OperatorName().empty());
}

}  // namespace
