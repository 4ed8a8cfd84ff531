// The host's file system for the virtual DOS, on POSIX: descriptors, stat,
// directory listings, removal, free space and the local date.

#include "pc/posix/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace pc::host {
namespace {

// DOS packs a date as years since 1980 (bits 9-15), month, day; a time as
// hours, minutes, seconds/2.
void PackTime(time_t t, uint16_t* date, uint16_t* time) {
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
    *date = (1 << 5) | 1;  // 1 January 1980, the earliest DOS date
    *time = 0;
    return;
  }
  const int year = local.tm_year - 80 > 127 ? 127 : local.tm_year - 80;
  *date = static_cast<uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  *time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kind, size, owner's write bit and time of what a stat describes.
PathInfo InfoOf(const struct stat& st) {
  PathInfo info;
  if (S_ISREG(st.st_mode)) {
    info.kind = PathKind::kFile;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = PathKind::kDirectory;
  } else {
    info.kind = PathKind::kOther;
  }
  info.size = static_cast<uint64_t>(st.st_size);
  info.writable = (st.st_mode & S_IWUSR) != 0;
  PackTime(st.st_mtime, &info.dosDate, &info.dosTime);
  return info;
}

}  // namespace

PathInfo StatPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return PathInfo{};
  return InfoOf(st);
}

PathInfo StatEntry(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return PathInfo{};
  return InfoOf(st);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return SameInode(first, second);
}

bool NamesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat opened {};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &opened) != 0) return false;
  return SameInode(named, opened);
}

int OpenFile(const std::string& path, OpenKind kind, int* fd) {
  // Never wait at the open: a FIFO would hold it until a partner comes.
  int flags = O_CLOEXEC | O_NONBLOCK;
  mode_t mode = 0666;
  switch (kind) {
    case OpenKind::kRead:
      flags |= O_RDONLY;
      break;
    case OpenKind::kWrite:
      flags |= O_WRONLY;
      break;
    case OpenKind::kReadWrite:
      flags |= O_RDWR;
      break;
    case OpenKind::kCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case OpenKind::kCreatePrivate:
      flags |= O_RDWR | O_CREAT | O_NOFOLLOW;  // truncated once checked
      mode = 0600;
      break;
    case OpenKind::kCreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;  // a link at the name is taken too, never followed
      break;
    case OpenKind::kCreateNewPrivate:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      mode = 0600;
      break;
    case OpenKind::kAppend:
      // A pipe without a reader fails at once instead of waiting for one;
      // the descriptor never waits: its user decides how long to wait.
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
  }
  // A directory is never a file to open.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  const int opened = ::open(path.c_str(), flags, mode);
  if (opened < 0) return errno;
  if (kind != OpenKind::kAppend) {
    // What the name turned out to be once open: only a plain file is taken,
    // and reads and writes of it wait as usual. A private create takes over
    // only a file of ours with no other name: a hard link planted at the name
    // would let the truncation reach another file. An existing file keeps
    // its old permissions: make it private too.
    const bool takeOver = kind == OpenKind::kCreatePrivate;
    struct stat openedInfo {};
    int error = 0;
    if (::fstat(opened, &openedInfo) != 0) {
      error = errno;
    } else if (!S_ISREG(openedInfo.st_mode) ||
               (takeOver && (openedInfo.st_nlink != 1 || openedInfo.st_uid != ::geteuid()))) {
      error = EACCES;
    } else if ((takeOver && (::fchmod(opened, 0600) != 0 || ::ftruncate(opened, 0) != 0)) ||
               ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) {
      error = errno;
    }
    if (error != 0) {
      ::close(opened);
      return error;
    }
  }
  *fd = opened;
  return 0;
}

int CloseFile(int fd) {
  return ::close(fd) == 0 ? 0 : errno;
}

int ReadFile(int fd, uint8_t* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  while (*done < count) {
    const ssize_t n = ::read(fd, buffer + *done, count - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    *done += static_cast<uint32_t>(n);
  }
  return 0;
}

// A write to a pipe whose reader has gone fails with EPIPE; the signal that
// comes with it is held back and taken, so that the write fails instead of
// ending the process.
int WriteFile(int fd, const uint8_t* bytes, uint32_t count, uint32_t* done) {
  *done = 0;
  sigset_t brokenPipe, previous;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
  int error = 0;
  while (*done < count) {
    const ssize_t n = ::write(fd, bytes + *done, count - *done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) {
      error = EIO;
      break;
    }
    *done += static_cast<uint32_t>(n);
  }
  if (error == EPIPE && !sigismember(&previous, SIGPIPE)) {
    const timespec now{};
    sigtimedwait(&brokenPipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

int SeekFile(int fd, int64_t offset, int whence, uint64_t* position) {
  const int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd, static_cast<off_t>(offset), w);
  if (at < 0) return errno;
  *position = static_cast<uint64_t>(at);
  return 0;
}

bool CanWriteNow(int fd) {
  return WaitWritable(fd, 0);
}

bool WaitWritable(int fd, int milliseconds) {
  struct pollfd p {};
  p.fd = fd;
  p.events = POLLOUT;
  if (::poll(&p, 1, milliseconds) != 1) return false;
  return (p.revents & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

int RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int SetWritable(const std::string& path, bool writable) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  const mode_t mode =
      writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return ::chmod(path.c_str(), mode & 07777) == 0 ? 0 : errno;
}

bool ListDirectory(const std::string& path, std::vector<std::string>* names) {
  names->clear();
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return false;
  while (const struct dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names->emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return true;
}

bool FreeSpace(const std::string& path, uint64_t* freeBytes, uint64_t* totalBytes) {
  struct statvfs vfs {};
  if (::statvfs(path.c_str(), &vfs) != 0) return false;
  *freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  *totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return true;
}

LocalDate Today() {
  LocalDate date;
  const time_t now = ::time(nullptr);
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) return date;
  date.year = static_cast<uint16_t>(local.tm_year + 1900);
  date.month = static_cast<uint8_t>(local.tm_mon + 1);
  date.day = static_cast<uint8_t>(local.tm_mday);
  date.weekday = static_cast<uint8_t>(local.tm_wday);
  return date;
}

bool IsMissing(int error) {
  return error == ENOENT;
}

bool IsNotDirectory(int error) {
  return error == ENOTDIR;
}

bool IsNoSpace(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

bool IsTooManyOpen(int error) {
  return error == EMFILE || error == ENFILE;
}

bool IsExisting(int error) {
  return error == EEXIST;
}

bool IsWouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace pc::host
