/*
 * Gets the user's and the computer's names from Win32 calls, as UTF-8.
 */
#include "core/common/SystemNames.h"
#include "core/common/Wide_win.h"

std::string CurrentUserName() {
  // Room for 256 characters and the terminator; a failure gives an empty name.
  wchar_t name[257] = {};
  DWORD size = 257;
  if (!::GetUserNameW(name, &size) || size == 0) return {};
  return Utf8(name, wcslen(name));
}

std::string ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &size)) return {};
  return Utf8(name, size);
}
