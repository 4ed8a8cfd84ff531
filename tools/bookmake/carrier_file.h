// The carrier inside an executable file: finding the tags, reading the
// fragment table behind its tag, and writing a book's two blocks behind the
// book tag of a copy, atomically, so that a refusal leaves every file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bookmake/book_model.h"

namespace bookmake {

// Where the blocks and the fragment table start in an executable's bytes.
struct CarrierPlace {
  std::size_t bookBlocks = 0;     // first byte after the book tag
  std::size_t fragmentTable = 0;  // first byte after the fragments tag
};

// How often tag occurs in bytes; first gets the offset of the first one.
int CountTag(const std::vector<uint8_t>& bytes, std::string_view tag, std::size_t* first = nullptr);

// Both tags exactly once, with room for what follows each.
bool LocateCarrier(const std::vector<uint8_t>& exe, CarrierPlace& place, Problem& problem);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, Problem& problem);
// Writes bytes to path through a fresh temporary file beside it (created
// exclusively, never through a link, removed on every refusal) and a rename.
// A link at path is written through: the file it names is replaced. An
// existing file that is not a plain file, or that the user may not write,
// is refused. The new file gets the mode bits of permissionsFrom.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         const std::string& permissionsFrom, Problem& problem);

// The whole job of bookmake: reads the target and then the source (as a
// stream, refused at its first line past a limit), builds the blocks against
// the target's own fragment table and writes target with the new blocks to
// output (which may be target itself, but never the source). Nothing is
// written when anything is refused.
bool MakeBook(const std::string& sourcePath, const std::string& targetPath,
              const std::string& outputPath, Problem& problem);

}  // namespace bookmake
