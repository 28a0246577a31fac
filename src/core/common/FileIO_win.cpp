/*
 * Windows side of the file calls declared in FileIO.h, built on wide-character Win32 calls, with
 * each failure turned into an errno value through LastErrno so that messages match the POSIX side.
 * Handles live in THandle, which closes them on every return. A save writes a fresh
 * "NAME.tmpPID-N" temporary beside the target, flushes and closes it, then swaps it in with
 * ReplaceFileW or MoveFileExW, so the target never holds a partly written file from this code.
 * Before each save, the temporaries of ended processes are swept away. Links are not followed;
 * when links are refused, a reparse point at the path is reported instead.
 */
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "core/common/FileIO.h"
#include "core/common/FileIOSystem.h"
#include "core/common/Format.h"
#include "core/common/Wide_win.h"

namespace {

// Readers open with every share mode so that they can read a file that another program holds open,
// and so that a save can still rename over a file being read.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Owns one Win32 handle and cannot be copied, so CloseHandle runs once, from Close or the
// destructor.
class THandle {
 public:
  explicit THandle(HANDLE h) : h_(h) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  // Calling it again does nothing: after the first call h_ is INVALID_HANDLE_VALUE, so the
  // destructor's call after an explicit Close returns true. The result of CloseHandle is returned
  // so that writes can count a failed close as an error.
  bool Close() {
    if (!Valid()) return true;
    const bool ok = ::CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

// Must be called right after the failing call, before anything else can overwrite the thread's
// last error.
int LastErrno() { return ErrnoOfWinError(::GetLastError()); }

DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

// INVALID_FILE_ATTRIBUTES has every bit set, including the directory bit, so a missing path has to
// be ruled out first or it would count as a folder.
bool IsFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Both separators count, so "C:\\a/b.cfg" splits at the "/".
size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// The result has no trailing separator, and callers add "/" themselves; "C:\\x.cfg" gives "C:",
// and "C:" + "/" rebuilds the root.
std::string FolderOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);
}

// Removes the temporaries of `path` ("NAME.tmpPID-N") whose process has ended: a save killed
// half-way leaves its temporary behind, and nobody else would ever remove it.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = LastSeparator(path);
  const std::string folder = FolderOf(path);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(Wide(folder + "/" + prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Utf8(found.cFileName, wcslen(found.cFileName));
    // The wildcard only narrows the listing; each name is still tested exactly here and below.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    // Only "DIGITS-DIGITS" may follow the prefix: one dash, neither first nor last. For
    // "a.cfg.tmp812-3", rest is "812-3" and pid is 812; "a.cfg.tmp812-", "a.cfg.tmp-3" and
    // "a.cfg.tmp8-1-2" are all skipped.
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string::npos ||
        rest.find('-', dash + 1) != std::string::npos)
      continue;
    const unsigned long pid = std::strtoul(rest.substr(0, dash).c_str(), nullptr, 10);
    // The process's own temporaries are skipped, because another of its threads may be in the
    // middle of a save.
    if (pid == 0 || pid == ::GetCurrentProcessId()) continue;
    // Another process's save may be under way: only a process that is gone leaves it for good.
    if (const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid)) {
      // A zero-timeout wait: a process object is signalled once the process ends, so WAIT_TIMEOUT
      // means it is still running. If OpenProcess fails with ERROR_INVALID_PARAMETER, no process
      // has that id, and only then is the file deleted without a handle.
      const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
      ::CloseHandle(process);
      if (running) continue;
    } else if (::GetLastError() != ERROR_INVALID_PARAMETER) {
      continue;  // there, but not ours to look at
    }
    ::DeleteFileW(Wide(folder + "/" + name).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Writes at most 1 MiB per call, since WriteFile takes a DWORD count; after a short write the loop
// asks again for the rest. err is set only on failure.
bool WriteAll(HANDLE file, std::string_view bytes, int& err) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      err = LastErrno();
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

std::string SymlinkTarget(const std::string& path) {
  // Links are rare on Windows and need a privilege to make; the path is written as it stands.
  return path;
}

// Folders are refused before opening, because CreateFileW without backup semantics cannot open one
// and would report only access denied.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error, size_t maxSize) {
  if (IsFolder(Attributes(path))) return fileio::Fail(error, "Не удалось открыть файл", path, EISDIR);
  THandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return fileio::Fail(error, "Не удалось открыть файл", path, LastErrno());
  LARGE_INTEGER size{};
  // A file that is too large is refused before reading. If GetFileSizeEx fails, this check is
  // skipped and the running total below still enforces maxSize.
  if (::GetFileSizeEx(file.Get(), &size) && static_cast<uint64_t>(size.QuadPart) > maxSize)
    return fileio::Fail(error, "Не удалось прочитать файл", path, EFBIG);
  std::string data;
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.Get(), buf, sizeof buf, &n, nullptr))
      return fileio::Fail(error, "Не удалось прочитать файл", path, LastErrno());
    if (n == 0) break;
    // With maxSize 100000, 65536 bytes held and another 65536 read, 131072 > 100000, so the read
    // is refused. Exactly maxSize bytes are accepted, and bytes is assigned only on success.
    if (data.size() + n > maxSize) return fileio::Fail(error, "Не удалось прочитать файл", path, EFBIG);
    data.append(buf, n);
  }
  bytes = std::move(data);
  return true;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
  fileio::ClearLastWriteError();
  if (path.empty()) return fileio::WriteFail(error, "Не удалось создать файл", path, ENOENT);
  // Looked up once: exists later chooses between ReplaceFileW and MoveFileExW.
  const DWORD old = Attributes(path);
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  // Only when links are refused; otherwise a reparse point at the path gets no special handling.
  if (fileio::RefusingLinks() && exists && (old & FILE_ATTRIBUTE_REPARSE_POINT))
    return fileio::RefuseLink(error, path);
  // Never replace a folder or a device with a file.
  if (IsFolder(old)) return fileio::WriteFail(error, "Не удалось создать файл", path, EISDIR);
  RemoveStaleTemporaries(path);
  // Shared by every save in the process; together with the process id it gives each attempt a new
  // name. CREATE_NEW with no sharing fails on an existing name, so two saves never share a
  // temporary.
  static std::atomic<unsigned> counter{0};
  std::string temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  // Up to 100 names are tried. Only ERROR_FILE_EXISTS moves on to the next; any other error stops
  // at once, and LastErrno below reports it.
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temp = path + ".tmp" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
    created = ::CreateFileW(Wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
    if (created == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  THandle file(created);
  if (!file.Valid()) return fileio::WriteFail(error, "Не удалось создать файл", path, LastErrno());
  // A failure set by tests takes the place of the write, so the cleanup below runs just as for a
  // real error.
  int err = fileio::SimulatedWriteError();
  if (err == 0) WriteAll(file.Get(), bytes, err);
  // The content is flushed to disk before the target is replaced.
  if (err == 0 && !::FlushFileBuffers(file.Get())) err = LastErrno();
  // Closed before the swap: the temporary was opened with no sharing, which would stand in the way
  // of ReplaceFileW and MoveFileExW. A failed close counts only if nothing failed earlier.
  if (!file.Close() && err == 0) err = LastErrno();
  if (err == 0) {
    // ReplaceFileW keeps the old file's attributes and security; a new file is moved in place.
    const std::wstring target = Wide(path), source = Wide(temp);
    // If ReplaceFileW fails, or there was no target, MoveFileExW moves the temporary over the
    // path, replacing any file that has appeared since. Only MoveFileExW's error is reported.
    bool replaced = exists && ::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced &&
        !::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      err = LastErrno();
  }
  // The temporary is deleted so that no stray file is left behind; the message names the path the
  // caller gave.
  if (err != 0) {
    ::DeleteFileW(Wide(temp).c_str());
    return fileio::WriteFail(error, "Не удалось записать файл", path, err);
  }
  return true;
}

// Any reparse point counts, not only symbolic links.
bool IsSymbolicLink(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Anything with readable attributes that is not a folder counts as a file.
bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FileReadFailureCause(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return "Файл не найден.";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "Это папка, а не файл.";
  THandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  // Only access denial on opening gives its own cause; any other failure, or a successful open,
  // falls to the last cause.
  if (!file.Valid() && ::GetLastError() == ERROR_ACCESS_DENIED) return "Нет прав на чтение файла.";
  return "Файл поврежден или не является файлом конфигурации.";
}

// CREATE_NEW fails if anything exists at the path, so an existing file is never overwritten. The
// errno in err is dropped, and the caller learns only success or failure.
bool CreateNewFile(const std::string& path, std::string_view bytes) {
  THandle file(::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  if (!file.Valid()) return false;
  int err = 0;
  const bool ok = WriteAll(file.Get(), bytes, err) && file.Close();
  if (!ok) ::DeleteFileW(Wide(path).c_str());
  return ok;
}

TFileReader::TFileReader(const std::string& path) {
  const HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // The HANDLE is kept in the integer field and cast back at each use. When the open fails,
  // handle_ keeps the value that ReadUpTo and the destructor treat as no handle.
  handle_ = reinterpret_cast<intptr_t>(h);
  LARGE_INTEGER size{};
  // Only a disk file with a known size is regular_; a pipe or device may open but gets no size_.
  regular_ = ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileSizeEx(h, &size) && size.QuadPart >= 0;
  if (regular_) size_ = static_cast<uint64_t>(size.QuadPart);
}

TFileReader::~TFileReader() {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

long long TFileReader::ReadUpTo(uint64_t position, uint8_t* buffer, size_t count) {
  if (handle_ == -1) return -1;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(position);
  at.OffsetHigh = static_cast<DWORD>(position >> 32);
  DWORD n = 0;
  // The offset is given through OVERLAPPED, so each call reads at its own position. count is
  // capped at 1 GiB per call to fit a DWORD, and ReadAt loops for the rest. A read at or past the
  // end fails with ERROR_HANDLE_EOF, which is returned as 0, like the end of file from pread.
  const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, chunk, &n, &at))
    return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  return n;
}

// True only when all count bytes arrive; end of file or an error stops it with the buffer partly
// filled. A count of 0 returns true without reading.
bool TFileReader::ReadAt(uint64_t position, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const long long n = ReadUpTo(position + done, buffer + done, count - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

TPathKind PathKind(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return TPathKind::Missing;
  // Anything that is not a folder, reparse points included, is a File.
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TPathKind::Folder : TPathKind::File;
}

bool MayWrite(const std::string& path, int* err) {
  // The access lists are the system's to judge when the file is opened; a read-only file is
  // refused here already.
  const DWORD attributes = Attributes(path);
  // A missing path fails with the errno of the lookup. A folder passes whatever its attributes
  // are.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (err) *err = LastErrno();
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  if (err) *err = EACCES;
  return false;
}

// With no group or other read bits here, this never returns OpenToOthers. The open shares reading
// only, so while it reads, nobody else can write to or rename the file.
TPrivateRead ReadPrivateFile(const std::string& path, std::string& bytes, size_t maxSize, int& err) {
  if (PathKind(path) == TPathKind::Folder) return TPrivateRead::NotFile;
  THandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    err = LastErrno();
    return TPrivateRead::Failed;
  }
  // A pipe, console or device may open but is not a file.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return TPrivateRead::NotFile;
  bytes.clear();
  char buffer[512];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) {
      err = LastErrno();
      return TPrivateRead::Failed;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
    // The limit is tested after appending, so bytes can pass maxSize by up to one 512-byte read
    // before the call fails.
    if (bytes.size() > maxSize) {
      err = EFBIG;
      return TPrivateRead::Failed;
    }
  }
  return TPrivateRead::Ok;
}

bool MayRead(const std::string& path) {
  // A folder counts as readable when listing it works; a file counts when it can be opened for
  // reading.
  if (PathKind(path) == TPathKind::Folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(path + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return true;
  }
  THandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid();
}

bool NothingAt(const std::string& path) {
  if (Attributes(path) != INVALID_FILE_ATTRIBUTES) return false;
  // Read right after the lookup. Access denied or any other failure means something may be there,
  // so only not-found codes return true.
  const DWORD code = ::GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}
