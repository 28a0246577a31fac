/*
 * Turns a TFolderEnvironment into the program's settings, documents and common-data paths, reads
 * the documents folder out of a user-dirs.dirs text, and trims executable and file names. Each
 * program folder is its base with a trailing "/", then "Lum/" and the program folder name. A base
 * that is empty gives an empty path, so callers test for emptiness rather than for existence.
 * KnownFolders() builds one wrapper on first call; the folders exist on disk only after
 * CreateFolders().
 */
#include "core/settings/KnownFolders.h"

const char* const kProgramFolderName = "Конфигуратор Tarvik-8.80L(Vorn)";

namespace {

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// base + "Lum/" + the program's folder name; empty when base is.
std::string LumFolder(const std::string& base, const std::string& programFolderName) {
  // Example: base "/home/u/.config" gives "/home/u/.config/Lum/<name>/"; a base already ending in
  // "/" gets no second slash.
  return base.empty() ? std::string() : WithSlash(base) + "Lum/" + programFolderName + "/";
}

}  // namespace

std::string DocumentsDirFromUserDirs(const std::string& text, const std::string& home) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const size_t start = line.find_first_not_of(" \t");
    // The first line whose first non-blank text is the key with its "=" decides the result, even
    // when that value later turns out unusable; a line starting with "#" never matches.
    if (start == std::string::npos || line.compare(start, 18, "XDG_DOCUMENTS_DIR=") != 0) continue;
    std::string value = line.substr(start + 18);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
      value.pop_back();
    // Quotes are stripped only when both ends are quotes, and only after the trailing CR and
    // blanks are cut, so a CR LF file still unquotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) return {};
      // Example: "$HOME/Docs" with home "/home/u" becomes "/home/u/Docs"; substr(5) skips exactly
      // the five characters of "$HOME".
      value = home + value.substr(5);
    }
    // A value that still does not start with "/" (a relative path, for example) yields empty, and
    // the caller falls back to its default.
    return IsAbsolute(value) ? value : std::string();
  }
  return {};
}

TKnownFoldersWrapper::TKnownFoldersWrapper(const TFolderEnvironment& env,
                                           const std::string& programFolderName)
    : settings_(LumFolder(env.ConfigHome, programFolderName)),
      documents_(LumFolder(env.DocumentsDir, programFolderName)),
      commonData_(LumFolder(env.CommonDataRoot, programFolderName)),
      userDocuments_(env.DocumentsDir.empty() ? std::string() : WithSlash(env.DocumentsDir)) {}

void TKnownFoldersWrapper::CreateFolders() const {
  // Only these two folders are created; the common-data folder is left as it is.
  if (!settings_.empty()) ForceDirectories(settings_);
  if (!documents_.empty()) ForceDirectories(documents_);
}

const TKnownFoldersWrapper& KnownFolders() {
  // A function-local static is built once, on the first call; later changes to the environment are
  // not seen.
  static const TKnownFoldersWrapper folders(TFolderEnvironment::FromProcess());
  return folders;
}

std::string ExecutableNameOfLink(std::string_view target) {
  constexpr std::string_view kDeleted = " (deleted)";
  // The suffix is stripped only when something precedes it, so a target that is exactly "
  // (deleted)" is kept whole.
  if (target.size() > kDeleted.size() && target.substr(target.size() - kDeleted.size()) == kDeleted)
    target.remove_suffix(kDeleted.size());
  const size_t slash = target.find_last_of('/');
  return std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder name: "a.b/c" with ".ini" gives "a.b/c.ini",
  // not "a.ini".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName + extension;
  return fileName.substr(0, dot) + extension;
}
