#pragma once
// What the git backup asks of the system about git's lock files (GitBackup_posix.cpp,
// GitBackup_win.cpp).
#include <string>

// Whether anything is at the path (a link is not followed).
bool LockFilePresent(const std::string& path);
// Removes a lock file that a killed program left: this account's, at least `minAgeSeconds` old and
// held open by no process. True when it was removed.
bool RemoveAbandonedLock(const std::string& path, int minAgeSeconds);
