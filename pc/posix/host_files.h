// The host's file system as the virtual DOS reaches it: open, create,
// read, write, seek and close by host descriptor, the kind, size, time and
// access of a path, the names in a directory, removal, free space and the
// local date. Answers are host error numbers (0 for success), which the
// virtual DOS turns into its own error codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc::host {

enum class PathKind : uint8_t { kMissing, kFile, kDirectory, kOther };

struct PathInfo {
  PathKind kind = PathKind::kMissing;
  uint64_t size = 0;
  bool writable = false;  // the owner's write bit
  // The local time of the last change, as DOS packs it.
  uint16_t dosDate = 0;
  uint16_t dosTime = 0;
};

// Information on a path; a link is followed.
PathInfo StatPath(const std::string& path);
// Information on the directory entry itself: a link is not followed (it is
// kOther, with its own size and time).
PathInfo StatEntry(const std::string& path);
// Whether two paths name one file, or a path names the file open at fd
// (links followed): false when either cannot be looked at.
bool SameFile(const std::string& a, const std::string& b);
bool NamesOpenFile(const std::string& path, int fd);

// How a file is opened: read, write, both; create (truncating) and the
// kinds of creation. No open waits: every kind but kAppend opens plain files
// only (a FIFO, a socket or a device is refused, since reading or writing it
// could wait for a partner forever); kAppend opens any target.
enum class OpenKind : uint8_t {
  kRead,
  kWrite,
  kReadWrite,
  kCreate,            // create or truncate, for reading and writing
  kCreatePrivate,     // as kCreate, readable by the owner only, never through a link at its name
  kCreateNew,         // a new file for reading and writing; fails when the name is taken
  kCreateNewPrivate,  // as kCreateNew, readable by the owner only
  kAppend,            // writing at the end, created when missing; a pipe without a reader
                      // fails, and a write takes only what the target takes at once
};

// Opens path; the descriptor in *fd. Answers 0 or the host error number.
int OpenFile(const std::string& path, OpenKind kind, int* fd);
int CloseFile(int fd);
// Reads up to count bytes; *done gets the number read.
int ReadFile(int fd, uint8_t* buffer, uint32_t count, uint32_t* done);
// Writes count bytes (retrying short writes); *done gets the number written.
// On a descriptor that does not wait (kAppend) it answers an error for which
// IsWouldBlock holds once the target takes no more now.
int WriteFile(int fd, const uint8_t* bytes, uint32_t count, uint32_t* done);
// Moves the position: whence 0 start, 1 current, 2 end; *position the new one.
int SeekFile(int fd, int64_t offset, int whence, uint64_t* position);
// Whether bytes written to fd are taken now (a full pipe, a closed reader: no).
bool CanWriteNow(int fd);
// Waits up to milliseconds for fd to take bytes; whether it does.
bool WaitWritable(int fd, int milliseconds);

int RemoveFile(const std::string& path);
// The owner's write bit of a file on or off.
int SetWritable(const std::string& path, bool writable);

// The names in a directory, "." and ".." left out; false when it cannot be read.
bool ListDirectory(const std::string& path, std::vector<std::string>* names);

// Free and total bytes of the file system that holds path.
bool FreeSpace(const std::string& path, uint64_t* freeBytes, uint64_t* totalBytes);

struct LocalDate {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1, weekday = 2;  // weekday 0 is Sunday
};
LocalDate Today();

// Error numbers the virtual DOS tells apart.
bool IsMissing(int error);       // no such file or directory
bool IsNotDirectory(int error);  // a part of the path is no directory
bool IsNoSpace(int error);       // the disk is full
bool IsTooManyOpen(int error);   // no descriptor left
bool IsExisting(int error);      // the name is taken
bool IsWouldBlock(int error);    // the target takes nothing now

}  // namespace pc::host
