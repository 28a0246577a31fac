#include "cli/GitBackup.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "cli/ChildProcess.h"
#include "cli/GitBackupSystem.h"
#include "core/common/Clock.h"
#include "core/common/FileIO.h"
#include "core/common/FileLock.h"
#include "core/common/Format.h"
#include "core/common/SystemNames.h"
#include "core/report/ReportBuilder.h"

namespace {

constexpr const char* kGitMissingText = "Файлы записаны, но не внесены в git: программа git не найдена (%s)";
constexpr const char* kGitFailedText = "Файлы записаны, но не внесены в git: %s";
constexpr const char* kCommitMessageText =
    "Резервная копия конфигураций: %s, оператор %s; считано приборов: %d, изменено файлов: %d";
constexpr const char* kWaitingRunText =
    "Репозиторий git %s занят другим запуском программы: ожидание (не более %d с)";
constexpr const char* kRunBusyText = "репозиторий git %s занят другим запуском программы дольше %d с";
constexpr const char* kWaitingLockText =
    "Репозиторий git %s занят другой программой git (файл блокировки %s): ожидание (не более %d с)";
constexpr const char* kLockStaysText =
    "файл блокировки git %s остаётся дольше %d с. Если git в этом репозитории не работает, удалите "
    "его: rm '%s'";
constexpr const char* kStaleRemovedText =
    "Удалён файл блокировки git, оставшийся от прерванной работы git: %s";
constexpr const char* kNoIdentityText = "В git не задан автор коммитов: коммит записан от имени %s <%s>";

struct TRun {
  bool Started = false;
  int StartError = 0;
  int Code = -1;
  std::string Out;
  std::string Err;
};

// Runs git with its output kept; nothing is read from standard input.
TRun Git(const std::string& git, const std::vector<std::string>& args) {
  TRun run;
  TChildProcess process;
  TChildProcess::TOptions options;
  options.Program = git;
  options.Args = args;
  options.CaptureOutput = true;
  if (!process.Start(options, run.StartError)) return run;
  const TChildProcess::TEnd end = process.Wait();
  run.Started = true;
  run.Out = process.Out();
  run.Err = process.Err();
  run.Code = end.Exited ? end.Code : 128 + end.Signal;
  return run;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// What git said when it refused, on one line.
std::string Refusal(const TRun& run) {
  std::string text = Trimmed(run.Err.empty() ? run.Out : run.Err);
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text.empty() ? Format("git завершился с кодом %d", {run.Code}) : text;
}

TGitCommitResult Failed(const std::string& git, const TRun& run) {
  TGitCommitResult result;
  result.State = TGitCommitResult::TState::Failed;
  result.Message = run.Started ? Format(kGitFailedText, {Refusal(run)})
                               : Format(kGitMissingText, {git + ": " + SystemErrorText(run.StartError)});
  return result;
}

}  // namespace

namespace {

// Waits, as long as the backup may, for what keeps a commit from being made: another run of the
// program on the same repository (runs take turns through a lock on the git folder) and git's own
// index lock.
class TRepositoryTurn {
 public:
  TRepositoryTurn(const std::string& gitDir, const TGitBackupOptions& options)
      : gitDir_(gitDir),
        options_(options),
        clock_(options.Clock ? *options.Clock : DefaultClock()),
        deadline_(clock_.Now() + std::chrono::milliseconds(options.LockWaitMs)) {}
  TRepositoryTurn(const TRepositoryTurn&) = delete;
  TRepositoryTurn& operator=(const TRepositoryTurn&) = delete;

  // Our turn on the repository; false with `why` when another run keeps it longer than allowed.
  bool Take(std::string& why) {
    bool told = false;
    for (;;) {
      // A folder that cannot be locked: git itself will say what is wrong with it.
      if (lock_.TryLockFolder(gitDir_) != TFileLock::TResult::Busy) return true;
      if (clock_.Now() >= deadline_) {
        why = Format(kRunBusyText, {gitDir_, Seconds()});
        return false;
      }
      if (!told) Note(Format(kWaitingRunText, {gitDir_, Seconds()}));
      told = true;
      clock_.SleepFor(kStep);
    }
  }

  // Until git's index lock is gone: removed at once when a killed git left it, waited for while a
  // live one holds it. False with `why` when it stays longer than allowed.
  bool IndexFree(std::string& why) {
    const std::string lock = gitDir_ + "/index.lock";
    bool told = false;
    for (;;) {
      if (!LockFilePresent(lock)) return true;
      // Ours, held open by no process of ours (which is every process that could have made it), and
      // not just made: a git that was killed left it.
      if (RemoveAbandonedLock(lock, kStaleSeconds)) {
        Note(Format(kStaleRemovedText, {lock}));
        continue;
      }
      if (clock_.Now() >= deadline_) {
        why = Format(kLockStaysText, {lock, Seconds(), lock});
        return false;
      }
      if (!told) Note(Format(kWaitingLockText, {gitDir_, lock, Seconds()}));
      told = true;
      clock_.SleepFor(kStep);
    }
  }

