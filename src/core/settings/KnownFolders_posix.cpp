/*
 * Fills a TFolderEnvironment from HOME, XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR, falling back to the
 * password database, ~/.config, user-dirs.dirs and ~/Documents. It reads the running executable's
 * name once from /proc/self/exe and creates folder paths level by level.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/common/FileIO.h"
#include "core/settings/KnownFolders.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

}  // namespace

TFolderEnvironment TFolderEnvironment::FromProcess() {
  TFolderEnvironment env;
  env.Home = Env("HOME");
  if (env.Home.empty()) {
    // The password database is consulted only when HOME is unset or empty; if it has no entry
    // either, Home stays empty and every Home-based default below is skipped.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.Home = pw->pw_dir;
  }
  const std::string configHome = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules require.
  env.ConfigHome = IsAbsolute(configHome) ? configHome : (env.Home.empty() ? "" : env.Home + "/.config");

  const std::string documents = Env("XDG_DOCUMENTS_DIR");
  if (IsAbsolute(documents)) {
    env.DocumentsDir = documents;
  } else {
    std::string userDirs;
    // When the file is absent or the read fails, DocumentsDir stays empty, so the Home fallback on
    // the next line applies.
    if (!env.ConfigHome.empty() &&
        ReadFileBytes(env.ConfigHome + "/user-dirs.dirs", userDirs, nullptr, 1 << 20))
      env.DocumentsDir = DocumentsDirFromUserDirs(userDirs, env.Home);
    if (env.DocumentsDir.empty() && !env.Home.empty()) env.DocumentsDir = env.Home + "/Documents";
  }
  return env;
}

std::string ExecutableFileName() {
  // The settings file is named after it: a name read afresh after an upgrade would be another file.
  static const std::string name = [] {
    char buf[4096];
    // readlink does not terminate the text, so the view is built from the returned length n.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // On failure a fixed name is used, so the settings file still has a name.
    if (n <= 0) return std::string("konfigurator");
    return ExecutableNameOfLink(std::string_view(buf, static_cast<size_t>(n)));
  }();
  return name;
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  // The loop starts at 1 so a leading "/" never yields an empty prefix. "/a/b/" makes "/a", then
  // "/a/b", then "/a/b/" again, which only gives EEXIST.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      const std::string part = path.substr(0, pos);
      // EEXIST is accepted even when the existing entry is a file; the final stat decides whether
      // a folder is there.
      if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
