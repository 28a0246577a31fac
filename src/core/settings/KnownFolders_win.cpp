// clang-format off
#include <windows.h>  // first: the other system headers need its types
#include <shlobj.h>
// clang-format on

#include <filesystem>

#include "core/common/Utf8Path.h"
#include "core/common/Wide_win.h"
#include "core/settings/KnownFolders.h"

namespace {

std::string Env(const wchar_t* name) {
  const wchar_t* v = ::_wgetenv(name);
  return v ? Utf8(v, wcslen(v)) : std::string();
}

bool IsAbsolute(const std::string& p) {
  // A path is absolute when it starts with a drive letter and a separator ("C:/" or "C:\"), or
  // with two slashes of either kind; "C:foo" and "\foo" count as relative.
  return (p.size() >= 3 && p[1] == ':' && (p[2] == '/' || p[2] == '\\')) || p.rfind("//", 0) == 0 ||
         p.rfind("\\\\", 0) == 0;
}

std::string Slashed(std::string p) {
  // Backslashes become "/", so every path follows the header's rule that "/" separates the parts
  // on all platforms.
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// A known folder's path, empty when the system has none.
std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string result;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
    result = Slashed(Utf8(path, wcslen(path)));
  ::CoTaskMemFree(path);
  return result;
}

}  // namespace

TFolderEnvironment TFolderEnvironment::FromProcess() {
  TFolderEnvironment env;
  env.Home = KnownFolder(FOLDERID_Profile);
  const std::string configHome = Slashed(Env(L"XDG_CONFIG_HOME"));
  // XDG_CONFIG_HOME is honoured only when it is absolute after slash conversion; otherwise local
  // application data is used.
  env.ConfigHome = IsAbsolute(configHome) ? configHome : KnownFolder(FOLDERID_LocalAppData);
  const std::string documents = Slashed(Env(L"XDG_DOCUMENTS_DIR"));
  env.DocumentsDir = IsAbsolute(documents) ? documents : KnownFolder(FOLDERID_Documents);
  // There is no "/var/lib" default here; a missing known folder leaves the common-data folder
  // empty.
  env.CommonDataRoot = KnownFolder(FOLDERID_ProgramData);
  return env;
}

std::string ExecutableFileName() {
  static const std::string name = [] {
    std::wstring buf(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A length equal to the buffer size means the path was cut short, so the fixed name is used
    // instead of a truncated one.
    if (n == 0 || n >= buf.size()) return std::string("konfigurator.exe");
    const std::string path = Slashed(Utf8(buf.data(), n));
    // ExecutableNameOfLink serves only to take the part after the last "/", which works because
    // Slashed already turned every "\" into "/".
    return ExecutableNameOfLink(path);
  }();
  return name;
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // Errors go to ec instead of throwing; success is judged only by whether a folder exists
  // afterwards.
  std::filesystem::create_directories(Utf8Path(path), ec);
  return std::filesystem::is_directory(Utf8Path(path), ec);
}
