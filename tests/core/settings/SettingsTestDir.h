#pragma once
// A temporary folder tree standing in for the user's home, removed at the end of the test.
#include <string>

#include "core/settings/KnownFolders.h"
#include "tests/support/TempDir.h"

class TSettingsTestDir {
 public:
  const std::string& Root() const { return root_.Path(); }
  std::string operator/(const std::string& name) const { return root_ / name; }

  TFolderEnvironment Environment() const {
    TFolderEnvironment env;
    env.Home = root_ / "home";
    env.ConfigHome = root_ / "config";
    env.DocumentsDir = root_ / "docs";
    env.CommonDataRoot = root_ / "var/lib";
    return env;
  }

 private:
  TTempDir root_{"konfig_settings"};
};
