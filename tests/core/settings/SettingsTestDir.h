#pragma once
// A temporary folder tree standing in for the user's home, removed at the end of the test.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/settings/KnownFolders.h"

class TSettingsTestDir {
 public:
  TSettingsTestDir() {
    char tmpl[] = "/tmp/konfig_settings_XXXXXX";
    root_ = ::mkdtemp(tmpl);
  }
  ~TSettingsTestDir() { std::filesystem::remove_all(root_); }
  TSettingsTestDir(const TSettingsTestDir&) = delete;
  TSettingsTestDir& operator=(const TSettingsTestDir&) = delete;

  const std::string& Root() const { return root_; }
  std::string operator/(const std::string& name) const { return root_ + "/" + name; }

  TFolderEnvironment Environment() const {
    TFolderEnvironment env;
    env.Home = root_ + "/home";
    env.ConfigHome = root_ + "/config";
    env.DocumentsDir = root_ + "/docs";
    env.CommonDataRoot = root_ + "/var/lib";
    return env;
  }

 private:
  std::string root_;
};
