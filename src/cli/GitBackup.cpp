#include "cli/GitBackup.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "core/common/Clock.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/report/ReportBuilder.h"

extern char** environ;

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
  std::vector<std::string> all{git};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    run.StartError = errno;
    return run;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    run.StartError = errno;
    ::close(out[0]);
    ::close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, git.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned == 0) {
    // Both pipes are read together, so that neither fills while the other is waited on.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.Out, &run.Err};
    int open = 2;
    while (open > 0) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          texts[i]->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.Started = true;
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    run.StartError = spawned;
  }
  ::close(out[0]);
  ::close(err[0]);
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
  ~TRepositoryTurn() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  TRepositoryTurn(const TRepositoryTurn&) = delete;
  TRepositoryTurn& operator=(const TRepositoryTurn&) = delete;

  // Our turn on the repository; false with `why` when another run keeps it longer than allowed.
  bool Take(std::string& why) {
    fd_ = ::open(gitDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return true;  // git itself will say what is wrong with its folder
    bool told = false;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return true;
      if (clock_.Now() >= deadline_) {
        why = Format(kRunBusyText, {gitDir_, Seconds()});
        return false;
      }
      if (!told) Note(Format(kWaitingRunText, {gitDir_, Seconds()}));
      told = true;
      clock_.SleepFor(kStep);
    }
    return true;
  }

  // Until git's index lock is gone: removed at once when a killed git left it, waited for while a
  // live one holds it. False with `why` when it stays longer than allowed.
  bool IndexFree(std::string& why) {
    const std::string lock = gitDir_ + "/index.lock";
    bool told = false;
    for (;;) {
      struct stat st {};
      if (::lstat(lock.c_str(), &st) != 0) return true;
      // Ours, held open by no process of ours (which is every process that could have made it), and
      // not just made: a git that was killed left it.
      if (st.st_uid == ::getuid() && ::time(nullptr) - st.st_mtime >= kStaleSeconds && !FileHeldOpen(lock) &&
          ::unlink(lock.c_str()) == 0) {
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
    struct stat st {};
    return run.Err.find("File exists") != std::string::npos ||
           ::lstat((gitDir_ + "/index.lock").c_str(), &st) == 0;
  }

 private:
  static constexpr std::chrono::milliseconds kStep{100};
  // A lock younger than this may belong to a git that is just renaming it into place.
  static constexpr time_t kStaleSeconds = 2;

  int Seconds() const { return (options_.LockWaitMs + 999) / 1000; }
  void Note(const std::string& text) const {
    if (options_.Note) options_.Note(text);
  }

  std::string gitDir_;
  const TGitBackupOptions& options_;
  IClock& clock_;
  IClock::TimePoint deadline_;
  int fd_ = -1;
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
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_name && *account->pw_name)
    return account->pw_name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}

bool FileHeldOpen(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return false;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return true;  // nothing can be told: taken as held
  bool held = false;
  while (const dirent* process = ::readdir(processes)) {
    const std::string pid = process->d_name;
    if (held || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = ::opendir(fds.c_str());
    if (dir == nullptr) continue;  // another account's process, or one that has ended
    while (const dirent* fd = ::readdir(dir)) {
      struct stat st {};
      if (fd->d_name[0] != '.' && ::stat((fds + "/" + fd->d_name).c_str(), &st) == 0 &&
          st.st_dev == target.st_dev && st.st_ino == target.st_ino) {
        held = true;
        break;
      }
    }
    ::closedir(dir);
  }
  ::closedir(processes);
  return held;
}
