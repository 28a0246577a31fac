#pragma once
// An exclusive lock on a file, between processes, held while the object lives (or until Release).
// The system drops it when the holder ends, however it ends, so a killed program never leaves a
// lock behind.
#include <cstdint>
#include <string>

class TFileLock {
 public:
  enum class TResult { Locked, Busy, Failed };

  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Opens (creating it if missing) and locks the file without waiting. Busy: another holder has
  // it; the file stays open, so a retry only asks for the lock again. Failed: the file cannot be
  // made or opened; `err` gets the errno value.
  TResult TryLock(const std::string& path, int* err = nullptr);
  // The same for a folder: the folder itself where the system can lock one, else a file named
  // konfigurator.lock in it (Windows).
  TResult TryLockFolder(const std::string& folder, int* err = nullptr);
  bool Held() const { return held_; }
  // Unlocks and closes the file.
  void Release();

 private:
  intptr_t handle_ = -1;
  bool held_ = false;
};
