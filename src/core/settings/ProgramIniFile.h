#pragma once
// The program's settings file: the connection list, the connection chosen last and the two
// confirmation switches, in "<executable>.ini" in the settings folder. A TProgramIniFile is created
// afresh for every access and written back explicitly.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/common/FileLock.h"
#include "core/connections/ConnectionList.h"
#include "core/settings/KnownFolders.h"
#include "core/settings/MemIniFile.h"

// Sections and keys of the file.
extern const char* const kIniSectionConnections;    // "Подключения"
extern const char* const kIniKeyConnectionList;     // "Список"
extern const char* const kIniKeySelected;           // "Выбрано"
extern const char* const kIniSectionConfirmations;  // "Подтверждения"
extern const char* const kIniKeyConfirmRead;        // "ЧтениеИзПрибора"
extern const char* const kIniKeyConfirmWrite;       // "ЗаписьВПрибор"
extern const char* const kIniSectionWriting;        // "Запись"
extern const char* const kIniKeyShowDifferences;    // "ОтличияПередЗаписью"
extern const char* const kIniKeyReadBack;           // "ПроверкаЧтением"
extern const char* const kIniKeyReadBeforeWrite;    // "ЧтениеПередЗаписью"
extern const char* const kIniSectionWindow;         // "Окно"

// Where the main window was and how it was laid out when it was last closed: its normal place and
// size, whether it was maximised, and the sizes the user gave its splitters and columns, each under
// the path of its widget in the window ("tsChapter1/pcChapter1/.../tvParams").
struct TWindowPlacement {
  bool Known = false;  // false: nothing stored, the window takes its own size
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Maximized = false;
  std::vector<std::pair<std::string, std::vector<int>>> Sizes;
  bool operator==(const TWindowPlacement&) const = default;
};

// The takeover of the settings file left under the program's previous name, once per run: the first
// settings access of a run takes a lock file in the settings folder and keeps it until the run
// ends; only when it gets the lock (no other instance is running) does it copy the old file, and
// only when the new one does not exist.
class TSettingsMigration {
 public:
  TSettingsMigration() = default;
  ~TSettingsMigration();
  TSettingsMigration(const TSettingsMigration&) = delete;
  TSettingsMigration& operator=(const TSettingsMigration&) = delete;

  // Called with the settings file's path at every access; acts on the first call only.
  void FirstAccess(const std::string& settingsPath);
  bool LockHeld() const { return lock_.Held(); }

 private:
  std::mutex mutex_;
  bool done_ = false;
  TFileLock lock_;
};

// The run's migration state.
TSettingsMigration& ProcessSettingsMigration();

// The lock file's name:
// "{4639F448-3749-489F-B87F-886D9DB3B1B7}KonfTarvik880_IsFisrtStartNewNameSoft_Mutex.lock".
extern const char* const kSettingsMigrationLockName;
// The path of the previous program name's file: "Конфигуратор Tarvik-8.80L(Vorn)" replaced, without
// regard to case, by "Конфигуратор Tarvik-8.80(Vorn)".
std::string PreviousNameSettingsPath(const std::string& path);

// The settings file's path for these folders and executable name (the file is not opened).
std::string ProgramIniPath(const TKnownFoldersWrapper& folders, const std::string& executableName);

class TProgramIniFile {
 public:
  // The program-wide folders, the running executable's name and the run's migration state.
  TProgramIniFile();
  TProgramIniFile(const TKnownFoldersWrapper& folders, const std::string& executableName,
                  TSettingsMigration& migration);

  const std::string& Folder() const { return folder_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& Path() const { return path_; }
  TMemIniFile& IniFile() { return ini_; }

  // Loads the stored list (compact form). True when it was loaded or nothing is stored (the list
  // is then left as it is); false, with the message, when the stored value cannot be read (the
  // list is left as it is).
  bool ReadConnectionList(TccnConnectionList& list, std::string* error = nullptr) const;
  void WriteConnectionList(const TccnConnectionList& list);

  // The ConID of the connection chosen last; -1 when none.
  int32_t ReadLastConnection() const;
  void WriteLastConnection(int32_t conID);

  bool ReadConfirmRead() const;
  void WriteConfirmRead(bool value);
  bool ReadConfirmWrite() const;
  void WriteConfirmWrite(bool value);
  // Whether every write is preceded by a comparison with the meter (off by default).
  bool ReadShowDifferences() const;
  void WriteShowDifferences(bool value);
  // Whether every write is checked by reading it back (off by default).
  bool ReadReadBack() const;
  void WriteReadBack(bool value);
  // Whether a write first reads what the meter holds, for the commissioning report (on by default).
  bool ReadReadBeforeWrite() const;
  void WriteReadBeforeWrite(bool value);

  // The window's placement, in a section of its own ("Окно"); a value that does not read as what it
  // should be is left out (a place or size that is not four numbers makes the whole place unknown).
  TWindowPlacement ReadWindowPlacement() const;
  // Replaces the section.
  void WriteWindowPlacement(const TWindowPlacement& placement);

  bool UpdateFile(std::string* error = nullptr) const { return ini_.UpdateFile(error); }

 private:
  std::string folder_, fileName_, path_;
  TMemIniFile ini_;
};

// The list and the last connection between runs: read at start, written at exit. A stored list
// that could not be read at start is not replaced at exit by an empty list.
class TConnectionListSettings {
 public:
  // Reads the last connection and the list into `list`; gives the last connection's ConID.
  int32_t LoadAtStart(TProgramIniFile& ini, TccnConnectionList& list);
  // Writes the list (unless it is empty and the stored one was unreadable) and the last connection,
  // then the file.
  bool SaveAtExit(TProgramIniFile& ini, const TccnConnectionList& list, int32_t lastConID,
                  std::string* error = nullptr) const;

  // Saves the list as it is now, with the last connection. Call it holding the settings file's
  // lock (TSettingsFileLock), with `ini` opened after the lock was taken. When the stored list
  // changed since it was read or saved here (the command-line configurator changed it), `list`
  // first takes in those changes together with its own (MergeConnectionLists) and `merged` is set.
  bool SaveShared(TProgramIniFile& ini, TccnConnectionList& list, int32_t lastConID, bool* merged,
                  std::string* error = nullptr);
  // Takes in a stored list that changed since it was read or saved here; true when `list` changed.
  bool TakeStoredChanges(TProgramIniFile& ini, TccnConnectionList& list);

  bool StoredListUnreadable() const { return unreadable_; }
  const std::string& LoadError() const { return loadError_; }

 private:
  bool unreadable_ = false;
  std::string loadError_;
  // The stored form of the list as last read or saved here.
  std::string base_;
};