  // Whether a step that git refused because another git took the index lock meanwhile may be tried
  // again (git says so in the words of its language; the lock still there says it too).
  bool Again(const TRun& run) const {
    if (run.Code == 0 || run.Err.find("index.lock") == std::string::npos || clock_.Now() >= deadline_)
      return false;
    return run.Err.find("File exists") != std::string::npos || LockFilePresent(gitDir_ + "/index.lock");
  }

 private:
  static constexpr std::chrono::milliseconds kStep{100};
  // A lock younger than this may belong to a git that is just renaming it into place.
  static constexpr int kStaleSeconds = 2;

  int Seconds() const { return (options_.LockWaitMs + 999) / 1000; }
  void Note(const std::string& text) const {
    if (options_.Note) options_.Note(text);
  }

  std::string gitDir_;
  const TGitBackupOptions& options_;
  IClock& clock_;
  IClock::TimePoint deadline_;
  TFileLock lock_;  // released when the turn ends
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

TGitCommitResult CommitChangedFiles(const std::string& folder, const std::vector<std::string>& files,
                                    const std::function<std::string(int changed)>& message,
                                    const TGitBackupOptions& options) {
  const std::string& git = options.Git;
  TGitCommitResult result;
  const TRun inside = Git(git, {"-C", folder, "rev-parse", "--is-inside-work-tree", "--absolute-git-dir"});
  if (!inside.Started) return Failed(git, inside);
  // Outside a work tree git says so on standard error with a code of 128.
  const std::vector<std::string> where = Lines(inside.Out);
  if (inside.Code != 0 || where.size() < 2 || where[0] != "true") return result;
  if (files.empty()) {
    result.State = TGitCommitResult::TState::NothingChanged;
    return result;
  }
  auto failed = [&](const std::string& why) {
    TGitCommitResult f;
    f.State = TGitCommitResult::TState::Failed;
    f.Message = Format(kGitFailedText, {why});
    return f;
  };
  TRepositoryTurn turn(where[1], options);
  std::string why;
  if (!turn.Take(why)) return failed(why);
  // A step that changes the index, tried again while another git has just taken its lock.
  auto step = [&](const std::vector<std::string>& args, TRun& run) {
    do {
      if (!turn.IndexFree(why)) return false;
      run = Git(git, args);
    } while (turn.Again(run));
    return true;
  };

  std::vector<std::string> add{"-C", folder, "add", "--"};
  add.insert(add.end(), files.begin(), files.end());
  TRun added;
  if (!step(add, added)) return failed(why);
  if (added.Code != 0) return Failed(git, added);
  // From here on a failure takes the files out of the index again, as they were before the run.
  auto unstaged = [&](TGitCommitResult f) {
    const bool born = Git(git, {"-C", folder, "rev-parse", "-q", "--verify", "HEAD"}).Code == 0;
    std::vector<std::string> back{"-C", folder};
    if (born)
      back.insert(back.end(), {"reset", "-q", "--"});
    else
      back.insert(back.end(), {"rm", "--cached", "-q", "--ignore-unmatch", "--"});
    back.insert(back.end(), files.begin(), files.end());
    TRun undone;
    step(back, undone);
    return f;
  };
  std::vector<std::string> changed{"-C", folder, "diff", "--cached", "--name-only", "-z", "--"};
  changed.insert(changed.end(), files.begin(), files.end());
  const TRun names = Git(git, changed);
  if (names.Code != 0) return unstaged(Failed(git, names));
  for (char c : names.Out) result.Changed += c == '\0';
  if (result.Changed == 0) {
    result.State = TGitCommitResult::TState::NothingChanged;
    return result;
  }
  // Only these files go into the commit (a commit with paths), whatever else is staged. An account
  // git knows no author for signs it as the operator at this computer.
  std::vector<std::string> commit{"-C", folder};
  if (Git(git, {"-C", folder, "var", "GIT_AUTHOR_IDENT"}).Code != 0 ||
      Git(git, {"-C", folder, "var", "GIT_COMMITTER_IDENT"}).Code != 0) {
    const std::string name = OperatorName().empty() ? "konfigurator" : OperatorName();
    const std::string host = ReportComputerName().empty() ? "localhost" : ReportComputerName();
    const std::string email = name + "@" + host;
    commit.insert(commit.end(), {"-c", "user.name=" + name, "-c", "user.email=" + email});
    if (options.Note) options.Note(Format(kNoIdentityText, {name, email}));
  }
  commit.insert(commit.end(), {"commit", "-q", "-m", message(result.Changed), "--"});
  commit.insert(commit.end(), files.begin(), files.end());
  TRun committed;
  if (!step(commit, committed)) return unstaged(failed(why));
  if (committed.Code != 0) return unstaged(Failed(git, committed));
  result.State = TGitCommitResult::TState::Committed;
  return result;
}

std::string BackupCommitMessage(const std::string& dateTime, const std::string& operatorName, int read,
                                int changed) {
  return Format(kCommitMessageText, {dateTime, operatorName, read, changed});
}

std::string OperatorName() {
  if (std::string name = CurrentUserName();
      !name.empty() && name.find_first_not_of("0123456789") != std::string::npos)
    return name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}
