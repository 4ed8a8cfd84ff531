// Carrier files: the executable is read whole, both tags are counted (each
// must occur exactly once), and the patched copy is written to a temporary
// file that is renamed over the output only when everything has succeeded.
#include "tools/bookmake/carrier_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/line_encoder.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_blocks.h"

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
    problem.message =
        "holds the book carrier tag " + std::to_string(bookTags) + " times, not exactly once";
    return false;
  }
  if (fragmentTags != 1) {
    problem.message =
        "holds the fragment table tag " + std::to_string(fragmentTags) + " times, not exactly once";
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
  namespace fs = std::filesystem;
  std::string temp = path + ".bookmake-tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(problem, path, "cannot be written (temporary file " + temp + ")");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Fail(problem, path, "cannot be written");
    }
  }
  std::error_code ec;
  fs::permissions(temp, fs::status(permissionsFrom, ec).permissions(), ec);
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Fail(problem, path, "cannot be replaced: " + ec.message());
  }
  return true;
}

bool MakeBook(const std::string& sourcePath, const std::string& targetPath,
              const std::string& outputPath, Problem& problem) {
  std::vector<uint8_t> sourceBytes;
  if (!ReadWholeFile(sourcePath, sourceBytes, problem)) return false;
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
  std::string_view source(reinterpret_cast<const char*>(sourceBytes.data()), sourceBytes.size());
  std::vector<uint8_t> blocks;
  if (!ParseSource(source, book, problem) ||
      !BuildBlocks(book, exe.data() + place.fragmentTable, blocks, problem)) {
    problem.file = sourcePath;
    return false;
  }
  std::memcpy(exe.data() + place.bookBlocks, blocks.data(), blocks.size());
  return WriteFileAtomically(outputPath, exe, targetPath, problem);
}

}  // namespace bookmake
