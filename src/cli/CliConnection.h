#pragma once
// Connections of the command line: made from the connection options, or taken from the user's saved
// list (the one the window keeps in its settings file), and shown one per line.
#include <memory>
#include <string>

#include "cli/CliArguments.h"
#include "core/connections/ConModeText.h"
#include "core/connections/ConnectionList.h"
#include "core/settings/ProgramIniFile.h"

// A connection of the options --tcp / --serial with the mode, model, address and attempts given.
std::unique_ptr<TccnConnection> ConnectionFromOptions(const TCliConnectionOptions& options);

// The settings file of the window: "konfigurator.ini" in the settings folder, whatever the name of
// this program.
extern const char* const kWindowExecutableName;

// Where the CLI keeps and finds the saved connection list.
class TCliSettings {
 public:
  TCliSettings(const TKnownFoldersWrapper& folders, TSettingsMigration& migration)
      : folders_(folders), migration_(migration) {}

  TProgramIniFile Open() const { return TProgramIniFile(folders_, kWindowExecutableName, migration_); }
  // The settings file's path, for the lock a load-change-save cycle holds (the window shares it).
  std::string Path() const { return ProgramIniPath(folders_, kWindowExecutableName); }
  // Loads the saved list; false with the message when the stored list cannot be read.
  bool LoadList(TccnConnectionList& list, std::string& error) const;
  // Writes the list back, keeping the rest of the file; false with the message.
  bool SaveList(const TccnConnectionList& list, std::string& error) const;

 private:
  const TKnownFoldersWrapper& folders_;
  TSettingsMigration& migration_;
};

// The connection's line of "connections list": ConID, model, factory number, comment, connection
// mode and its settings, separated by tabs.
std::string ConnectionListLine(const TccnConnection& connection);
