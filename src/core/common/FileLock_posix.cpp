/*
 * POSIX side of TFileLock, using flock: an exclusive lock on an open descriptor, asked for without
 * waiting. TryLock and TryLockFolder share OpenAndLock and differ only in their open flags. A Busy
 * result keeps the descriptor open for a retry, and a Failed one releases it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/common/FileLock.h"

namespace {

// Opens the path with `flags` unless it is open already, and asks for the lock without waiting.
TFileLock::TResult OpenAndLock(const std::string& path, int flags, intptr_t& handle, bool& held, int* err) {
  // A descriptor kept open from a Busy result is reused without a look at `path`, so a retry locks
  // the file first opened.
  if (handle < 0) {
    handle = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (handle < 0) {
      if (err) *err = errno;
      return TFileLock::TResult::Failed;
    }
  }
  // LOCK_NB makes a lock held elsewhere return EWOULDBLOCK at once; EINTR retries.
  while (::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return TFileLock::TResult::Busy;
    if (err) *err = errno;
    return TFileLock::TResult::Failed;
  }
  held = true;
  return TFileLock::TResult::Locked;
}

}  // namespace

TFileLock::TResult TFileLock::TryLock(const std::string& path, int* err) {
  // Already held: reported as Locked without opening anything again.
  if (held_) return TResult::Locked;
  const TResult result = OpenAndLock(path, O_RDWR | O_CREAT, handle_, held_, err);
  if (result == TResult::Failed) Release();
  return result;
}

TFileLock::TResult TFileLock::TryLockFolder(const std::string& folder, int* err) {
  if (held_) return TResult::Locked;
  const TResult result = OpenAndLock(folder, O_RDONLY | O_DIRECTORY, handle_, held_, err);
  if (result == TResult::Failed) Release();
  return result;
}

void TFileLock::Release() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
  handle_ = -1;
  held_ = false;
}
