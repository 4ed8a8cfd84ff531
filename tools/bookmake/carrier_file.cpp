// Carrier files: the executable is read whole, both tags are counted (each
// must occur exactly once), and the patched copy is written to a fresh
// temporary file beside the output that is renamed over it only when
// everything has succeeded. The output is never the source; a link as the
// output is written through to the file it names; a file the user may not
// write is refused, as a copy command would refuse it.
#include "tools/bookmake/carrier_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/book_blocks.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/line_encoder.h"
#include "tools/bookmake/source_reader.h"

namespace bookmake {

namespace {

bool Fail(Problem& problem, const std::string& file, const std::string& message) {
  problem.file = file;
  problem.sourceLine = 0;
  problem.message = message;
  return false;
}

std::string_view Tag(const char (&text)[viewer::kTagBytes + 1]) {
  return std::string_view(text, viewer::kTagBytes);
}

// Why the last system call failed, in words.
std::string Reason() {
  return std::strerror(errno);
}

// Both names reach one file (through links, or as two names of one file).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The file a write to path replaces: path itself, or the file a link at
// path names, which must exist. An existing one must be a plain file that
// the user may write.
bool FindDestination(const std::string& path, std::string& destination, Problem& problem) {
  struct stat at {};
  destination = path;
  if (lstat(path.c_str(), &at) != 0) return true;  // a new file
  if (S_ISLNK(at.st_mode)) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
      return Fail(problem, path,
                  errno == ENOENT
                      ? std::string("is a link to a file that does not exist")
                      : std::string("is a link that cannot be followed: ").append(Reason()));
    destination = resolved;
    std::free(resolved);
    if (stat(destination.c_str(), &at) != 0)
      return Fail(problem, path, std::string("cannot be written: ").append(Reason()));
  }
  if (!S_ISREG(at.st_mode)) return Fail(problem, path, "is not a plain file");
  if (faccessat(AT_FDCWD, destination.c_str(), W_OK, AT_EACCESS) != 0)
    return Fail(problem, path, std::string("cannot be written: ").append(Reason()));
  return true;
}

}  // namespace

int CountTag(const std::vector<uint8_t>& bytes, std::string_view tag, std::size_t* first) {
  int count = 0;
  auto at = bytes.begin();
  while (true) {
    at = std::search(at, bytes.end(), tag.begin(), tag.end(),
                     [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    if (at == bytes.end()) break;
    if (count == 0 && first != nullptr) *first = static_cast<std::size_t>(at - bytes.begin());
    ++count;
    ++at;
  }
  return count;
}

bool LocateCarrier(const std::vector<uint8_t>& exe, CarrierPlace& place, Problem& problem) {
  problem.sourceLine = 0;
  std::size_t books = 0, fragments = 0;
  int bookTags = CountTag(exe, Tag(viewer::kBookBlocksTag), &books);
  int fragmentTags = CountTag(exe, Tag(viewer::kFragmentsTag), &fragments);
  if (bookTags != 1) {
    problem.message = std::string("holds the book carrier tag ")
                          .append(std::to_string(bookTags))
                          .append(" times, not exactly once");
    return false;
  }
  if (fragmentTags != 1) {
    problem.message = std::string("holds the fragment table tag ")
                          .append(std::to_string(fragmentTags))
                          .append(" times, not exactly once");
    return false;
  }
  place.bookBlocks = books + viewer::kTagBytes;
  place.fragmentTable = fragments + viewer::kTagBytes;
  if (place.bookBlocks + book_sizes::kBlockBytes > exe.size() ||
      place.fragmentTable + book_sizes::kFragmentTableBytes > exe.size()) {
    problem.message = "ends inside the book carrier";
    return false;
  }
  bool overlap = place.fragmentTable < place.bookBlocks + book_sizes::kBlockBytes &&
                 place.bookBlocks < place.fragmentTable + book_sizes::kFragmentTableBytes;
  if (overlap) {
    problem.message = "holds the fragment table inside the book blocks";
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, Problem& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(problem, path, "cannot be opened for reading");
  // Read through the stream, which turns a read error (a directory, say)
  // into its bad state instead of letting it escape.
  bytes.clear();
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (!in) break;
  }
  if (in.bad()) return Fail(problem, path, "cannot be read");
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         const std::string& permissionsFrom, Problem& problem) {
  std::string destination;
  if (!FindDestination(path, destination, problem)) return false;
  struct stat from {};
  if (stat(permissionsFrom.c_str(), &from) != 0)
    return Fail(problem, permissionsFrom, std::string("cannot be read: ").append(Reason()));
  // A name of our own beside the destination, made afresh: an existing file
  // or link of that name is never opened.
  std::string temp = destination + ".bookmake-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0)
    return Fail(problem, path,
                std::string("cannot be written (no temporary file beside it: ")
                    .append(Reason())
                    .append(")"));
  bool ok = fchmod(fd, from.st_mode & 07777) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  std::string reason = ok ? "" : Reason();
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = Reason();
  }
  if (!ok) {
    unlink(temp.c_str());
    return Fail(problem, path, std::string("cannot be written: ").append(reason));
  }
  if (rename(temp.c_str(), destination.c_str()) != 0) {
    reason = Reason();
    unlink(temp.c_str());
    return Fail(problem, path, std::string("cannot be replaced: ").append(reason));
  }
  return true;
}

bool MakeBook(const std::string& sourcePath, const std::string& targetPath,
              const std::string& outputPath, Problem& problem) {
  if (SameFile(sourcePath, outputPath))
    return Fail(problem, outputPath, "is the book source itself");
  std::vector<uint8_t> exe;
  if (!ReadWholeFile(targetPath, exe, problem)) return false;
  CarrierPlace place;
  if (!LocateCarrier(exe, place, problem)) {
    problem.file = targetPath;
    return false;
  }
  if (!CheckFragmentTable(exe.data() + place.fragmentTable, problem)) {
    problem.file = targetPath;
    return false;
  }
  Book book;
  std::vector<uint8_t> blocks;
  if (!ReadSource(sourcePath, exe.data() + place.fragmentTable, book, problem)) return false;
  if (!CheckLineWidths(book, problem) ||
      !BuildBlocks(book, exe.data() + place.fragmentTable, blocks, problem)) {
    problem.file = sourcePath;
    return false;
  }
  std::memcpy(exe.data() + place.bookBlocks, blocks.data(), blocks.size());
  // The blocks hold no tag; one could still begin in their last bytes and
  // end in the program's bytes behind them.
  CarrierPlace written;
  if (!LocateCarrier(exe, written, problem) || written.bookBlocks != place.bookBlocks) {
    problem.file = sourcePath;
    problem.message = std::string("with this book the program ").append(problem.message);
    return false;
  }
  return WriteFileAtomically(outputPath, exe, targetPath, problem);
}

}  // namespace bookmake
