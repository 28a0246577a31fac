#include "core/common/FileLock.h"
#include "core/common/Wide_win.h"

TFileLock::TResult TFileLock::TryLock(const std::string& path, int* err) {
  if (held_) return TResult::Locked;
  if (handle_ == -1) {
    // Shared for reading and writing: only the byte-range lock below excludes other holders.
    const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (err) *err = ErrnoOfWinError(::GetLastError());
      return TResult::Failed;
    }
    handle_ = reinterpret_cast<intptr_t>(h);
  }
  OVERLAPPED at{};
  if (!::LockFileEx(reinterpret_cast<HANDLE>(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    1, 0, &at)) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return TResult::Busy;
    if (err) *err = ErrnoOfWinError(code);
    Release();
    return TResult::Failed;
  }
  held_ = true;
  return TResult::Locked;
}

TFileLock::TResult TFileLock::TryLockFolder(const std::string& folder, int* err) {
  // A folder takes no byte-range lock: a file in it stands for it.
  return TryLock(folder + "/konfigurator.lock", err);
}

void TFileLock::Release() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing releases the lock
  handle_ = -1;
  held_ = false;
}
