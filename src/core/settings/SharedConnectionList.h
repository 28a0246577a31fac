#pragma once
// The saved connection list is shared by the window and the command-line configurator, which may
// run at the same time. Every load-change-save cycle holds an exclusive lock on a file beside the
// settings file, and the window never writes over a list that changed on disk since it read it:
// its own changes are applied to what is stored now.
#include <cstdint>
#include <string>

#include "core/common/Clock.h"
#include "core/common/FileLock.h"
#include "core/connections/ConnectionList.h"

class TProgramIniFile;

// An exclusive advisory lock on "<settings file>.lock", held for the object's life; the settings
// folder is created first when missing. Waits for another holder at most `timeoutMs` on `clock`.
// Held() is false when it could not be had, with Error() saying why: the cycle must then save
// nothing, or two saves could each lose what the other added.
class TSettingsFileLock {
 public:
  explicit TSettingsFileLock(const std::string& settingsPath, int timeoutMs = 5000,
                             IClock& clock = DefaultClock());
  ~TSettingsFileLock();
  TSettingsFileLock(const TSettingsFileLock&) = delete;
  TSettingsFileLock& operator=(const TSettingsFileLock&) = delete;
  bool Held() const { return lock_.Held(); }
  const std::string& Error() const { return error_; }

 private:
  TFileLock lock_;
  std::string error_;
};

// The list's stored form, for comparing lists and connections.
std::string ConnectionListBytes(const TccnConnectionList& list);
std::string ConnectionBytes(const TccnConnection& connection);

// Three-way merge by ConID: `stored` (what the file holds now) takes the changes that lead from
// `base` (what was read last) to `ours`: connections added here are appended (numbered after the
// stored ones), connections changed here replace the stored ones, connections removed here are
// removed; the widths are ours. Connections added, changed or removed by the other program stay
// as it left them. An edit here of a connection the other program removed adds it back.
void MergeConnectionLists(const TccnConnectionList& base, const TccnConnectionList& ours,
                          TccnConnectionList& stored);
