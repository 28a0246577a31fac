/*
 * Lets the window and another program share the saved connection list. TSettingsFileLock holds an
 * advisory lock on "<settings file>.lock", retrying every 20 ms until a deadline.
 * ConnectionListBytes and ConnectionBytes give serialised forms that can be compared byte for
 * byte. MergeConnectionLists applies the changes leading from a base list to ours onto the list
 * now stored. TConnectionListSettings::SaveShared and TakeStoredChanges read the stored list,
 * compare it with the base_ kept since the last read or save, and when it has changed replace the
 * caller's list with the merged result. The lock must be taken before the TProgramIniFile is
 * opened, so that the file read is the one the save writes over.
 */
#include "core/settings/SharedConnectionList.h"

#include <cerrno>
#include <chrono>
#include <map>

#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/settings/KnownFolders.h"
#include "core/settings/ProgramIniFile.h"

namespace {

// %s: the lock file's path, then the system's text for the error.
constexpr const char* kNoLockFileText =
    "Файл блокировки \"%s\" не может быть создан: %s. Список подключений не сохранён";
// %s is the settings file's path and %.1f the timeout in seconds, for example 5000 ms gives "5.0".
constexpr const char* kLockBusyText =
    "Файл настроек \"%s\" занят другой программой дольше %.1f с. Список подключений не сохранён";

}  // namespace

TSettingsFileLock::TSettingsFileLock(const std::string& settingsPath, int timeoutMs, IClock& clock) {
  const std::string path = settingsPath + ".lock";
  // On a new profile the folder does not exist yet, and the lock file cannot be made without it.
  if (const size_t slash = settingsPath.find_last_of('/'); slash != std::string::npos && slash > 0)
    ForceDirectories(settingsPath.substr(0, slash));
  // The deadline is fixed before the first attempt. With the default 5000 ms and 20 ms sleeps that
  // is roughly 250 attempts, depending on the clock.
  const auto deadline = clock.Now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int err = 0;
    const TFileLock::TResult result = lock_.TryLock(path, &err);
    if (result == TFileLock::TResult::Locked) return;
    // Failed, unlike a busy lock, ends the wait at once: retrying cannot make a lock file that
    // cannot be created.
    if (result == TFileLock::TResult::Failed) {
      error_ = Format(kNoLockFileText, {path, SystemErrorText(err)});
      break;
    }
    // The deadline is checked only after a busy attempt, so a timeout of 0 still makes one
    // attempt.
    if (clock.Now() >= deadline) {
      error_ = Format(kLockBusyText, {settingsPath, timeoutMs / 1000.0});
      break;
    }
    clock.SleepFor(std::chrono::milliseconds(20));
  }
  // Reached only on the failure paths, after error_ is set, so Held() is false. A successful lock
  // returns before this line.
  lock_.Release();
}

TSettingsFileLock::~TSettingsFileLock() = default;

std::string ConnectionListBytes(const TccnConnectionList& list) { return list.SaveToBytes(sfBinary); }

// The ConID is put in front of the serialised one-item list, so two connections with equal content
// but different ids compare unequal.
std::string ConnectionBytes(const TccnConnection& connection) {
  TccnConnectionList one;
  TccnConnection copy(connection);
  one.AddConnection(copy);
  return std::to_string(connection.ConID) + ':' + one.SaveToBytes(sfBinary);
}

void MergeConnectionLists(const TccnConnectionList& base, const TccnConnectionList& ours,
                          TccnConnectionList& stored) {
  std::map<int32_t, std::string> baseBytes;
  // Base connections are keyed by ConID; if the base held one id twice, the later connection's
  // bytes are kept.
  for (int i = 0; i < base.Count(); ++i) baseBytes[base.Items(i)->ConID] = ConnectionBytes(*base.Items(i));
  // Removed here: in the base, not in ours.
  for (const auto& [id, bytes] : baseBytes)
    if (ours.FindItem(id) == nullptr) stored.DeleteConnection(id);
  for (int i = 0; i < ours.Count(); ++i) {
    const TccnConnection& mine = *ours.Items(i);
    const auto known = baseBytes.find(mine.ConID);
    if (known == baseBytes.end()) {
      // Added here: the stored list numbers it (its own additions may have taken our number).
      TccnConnection copy(mine);
      stored.AddConnection(copy);
    } else if (known->second != ConnectionBytes(mine)) {
      // A failed update means the other program removed the connection, so the version edited here
      // is added back.
      if (!stored.UpdateConnection(mine)) {
        TccnConnection copy(mine);
        stored.AddConnection(copy);
      }
    }
  }
  // After the merge, Sort puts the stored list in its own order.
  stored.UIParams.Assign(ours.UIParams);
  stored.Sort();
}

// The window's side of the shared list ------------------------------------------------------------

bool TConnectionListSettings::SaveShared(TProgramIniFile& ini, TccnConnectionList& list, int32_t lastConID,
                                         bool* merged, std::string* error) {
  // Reset first, so callers see false on every path that does not merge, including a failed read.
  if (merged) *merged = false;
  TccnConnectionList stored;
  // If the stored list cannot be read, nothing is merged and the list here is written over it,
  // unless skipList below holds.
  if (ini.ReadConnectionList(stored)) {
    const std::string now = ConnectionListBytes(stored);
    if (now != base_) {
      TccnConnectionList base;
      // An empty base_ gives an empty base, so every connection here counts as added and is
      // appended to the stored list.
      if (!base_.empty()) base.LoadFromBytes(base_, sfBinary);
      MergeConnectionLists(base, list, stored);
      // `list` takes the merged result; `stored` takes the old list and is discarded with it.
      list.Swap(stored);
      if (merged) *merged = true;
      // What was unreadable at start has since been replaced by a readable list.
      unreadable_ = false;
    }
  }
  // The same rule as SaveAtExit: an empty list does not replace a stored list that was unreadable
  // and has not been replaced since.
  const bool skipList = unreadable_ && list.Count() == 0;
  if (!skipList) ini.WriteConnectionList(list);
  ini.WriteLastConnection(lastConID);
  // On failure base_ is left as it was, so the next call still sees the other program's changes
  // and merges them again.
  if (!ini.UpdateFile(error)) return false;
  if (!skipList) {
    // The list just written becomes the new reference for detecting outside changes.
    base_ = ConnectionListBytes(list);
    unreadable_ = false;
  }
  return true;
}

// Merges outside changes without writing anything. It returns false when the stored list cannot be
// read or equals base_.
bool TConnectionListSettings::TakeStoredChanges(TProgramIniFile& ini, TccnConnectionList& list) {
  TccnConnectionList stored;
  if (!ini.ReadConnectionList(stored)) return false;
  const std::string now = ConnectionListBytes(stored);
  if (now == base_) return false;
  TccnConnectionList base;
  if (!base_.empty()) base.LoadFromBytes(base_, sfBinary);
  // base_ takes the stored form before the merge. The next SaveShared then finds the file equal to
  // base_ and writes the merged list without merging again.
  base_ = now;
  unreadable_ = false;
  MergeConnectionLists(base, list, stored);
  list.Swap(stored);
  return true;
}
