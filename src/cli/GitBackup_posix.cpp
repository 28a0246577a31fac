/*
 * Answers the git backup's questions about lock files on POSIX. lstat checks whether something is
 * at a path without following links. FileHeldOpen searches /proc for any process descriptor on the
 * same file. RemoveAbandonedLock asks FileHeldOpen last, so the /proc walk runs only for a lock
 * this account owns that is old enough.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "cli/GitBackup.h"
#include "cli/GitBackupSystem.h"

bool LockFilePresent(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool RemoveAbandonedLock(const std::string& path, int minAgeSeconds) {
  struct stat st {};
  // Each test short-circuits the next: owned by the real user id, then modified at least
  // minAgeSeconds before now, then held by no process. Only when all three hold is the file
  // unlinked.
  return ::lstat(path.c_str(), &st) == 0 && st.st_uid == ::getuid() &&
         ::time(nullptr) - st.st_mtime >= minAgeSeconds && !FileHeldOpen(path) && ::unlink(path.c_str()) == 0;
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
      // Each descriptor link is followed with stat and matched by device and inode, which
      // identifies the file whatever path opened it.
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
