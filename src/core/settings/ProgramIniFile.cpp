/*
 * Finds the program's settings file (the executable's name with an ".ini" extension, in the
 * settings folder) and reads and writes typed values in it through a TMemIniFile held in memory.
 * Before the first file of a run is loaded, a once-per-run migration may copy the file left under
 * the previous program name into place, guarded by a lock file that stays held for the rest of the
 * run. The connection list is stored as one binary value, and window placement as comma-separated
 * number lists that are checked on reading. TConnectionListSettings keeps the stored list's form
 * and whether it was unreadable, so that a save at exit does not replace an unreadable list with
 * an empty one. Nothing reaches the disk until UpdateFile is called.
 */
#include "core/settings/ProgramIniFile.h"

#include <algorithm>
#include <optional>

#include "core/common/FileIO.h"
#include "core/common/Format.h"

// Section and key names as they appear in the file; the header exports them so other code
// addresses the same entries.
const char* const kIniSectionConnections = "Подключения";
const char* const kIniKeyConnectionList = "Список";
const char* const kIniKeySelected = "Выбрано";
const char* const kIniSectionConfirmations = "Подтверждения";
const char* const kIniKeyConfirmRead = "ЧтениеИзПрибора";
const char* const kIniKeyConfirmWrite = "ЗаписьВПрибор";
const char* const kIniSectionWriting = "Запись";
const char* const kIniKeyShowDifferences = "ОтличияПередЗаписью";
const char* const kIniKeyReadBack = "ПроверкаЧтением";
const char* const kIniKeyReadBeforeWrite = "ЧтениеПередЗаписью";
const char* const kIniSectionWindow = "Окно";

namespace {
// These two keys and the size keys are used only by the window placement reader and writer below.
const char* const kIniKeyPlace = "Положение";
const char* const kIniKeyMaximized = "Развернуто";
// Followed by the widget's path.
const char* const kIniKeySizesPrefix = "Размеры ";
// More is not a window's splitter or header.
constexpr size_t kMaxStoredSizes = 200;
// 1 << 20 is 1048576: NumberList rejects any number below -1048576 or above 1048576.
constexpr int kMaxCoordinate = 1 << 20;

// "a,b,c" as numbers within ±kMaxCoordinate; null when anything else.
std::optional<std::vector<int>> NumberList(const std::string& text) {
  std::vector<int> numbers;
  size_t at = 0;
  // The loop runs while `at` is at most the size, so a trailing comma yields a last empty item
  // that stol rejects: "1,2," and "" both give null, not a shorter list.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    size_t used = 0;
    long value = 0;
    try {
      // stol skips leading blanks and takes a sign, and `used` counts the characters it consumed;
      // a number beyond long's range throws out_of_range, caught below like a non-number.
      value = std::stol(item, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // Trailing characters are rejected by comparing `used` with the item's length: in "10,20x" the
    // item "20x" stops after 2 of 3 characters, so the whole list is null.
    if (used != item.size() || value < -kMaxCoordinate || value > kMaxCoordinate) return std::nullopt;
    numbers.push_back(static_cast<int>(value));
    // The check comes after the push, so 200 numbers pass and the 201st makes the list null.
    if (numbers.size() > kMaxStoredSizes) return std::nullopt;
    // After the last item `comma` equals the size, so `at` becomes size + 1 and the loop ends.
    at = comma + 1;
  }
  return numbers;
}

// Inverse of NumberList: {10, -20, 800} gives "10,-20,800". An empty vector gives "", which
// NumberList reads back as null, so callers do not write empty lists.
std::string NumberListText(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i ? "," : "") + std::to_string(numbers[i]);
  return text;
}
}  // namespace

// The two %s take the file's path and the section's name, in that order.
constexpr const char* kMixedEncodingsText =
    "Файл настроек \"%s\" не прочитан: раздел \"%s\" записан в другой кодировке, чем остальной файл";

// Joined to the settings folder by FirstAccess, so every instance of the program that uses that
// folder competes for the same lock file.
const char* const kSettingsMigrationLockName =
    "{4639F448-3749-489F-B87F-886D9DB3B1B7}KonfTarvik880_IsFisrtStartNewNameSoft_Mutex.lock";

