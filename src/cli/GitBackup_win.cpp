#include <cstdint>

#include "cli/GitBackup.h"
#include "cli/GitBackupSystem.h"
#include "core/common/Wide_win.h"

bool LockFilePresent(const std::string& path) {
  return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveAbandonedLock(const std::string& path, int minAgeSeconds) {
  // Opened by nobody else (no sharing at all), and gone when this handle closes. The access list
  // decides whose it is.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written{}, now{};
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // File times count tenths of a microsecond.
  bool removed = ::GetFileTime(file, nullptr, nullptr, &written) &&
                 ticks(now) >= ticks(written) + static_cast<uint64_t>(minAgeSeconds) * 10000000u;
  if (removed) {
    FILE_DISPOSITION_INFO gone{TRUE};
    removed = ::SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone) != 0;
  }
  ::CloseHandle(file);
  return removed;
}

bool FileHeldOpen(const std::string& path) {
  // A file another process has open refuses to be opened with no sharing.
  const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(file);
  return false;
}
