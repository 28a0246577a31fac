#pragma once
// Whole-file reads and writes for the files the program keeps (connection lists, settings).
// Failures are results with the text the user sees, never exceptions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the whole file; a file larger than maxSize is refused.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error = nullptr,
                   size_t maxSize = size_t{64} << 20);
// Writes the file through a temporary file in the same folder, flushed to the disk and only then
// renamed over the target, so a failed save (full disk, lost permission, crash) keeps the old file
// intact and leaves no temporary file. An existing target keeps its permission bits; a folder or
// device is never replaced. A symbolic link is written through: its target gets the new content.
// Before writing, temporaries of this file left by processes that have ended (killed during a save)
// are removed.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// While one lives, WriteFileReplacing on this thread refuses a symbolic link in the file's place
// instead of writing through it: for the files a run makes anew, often in a folder other users
// may write to, where a link planted under the name would redirect the write. The link itself is
// left as it is.
class TRefuseLinksScope {
 public:
  TRefuseLinksScope();
  ~TRefuseLinksScope();
  TRefuseLinksScope(const TRefuseLinksScope&) = delete;
  TRefuseLinksScope& operator=(const TRefuseLinksScope&) = delete;

 private:
  bool previous_;
};
// Writes a file the program makes anew in a folder it was given (a run's work logs, reports, text
// backups): as WriteFileReplacing, but a symbolic link in its place (planted there to redirect the
// write, or dangling to make a file elsewhere) is refused and left as it is.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Whether the path names a symbolic link (not followed).
bool IsSymbolicLink(const std::string& path);
// The text of a refused link: "на месте файла символическая ссылка".
extern const char* const kSymbolicLinkInPlaceText;
// Why the last WriteFileReplacing of this thread failed, in the words the user sees ("Нет места на
// диске", "Нет прав на запись", a refused link); empty when it succeeded.
std::string LastFileWriteFailureCause();
// A write refused before the file was touched, for its own reason: LastFileWriteFailureCause says it.
void SetFileWriteFailureCause(std::string cause);
// The text of a system error number met while writing a file.
std::string FileWriteErrorText(int err);
// Every later file write of the process fails as the disk would with `err` (ENOSPC: the disk is
// full) until called with 0: how tests meet a full disk.
void SimulateFileWriteFailure(int err);
bool FileExists(const std::string& path);
// Reads a small file meant for this user alone (passwords) through one handle, so that what is
// checked is what is read. NotFile: a folder or device. OpenToOthers: the group or others may read
// it (POSIX permission bits; on Windows the folder's access list decides). Failed: `err` (an errno
// value) says why; a file over maxSize fails with EFBIG.
enum class TPrivateRead { Ok, Failed, NotFile, OpenToOthers };
TPrivateRead ReadPrivateFile(const std::string& path, std::string& bytes, size_t maxSize, int& err);
// What lies at a path (links followed): nothing, a file, or a folder (or another kind of thing).
enum class TPathKind { Missing, File, Folder };
TPathKind PathKind(const std::string& path);
// Whether nothing is at the path (it, or a folder on the way, does not exist): unlike PathKind's
// Missing, false when something is there that cannot be looked at.
bool NothingAt(const std::string& path);
// Whether this user may write the file, or make files in the folder; when not, `err` (an errno
// value) says why: EROFS for a file system mounted read-only.
bool MayWrite(const std::string& path, int* err = nullptr);
// Whether this user may read the file, or list the folder.
bool MayRead(const std::string& path);
// Creates the file with these bytes only when nothing is at the path yet; never overwrites. A
// write that fails half-way removes what it made.
bool CreateNewFile(const std::string& path, std::string_view bytes);
// The message on a file that could not be read: "Ошибка при чтении файла "PATH"".
std::string FileReadErrorText(const std::string& path);
// The same and, after `lineBreak`, why (FileReadFailureCause).
std::string FileReadErrorWithCause(const std::string& path, std::string_view lineBreak = "\n");
// Why a file that could not be read as a configuration gave nothing, in the words the user sees:
// it is missing, a folder, not readable, or else damaged.
std::string FileReadFailureCause(const std::string& path);
// The text the user sees for a system error number (errno), in Russian.
std::string SystemErrorText(int err);
// The file a path names once symbolic links are followed (the path itself when it is no link;
// a link to a missing file gives that file's path).
std::string SymlinkTarget(const std::string& path);

// A file opened for reading at any position; closed when the object goes.
class TFileReader {
 public:
  explicit TFileReader(const std::string& path);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // Opened, and a regular file (no folder or device).
  bool IsRegularFile() const { return regular_; }
  // The size when it was opened.
  uint64_t Size() const { return size_; }
  // Up to `count` bytes at `position`: how many came (0 at the end), -1 on a read error.
  long long ReadUpTo(uint64_t position, uint8_t* buffer, size_t count);
  // Exactly `count` bytes at `position`; false when fewer are there or the read fails.
  bool ReadAt(uint64_t position, uint8_t* buffer, size_t count);

 private:
  intptr_t handle_ = -1;
  uint64_t size_ = 0;
  bool regular_ = false;
};
