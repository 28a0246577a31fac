#include "core/settings/ProgramIniFile.h"

#include "core/common/FileIO.h"
#include "core/common/Format.h"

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

constexpr const char* kMixedEncodingsText =
    "Файл настроек \"%s\" не прочитан: раздел \"%s\" записан в другой кодировке, чем остальной файл";

const char* const kSettingsMigrationLockName =
    "{4639F448-3749-489F-B87F-886D9DB3B1B7}KonfTarvik880_IsFisrtStartNewNameSoft_Mutex.lock";

namespace {

const std::string kCurrentName = "Конфигуратор Tarvik-8.80L(Vorn)";
const std::string kPreviousName = "Конфигуратор Tarvik-8.80(Vorn)";

// Copies a file to a path where no file exists yet; never overwrites.
void CopyWithoutOverwriting(const std::string& from, const std::string& to) {
  std::string bytes;
  if (ReadFileBytes(from, bytes)) CreateNewFile(to, bytes);
}

}  // namespace

TSettingsMigration::~TSettingsMigration() = default;

void TSettingsMigration::FirstAccess(const std::string& settingsPath) {
  std::lock_guard lock(mutex_);
  if (done_) return;
  done_ = true;
  const size_t slash = settingsPath.find_last_of('/');
  if (slash == std::string::npos) return;
  const std::string lockPath = settingsPath.substr(0, slash + 1) + kSettingsMigrationLockName;
  if (lock_.TryLock(lockPath) != TFileLock::TResult::Locked) {
    // Another instance of the program is running (or the folder cannot hold the lock).
    lock_.Release();
    return;
  }
  const std::string oldPath = PreviousNameSettingsPath(settingsPath);
  if (oldPath != settingsPath && FileExists(oldPath) && !FileExists(settingsPath))
    CopyWithoutOverwriting(oldPath, settingsPath);
}

TSettingsMigration& ProcessSettingsMigration() {
  static TSettingsMigration migration;
  return migration;
}

std::string PreviousNameSettingsPath(const std::string& path) {
  const std::string folded = FoldCase(path);
  const std::string pattern = FoldCase(kCurrentName);
  std::string result;
  size_t pos = 0;
  for (;;) {
    const size_t hit = folded.find(pattern, pos);
    if (hit == std::string::npos) break;
    result.append(path, pos, hit - pos);
    result += kPreviousName;
    pos = hit + pattern.size();
  }
  result.append(path, pos, std::string::npos);
  return result;
}

std::string ProgramIniPath(const TKnownFoldersWrapper& folders, const std::string& executableName) {
  return folders.SettingsFolder() + ChangeFileExt(executableName, ".ini");
}

TProgramIniFile::TProgramIniFile()
    : TProgramIniFile(KnownFolders(), ExecutableFileName(), ProcessSettingsMigration()) {}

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
    if (error) *error = ini_.LoadError();
    return false;
  }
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
  return list.LoadFromBytes(*bytes, sfBinary, error);
}

void TProgramIniFile::WriteConnectionList(const TccnConnectionList& list) {
  ini_.WriteBinary(kIniSectionConnections, kIniKeyConnectionList, list.SaveToBytes(sfBinary));
}

int32_t TProgramIniFile::ReadLastConnection() const {
  const int64_t v = ini_.ReadInteger(kIniSectionConnections, kIniKeySelected, -1);
  return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : -1;
}

void TProgramIniFile::WriteLastConnection(int32_t conID) {
  ini_.WriteInteger(kIniSectionConnections, kIniKeySelected, conID);
}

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
  const int32_t last = ini.ReadLastConnection();
  loadError_.clear();
  unreadable_ = !ini.ReadConnectionList(list, &loadError_);
  base_ = list.SaveToBytes(sfBinary);
  return last;
}

bool TConnectionListSettings::SaveAtExit(TProgramIniFile& ini, const TccnConnectionList& list,
                                         int32_t lastConID, std::string* error) const {
  if (!(unreadable_ && list.Count() == 0)) ini.WriteConnectionList(list);
  ini.WriteLastConnection(lastConID);
  return ini.UpdateFile(error);
}
