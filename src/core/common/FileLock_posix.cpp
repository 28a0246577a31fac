#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/common/FileLock.h"

TFileLock::TResult TFileLock::TryLock(const std::string& path, int* err) {
  if (held_) return TResult::Locked;
  if (handle_ < 0) {
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (handle_ < 0) {
      if (err) *err = errno;
      return TResult::Failed;
    }
  }
  while (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return TResult::Busy;
    if (err) *err = errno;
    Release();
    return TResult::Failed;
  }
  held_ = true;
  return TResult::Locked;
}

void TFileLock::Release() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
  handle_ = -1;
  held_ = false;
}
