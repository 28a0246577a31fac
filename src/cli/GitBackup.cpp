#include "cli/GitBackup.h"

#include <cerrno>
#include <cstdlib>

#include "cli/ChildProcess.h"
#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/common/SystemNames.h"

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
  if (std::string name = CurrentUserName();
      !name.empty() && name.find_first_not_of("0123456789") != std::string::npos)
    return name;
  const char* user = std::getenv("USER");
  return user ? user : "";
}