namespace {

// PreviousNameSettingsPath replaces kCurrentName with kPreviousName inside a path.
const std::string kCurrentName = "Конфигуратор Tarvik-8.80L(Vorn)";
const std::string kPreviousName = "Конфигуратор Tarvik-8.80(Vorn)";

// Copies a file to a path where no file exists yet; never overwrites.
void CopyWithoutOverwriting(const std::string& from, const std::string& to) {
  std::string bytes;
  // When reading the old file fails, no new file is created and the program starts without the old
  // settings.
  if (ReadFileBytes(from, bytes)) CreateNewFile(to, bytes);
}

}  // namespace

TSettingsMigration::~TSettingsMigration() = default;

// The mutex makes simultaneous first accesses in one run act once. done_ is set before any early
// return, so a lock that could not be had is not tried again later in the run.
void TSettingsMigration::FirstAccess(const std::string& settingsPath) {
  std::lock_guard lock(mutex_);
  if (done_) return;
  done_ = true;
  // A path with no '/' has no folder to hold the lock file, so the migration is skipped.
  const size_t slash = settingsPath.find_last_of('/');
  if (slash == std::string::npos) return;
  // For "/a/b/prog.ini" the lock file is "/a/b/" followed by kSettingsMigrationLockName.
  const std::string lockPath = settingsPath.substr(0, slash + 1) + kSettingsMigrationLockName;
  // On success lock_ stays held for as long as this object lives, which is the whole run for the
  // instance from ProcessSettingsMigration. Other instances starting meanwhile therefore find the
  // lock busy and copy nothing.
  if (lock_.TryLock(lockPath) != TFileLock::TResult::Locked) {
    // Another instance of the program is running (or the folder cannot hold the lock).
    lock_.Release();
    return;
  }
  // The copy happens only when the path holds the current name (otherwise oldPath equals it), the
  // old file exists and the new one does not.
  const std::string oldPath = PreviousNameSettingsPath(settingsPath);
  if (oldPath != settingsPath && FileExists(oldPath) && !FileExists(settingsPath))
    CopyWithoutOverwriting(oldPath, settingsPath);
}

// A function-local static: built on the first call, with initialisation that C++ makes
// thread-safe, and destroyed at exit, which is when its lock is let go.
TSettingsMigration& ProcessSettingsMigration() {
  static TSettingsMigration migration;
  return migration;
}

// Occurrences are looked up in case-folded copies, but the text copied out comes from the original
// `path`. The offsets found in the folded text are therefore applied to the original, which takes
// folding to keep each character's byte length.
std::string PreviousNameSettingsPath(const std::string& path) {
  const std::string folded = FoldCase(path);
  const std::string pattern = FoldCase(kCurrentName);
  std::string result;
  size_t pos = 0;
  for (;;) {
    // Each hit of the folded current name becomes kPreviousName with its own spelling. A path
    // without the name comes back unchanged, which FirstAccess takes to mean there is nothing to
    // migrate.
    const size_t hit = folded.find(pattern, pos);
    if (hit == std::string::npos) break;
    result.append(path, pos, hit - pos);
    result += kPreviousName;
    // The search resumes after the hit, so overlapping occurrences are not replaced twice.
    pos = hit + pattern.size();
  }
  // The tail after the last hit, or the whole path when there was none.
  result.append(path, pos, std::string::npos);
  return result;
}

// The same path the constructor builds, without running the migration or loading anything.
std::string ProgramIniPath(const TKnownFoldersWrapper& folders, const std::string& executableName) {
  return folders.SettingsFolder() + ChangeFileExt(executableName, ".ini");
}

// Delegates with the process-wide folders, executable name and migration state.
TProgramIniFile::TProgramIniFile()
    : TProgramIniFile(KnownFolders(), ExecutableFileName(), ProcessSettingsMigration()) {}

