/*
 * Holds the per-thread state behind the file writes: whether links are refused, plus the last
 * write's error number, refused link or given cause. LastFileWriteFailureCause turns that state
 * into the user's words, checking the cause first, then the link, then the number. The fileio
 * helpers fill an optional error text and record that state, and one process-wide atomic holds a
 * simulated write error for tests. System error numbers map to fixed Russian texts.
 */
#include "core/common/FileIO.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "core/common/FileIOSystem.h"
#include "core/common/Format.h"

const char* const kSymbolicLinkInPlaceText = "на месте файла символическая ссылка";

namespace {

// Per thread, so a TRefuseLinksScope on one thread never changes how another thread writes.
thread_local bool tRefuseLinks = false;
thread_local int lastWriteError = 0;
thread_local bool lastWriteRefusedLink = false;
thread_local std::string lastWriteCause;
// An atomic shared by all threads, unlike the thread-local state above, so a simulated failure
// reaches every later write of the process.
std::atomic<int> simulatedWriteError{0};

}  // namespace

namespace fileio {

bool RefusingLinks() { return tRefuseLinks; }

int SimulatedWriteError() { return simulatedWriteError.load(); }

// All three are cleared together so that no stale reason from an earlier write outlives a new one.
void ClearLastWriteError() {
  lastWriteError = 0;
  lastWriteRefusedLink = false;
  lastWriteCause.clear();
}

bool RefuseLink(std::string* error, const std::string& path) {
  lastWriteRefusedLink = true;
  if (error) *error = Format("%s \"%s\": %s", {"Не удалось создать файл", path, kSymbolicLinkInPlaceText});
  return false;
}

// Unlike WriteFail, it records nothing for LastFileWriteFailureCause and words the error in the
// general system text.
bool Fail(std::string* error, const char* what, const std::string& path, int err) {
  if (error) *error = Format("%s \"%s\". %s", {what, path, SystemErrorText(err)});
  return false;
}

bool WriteFail(std::string* error, const char* what, const std::string& path, int err) {
  lastWriteError = err;
  if (error) *error = Format("%s \"%s\". %s", {what, path, FileWriteErrorText(err)});
  return false;
}

}  // namespace fileio

std::string FileWriteErrorText(int err) {
  // A refused permission gets write-specific wording here, instead of SystemErrorText's "Нет
  // доступа".
  return err == EACCES || err == EPERM ? std::string("Нет прав на запись") : SystemErrorText(err);
}

void SetFileWriteFailureCause(std::string cause) {
  // The error number and link flag are cleared first, so the given cause is the only one reported;
  // an empty cause leaves LastFileWriteFailureCause empty.
  fileio::ClearLastWriteError();
  lastWriteCause = std::move(cause);
}

std::string LastFileWriteFailureCause() {
  if (!lastWriteCause.empty()) return lastWriteCause;
  if (lastWriteRefusedLink) return kSymbolicLinkInPlaceText;
  // Error number 0 means the last write set nothing, which gives the empty text.
  return lastWriteError == 0 ? std::string() : FileWriteErrorText(lastWriteError);
}

void SimulateFileWriteFailure(int err) { simulatedWriteError = err; }

std::string SystemErrorText(int err) {
  switch (err) {
    case ENOENT:
      return "Файл или папка не найдены";
    case EACCES:
    case EPERM:
      return "Нет доступа";
    case EISDIR:
      return "Это папка или устройство, а не файл";
    case ENOTDIR:
      return "Часть пути не является папкой";
    case EFBIG:
      return "Файл слишком велик";
    case ENOSPC:
      return "Нет места на диске";
#ifdef EDQUOT  // not among Windows' error numbers
    case EDQUOT:
      return "Превышена дисковая квота";
#endif
    case EROFS:
      return "Файловая система доступна только для чтения";
    case EIO:
      return "Ошибка ввода-вывода";
    case ELOOP:
      return "Слишком много символических ссылок";
    case ENAMETOOLONG:
      return "Слишком длинное имя файла";
    case EMFILE:
    case ENFILE:
      return "Открыто слишком много файлов";
    case EBUSY:
    case ETXTBSY:
      return "Файл занят";
    case ENOMEM:
      return "Недостаточно памяти";
    default:
      // Any number not listed shows as "Системная ошибка N".
      return Format("Системная ошибка %d", {err});
  }
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error) {
  // The named scope lasts through the whole write and then restores the flag it found.
  const TRefuseLinksScope made;
  return WriteFileReplacing(path, bytes, error);
}

// Saving the previous flag lets scopes nest: an inner scope's end keeps an outer scope's refusal.
TRefuseLinksScope::TRefuseLinksScope() : previous_(tRefuseLinks) { tRefuseLinks = true; }

TRefuseLinksScope::~TRefuseLinksScope() { tRefuseLinks = previous_; }

std::string FileReadErrorText(const std::string& path) { return "Ошибка при чтении файла \"" + path + "\""; }

std::string FileReadErrorWithCause(const std::string& path, std::string_view lineBreak) {
  return FileReadErrorText(path) + std::string(lineBreak) + FileReadFailureCause(path);
}
