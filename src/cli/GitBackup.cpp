#include "cli/GitBackup.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/common/FileIO.h"
#include "core/common/Format.h"

extern char** environ;

namespace {

constexpr const char* kGitMissingText = "Файлы записаны, но не внесены в git: программа git не найдена (%s)";
constexpr const char* kGitFailedText = "Файлы записаны, но не внесены в git: %s";
constexpr const char* kCommitMessageText =
    "Резервная копия конфигураций: %s, оператор %s; считано приборов: %d, изменено файлов: %d";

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

TGitCommitResult CommitChangedFiles(const std::string& folder, const std::vector<std::string>& files,
                                    const std::function<std::string(int changed)>& message,
                                    const std::string& git) {
  TGitCommitResult result;
  const TRun inside = Git(git, {"-C", folder, "rev-parse", "--is-inside-work-tree"});
  if (!inside.Started) return Failed(git, inside);
  // Outside a work tree git says so on standard error with a code of 128.
  if (inside.Code != 0 || Trimmed(inside.Out) != "true") return result;
  if (files.empty()) {
    result.State = TGitCommitResult::TState::NothingChanged;
    return result;
  }
  std::vector<std::string> add{"-C", folder, "add", "--"};
  add.insert(add.end(), files.begin(), files.end());
  if (const TRun added = Git(git, add); added.Code != 0) return Failed(git, added);
  std::vector<std::string> changed{"-C", folder, "diff", "--cached", "--name-only", "-z", "--"};
  changed.insert(changed.end(), files.begin(), files.end());
  const TRun names = Git(git, changed);
  if (names.Code != 0) return Failed(git, names);
  for (char c : names.Out) result.Changed += c == '\0';
  if (result.Changed == 0) {
    result.State = TGitCommitResult::TState::NothingChanged;
    return result;
  }
  // Only these files go into the commit (a commit with paths), whatever else is staged.
  std::vector<std::string> commit{"-C", folder, "commit", "-q", "-m", message(result.Changed), "--"};
  commit.insert(commit.end(), files.begin(), files.end());
  if (const TRun committed = Git(git, commit); committed.Code != 0) return Failed(git, committed);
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