// The members are initialised in declaration order (folder_, fileName_, path_, ini_), so path_ is
// ready when ini_ is built. The comma expression runs the migration before ini_ loads path_, so a
// file just copied from the previous name is the one loaded.
TProgramIniFile::TProgramIniFile(const TKnownFoldersWrapper& folders, const std::string& executableName,
                                 TSettingsMigration& migration)
    : folder_(folders.SettingsFolder()),
      fileName_(ChangeFileExt(executableName, ".ini")),
      path_(folder_ + fileName_),
      ini_((migration.FirstAccess(path_), path_)) {
  // A connection section that reads only in the other encoding holds connections the program
  // cannot see: a save would add a second section and leave them out of reach.
  if (ini_.Loaded() && ini_.SectionInOtherEncoding(kIniSectionConnections))
    ini_.Refuse(Format(kMixedEncodingsText, {path_, kIniSectionConnections}));
}

bool TProgramIniFile::ReadConnectionList(TccnConnectionList& list, std::string* error) const {
  // A settings file that exists but could not be read holds a list we cannot see.
  if (!ini_.Loaded()) {
    // Reports the loader's own message, and `list` is not touched.
    if (error) *error = ini_.LoadError();
    return false;
  }
  // ValueExists is checked first so that a missing key (a success) is told apart from a value
  // ReadBinary cannot decode (a failure).
  if (!ini_.ValueExists(kIniSectionConnections, kIniKeyConnectionList)) return true;
  const std::optional<std::string> bytes = ini_.ReadBinary(kIniSectionConnections, kIniKeyConnectionList);
  if (!bytes) {
    if (error)
      *error =
          "Список подключений. Ошибка загрузки данных. Неверный формат. Значение не является "
          "шестнадцатеричным текстом";
    return false;
  }
  // An empty value is an empty list.
  if (bytes->empty()) return true;
  // The result and the message of LoadFromBytes are passed on as they are.
  return list.LoadFromBytes(*bytes, sfBinary, error);
}

void TProgramIniFile::WriteConnectionList(const TccnConnectionList& list) {
  // Changes only the file's image in memory; UpdateFile writes it.
  ini_.WriteBinary(kIniSectionConnections, kIniKeyConnectionList, list.SaveToBytes(sfBinary));
}

int32_t TProgramIniFile::ReadLastConnection() const {
  // The default -1 stands for "none" when the key is absent. A stored value outside int32_t, such
  // as 4294967296, also becomes -1 instead of wrapping.
  const int64_t v = ini_.ReadInteger(kIniSectionConnections, kIniKeySelected, -1);
  return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : -1;
}

void TProgramIniFile::WriteLastConnection(int32_t conID) {
  ini_.WriteInteger(kIniSectionConnections, kIniKeySelected, conID);
}

// Both confirmation switches read as false when their key is absent.
bool TProgramIniFile::ReadConfirmRead() const {
  return ini_.ReadBool(kIniSectionConfirmations, kIniKeyConfirmRead, false);
}

void TProgramIniFile::WriteConfirmRead(bool value) {
  ini_.WriteBool(kIniSectionConfirmations, kIniKeyConfirmRead, value);
}

bool TProgramIniFile::ReadConfirmWrite() const {
  return ini_.ReadBool(kIniSectionConfirmations, kIniKeyConfirmWrite, false);
}

void TProgramIniFile::WriteConfirmWrite(bool value) {
  ini_.WriteBool(kIniSectionConfirmations, kIniKeyConfirmWrite, value);
}

bool TProgramIniFile::ReadShowDifferences() const {
  return ini_.ReadBool(kIniSectionWriting, kIniKeyShowDifferences, false);
}

void TProgramIniFile::WriteShowDifferences(bool value) {
  ini_.WriteBool(kIniSectionWriting, kIniKeyShowDifferences, value);
}

bool TProgramIniFile::ReadReadBack() const {
  return ini_.ReadBool(kIniSectionWriting, kIniKeyReadBack, false);
}

void TProgramIniFile::WriteReadBack(bool value) {
  ini_.WriteBool(kIniSectionWriting, kIniKeyReadBack, value);
}

bool TProgramIniFile::ReadReadBeforeWrite() const {
  return ini_.ReadBool(kIniSectionWriting, kIniKeyReadBeforeWrite, true);
}

