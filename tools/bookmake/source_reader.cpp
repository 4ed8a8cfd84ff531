// Reading a book source as a stream: the file is read in pieces and split at
// its LFs; each line goes to the parser and then to the limit watch, and the
// first refusal ends the reading, so nothing past it is ever held.
#include "tools/bookmake/source_reader.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/source_parser.h"

namespace bookmake {

namespace {

constexpr std::size_t kReadBytes = 1 << 16;

struct SourceReading {
  const uint8_t* table = nullptr;
  Book* book = nullptr;
  LimitWatch watch;
  std::string pending;  // the part of the current line read so far
  int line = 0;         // the number of the last line taken
};

// The current line is complete: parsed and held to the limits.
bool TakeLine(SourceReading& reading, Problem& problem) {
  const bool ok = ParseSourceLine(reading.pending, ++reading.line, *reading.book, problem) &&
                  CheckNewLines(reading.watch, *reading.book, reading.table, problem);
  reading.pending.clear();
  return ok;
}

// Takes in one piece of the file: every line it completes, and the start
// of the next one.
bool TakePiece(SourceReading& reading, std::string_view piece, Problem& problem) {
  while (!piece.empty()) {
    const std::size_t end = piece.find('\n');
    const std::size_t length = end == std::string_view::npos ? piece.size() : end;
    if (reading.pending.size() + length > kMaxSourceLineBytes) {
      problem.sourceLine = reading.line + 1;
      problem.message = "source line over 65536 bytes";
      return false;
    }
    reading.pending.append(piece.substr(0, length));
    if (end == std::string_view::npos) return true;
    piece.remove_prefix(end + 1);
    if (!TakeLine(reading, problem)) return false;
  }
  return true;
}

}  // namespace

bool ReadSource(const std::string& path, const uint8_t* table, Book& book, Problem& problem) {
  book = Book{};
  problem = Problem{};
  problem.file = path;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    problem.message = "cannot be opened for reading";
    return false;
  }
  SourceReading reading;
  reading.table = table;
  reading.book = &book;
  std::vector<char> buffer(kReadBytes);
  bool ok = true;
  for (std::size_t n; ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
    ok = TakePiece(reading, std::string_view(buffer.data(), n), problem);
  // A read error (a folder, say) is a refusal of its own; a last line
  // without its LF counts as well.
  const bool readError = ok && std::ferror(in) != 0;
  std::fclose(in);
  if (readError) {
    problem.sourceLine = 0;
    problem.message = "cannot be read";
    return false;
  }
  if (ok && !reading.pending.empty()) ok = TakeLine(reading, problem);
  return ok;
}

}  // namespace bookmake
