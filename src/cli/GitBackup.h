#pragma once
// A folder of backups kept under version control: when the folder lies in a git work tree, the files
// a run wrote are committed together, so that each file's history is the history of its meter. Git
// itself does the work (the program the user has, with the user's configuration).
#include <functional>
#include <string>
#include <vector>

struct TGitCommitResult {
  enum class TState {
    NotInWorkTree,   // the folder is no git work tree (or git says so): nothing to do
    NothingChanged,  // the files are as the last commit has them: no commit
    Committed,
    Failed,  // git is missing or refused: `Message` says why; the files stay written
  };
  TState State = TState::NotInWorkTree;
  int Changed = 0;  // files the commit holds
  std::string Message;
};

// Commits the changed ones of `files` (paths inside `folder`) in one commit whose message `message`
// makes from their count; other changes of the work tree, staged or not, are left as they are.
// `git` is the program to run.
TGitCommitResult CommitChangedFiles(const std::string& folder, const std::vector<std::string>& files,
                                    const std::function<std::string(int changed)>& message,
                                    const std::string& git = "git");

// The commit message of a backup run: the date and time, the operator (the user running it), how
// many meters were read and how many of their files changed.
std::string BackupCommitMessage(const std::string& dateTime, const std::string& operatorName, int read,
                                int changed);
// The user running the program: the login name of the account, else $USER.
std::string OperatorName();
