#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/common/FileIO.h"
#include "core/common/FileIOSystem.h"
#include "core/common/Format.h"

namespace {

constexpr const char* kNoWriterText = "Это канал (FIFO), в который никто не пишет";

// Whether the path names a process's unnamed pipe ("/dev/fd/63" of the shell's "<(command)"), which
// has had its writer: read empty, it is an empty text, not a FIFO waiting for one.
bool IsPipeOfProcess(const std::string& path) {
  char target[64];
  const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
  return n > 0 && std::string_view(target, static_cast<size_t>(n)).starts_with("pipe:");
}

}  // namespace

std::string SymlinkTarget(const std::string& path) {
  std::string current = path;
  // A bounded number of hops: a loop of links is left to the write to report.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return current;
    target.resize(static_cast<size_t>(n));
    if (target[0] != '/') {
      const size_t slash = current.find_last_of('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = target;
  }
  return current;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error, size_t maxSize) {
  // Opened without waiting: a FIFO nobody writes to would hold a plain open for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fileio::Fail(error, "Не удалось открыть файл", path, errno);
  // A file far larger than allowed is refused before anything is read.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return fileio::Fail(error, "Не удалось прочитать файл", path, EFBIG);
  }
  // A pipe (as the shell's "<(command)" gives) is read to its end; a FIFO with no writer at all
  // is refused at once rather than waited on.
  const bool pipe = S_ISFIFO(st.st_mode);
  bool first = true;
  std::string data;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0 && pipe && first) {
      // No writer: nobody has opened the FIFO for writing, or the pipe was closed unwritten.
      if (!IsPipeOfProcess(path)) {
        ::close(fd);
        if (error) *error = Format("%s \"%s\". %s", {"Не удалось прочитать файл", path, kNoWriterText});
        return false;
      }
    }
    first = false;
    if (n < 0 && errno == EAGAIN) {
      // A writer that has not written yet: wait for its bytes (or its end).
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fileio::Fail(error, "Не удалось прочитать файл", path, err);
    }
    if (n == 0) break;
    if (data.size() + static_cast<size_t>(n) > maxSize) {
      ::close(fd);
      return fileio::Fail(error, "Не удалось прочитать файл", path, EFBIG);
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  bytes = std::move(data);
  return true;
}

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Removes the temporaries of `path` ("NAME.tmpPID-N") whose process has ended: a save killed
// half-way leaves its temporary behind, and nobody else would ever remove it.
void RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = FolderOf(path);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
        rest.find_first_not_of("0123456789-") != std::string::npos ||
        rest.find('-', dash + 1) != std::string::npos)
      continue;
    const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    // Another process's save may be under way: only a process that is gone leaves it for good.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(dir);
}

// A new file next to the target, created exclusively so that two saves never share it.
int CreateTemporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileReplacing(const std::string& shownPath, std::string_view bytes, std::string* error) {
  fileio::ClearLastWriteError();
  if (shownPath.empty()) return fileio::WriteFail(error, "Не удалось создать файл", shownPath, ENOENT);
  // A link stays a link: the new content replaces the file it points to, unless links are refused.
  // A refused link found here is reported; one planted after this look is replaced by the rename,
  // which never follows a link, so the write cannot be redirected either way.
  if (fileio::RefusingLinks() && IsSymbolicLink(shownPath)) return fileio::RefuseLink(error, shownPath);
  const std::string path = fileio::RefusingLinks() ? shownPath : SymlinkTarget(shownPath);
  struct stat old {};
  const bool exists =
      (fileio::RefusingLinks() ? ::lstat(path.c_str(), &old) : ::stat(path.c_str(), &old)) == 0;
  // Never replace a folder or a device with a file.
  if (exists && !S_ISREG(old.st_mode))
    return fileio::WriteFail(error, "Не удалось создать файл", shownPath, EISDIR);
  RemoveStaleTemporaries(path);
  std::string temp;
  const int fd = CreateTemporary(path, temp);
  if (fd < 0) return fileio::WriteFail(error, "Не удалось создать файл", shownPath, errno);
  if (exists) ::fchmod(fd, old.st_mode & 07777);
  int err = fileio::SimulatedWriteError();
  size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fileio::WriteFail(error, "Не удалось записать файл", shownPath, err);
  }
  // Make the rename itself durable; the new content is in place whatever this returns.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileReadFailureCause(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "Файл не найден.";
  if (S_ISDIR(st.st_mode)) return "Это папка, а не файл.";
  if (!S_ISREG(st.st_mode)) return "Это канал или устройство, а не файл.";
  if (::access(path.c_str(), R_OK) != 0) return "Нет прав на чтение файла.";
  return "Файл поврежден или не является файлом конфигурации.";
}

bool CreateNewFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

TFileReader::TFileReader(const std::string& path) {
  // Never blocks: a FIFO without a writer would hold the open for ever; it is no file anyway.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  struct stat st {};
  regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
  if (regular_) size_ = static_cast<uint64_t>(st.st_size);
}

TFileReader::~TFileReader() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

long long TFileReader::ReadUpTo(uint64_t position, uint8_t* buffer, size_t count) {
  if (handle_ < 0) return -1;
  for (;;) {
    const ssize_t n = ::pread(static_cast<int>(handle_), buffer, count, static_cast<off_t>(position));
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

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
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return TPathKind::Missing;
  return S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::File;
}

bool NothingAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool MayWrite(const std::string& path, int* err) {
  if (::access(path.c_str(), W_OK) == 0) return true;
  if (err) *err = errno;
  return false;
}

bool MayRead(const std::string& path) {
  return ::access(path.c_str(), PathKind(path) == TPathKind::Folder ? R_OK | X_OK : R_OK) == 0;
}

TPrivateRead ReadPrivateFile(const std::string& path, std::string& bytes, size_t maxSize, int& err) {
  // Opened without waiting, so that a FIFO is refused as no file rather than waited on for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    err = errno;
    return TPrivateRead::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TPrivateRead::NotFile;
  }
  if ((st.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    ::close(fd);
    return TPrivateRead::OpenToOthers;
  }
  bytes.clear();
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return TPrivateRead::Failed;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxSize) {
      ::close(fd);
      err = EFBIG;
      return TPrivateRead::Failed;
    }
  }
  ::close(fd);
  return TPrivateRead::Ok;
}