void TProgramIniFile::WriteReadBeforeWrite(bool value) {
  ini_.WriteBool(kIniSectionWriting, kIniKeyReadBeforeWrite, value);
}

int32_t TConnectionListSettings::LoadAtStart(TProgramIniFile& ini, TccnConnectionList& list) {
  // The last connection is read before the list and does not depend on whether the list could be
  // read.
  const int32_t last = ini.ReadLastConnection();
  // Cleared so that a second load does not keep the message of an earlier one.
  loadError_.clear();
  // When reading fails, `list` keeps what it held, and loadError_ holds the reason.
  unreadable_ = !ini.ReadConnectionList(list, &loadError_);
  // base_ is the reference that SaveShared and TakeStoredChanges compare the file with to notice
  // changes made by someone else. After a failed read it is the form of the untouched `list`.
  base_ = list.SaveToBytes(sfBinary);
  return last;
}

bool TConnectionListSettings::SaveAtExit(TProgramIniFile& ini, const TccnConnectionList& list,
                                         int32_t lastConID, std::string* error) const {
  // When the list was unreadable at start and is still empty, the unreadable stored value is left
  // in the file. Any non-empty list replaces it.
  if (!(unreadable_ && list.Count() == 0)) ini.WriteConnectionList(list);
  ini.WriteLastConnection(lastConID);
  // The last connection is written even when the list is skipped. The result is UpdateFile's, with
  // its message in `error`.
  return ini.UpdateFile(error);
}

TWindowPlacement TProgramIniFile::ReadWindowPlacement() const {
  TWindowPlacement placement;
  // The place counts only as exactly four numbers with a positive width and height:
  // "10,20,800,600" is known, while "10,20,0,600" or "10,20,800" leave the whole placement
  // unknown, and Maximized is then not read.
  if (const auto place = NumberList(ini_.ReadString(kIniSectionWindow, kIniKeyPlace, ""));
      place && place->size() == 4 && (*place)[2] > 0 && (*place)[3] > 0) {
    placement.Known = true;
    placement.Left = (*place)[0];
    placement.Top = (*place)[1];
    placement.Width = (*place)[2];
    placement.Height = (*place)[3];
    placement.Maximized = ini_.ReadBool(kIniSectionWindow, kIniKeyMaximized, false);
  }
  // Keys are matched against the prefix without regard to case. A key that is only the prefix
  // names no widget and is skipped.
  const std::string prefix = FoldCase(kIniKeySizesPrefix);
  for (const std::string& key : ini_.SectionKeys(kIniSectionWindow)) {
    if (FoldCase(key).rfind(prefix, 0) != 0 || key.size() == prefix.size()) continue;
    // A size list that fails NumberList is dropped. The widget path is the original key past the
    // prefix's length, with its own spelling.
    if (const auto sizes = NumberList(ini_.ReadString(kIniSectionWindow, key, "")))
      placement.Sizes.emplace_back(key.substr(prefix.size()), *sizes);
  }
  return placement;
}

void TProgramIniFile::WriteWindowPlacement(const TWindowPlacement& placement) {
  // The whole section is erased first, so entries for widgets not in `placement` do not linger
  // from earlier runs.
  ini_.EraseSection(kIniSectionWindow);
  // With Known false no place is written, and ReadWindowPlacement then reports the placement as
  // unknown.
  if (placement.Known) {
    ini_.WriteString(kIniSectionWindow, kIniKeyPlace,
                     NumberListText({placement.Left, placement.Top, placement.Width, placement.Height}));
    ini_.WriteBool(kIniSectionWindow, kIniKeyMaximized, placement.Maximized);
  }
  // A path that is empty or holds '=', CR, LF or a bracket would break the key or its line in the
  // INI text, so it is skipped. Empty size lists are skipped because they would read back as null.
  for (const auto& [path, sizes] : placement.Sizes)
    if (!path.empty() && !sizes.empty() && path.find_first_of("=\r\n[]") == std::string::npos)
      ini_.WriteString(kIniSectionWindow, kIniKeySizesPrefix + path, NumberListText(sizes));
}
