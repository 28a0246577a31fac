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

class IClock;

struct TGitBackupOptions {
  std::string Git = "git";  // the program to run
  // The clock of the waits for a repository another run or another git holds; null: the system's.
  IClock* Clock = nullptr;
  // How long those waits last at most.
  int LockWaitMs = 60000;
  // Told what the backup does besides committing: that it waits, and for what; that it removed a
  // lock a killed git left; that it signed the commit as the operator.
  std::function<void(const std::string&)> Note;
};

// Commits the changed ones of `files` (paths inside `folder`) in one commit whose message `message`
// makes from their count; other changes of the work tree, staged or not, are left as they are, and
// so are the files' index entries when the commit fails. Runs of the program on one repository take
// turns; git's own index lock is waited for (a stale one, left by a killed git, is removed); an
// account git knows no author for commits as the operator's login at the computer.
TGitCommitResult CommitChangedFiles(const std::string& folder, const std::vector<std::string>& files,
                                    const std::function<std::string(int changed)>& message,
                                    const TGitBackupOptions& options = {});

// The commit message of a backup run: the date and time, the operator (the user running it), how
// many meters were read and how many of their files changed.
std::string BackupCommitMessage(const std::string& dateTime, const std::string& operatorName, int read,
                                int changed);
// The user running the program: the login name of the account, else $USER.
std::string OperatorName();
// Whether a process of this account has the file open (a lock a live git holds).
bool FileHeldOpen(const std::string& path);
