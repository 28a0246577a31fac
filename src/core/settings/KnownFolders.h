#pragma once
// Where the program's files live. On Linux the per-user folders follow the XDG base directories:
// settings under $XDG_CONFIG_HOME (default ~/.config), documents under the XDG documents folder,
// common data under /var/lib. On Windows they are the known folders: the user's local application
// data, documents, and the all-users application data (the two XDG variables still name the first
// two when set: a fleet's runs and the tests pass their folders so). Each then "Lum/" and the
// program's folder name. Every path ends with "/" ("/" separates the parts on Windows too); a
// folder that cannot be determined is an empty path.
#include <string>
#include <string_view>

// "Конфигуратор Tarvik-8.80L(Vorn)"
extern const char* const kProgramFolderName;

// What the folders are made of, taken from the environment once.
struct TFolderEnvironment {
  std::string Home;          // $HOME (or the password database)
  std::string ConfigHome;    // $XDG_CONFIG_HOME when absolute, else Home + "/.config"
                             // (Windows: else the local application data folder)
  std::string DocumentsDir;  // $XDG_DOCUMENTS_DIR, else user-dirs.dirs, else Home + "/Documents"
                             // (Windows: else the documents folder)
  std::string CommonDataRoot = "/var/lib";  // Windows: the all-users application data folder

  static TFolderEnvironment FromProcess();
};

// XDG_DOCUMENTS_DIR of a user-dirs.dirs text ("$HOME/..." or an absolute path); empty when the
// text does not set it.
std::string DocumentsDirFromUserDirs(const std::string& userDirsText, const std::string& home);

class TKnownFoldersWrapper {
 public:
  explicit TKnownFoldersWrapper(const TFolderEnvironment& environment,
                                const std::string& programFolderName = kProgramFolderName);

  const std::string& SettingsFolder() const { return settings_; }
  const std::string& DocumentsFolder() const { return documents_; }
  const std::string& CommonDataFolder() const { return commonData_; }
  // The user's documents folder itself.
  const std::string& UserDocumentsFolder() const { return userDocuments_; }

  // Creates the settings and documents folders with their parents; failures are ignored.
  void CreateFolders() const;

 private:
  std::string settings_, documents_, commonData_, userDocuments_;
};

// The program-wide folders, built from the process environment on first use.
const TKnownFoldersWrapper& KnownFolders();

// The file name of the running executable, without its folder, taken once per run.
std::string ExecutableFileName();
// The file name in the target of /proc/self/exe: without its folder, and without the " (deleted)" the
// link gains when the program's file is replaced while it runs (a package upgrade).
std::string ExecutableNameOfLink(std::string_view target);

// The name with its extension (from the last "." of the file name) replaced; appended when none.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

// Creates a folder and its parents; false when it does not exist afterwards.
bool ForceDirectories(const std::string& path);
