/*
 * Tests for locating the program's settings, documents and common data folders. Folders are
 * derived from a folder environment, which comes either from explicit values or from the process
 * environment, with a user-dirs.dirs file in the config folder naming the documents folder. Other
 * tests cover creating the folders and changing file-name extensions. Environment changes are made
 * through an override object that puts the variables back when it is destroyed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "core/settings/KnownFolders.h"
#include "tests/core/settings/SettingsTestDir.h"

namespace {

// Yields false both for a path that does not exist and for one that is not a directory.
bool IsDir(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Sets environment variables for one test and puts them back afterwards.
class TEnvironmentOverride {
 public:
  ~TEnvironmentOverride() {
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  // The old value is copied into a std::optional because later setenv calls may overwrite the
  // storage getenv returned. A null value unsets the variable.
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
  }

 private:
  // One entry per Set call, in call order. std::nullopt marks a variable that was unset before the
  // test.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(KnownFolders, FoldersAreLumAndTheProgramsNameUnderTheXdgFolders) {
  TSettingsTestDir dir;
  const TKnownFoldersWrapper folders(dir.Environment());
  EXPECT_EQ(folders.SettingsFolder(), dir / "config/Lum/Конфигуратор Tarvik-8.80L(Vorn)/");
  EXPECT_EQ(folders.DocumentsFolder(), dir / "docs/Lum/Конфигуратор Tarvik-8.80L(Vorn)/");
  EXPECT_EQ(folders.CommonDataFolder(), dir / "var/lib/Lum/Конфигуратор Tarvik-8.80L(Vorn)/");
  EXPECT_EQ(folders.UserDocumentsFolder(), dir / "docs/");

  folders.CreateFolders();
  EXPECT_TRUE(IsDir(folders.SettingsFolder()));
  EXPECT_TRUE(IsDir(folders.DocumentsFolder()));
  // CreateFolders makes the settings and documents folders but leaves the common data folder
  // uncreated.
  EXPECT_FALSE(IsDir(folders.CommonDataFolder()));

  // An empty environment resolves every folder to an empty string.
  const TKnownFoldersWrapper unknown{TFolderEnvironment{"", "", "", ""}};
  EXPECT_EQ(unknown.SettingsFolder(), "");
  EXPECT_EQ(unknown.DocumentsFolder(), "");
  unknown.CreateFolders();  // nothing to create, no failure
}

TEST(KnownFolders, EnvironmentOfTheProcess) {
  TSettingsTestDir dir;
  TEnvironmentOverride env;
  env.Set("HOME", (dir / "home").c_str());
  env.Set("XDG_CONFIG_HOME", (dir / "cfg").c_str());
  env.Set("XDG_DOCUMENTS_DIR", nullptr);
  TFolderEnvironment e = TFolderEnvironment::FromProcess();
  EXPECT_EQ(e.Home, dir / "home");
  EXPECT_EQ(e.ConfigHome, dir / "cfg");
  // With XDG_DOCUMENTS_DIR unset and no user-dirs file, the documents folder falls back to
  // Home/Documents.
  EXPECT_EQ(e.DocumentsDir, dir / "home/Documents");
  EXPECT_EQ(e.CommonDataRoot, "/var/lib");

  // The user's own documents folder, from user-dirs.dirs.
  ASSERT_TRUE(ForceDirectories(dir / "cfg"));
  // A user-dirs file in the config folder overrides the fallback, with $HOME expanded to Home.
  FILE* f = std::fopen((dir / "cfg/user-dirs.dirs").c_str(), "w");
  std::fputs(
      "# written by "
      "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n",
      f);
  std::fclose(f);
  EXPECT_EQ(TFolderEnvironment::FromProcess().DocumentsDir, dir / "home/Документы");

  // The environment variable takes precedence over the user-dirs file.
  env.Set("XDG_DOCUMENTS_DIR", "/srv/docs");
  EXPECT_EQ(TFolderEnvironment::FromProcess().DocumentsDir, "/srv/docs");
  // A relative XDG_CONFIG_HOME is not used.
  env.Set("XDG_CONFIG_HOME", "relative/cfg");
  // A relative config path falls back to Home/.config.
  EXPECT_EQ(TFolderEnvironment::FromProcess().ConfigHome, dir / "home/.config");
}

TEST(KnownFolders, DocumentsFolderFromUserDirs) {
  const struct {
    const char* text;
    const char* expected;
  } rows[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
      {"  XDG_DOCUMENTS_DIR=\"/data/docs\"\r\n", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/u/"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", ""},
      {"# XDG_DOCUMENTS_DIR=\"/nope\"\nXDG_MUSIC_DIR=\"$HOME/Music\"", ""},
      {"", ""},
  };
  // Leading spaces and CRLF are tolerated. Relative paths, commented-out lines and empty text give
  // an empty result.
  for (const auto& r : rows) EXPECT_EQ(DocumentsDirFromUserDirs(r.text, "/home/u"), r.expected) << r.text;
}

TEST(KnownFolders, FileNameExtensions) {
  EXPECT_EQ(ChangeFileExt("konfigurator", ".ini"), "konfigurator.ini");
  EXPECT_EQ(ChangeFileExt("konf.bin", ".ini"), "konf.ini");
  // A dot in a directory name is not taken as an extension.
  EXPECT_EQ(ChangeFileExt("/a.b/konf", ".ini"), "/a.b/konf.ini");
  EXPECT_FALSE(ExecutableFileName().empty());
  EXPECT_EQ(ExecutableFileName().find('/'), std::string::npos);
  // A program file replaced while it runs keeps its name (and so its settings file).
  EXPECT_EQ(ExecutableNameOfLink("/usr/bin/konfigurator"), "konfigurator");
  // The trailing " (deleted)" is stripped, so the settings file name stays the same.
  EXPECT_EQ(ExecutableNameOfLink("/usr/bin/konfigurator (deleted)"), "konfigurator");
  EXPECT_EQ(ExecutableNameOfLink("/opt/a b/konf"), "konf");
}

}  // namespace
